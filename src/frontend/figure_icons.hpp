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

// One list per game, in menu order, in the order of the game's roster.
inline constexpr auto figure_icons = std::to_array<std::span<const PieceIcon>>(
    {chess_figure_icons, makruk_figure_icons, xiangqi_figure_icons, shogi_figure_icons});
static_assert(figure_icons.size() == variant_count, "one icon list per game");
static_assert(one_entry_per_figure(figure_icons), "every figure of a game wears an icon");

// The icon of figure k (from 1) of a game.
constexpr PieceIcon figure_icon(Variant variant, int figure) {
  return figure_icons[static_cast<std::size_t>(variant)][static_cast<std::size_t>(figure - 1)];
}

}  // namespace kerval
