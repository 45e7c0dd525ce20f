// The main menu: start-up and the endless menu loop.
#pragma once

#include <array>
#include <string_view>

#include "board/board.hpp"

namespace kerval {

// A game panel of the menu: left, right and bottom edge of its frame (the top edge is
// menu_panel_top), and the x where its header band is flood-filled.
struct MenuPanel {
  int left;
  int right;
  int bottom;
  int fill_x;
};

inline constexpr int menu_panel_top = 2;

// In menu order, the same order as menu_game_keys.
inline constexpr std::array<MenuPanel, 4> menu_panels = {{
    {2, 122, 338, 20},     // Chess
    {128, 248, 338, 160},  // Makruk
    {254, 394, 386, 300},  // Xiangqi
    {400, 637, 338, 440},  // Shogi
}};

// The keys the menu acts on, and the game each starts.
struct GameKey {
  std::string_view key;
  Variant variant;
};

inline constexpr std::array<GameKey, 4> menu_game_keys = {{
    {"1", Variant::Chess},
    {"2", Variant::Makruk},
    {"3", Variant::Xiangqi},
    {"4", Variant::Shogi},
}};

// Once at start: the colour settings, the square-number tables, and the routines the platform
// calls back (a pointer press, the description of the screen).
void start_program();

// Draws the whole menu screen from nothing (steps 1 to 9 of a pass).
void draw_menu();

// One menu pass: draws the menu, then polls until a game key or Esc and acts on it.
void run_menu_pass();

// Start-up, then menu passes for ever; the program ends only through end_program.
[[noreturn]] void run_program();

}  // namespace kerval
