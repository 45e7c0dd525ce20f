// What the puzzle engine knows of each game: its roster, its code letter and its daily seed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "board/board.hpp"
#include "platform/translation.hpp"
#include "puzzle/attacks.hpp"

namespace kerval {

// One puzzle piece of a game: its name (marked for translation with its game as context, since
// one English name is different pieces in different games), its hidden_placement slot, the routine
// that counts its attacks from its slot, and its moves for counting from any square.
struct Figure {
  std::string_view piece;
  int slot;
  void (*count_attacks)();
  PieceMoves moves;
};

inline constexpr std::array<Figure, 5> chess_roster = {{
    {tr_context_noop("Chess", "King"), 1, count_king_attacks, PieceMoves::King},
    {tr_context_noop("Chess", "Queen"), 2, count_queen_attacks, PieceMoves::Queen},
    {tr_context_noop("Chess", "Bishop"), 3, count_bishop_attacks, PieceMoves::Bishop},
    {tr_context_noop("Chess", "Knight"), 4, count_knight_attacks, PieceMoves::Knight},
    {tr_context_noop("Chess", "Rook"), 5, count_rook_attacks, PieceMoves::Rook},
}};
inline constexpr std::array<Figure, 4> makruk_roster = {{
    {tr_context_noop("Makruk", "Lord"), 1, count_king_attacks, PieceMoves::King},
    {tr_context_noop("Makruk", "Seed"), 2, count_seed_attacks, PieceMoves::Seed},
    {tr_context_noop("Makruk", "Horse"), 4, count_knight_attacks, PieceMoves::Knight},
    {tr_context_noop("Makruk", "Boat"), 5, count_rook_attacks, PieceMoves::Rook},
}};
inline constexpr std::array<Figure, 5> xiangqi_roster = {{
    {tr_context_noop("Xiangqi", "General"), 1, count_general_attacks, PieceMoves::General},
    {tr_context_noop("Xiangqi", "Advisor"), 2, count_advisor_attacks, PieceMoves::Advisor},
    {tr_context_noop("Xiangqi", "Elephant"), 3, count_elephant_attacks, PieceMoves::Elephant},
    {tr_context_noop("Xiangqi", "Horse"), 4, count_xiangqi_horse_attacks, PieceMoves::XiangqiHorse},
    {tr_context_noop("Xiangqi", "Chariot"), 5, count_chariot_attacks, PieceMoves::Chariot},
}};
inline constexpr std::array<Figure, 5> shogi_roster = {{
    {tr_context_noop("Shogi", "King"), 1, count_shogi_king_attacks, PieceMoves::ShogiKing},
    {tr_context_noop("Shogi", "Bishop"), 3, count_shogi_bishop_attacks, PieceMoves::ShogiBishop},
    {tr_context_noop("Shogi", "Rook"), 5, count_shogi_rook_attacks, PieceMoves::ShogiRook},
    {tr_context_noop("Shogi", "Horse"), 6, count_shogi_horse_attacks, PieceMoves::ShogiHorse},
    {tr_context_noop("Shogi", "Dragon"), 7, count_dragon_attacks, PieceMoves::Dragon},
}};

// Each date owns four seeds before the daily mixing, one per game. The codes of every date are
// fixed for ever, so the stride stays 4 whatever the games: a fifth game needs a mixing of its
// own that leaves the seeds of these four as they are.
inline constexpr std::uint64_t seeds_per_day = 4;

// A game's row: its roster in figure order (each as long as its board_shape's figures); the
// letter its puzzle codes start with, one of the code's alphabet that no other game has and
// never changed once codes are passed between players; and which of a date's seeds is its.
struct PuzzleGame {
  std::span<const Figure> roster;
  char letter;
  std::uint64_t daily_seed;
};

// One row per game, in menu order.
// clang-format off
inline constexpr auto puzzle_games = std::to_array<PuzzleGame>({
    {chess_roster,   'C', 0},
    {makruk_roster,  'M', 1},
    {xiangqi_roster, 'X', 2},
    {shogi_roster,   'S', 3},
});
// clang-format on
static_assert(puzzle_games.size() == variant_count, "one row per game");

// Whether no two games share a letter or a daily seed, and every daily seed is one of a date's.
constexpr bool puzzle_games_apart() {
  for (std::size_t i = 0; i < puzzle_games.size(); ++i) {
    if (puzzle_games[i].daily_seed >= seeds_per_day) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (puzzle_games[i].letter == puzzle_games[j].letter ||
          puzzle_games[i].daily_seed == puzzle_games[j].daily_seed)
        return false;
  }
  return true;
}
static_assert(puzzle_games_apart(), "every game has a letter and a daily seed of its own");

// Whether every figure's slot is one of the solution's, and no two figures of a game share one.
constexpr bool slots_in_the_solution() {
  for (const PuzzleGame& game : puzzle_games)
    for (std::size_t k = 0; k < game.roster.size(); ++k) {
      if (game.roster[k].slot < 1 || game.roster[k].slot > slot_count) return false;
      for (std::size_t j = 0; j < k; ++j)
        if (game.roster[j].slot == game.roster[k].slot) return false;
    }
  return true;
}
static_assert(slots_in_the_solution(), "a roster's slots are the solution's, one figure each");

constexpr const PuzzleGame& puzzle_game(Variant variant) {
  return puzzle_games[static_cast<std::size_t>(variant)];
}

// The roster of a game; figure k is element k - 1.
constexpr std::span<const Figure> roster(Variant variant) { return puzzle_game(variant).roster; }
static_assert(one_entry_per_figure(roster), "a roster has as many figures as its board hides");

}  // namespace kerval
