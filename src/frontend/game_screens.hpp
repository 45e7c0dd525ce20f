// What the screens show of each game: its menu panel and key, its legend, its prompt, the icons
// of its figures and where their column stands.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "board/board.hpp"
#include "draw/piece_icon.hpp"
#include "platform/translation.hpp"

namespace kerval {

using enum PieceIcon;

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

// One cell of the legend: an icon and the piece's name beside it.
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

inline constexpr LegendEntry chess_legend_entries[] = {
    {KingIcon, "King"},     {QueenIcon, "Queen"}, {BishopIcon, "Bishop"},
    {KnightIcon, "Knight"}, {RookIcon, "Rook"},   {PawnIcon, "Pawn"}};
inline constexpr LegendEntry makruk_legend_entries[] = {
    {KingIcon, "Lord"},    {QueenIcon, "Seed"}, {BishopIcon, "Noble"},
    {KnightIcon, "Horse"}, {RookIcon, "Boat"},  {ShellIcon, "Shell"}};
inline constexpr LegendEntry xiangqi_legend_entries[] = {
    {KingIcon, "General"}, {QueenIcon, "Advisor"}, {BishopIcon, "Elephant"}, {KnightIcon, "Horse"},
    {RookIcon, "Chariot"}, {CannonIcon, "Cannon"}, {PawnIcon, "Soldier"}};
inline constexpr LegendEntry shogi_left_legend_entries[] = {
    {KingIcon, "King"},     {QueenIcon, "Gold"},    {SilverIcon, "Silver"},
    {BishopIcon, "Bishop"}, {KnightIcon, "Knight"}, {RookIcon, "Rook"}};
inline constexpr LegendEntry shogi_right_legend_entries[] = {{LanceIcon, "Lance"},
                                                             {PawnIcon, "Pawn"},
                                                             {HorseIcon, "Horse"},
                                                             {DragonIcon, "Dragon"},
                                                             {TokinIcon, "Tokin"}};

// A game's legend columns in drawing order; Shogi's two are drawn together, stage by stage.
inline constexpr std::array<LegendColumn, 1> chess_legend = {{{10, 300, 9, chess_legend_entries}}};
inline constexpr std::array<LegendColumn, 1> makruk_legend = {
    {{136, 300, 25, makruk_legend_entries}}};
inline constexpr std::array<LegendColumn, 1> xiangqi_legend = {
    {{262, 350, 41, xiangqi_legend_entries}}};
inline constexpr std::array<LegendColumn, 2> shogi_legend = {
    {{408, 300, 59, shogi_left_legend_entries}, {528, 250, 74, shogi_right_legend_entries}}};

// The icon each figure wears, in the order of the game's roster. Kept on purpose (HACKING.md):
// the figure column follows this order, not the legend's.
inline constexpr std::array<PieceIcon, 5> chess_figure_icons = {KingIcon, QueenIcon, BishopIcon,
                                                                KnightIcon, RookIcon};
inline constexpr std::array<PieceIcon, 4> makruk_figure_icons = {KingIcon, QueenIcon, KnightIcon,
                                                                 RookIcon};
inline constexpr std::array<PieceIcon, 5> xiangqi_figure_icons = {KingIcon, QueenIcon, BishopIcon,
                                                                  KnightIcon, RookIcon};
inline constexpr std::array<PieceIcon, 5> shogi_figure_icons = {KingIcon, BishopIcon, RookIcon,
                                                                HorseIcon, DragonIcon};

// A game's row: its menu panel, its legend columns, the prompt of text row 2 during play, the
// icon of each figure, and the y of figure 1's cell (each next figure is 69 pixels lower).
struct GameScreen {
  MenuPanel menu_panel;
  std::span<const LegendColumn> legend;
  std::string_view prompt;
  std::span<const PieceIcon> figure_icons;
  int figure_column_top;
};

// One row per game, in menu order. The prompts are marked for translation, for readers of the
// text view: the screen shows them as they are.
// clang-format off
inline constexpr auto game_screens = std::to_array<GameScreen>({
    {{2,   122, 338, 20,  "1"}, chess_legend,
     // TRANSLATORS: the spaces before a prompt place it on the screen; a translation needs none.
     tr_context_noop("screen", "      Select figure number (1, 2, 3, 4, 5) and set coordinates (A-H, 1-8)."),
     chess_figure_icons,   82},
    {{128, 248, 338, 160, "2"}, makruk_legend,
     tr_context_noop("screen", "       Select figure number (1, 2, 3, 4) and set coordinates (A-H, 1-8)."),
     makruk_figure_icons,  117},
    {{254, 394, 386, 300, "3"}, xiangqi_legend,
     tr_context_noop("screen", "      Select figure number (1, 2, 3, 4, 5) and set coordinates (A-I, 1-0)."),
     xiangqi_figure_icons, 82},
    {{400, 637, 338, 440, "4"}, shogi_legend,
     tr_context_noop("screen", "      Select figure number (1, 2, 3, 4, 5) and set coordinates (A-I, 1-9)."),
     shogi_figure_icons,   82},
});
// clang-format on
static_assert(game_screens.size() == variant_count, "one row per game");

constexpr const GameScreen& game_screen(Variant variant) {
  return game_screens[static_cast<std::size_t>(variant)];
}

// The prompt of text row 2 while a game is played.
constexpr std::string_view play_prompt(Variant variant) { return game_screen(variant).prompt; }

// The icon of figure k (from 1) of a game.
constexpr PieceIcon figure_icon(Variant variant, int figure) {
  return game_screen(variant).figure_icons[static_cast<std::size_t>(figure - 1)];
}

constexpr std::span<const PieceIcon> figure_icons(Variant variant) {
  return game_screen(variant).figure_icons;
}
static_assert(one_entry_per_figure(figure_icons), "every figure of a game wears an icon");

}  // namespace kerval
