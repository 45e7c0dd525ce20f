// The thirteen piece icons; shared by the rosters, the legend and the drawing code.
#pragma once

namespace kerval {

enum class PieceIcon {
  KingIcon,
  QueenIcon,
  BishopIcon,
  KnightIcon,
  RookIcon,
  PawnIcon,
  CannonIcon,
  SilverIcon,
  TokinIcon,
  LanceIcon,
  DragonIcon,
  HorseIcon,
  ShellIcon,
};

}  // namespace kerval
