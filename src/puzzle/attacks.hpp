// Attack counting: each routine reads one hidden_placement slot and adds 1 to every square of
// its game's count grid that the piece attacks.
#pragma once

#include "board/board.hpp"

namespace kerval {

// Chess and Makruk, on count_grid_8x8.
void count_king_attacks();    // slot 1: King, Lord
void count_queen_attacks();   // slot 2: Queen
void count_seed_attacks();    // slot 2: Seed
void count_bishop_attacks();  // slot 3: Bishop
void count_knight_attacks();  // slot 4: Knight, Horse
void count_rook_attacks();    // slot 5: Rook, Boat

// Xiangqi, on count_grid_xiangqi.
void count_general_attacks();        // slot 1
void count_advisor_attacks();        // slot 2
void count_elephant_attacks();       // slot 3
void count_xiangqi_horse_attacks();  // slot 4
void count_chariot_attacks();        // slot 5

// Shogi, on count_grid_shogi.
void count_shogi_king_attacks();    // slot 1
void count_shogi_bishop_attacks();  // slot 3
void count_shogi_rook_attacks();    // slot 5
void count_shogi_horse_attacks();   // slot 6: promoted Bishop
void count_dragon_attacks();        // slot 7: promoted Rook

// The moves of one piece kind; see attacks.cpp for the tables.
// clang-format off
enum class PieceMoves {
  King, Queen, Seed, Bishop, Knight, Rook,
  General, Advisor, Elephant, XiangqiHorse, Chariot,
  ShogiKing, ShogiBishop, ShogiRook, ShogiHorse, Dragon,
};
// clang-format on

// Adds the attacks of a piece of that kind standing on (column, grid row) to the grid. The
// named routines are this with their slot; the verdict counts the player's placement with it.
void add_attacks(PieceMoves moves, Square from, CountGrid& grid);

}  // namespace kerval
