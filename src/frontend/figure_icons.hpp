// Which icon each figure of a game wears, in figure order, beside the rosters of the engine.
#pragma once

#include <array>
#include <span>

#include "board/board.hpp"
#include "draw/piece_icon.hpp"

namespace kerval {

using enum PieceIcon;

inline constexpr std::array<PieceIcon, 5> chess_figure_icons = {KingIcon, QueenIcon, BishopIcon,
                                                                KnightIcon, RookIcon};
inline constexpr std::array<PieceIcon, 4> makruk_figure_icons = {KingIcon, QueenIcon, KnightIcon,
                                                                 RookIcon};
inline constexpr std::array<PieceIcon, 5> xiangqi_figure_icons = {KingIcon, QueenIcon, BishopIcon,
                                                                  KnightIcon, RookIcon};
inline constexpr std::array<PieceIcon, 5> shogi_figure_icons = {KingIcon, BishopIcon, RookIcon,
                                                                HorseIcon, DragonIcon};

// The icon of figure k (from 1) of a game.
constexpr PieceIcon figure_icon(Variant variant, int figure) {
  switch (variant) {
    case Variant::Makruk: return makruk_figure_icons[figure - 1];
    case Variant::Xiangqi: return xiangqi_figure_icons[figure - 1];
    case Variant::Shogi: return shogi_figure_icons[figure - 1];
    default: return chess_figure_icons[figure - 1];
  }
}

}  // namespace kerval
