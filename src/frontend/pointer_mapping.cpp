// Presses on the screen become keys, read from the dialogue's prompt and the screens' geometry.
#include "frontend/pointer_mapping.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "board/board.hpp"
#include "board/board_geometry.hpp"
#include "draw/board_drawing.hpp"
#include "frontend/menu.hpp"
#include "frontend/play.hpp"
#include "frontend/prompt.hpp"
#include "platform/keyboard.hpp"
#include "platform/screen.hpp"

namespace kerval {

namespace {

// Any key ends the wait after the verdict.
constexpr std::string_view verdict_key = " ";

std::vector<std::string> menu_keys(int x, int y) {
  for (const GameScreen& game : game_screens)
    if (const MenuPanel& panel = game.menu_panel;
        x >= panel.left && x <= panel.right && y >= menu_panel_top && y <= panel.bottom)
      return {std::string(panel.key)};
  return {};
}

// A framed cell with its outline, as draw_framed_cell draws it at the pen.
bool in_framed_cell(Pixel pen, int x, int y) {
  return x >= pen.x - 1 && x <= pen.x + framed_cell_size && y >= pen.y - 1 &&
         y <= pen.y + framed_cell_size;
}

std::vector<std::string> figure_keys(Variant variant, int x, int y) {
  for (int figure = 1; figure <= board_shape(variant).figures; ++figure) {
    if (player_placement[figure].column == 0 && in_framed_cell(figure_cell(variant, figure), x, y))
      return {std::to_string(figure)};
  }
  return {};
}

// Inside the outer grid lines, each square owns its top and left grid line; the board's right
// and bottom lines belong to the last column and the bottom row.
int board_index(int at, int first, int count) {
  if (at < first || at > first + square_size * count) return 0;
  return std::min(count, (at - first) / square_size + 1);
}

std::vector<std::string> square_keys(Variant variant, int x, int y) {
  const BoardShape& shape = board_shape(variant);
  const Pixel top_left = cell_origin(variant, 1, 1);
  const int column = board_index(x, top_left.x, shape.columns);
  const int row = board_index(y, top_left.y, shape.rows);
  if (column == 0 || row == 0) return {};
  const int labelled_row = grid_row_to_label_row(variant, row);
  return {std::string(1, static_cast<char>('A' + column - 1)), std::to_string(labelled_row % 10)};
}

}  // namespace

std::vector<std::string> keys_at(int x, int y) {
  if (x < 0 || x >= screen_width || y < 0 || y >= screen_height) return {};
  switch (dialogue_prompt) {
    case Prompt::Menu: return menu_keys(x, y);
    case Prompt::Figure: return figure_keys(dialogue_variant, x, y);
    case Prompt::Column: return square_keys(dialogue_variant, x, y);
    case Prompt::Verdict: return {std::string(verdict_key)};
    default: return {};
  }
}

void press_pointer(int x, int y) {
  // While keys wait, the prompt they lead to is not known yet: a second tap on a square must
  // not reach the next figure prompt as a figure number through its row digit.
  if (key_queue.count != 0) return;
  for (std::string& key : keys_at(x, y)) push_key(std::move(key));
}

}  // namespace kerval

const char* kerval_dialogue_prompt() {
  constexpr std::array<const char*, 6> names = {"none",   "menu", "figure",
                                                "column", "row",  "verdict"};
  return names[static_cast<int>(kerval::dialogue_prompt)];
}
