// The piece icons; shared by the rosters, the legend and the drawing code.
#pragma once

#include <cstddef>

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
  ShellIcon,  // the last: piece_icon_count counts up to it
};

// How many icons there are.
inline constexpr std::size_t piece_icon_count = static_cast<std::size_t>(PieceIcon::ShellIcon) + 1;

}  // namespace kerval
