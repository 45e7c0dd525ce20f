// The piece legend: in each game's panel a column of framed cells with icons and names.
#include "frontend/legend.hpp"

#include <span>
#include <string_view>

#include "draw/board_drawing.hpp"
#include "draw/icons.hpp"
#include "draw/pen.hpp"
#include "frontend/game_screens.hpp"
#include "platform/platform.hpp"

namespace kerval {

namespace {

// Draws the legend from the game_screens table, panel by panel, in three stages: frames, icons,
// names. Frames and icons are placed through the shared pen. Names go by text row and take the
// text colour the caller has set.
constexpr int first_pen_y = 50;
constexpr int cell_step = 48;
constexpr int first_name_row = 5;
constexpr int name_row_step = 3;

void draw_cells(const LegendColumn& column) {
  pen_x = column.cell_x;
  pen_y = first_pen_y;
  // The cell count comes from last_pen_y, not from entries, so the two must agree: 300 gives pens
  // 50, 98 to 290, six cells for six entries.
  do {
    draw_framed_cell();
    pen_y += cell_step;
  } while (pen_y <= column.last_pen_y);
}

void draw_icons(const LegendColumn& column) {
  for (int k = 0; k < static_cast<int>(column.entries.size()); ++k) {
    pen_x = column.cell_x;
    pen_y = first_pen_y + cell_step * k;
    draw_icon(column.entries[k].icon);
  }
}

void print_names(const LegendColumn& column) {
  for (int k = 0; k < static_cast<int>(column.entries.size()); ++k) {
    locate(first_name_row + name_row_step * k, column.name_column);
    print_text(column.entries[k].name);
  }
}

}  // namespace

void draw_legend() {
  // Play can leave icon_colour at 8, which would grey the legend.
  icon_colour = 7;
  for (const GameScreen& game : game_screens) {
    const std::span<const LegendColumn> panel = game.legend;
    for (const LegendColumn& column : panel) draw_cells(column);
    for (const LegendColumn& column : panel) draw_icons(column);
    for (const LegendColumn& column : panel) print_names(column);
  }
}

}  // namespace kerval
