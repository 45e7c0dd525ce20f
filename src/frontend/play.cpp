// The input dialogue of a puzzle: figure, column and row prompts, placement and verdict.
#include "frontend/play.hpp"

#include <array>
#include <string>
#include <string_view>

#include "draw/board_drawing.hpp"
#include "draw/glyphs.hpp"
#include "draw/icons.hpp"
#include "draw/pen.hpp"
#include "frontend/game_screens.hpp"
#include "frontend/play_texts.hpp"
#include "frontend/prompt.hpp"
#include "platform/platform.hpp"
#include "puzzle/generate.hpp"
#include "puzzle/puzzle_games.hpp"
#include "puzzle/verdict.hpp"

namespace kerval {

namespace {

// Runs one puzzle as a chain of prompts. play_puzzle generates the pieces, counts their attacks
// and draws the counts; place_every_figure then asks for figure, column and row until all are
// placed, and give_verdict judges the answer. The steps share globals: player_placement holds the
// answers, selected_figure the one being entered, and the pen and icon_colour must be set before
// each drawing. dialogue_prompt tells the pointer code which keys a press stands for.
constexpr int figure_column_x = 50;
constexpr int figure_spacing = 69;
constexpr Pixel column_echo = {540, 186};
constexpr Pixel row_echo = {540, 255};
constexpr int prompt_row = 2;
constexpr int prompt_colour = 2;       // green
constexpr int chosen_icon_colour = 8;  // dark grey: the figure being placed
constexpr int plain_icon_colour = 7;

void set_pen(Pixel at) {
  pen_x = at.x;
  pen_y = at.y;
}

// Figures count from 1 and the roster from 0; the number is not checked here.
const Figure& figure_of(Variant variant, int figure) { return roster(variant)[figure - 1]; }

// Column 0 marks a figure as not placed. read_column fills it before the row is known, so this
// turns true halfway through an entry.
bool is_placed(int figure) { return player_placement[figure].column != 0; }

bool all_placed(Variant variant) {
  for (int figure = 1; figure <= board_shape(variant).figures; ++figure)
    if (!is_placed(figure)) return false;
  return true;
}

// The key's single character, or 0 when it is empty or longer (keys without a character).
char single_character(const std::string& key) { return key.size() == 1 ? key[0] : 0; }

// The figure a key names, or 0.
int figure_of_key(Variant variant, const std::string& key) {
  const char c = single_character(key);
  // With four figures the limit is '1' + 4 = '5', so "4" gives 4 and "5" gives 0. An empty poll
  // has character 0 and also gives 0.
  return c >= '1' && c < '1' + board_shape(variant).figures ? c - '0' : 0;
}

// The column a letter of either case names, or 0.
int column_of_key(Variant variant, const std::string& key) {
  const char c = single_character(key);
  const int columns = board_shape(variant).columns;
  if (c >= 'a' && c < 'a' + columns) return c - 'a' + 1;
  if (c >= 'A' && c < 'A' + columns) return c - 'A' + 1;
  return 0;
}

// The labelled row a digit names, or 0; on the ten-row board "0" is the tenth row.
int row_of_key(Variant variant, const std::string& key) {
  const char c = single_character(key);
  const int rows = board_shape(variant).rows;
  if (c >= '1' && c <= '9' && c - '0' <= rows) return c - '0';
  if (c == '0' && rows == 10) return 10;
  return 0;
}

void clear_square_and_draw(Variant variant, Square square, PieceIcon icon) {
  const Pixel origin = cell_origin(variant, square.column, square.row);
  // The fill starts one pixel inside the origin to spare the square's top and left grid lines,
  // while it wipes the count digit or icon drawn there.
  fill_box(origin.x + 1, origin.y + 1, origin.x + 39, origin.y + 39, 0);
  set_pen(origin);
  draw_icon(icon);
}

void draw_figure_column(Variant variant) {
  for (int figure = 1; figure <= board_shape(variant).figures; ++figure) {
    set_pen(figure_cell(variant, figure));
    draw_framed_cell();
    draw_icon(figure_icon(variant, figure));
  }
}

void draw_echo_cells() {
  echoed_keys = {};
  for (Pixel echo : {column_echo, row_echo}) {
    set_pen(echo);
    draw_framed_cell();
  }
}

void print_on_prompt_row(std::string_view text) {
  locate(prompt_row, 0);
  set_text_colour(prompt_colour);
  print_text(text);
}

void echo(Pixel cell, char character) {
  set_pen(cell);
  draw_framed_cell();
  draw_large_glyph(character);
}

// Kept on purpose (HACKING.md): Enter shows the solution at any prompt, mid-placement too, and
// the puzzle goes on.
void show_solution_on_enter(Variant variant) {
  const bool first = !solution_shown_by_enter;
  solution_shown_by_enter = true;
  reveal_solution(variant);
  if (first && solution_revealed != nullptr) solution_revealed();
}

// Figure prompt: true once a figure not yet placed is chosen, false on Esc.
bool choose_figure(Variant variant) {
  dialogue_prompt = Prompt::Figure;
  for (;;) {
    const std::string key = poll_key();
    const int figure = figure_of_key(variant, key);
    // The key of a figure already placed is ignored, so a placement cannot be changed.
    if (figure != 0 && !is_placed(figure)) {
      selected_figure = figure;
      set_pen(figure_cell(variant, figure));
      // Redraws the icon in the dark grey set by place_every_figure, which marks the figure as
      // used in the column.
      draw_icon(figure_icon(variant, figure));
      return true;
    }
    if (key == enter_key) show_solution_on_enter(variant);
    if (key == escape_key) return false;
  }
}

// Column or row prompt: reads keys until one that `value_of` gives a value; meanwhile Enter
// shows the solution and Esc ends the program.
std::string read_coordinate_key(Variant variant, int (*value_of)(Variant, const std::string&)) {
  for (;;) {
    std::string key = poll_key();
    if (value_of(variant, key) != 0) return key;
    if (key == enter_key) show_solution_on_enter(variant);
    if (key == escape_key) end_program();  // Kept on purpose (HACKING.md): not only the puzzle.
  }
}

void read_column(Variant variant) {
  dialogue_prompt = Prompt::Column;
  // Either case is accepted, but the echo is a capital: "c" gives column 3 and shows C.
  const int column = column_of_key(variant, read_coordinate_key(variant, column_of_key));
  player_placement[selected_figure].column = column;
  echo(column_echo, static_cast<char>('A' + column - 1));
  echoed_keys[0] = static_cast<char>('A' + column - 1);
}

void read_row(Variant variant) {
  dialogue_prompt = Prompt::Row;
  // A press on a square at the column prompt queues its letter and its row digit together; the
  // digit is read here.
  const std::string key = read_coordinate_key(variant, row_of_key);
  player_placement[selected_figure].labelled_row = row_of_key(variant, key);
  // The key itself is echoed, not the row number, because row 10 is typed and shown as 0.
  echo(row_echo, key[0]);
  echoed_keys[1] = key[0];
}

// Kept on purpose (HACKING.md): the square may hold another figure; the verdict refuses that.
void place_selected_figure(Variant variant) {
  const PlacedFigure& placed = player_placement[selected_figure];
  // The player types the row as labelled on the board, while drawing needs the grid row.
  const Square square = {placed.column, label_row_to_grid_row(variant, placed.labelled_row)};
  clear_square_and_draw(variant, square, figure_icon(variant, selected_figure));
  icon_colour = plain_icon_colour;
}

// The input loop: false when the player left with Esc at the figure prompt.
bool place_every_figure(Variant variant) {
  while (!all_placed(variant)) {
    print_on_prompt_row(play_prompt(variant));
    // Set again on each round because place_selected_figure ends with the plain colour.
    icon_colour = chosen_icon_colour;
    if (!choose_figure(variant)) return false;
    read_column(variant);
    read_row(variant);
    place_selected_figure(variant);
  }
  return true;
}

Outcome give_verdict(Variant variant) {
  if (placement_explains_counts(variant)) {
    print_on_prompt_row(success_verdict);
    // Enter at an earlier prompt makes the outcome Revealed under either verdict.
    return solution_shown_by_enter ? Outcome::Revealed : Outcome::Solved;
  }
  print_on_prompt_row(failure_verdict);
  reveal_solution(variant);
  return solution_shown_by_enter ? Outcome::Revealed : Outcome::Missed;
}

void wait_for_any_key() {
  dialogue_prompt = Prompt::Verdict;
  // poll_key gives an empty string while no key waits. Esc counts as a key here and just ends the
  // wait.
  while (poll_key().empty()) {}
}

}  // namespace

Pixel figure_cell(Variant variant, int figure) {
  // Figure 3 of chess stands at 82 + 69 * 2 = 220.
  return {figure_column_x, game_screen(variant).figure_column_top + figure_spacing * (figure - 1)};
}

void draw_counts(Variant variant) {
  const CountGrid& grid = count_grid(variant);
  const int figures = board_shape(variant).figures;
  label_colour = 1;
  for (int row = 1; row <= grid.rows; ++row) {
    for (int column = 1; column <= grid.columns; ++column) {
      const Pixel origin = cell_origin(variant, column, row);
      set_pen({origin.x + 15, origin.y + 15});
      const int count = grid.at(column, row);
      if (count >= 0 && count <= figures) draw_small_glyph(static_cast<char>('0' + count));
    }
    print_newline();  // Kept on purpose (HACKING.md): the text cursor moves a line per board row.
  }
  label_colour = 7;
}

void reveal_solution(Variant variant) {
  solution_shown = true;
  icon_colour = plain_icon_colour;
  for (int figure = 1; figure <= board_shape(variant).figures; ++figure)
    clear_square_and_draw(variant, hidden_placement[figure_of(variant, figure).slot],
                          figure_icon(variant, figure));
  // Enter can bring this up in the middle of an entry, and the figure being placed must still be
  // drawn dark grey afterwards.
  icon_colour = chosen_icon_colour;
}

void play_puzzle(Variant variant, void (*verdict_given)(Outcome), void (*revealed)()) {
  dialogue_variant = variant;
  solution_shown_by_enter = false;
  solution_revealed = revealed;
  draw_figure_column(variant);
  draw_echo_cells();
  player_placement = {};
  generate_puzzle(variant);
  for (const Figure& figure : roster(variant)) figure.count_attacks();
  draw_counts(variant);
  if (place_every_figure(variant)) {
    const Outcome outcome = give_verdict(variant);
    if (verdict_given != nullptr) verdict_given(outcome);
    wait_for_any_key();
  }
  dialogue_prompt = Prompt::None;
  player_placement = {};
  solution_shown = false;
  solution_revealed = nullptr;
}

}  // namespace kerval
