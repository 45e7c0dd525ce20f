// Start-up and the main menu: four game panels, the title box, the key help, the game keys.
#include "frontend/menu.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.hpp"
#include "frontend/game.hpp"
#include "frontend/legend.hpp"
#include "frontend/pointer_mapping.hpp"
#include "frontend/prompt.hpp"
#include "frontend/puzzle_choice.hpp"
#include "frontend/screen_description.hpp"
#include "platform/platform.hpp"
#include "platform/pointer_input.hpp"
#include "platform/translation.hpp"

namespace kerval {

namespace {

constexpr int frame_colour = 14;  // yellow
constexpr int header_colour = 8;  // dark grey
constexpr int header_fill_y = 20;

// The middle line of the title box: the program's title between double bars, a space inside.
constexpr std::array<char, program_title.size() + 4> boxed_title = [] {
  std::array<char, program_title.size() + 4> line{'\xBA', ' '};
  std::copy(program_title.begin(), program_title.end(), line.begin() + 2);
  line[line.size() - 2] = ' ';
  line[line.size() - 1] = '\xBA';
  return line;
}();

// A line of menu text: where it stands, its colours, and the text (code page 437 bytes).
struct MenuText {
  int row;
  int column;
  int foreground;
  int background;
  std::string_view text;
};

constexpr std::array<MenuText, 10> menu_texts = {{
    {2, 4, 14, 8, tr_context_noop("screen", "1 - Chess")},
    {2, 19, 14, 8, tr_context_noop("screen", "2 - Makruk")},
    {2, 36, 14, 8, tr_context_noop("screen", "3 - Xiangqi")},
    {2, 61, 14, 8, tr_context_noop("screen", "4 - Shogi")},
    {23, 7, 12, 0,
     "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB"},
    {24, 7, 12, 0, std::string_view(boxed_title.data(), boxed_title.size())},
    {25, 7, 12, 0,
     "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC"},
    {23, 52, 10, 0, tr_context_noop("screen", "Press number to select game,")},
    {24, 57, 10, 0, tr_context_noop("screen", "Enter to solution,")},
    {25, 59, 10, 0, tr_context_noop("screen", "or Esc to exit.")},
}};
// The lines that say what the menu's keys do: the last three of menu_texts.
constexpr std::size_t first_key_text = 7;

static_assert(menu_texts[4].text.size() == boxed_title.size() &&
                  menu_texts[6].text.size() == boxed_title.size(),
              "the title box's top and bottom are as wide as the title");

void draw_panel(const MenuPanel& p) {
  // Each bar starts at the corner where the one before it ended: a closed frame 3 pixels thick.
  constexpr int top = menu_panel_top;
  fill_box(p.left, top, p.right, top + 2, frame_colour);
  fill_box(p.right, top + 2, p.right - 2, p.bottom, frame_colour);
  fill_box(p.right - 2, p.bottom, p.left, p.bottom - 2, frame_colour);
  fill_box(p.left, p.bottom - 2, p.left + 2, top, frame_colour);
  fill_box(p.left + 2, 42, p.right - 2, 44, frame_colour);
  flood_fill(p.fill_x, header_fill_y, header_colour, frame_colour);
}

}  // namespace

std::vector<std::string> menu_key_lines() {
  std::vector<std::string> lines;
  for (std::size_t i = first_key_text; i < menu_texts.size(); ++i)
    lines.emplace_back(menu_texts[i].text);
  return lines;
}

void start_program() {
  set_colour_settings();
  build_square_numbers();
  pointer_pressed = press_pointer;
  describe_screen = describe_program_screen;
}

void draw_menu() {
  // Kept on purpose (HACKING.md): the screen is cleared here and again by set_graphics_mode,
  // and every pass seeds from the clock's whole second, so menus within one second give one
  // puzzle.
  clear_screen();
  clear_count_grids();
  seed_random_from_clock();
  set_graphics_mode();
  for (const GameScreen& game : game_screens) draw_panel(game.menu_panel);
  for (const MenuText& line : menu_texts) {
    set_text_colour(line.foreground, line.background);
    locate(line.row, line.column);
    print_text(line.text);
  }
  set_text_colour(11, 0);
  draw_legend();
}

void run_menu_pass() {
  draw_menu();
  if (opening_puzzle) {
    const PuzzleCode code = *opening_puzzle;
    opening_puzzle.reset();
    play_puzzle_code(code);
    return;
  }
  dialogue_prompt = Prompt::Menu;
  for (;;) {
    const std::string key = poll_key();
    if (key == escape_key) end_program();
    for (Variant variant : all_variants) {
      if (key == game_screen(variant).menu_panel.key) {
        dialogue_prompt = Prompt::None;
        play_game(variant);
        return;
      }
    }
  }
}

void run_program() {
  start_program();
  for (;;) run_menu_pass();
}

}  // namespace kerval
