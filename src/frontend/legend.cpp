// The piece legend: in each game's panel a column of framed cells with icons and names.
#include "frontend/legend.hpp"

#include <array>
#include <span>
#include <string_view>

#include "board/board.hpp"
#include "draw/board_drawing.hpp"
#include "draw/icons.hpp"
#include "draw/pen.hpp"
#include "platform/platform.hpp"

namespace kerval {

namespace {

using enum PieceIcon;

struct LegendEntry {
  PieceIcon icon;
  std::string_view name;
};

// A column of cells: cell k has its pen at (cell_x, 50 + 48k) and its name at text row 5 + 3k.
struct LegendColumn {
  int cell_x;
  int last_pen_y;
  int name_column;
  std::span<const LegendEntry> entries;
};

constexpr LegendEntry chess_entries[] = {{KingIcon, "King"},     {QueenIcon, "Queen"},
                                         {BishopIcon, "Bishop"}, {KnightIcon, "Knight"},
                                         {RookIcon, "Rook"},     {PawnIcon, "Pawn"}};
constexpr LegendEntry makruk_entries[] = {{KingIcon, "Lord"},    {QueenIcon, "Seed"},
                                          {BishopIcon, "Noble"}, {KnightIcon, "Horse"},
                                          {RookIcon, "Boat"},    {ShellIcon, "Shell"}};
constexpr LegendEntry xiangqi_entries[] = {
    {KingIcon, "General"}, {QueenIcon, "Advisor"}, {BishopIcon, "Elephant"}, {KnightIcon, "Horse"},
    {RookIcon, "Chariot"}, {CannonIcon, "Cannon"}, {PawnIcon, "Soldier"}};
constexpr LegendEntry shogi_left_entries[] = {{KingIcon, "King"},     {QueenIcon, "Gold"},
                                              {SilverIcon, "Silver"}, {BishopIcon, "Bishop"},
                                              {KnightIcon, "Knight"}, {RookIcon, "Rook"}};
constexpr LegendEntry shogi_right_entries[] = {{LanceIcon, "Lance"},
                                               {PawnIcon, "Pawn"},
                                               {HorseIcon, "Horse"},
                                               {DragonIcon, "Dragon"},
                                               {TokinIcon, "Tokin"}};

constexpr LegendColumn chess_column = {10, 300, 9, chess_entries};
constexpr LegendColumn makruk_column = {136, 300, 25, makruk_entries};
constexpr LegendColumn xiangqi_column = {262, 350, 41, xiangqi_entries};
constexpr LegendColumn shogi_left_column = {408, 300, 59, shogi_left_entries};
constexpr LegendColumn shogi_right_column = {528, 250, 74, shogi_right_entries};

// The panels in drawing order; Shogi's two columns are drawn together, stage by stage.
constexpr std::array<LegendColumn, 1> chess_panel = {chess_column};
constexpr std::array<LegendColumn, 1> makruk_panel = {makruk_column};
constexpr std::array<LegendColumn, 1> xiangqi_panel = {xiangqi_column};
constexpr std::array<LegendColumn, 2> shogi_panel = {shogi_left_column, shogi_right_column};
constexpr auto legend_panels = std::to_array<std::span<const LegendColumn>>(
    {chess_panel, makruk_panel, xiangqi_panel, shogi_panel});
static_assert(legend_panels.size() == variant_count, "one legend panel per game");

constexpr int first_pen_y = 50;
constexpr int cell_step = 48;
constexpr int first_name_row = 5;
constexpr int name_row_step = 3;

void draw_cells(const LegendColumn& column) {
  pen_x = column.cell_x;
  pen_y = first_pen_y;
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
  icon_colour = 7;
  for (const auto& panel : legend_panels) {
    for (const LegendColumn& column : panel) draw_cells(column);
    for (const LegendColumn& column : panel) draw_icons(column);
    for (const LegendColumn& column : panel) print_names(column);
  }
}

}  // namespace kerval
