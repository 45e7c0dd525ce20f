// Renders the program's screens headlessly to PNG files: render_screens <folder> [screen...].
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.hpp"
#include "draw/board_drawing.hpp"
#include "draw/glyphs.hpp"
#include "draw/icons.hpp"
#include "draw/pen.hpp"
#include "frontend/fresh_program.hpp"
#include "frontend/menu.hpp"
#include "frontend/play.hpp"
#include "picture/png_writer.hpp"
#include "piece_pictures.hpp"
#include "platform/display.hpp"
#include "platform/headless.hpp"
#include "platform/random.hpp"
#include "platform/screen.hpp"
#include "puzzle/puzzle_games.hpp"

namespace kerval {
namespace {

// A game's board as play_game shows it before the puzzle: cleared screen, then the board.
void render_board(Variant variant) {
  start_fresh_program();
  clear_screen();
  draw_board(variant);
}

// Every icon on a framed cell, then every large glyph on a framed cell and every small glyph
// on a board-coloured patch, in table order; written scaled up for checking by eye.
constexpr int sheet_height = 196;
constexpr int sheet_scale = 3;

void render_sheet() {
  start_fresh_program();
  clear_screen();
  for (std::size_t i = 0; i < all_piece_icons.size(); ++i) {
    pen_x = 10 + 48 * static_cast<int>(i);
    pen_y = 10;
    draw_framed_cell();
    draw_icon(all_piece_icons[i]);
  }
  for (std::size_t i = 0; i < glyph_characters.size(); ++i) {
    pen_x = 10 + 48 * static_cast<int>(i % 10);
    pen_y = 62 + 52 * static_cast<int>(i / 10);
    draw_framed_cell();
    draw_large_glyph(glyph_characters[i]);
  }
  for (std::size_t i = 0; i < glyph_characters.size(); ++i) {
    pen_x = 10 + 16 * static_cast<int>(i);
    pen_y = 170;
    fill_box(pen_x, pen_y, pen_x + 11, pen_y + 11, board_colour);
    draw_small_glyph(glyph_characters[i]);
  }
}

// The menu as a pass of the menu loop draws it, before it waits for a key.
void render_menu() {
  start_fresh_program();
  draw_menu();
}

// The keys that put figure k on the square where the hidden placement has it, or, when
// `off_by_one`, one column beside it.
std::vector<std::string> keys_for_figure(Variant variant, int figure, bool off_by_one) {
  Square square = hidden_placement[roster(variant)[figure - 1].slot];
  if (off_by_one) square.column += square.column > 1 ? -1 : 1;
  const int labelled = grid_row_to_label_row(variant, square.row);
  return {std::to_string(figure), std::string(1, static_cast<char>('A' + square.column - 1)),
          std::string(1, labelled == 10 ? '0' : static_cast<char>('0' + labelled))};
}

// A puzzle played from a fixed seed up to the point where `keys` run out: the first time the
// play waits for a key, `keys` makes them from the hidden placement; the next wait stops the
// play with the screen as it stands.
void render_play(Variant variant, std::uint64_t seed,
                 std::vector<std::string> (*keys)(Variant variant)) {
  start_fresh_program();
  draw_menu();
  seed_random(seed);
  bool fed = false;
  headless_feeder = [&] {
    if (fed) return;
    fed = true;
    for (auto& key : keys(variant)) headless_script.push_back(key);
  };
  clear_screen();
  draw_board(variant);
  try {
    play_puzzle(variant);
  } catch (const ScriptExhausted&) {}
  headless_feeder = nullptr;
}

// Two figures placed where they belong, the third chosen and its column typed.
std::vector<std::string> keys_in_progress(Variant variant) {
  std::vector<std::string> keys;
  for (int figure : {2, 5}) {
    const auto typed = keys_for_figure(variant, figure, false);
    keys.insert(keys.end(), typed.begin(), typed.end());
  }
  const auto third = keys_for_figure(variant, 3, false);
  keys.insert(keys.end(), third.begin(), third.begin() + 2);
  return keys;
}

// Every figure where it belongs, or the first one a column off.
std::vector<std::string> keys_for_answer(Variant variant, bool wrong) {
  std::vector<std::string> keys;
  for (int figure = 1; figure <= board_shape(variant).figures; ++figure) {
    const auto typed = keys_for_figure(variant, figure, wrong && figure == 1);
    keys.insert(keys.end(), typed.begin(), typed.end());
  }
  return keys;
}

// One picture: its name on the command line, its file, how to draw it, and the part of the
// screen written, blown up by scale; a picture with `cropped` keeps only what was drawn.
struct Screen {
  std::string name;
  std::string file;
  std::function<void()> render;
  int left = 0, top = 0, width = screen_width, height = screen_height, scale = 1;
  bool cropped = false;
};

// The smallest rectangle holding every pixel that is not black, with a black margin around.
void crop_to_drawing(Screen& s, int margin) {
  int left = screen_width, top = screen_height, right = -1, bottom = -1;
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x)
      if (pixel_at(x, y) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  s.left = std::max(left - margin, 0);
  s.top = std::max(top - margin, 0);
  s.width = std::min(right + margin, screen_width - 1) - s.left + 1;
  s.height = std::min(bottom + margin, screen_height - 1) - s.top + 1;
}

// Every figure's picture and the icon cell of every icon the figures wear, all under the one
// name "pieces".
void add_piece_pictures(std::vector<Screen>& all) {
  std::vector<std::string> icons;
  for (const PiecePicture& picture : piece_pictures()) {
    Screen board{"pieces", picture_file(picture), [&picture] {
                   start_fresh_program();
                   draw_piece_picture(picture);
                 }};
    board.cropped = true;
    all.push_back(board);
    if (std::find(icons.begin(), icons.end(), icon_file(picture)) != icons.end()) continue;
    icons.push_back(icon_file(picture));
    Screen icon{"pieces", icon_file(picture), [&picture] {
                  start_fresh_program();
                  draw_figure_icon_cell(picture);
                }};
    icon.cropped = true;
    all.push_back(icon);
  }
}

const std::vector<Screen>& screens() {
  static const std::vector<Screen> all = [] {
    std::vector<Screen> fixed = {
        {"menu", "menu.png", render_menu},
        {"chess", "board-chess.png", [] { render_board(Variant::Chess); }},
        {"makruk", "board-makruk.png", [] { render_board(Variant::Makruk); }},
        {"xiangqi", "board-xiangqi.png", [] { render_board(Variant::Xiangqi); }},
        {"shogi", "board-shogi.png", [] { render_board(Variant::Shogi); }},
        {"puzzle", "puzzle-chess.png",
         [] { render_play(Variant::Chess, 20261222, keys_in_progress); }},
        {"success", "verdict-success.png",
         [] {
           render_play(Variant::Xiangqi, 20261222,
                       [](Variant v) { return keys_for_answer(v, false); });
         }},
        {"failure", "verdict-failure.png",
         [] {
           render_play(Variant::Shogi, 20261222,
                       [](Variant v) { return keys_for_answer(v, true); });
         }},
        {"sheet", "icons-and-glyphs.png", render_sheet, 0, 0, screen_width, sheet_height,
         sheet_scale},
    };
    add_piece_pictures(fixed);
    return fixed;
  }();
  return all;
}

// Black around a cropped picture, so that its outer lines do not touch the page's edge.
constexpr int picture_margin = 4;

int usage() {
  std::fprintf(stderr, "usage: render_screens <output folder> [screen...]\nscreens:");
  std::string_view last;
  for (const Screen& s : screens()) {
    if (s.name != last) std::fprintf(stderr, " %s", s.name.c_str());
    last = s.name;
  }
  std::fprintf(stderr, " (default: all)\n");
  return 2;
}

int run(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "%s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }
  std::vector<std::string_view> wanted(argv + 2, argv + argc);
  for (const std::string_view name : wanted) {
    bool known = false;
    for (const Screen& s : screens()) known |= s.name == name;
    if (!known) return usage();
  }

  int failures = 0;
  for (Screen s : screens()) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), s.name) == wanted.end())
      continue;
    s.render();
    if (s.cropped) crop_to_drawing(s, picture_margin);
    const std::filesystem::path file = folder / s.file;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::string path = file.string();
    const bool ok = write_screen_png(path, s.left, s.top, s.width, s.height, s.scale);
    if (ok) std::printf("%s\n", path.c_str());
    failures += !ok;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace kerval

int main(int argc, char** argv) { return kerval::run(argc, argv); }
