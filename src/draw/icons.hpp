// Drawing the thirteen piece icons.
#pragma once

#include <array>

#include "draw/piece_icon.hpp"

namespace kerval {

// Every icon, in the order of the enumeration.
inline constexpr std::array<PieceIcon, 13> all_piece_icons = {
    PieceIcon::KingIcon,  PieceIcon::QueenIcon, PieceIcon::BishopIcon, PieceIcon::KnightIcon,
    PieceIcon::RookIcon,  PieceIcon::PawnIcon,  PieceIcon::CannonIcon, PieceIcon::SilverIcon,
    PieceIcon::TokinIcon, PieceIcon::LanceIcon, PieceIcon::DragonIcon, PieceIcon::HorseIcon,
    PieceIcon::ShellIcon};

// Draws the icon at the pen in icon_colour, within offsets 4 to 36 so that it sits inside a
// framed cell drawn at the same pen. Only its strokes are painted; the pen is left as it was.
void draw_icon(PieceIcon icon);

}  // namespace kerval
