// The main menu: start-up and the endless menu loop.
#pragma once

#include <array>
#include <string_view>

#include "board/board.hpp"

namespace kerval {

// A game panel of the menu: left, right and bottom edge of its frame (the top edge is
// menu_panel_top), the x where its header band is flood-filled, and the key that starts it.
struct MenuPanel {
  int left;
  int right;
  int bottom;
  int fill_x;
  std::string_view key;
};

inline constexpr int menu_panel_top = 2;

// One panel per game, in menu order.
// clang-format off
inline constexpr auto menu_panels = std::to_array<MenuPanel>({
    {2,   122, 338, 20,  "1"},  // Chess
    {128, 248, 338, 160, "2"},  // Makruk
    {254, 394, 386, 300, "3"},  // Xiangqi
    {400, 637, 338, 440, "4"},  // Shogi
});
// clang-format on
static_assert(menu_panels.size() == variant_count, "one menu panel per game");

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
