// The figure rosters: per game, the puzzle pieces in figure order.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "board/board.hpp"
#include "puzzle/attacks.hpp"

namespace kerval {

// One puzzle piece of a game: its name, its hidden_placement slot, the routine that counts
// its attacks from its slot, and its moves for counting from any square.
struct Figure {
  std::string_view piece;
  int slot;
  void (*count_attacks)();
  PieceMoves moves;
};

inline constexpr std::array<Figure, 5> chess_roster = {{
    {"King", 1, count_king_attacks, PieceMoves::King},
    {"Queen", 2, count_queen_attacks, PieceMoves::Queen},
    {"Bishop", 3, count_bishop_attacks, PieceMoves::Bishop},
    {"Knight", 4, count_knight_attacks, PieceMoves::Knight},
    {"Rook", 5, count_rook_attacks, PieceMoves::Rook},
}};
inline constexpr std::array<Figure, 4> makruk_roster = {{
    {"Lord", 1, count_king_attacks, PieceMoves::King},
    {"Seed", 2, count_seed_attacks, PieceMoves::Seed},
    {"Horse", 4, count_knight_attacks, PieceMoves::Knight},
    {"Boat", 5, count_rook_attacks, PieceMoves::Rook},
}};
inline constexpr std::array<Figure, 5> xiangqi_roster = {{
    {"General", 1, count_general_attacks, PieceMoves::General},
    {"Advisor", 2, count_advisor_attacks, PieceMoves::Advisor},
    {"Elephant", 3, count_elephant_attacks, PieceMoves::Elephant},
    {"Horse", 4, count_xiangqi_horse_attacks, PieceMoves::XiangqiHorse},
    {"Chariot", 5, count_chariot_attacks, PieceMoves::Chariot},
}};
inline constexpr std::array<Figure, 5> shogi_roster = {{
    {"King", 1, count_shogi_king_attacks, PieceMoves::ShogiKing},
    {"Bishop", 3, count_shogi_bishop_attacks, PieceMoves::ShogiBishop},
    {"Rook", 5, count_shogi_rook_attacks, PieceMoves::ShogiRook},
    {"Horse", 6, count_shogi_horse_attacks, PieceMoves::ShogiHorse},
    {"Dragon", 7, count_dragon_attacks, PieceMoves::Dragon},
}};

// One roster per game, in menu order; each as long as its board_shape's figures.
inline constexpr auto rosters = std::to_array<std::span<const Figure>>(
    {chess_roster, makruk_roster, xiangqi_roster, shogi_roster});
static_assert(rosters.size() == variant_count, "one roster per game");
static_assert(one_entry_per_figure(rosters), "a roster has as many figures as its board hides");

// The roster of a game; figure k is element k - 1.
constexpr std::span<const Figure> roster(Variant variant) {
  return rosters[static_cast<std::size_t>(variant)];
}

}  // namespace kerval
