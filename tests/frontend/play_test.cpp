// The puzzle dialogue, driven by key scripts: prompts, placement, reveal, verdict, Esc.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "draw/board_drawing.hpp"
#include "draw/glyphs.hpp"
#include "draw/icons.hpp"
#include "draw/pen.hpp"
#include "drawn_count.hpp"
#include "frontend/fresh_program.hpp"
#include "frontend/play.hpp"
#include "frontend/play_texts.hpp"
#include "game_name.hpp"
#include "platform/headless.hpp"
#include "platform/platform.hpp"
#include "puzzle/attacks.hpp"
#include "puzzle/generate.hpp"
#include "puzzle/puzzle_games.hpp"

namespace kerval {
namespace {

const std::string success(success_verdict);
const std::string failure(failure_verdict);
const std::string enter(enter_key);
const std::string esc(escape_key);

std::string prompt_row_text(Variant variant) {
  std::string text(play_prompt(variant));
  return text + std::string(80 - text.size(), ' ');
}

// The icon each figure wears, from the rules' roster table, kept apart from the program's own
// table (frontend/game_screens.hpp) so that a wrong icon there shows.
// clang-format off
const std::vector<std::vector<PieceIcon>> rule_icons = {
    {PieceIcon::KingIcon, PieceIcon::QueenIcon,  PieceIcon::BishopIcon, PieceIcon::KnightIcon, PieceIcon::RookIcon},
    {PieceIcon::KingIcon, PieceIcon::QueenIcon,  PieceIcon::KnightIcon, PieceIcon::RookIcon},
    {PieceIcon::KingIcon, PieceIcon::QueenIcon,  PieceIcon::BishopIcon, PieceIcon::KnightIcon, PieceIcon::RookIcon},
    {PieceIcon::KingIcon, PieceIcon::BishopIcon, PieceIcon::RookIcon,   PieceIcon::HorseIcon,  PieceIcon::DragonIcon},
};
// clang-format on

PieceIcon rule_icon(Variant variant, int figure) {
  return rule_icons[static_cast<int>(variant)][figure - 1];
}

// The keys that place figure k on square (column, grid row): its number, letter and digit.
std::vector<std::string> keys_for(Variant variant, int figure, Square square, bool lower = false) {
  const int labelled = grid_row_to_label_row(variant, square.row);
  const char letter = static_cast<char>((lower ? 'a' : 'A') + square.column - 1);
  const char digit = labelled == 10 ? '0' : static_cast<char>('0' + labelled);
  return {std::to_string(figure), std::string(1, letter), std::string(1, digit)};
}

Square hidden_square(Variant variant, int figure) {
  return hidden_placement[roster(variant)[figure - 1].slot];
}

// Keys that place every figure where the hidden placement has it.
std::vector<std::string> right_answer(Variant variant) {
  std::vector<std::string> keys;
  for (int figure = 1; figure <= board_shape(variant).figures; ++figure)
    for (auto& key : keys_for(variant, figure, hidden_square(variant, figure))) keys.push_back(key);
  return keys;
}

void append(std::vector<std::string>& keys, const std::vector<std::string>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
}

class PlayTest : public ::testing::TestWithParam<Variant> {
 protected:
  void SetUp() override {
    start_fresh_program();
    seed_random(12345);
    set_graphics_mode();
  }

  // Plays one puzzle. Each time the program waits for a key with none left, the next stage
  // runs: it may look at the screen and gives the next keys. The first stage runs once the
  // counts are drawn, so it can make its keys from the hidden placement. A wait with no stage
  // left fails the test.
  using Stage = std::function<std::vector<std::string>()>;
  void play_in_stages(Variant variant, std::vector<Stage> stages) {
    std::size_t next = 0;
    headless_feeder = [&stages, &next] {
      if (next == stages.size()) return;
      for (auto& key : stages[next++]()) headless_script.push_back(key);
    };
    clear_screen();
    draw_board(variant);
    play_puzzle(variant);
  }
  void play(Variant variant, const Stage& script) { play_in_stages(variant, {script}); }

  // Pixels of the inside of a square, (origin + 1) to (origin + 39).
  static std::vector<int> square_inside(Variant variant, Square square) {
    const Pixel o = cell_origin(variant, square.column, square.row);
    std::vector<int> pixels;
    for (int y = o.y + 1; y <= o.y + 39; ++y)
      for (int x = o.x + 1; x <= o.x + 39; ++x) pixels.push_back(pixel_at(x, y));
    return pixels;
  }

  // What a square's inside looks like holding only the icon in the colour, on black.
  static std::vector<int> icon_on_black(Variant variant, Square square, PieceIcon icon,
                                        int colour) {
    const auto saved = screen;
    const int saved_colour = icon_colour;
    const Pixel o = cell_origin(variant, square.column, square.row);
    fill_box(o.x + 1, o.y + 1, o.x + 39, o.y + 39, 0);
    pen_x = o.x;
    pen_y = o.y;
    icon_colour = colour;
    draw_icon(icon);
    auto pixels = square_inside(variant, square);
    screen = saved;
    icon_colour = saved_colour;
    return pixels;
  }

  // Every square of the hidden placement holds just its figure's icon in the colour, on black.
  static void expect_every_hidden_square_holds_its_icon(Variant variant, int colour) {
    for (int figure = 1; figure <= board_shape(variant).figures; ++figure) {
      const Square square = hidden_square(variant, figure);
      EXPECT_EQ(square_inside(variant, square),
                icon_on_black(variant, square, rule_icon(variant, figure), colour))
          << "figure " << figure;
    }
  }

  // The text on prompt row 2, and that it is green on black.
  static void expect_row_two(const std::string& text) {
    EXPECT_EQ(shadow_row(2), text);
    for (int y = 16; y < 32; ++y)
      for (int x = 0; x < 640; ++x) {
        const int colour = pixel_at(x, y);
        ASSERT_TRUE(colour == 2 || colour == 0) << x << "," << y;
      }
  }
};

TEST_P(PlayTest, ARightAnswerGetsTheSuccessVerdictAndNoSolution) {
  const Variant variant = GetParam();
  play(variant, [&] {
    auto keys = right_answer(variant);
    keys.push_back("x");  // ends the wait after the verdict
    return keys;
  });
  expect_row_two(success);
  // The player's dark grey pieces, not the solution.
  expect_every_hidden_square_holds_its_icon(variant, 8);
  EXPECT_EQ(icon_colour, 7);
  EXPECT_EQ(player_placement, PlayerPlacement{});
  EXPECT_EQ(key_queue.count, 0u);
}

TEST_P(PlayTest, AWrongAnswerGetsTheFailureVerdictAndTheSolution) {
  const Variant variant = GetParam();
  play(variant, [&] {
    // Everything right but figure 1 moved one column over (to the left where it can).
    std::vector<std::string> keys;
    for (int figure = 1; figure <= board_shape(variant).figures; ++figure) {
      Square square = hidden_square(variant, figure);
      if (figure == 1) square.column += square.column > 1 ? -1 : 1;
      append(keys, keys_for(variant, figure, square));
    }
    keys.push_back(enter);  // any key ends the wait, Enter too
    return keys;
  });
  expect_row_two(failure);
  // The solution, light grey on black.
  expect_every_hidden_square_holds_its_icon(variant, 7);
  EXPECT_EQ(icon_colour, 8);
}

TEST_P(PlayTest, EnterAtEachPromptRevealsAndThePromptGoesOn) {
  const Variant variant = GetParam();
  play(variant, [&] {
    auto first = keys_for(variant, 1, hidden_square(variant, 1));
    std::vector<std::string> keys = {enter, first[0], enter, first[1], enter, first[2]};
    auto rest = right_answer(variant);
    keys.insert(keys.end(), rest.begin() + 3, rest.end());
    keys.push_back("x");
    return keys;
  });
  // The figures were placed over the revealed pieces, and the verdict still came.
  expect_row_two(success);
  EXPECT_EQ(key_queue.count, 0u);
}

TEST_P(PlayTest, TheRevealShowsEverySolutionPieceWhileThePromptWaits) {
  const Variant variant = GetParam();
  bool checked = false;
  play_in_stages(variant, {[] { return std::vector<std::string>{enter}; },
                           [&] {
                             // The figure prompt still waits; the solution is light grey.
                             EXPECT_EQ(shadow_row(2), prompt_row_text(variant));
                             expect_every_hidden_square_holds_its_icon(variant, 7);
                             EXPECT_EQ(icon_colour, 8);
                             checked = true;
                             return std::vector<std::string>{esc};
                           }});
  EXPECT_TRUE(checked);
}

TEST_P(PlayTest, EscAtTheFigurePromptReturnsWithoutAVerdict) {
  const Variant variant = GetParam();
  play(variant, [&] {
    auto keys = keys_for(variant, 1, hidden_square(variant, 1));
    keys.push_back(esc);
    return keys;
  });
  EXPECT_EQ(shadow_row(2), prompt_row_text(variant));
  EXPECT_EQ(player_placement, PlayerPlacement{});
  EXPECT_EQ(icon_colour, 8);
}

TEST_P(PlayTest, EscAtTheColumnOrRowPromptEndsTheProgram) {
  const Variant variant = GetParam();
  for (int typed = 1; typed <= 2; ++typed) {
    SCOPED_TRACE(typed == 1 ? "column prompt" : "row prompt");
    SetUp();
    try {
      play(variant, [&] {
        auto keys = keys_for(variant, 2, hidden_square(variant, 2));
        keys.resize(typed);
        keys.push_back(esc);
        return keys;
      });
      FAIL() << "Esc did not end the program";
    } catch (const ProgramEnded& ended) {
      EXPECT_EQ(ended.status, 0);
    }
  }
}

TEST_P(PlayTest, TheFigureColumnHoldsEachFigureOnItsCell69PixelsApart) {
  const Variant variant = GetParam();
  play(variant, [&] {
    // Left of the board below the text rows, the screen is the figure column alone: figure k's
    // framed cell at (50, top + 69 (k - 1)), its icon in light grey.
    const auto shown = screen;
    const int saved_colour = icon_colour;
    fill_box(0, 40, 99, 479, 0);
    icon_colour = 7;
    const int top = variant == Variant::Makruk ? 117 : 82;
    for (int figure = 1; figure <= board_shape(variant).figures; ++figure) {
      pen_x = 50;
      pen_y = top + 69 * (figure - 1);
      draw_framed_cell();
      draw_icon(rule_icon(variant, figure));
    }
    for (int y = 40; y < 480; ++y)
      for (int x = 0; x < 100; ++x)
        EXPECT_EQ(shown[y * screen_width + x], pixel_at(x, y)) << x << "," << y;
    screen = shown;
    icon_colour = saved_colour;
    return std::vector<std::string>{esc};
  });
}

TEST_P(PlayTest, ThePromptShowsOnRowTwoInGreen) {
  const Variant variant = GetParam();
  play(variant, [&] {
    EXPECT_EQ(shadow_row(2), prompt_row_text(variant));
    for (int x = 0; x < 640; ++x)
      for (int y = 16; y < 32; ++y) EXPECT_TRUE(pixel_at(x, y) == 2 || pixel_at(x, y) == 0);
    return std::vector<std::string>{esc};
  });
}

TEST_P(PlayTest, TwoFiguresOnOneSquareAreJudgedWrong) {
  const Variant variant = GetParam();
  play(variant, [&] {
    std::vector<std::string> keys;
    for (int figure = 1; figure <= board_shape(variant).figures; ++figure)
      append(keys, keys_for(variant, figure, hidden_square(variant, figure == 2 ? 1 : figure)));
    keys.push_back("x");
    return keys;
  });
  expect_row_two(failure);
}

TEST_P(PlayTest, EveryCountIsABlueDigitAndTheLabelsStayGrey) {
  const Variant variant = GetParam();
  play(variant, [&] {
    // Each square shows its count, its digit drawn alone at origin + (15, 15) in blue.
    const CountGrid& grid = count_grid(variant);
    for (int column = 1; column <= grid.columns; ++column)
      for (int row = 1; row <= grid.rows; ++row) {
        const int count = grid.at(column, row);
        EXPECT_GE(count, 0);
        EXPECT_LE(count, board_shape(variant).figures);
        EXPECT_EQ(drawn_count(variant, {column, row}), count) << column << "," << row;
      }
    EXPECT_EQ(label_colour, 7);
    return std::vector<std::string>{esc};
  });
}

// The echo cell at (540, y) holds exactly the large glyph of the character on the cell's blue.
void expect_echo(int y, char character) {
  const auto saved = screen;
  pen_x = 540;
  pen_y = y;
  draw_framed_cell();
  draw_large_glyph(character);
  const auto expected = screen;
  screen = saved;
  for (int py = y - 1; py <= y + 41; ++py)
    for (int px = 539; px <= 581; ++px)
      ASSERT_EQ(pixel_at(px, py), expected[py * 640 + px])
          << character << " at " << px << "," << py;
}

using PlayCaseTest = PlayTest;

TEST_F(PlayCaseTest, MakrukHasFourFiguresAndIgnoresTheKeyFive) {
  play(Variant::Makruk, [&] {
    // Four framed cells at x 50 with y 117, 186, 255 and 324, nothing below them.
    for (int y : {117, 186, 255, 324}) {
      EXPECT_EQ(pixel_at(49, y - 1), 7) << y;
      EXPECT_EQ(pixel_at(50, y), 1) << y;
    }
    EXPECT_EQ(pixel_at(49, 392), 0);
    std::vector<std::string> keys = {"5"};
    append(keys, right_answer(Variant::Makruk));
    keys.push_back("x");
    return keys;
  });
  EXPECT_EQ(shadow_row(2), success);
}

TEST_F(PlayCaseTest, XiangqiTakesOnlyTheLettersAToIForColumns) {
  play(Variant::Xiangqi, [&] {
    std::vector<std::string> keys;
    for (int figure = 1; figure <= 5; ++figure) {
      auto typed = keys_for(Variant::Xiangqi, figure, hidden_square(Variant::Xiangqi, figure));
      append(keys, {typed[0], "J", "j", typed[1], typed[2]});
    }
    keys.push_back("x");
    return keys;
  });
  EXPECT_EQ(shadow_row(2), success);
}

TEST_F(PlayCaseTest, XiangqiZeroPlacesOnTheTopRowAndEchoesALargeZero) {
  play(Variant::Xiangqi, [&] { return std::vector<std::string>{"1", "e", "0", esc}; });
  EXPECT_EQ(player_placement, PlayerPlacement{});  // discarded when the play ended
  const Square top_e = {5, 1};
  EXPECT_EQ(square_inside(Variant::Xiangqi, top_e),
            icon_on_black(Variant::Xiangqi, top_e, PieceIcon::KingIcon, 8));
  expect_echo(186, 'E');
  expect_echo(255, '0');
}

TEST_F(PlayCaseTest, ColumnLettersOfEitherCaseEchoTheUpperCaseGlyph) {
  for (const char* letter : {"c", "C"}) {
    SCOPED_TRACE(letter);
    SetUp();
    play(Variant::Chess, [&] { return std::vector<std::string>{"3", letter, "5", esc}; });
    expect_echo(186, 'C');
    expect_echo(255, '5');
    const Square c5 = {3, 4};
    EXPECT_EQ(square_inside(Variant::Chess, c5),
              icon_on_black(Variant::Chess, c5, PieceIcon::BishopIcon, 8));
  }
}

TEST_F(PlayCaseTest, ChessA1IsTheSquareWithOrigin160By360) {
  play(Variant::Chess, [&] { return std::vector<std::string>{"5", "a", "1", esc}; });
  EXPECT_EQ(pixel_at(160 + 20, 360 + 33), 8);  // the RookIcon base, bar 8,32-32,36
  EXPECT_EQ(pixel_at(161, 361), 0);            // the square's inside cleared to black
}

TEST_F(PlayCaseTest, ACountAsHighAsTheFiguresIsWritten) {
  // King d5, Queen c8, Bishop e2, Knight a3 and Rook h4 all attack C4: a count of 5, which
  // random puzzles reach about once in 400.
  const Variant chess = Variant::Chess;
  const auto at = [chess](int column, int labelled_row) {
    return Square{column, label_row_to_grid_row(chess, labelled_row)};
  };
  hidden_placement = {};
  for (const auto& [slot, square] :
       {std::pair{1, at(4, 5)}, {2, at(3, 8)}, {3, at(5, 2)}, {4, at(1, 3)}, {5, at(8, 4)}})
    hidden_placement[slot] = square;
  clear_count_grids();
  for (const Figure& figure : roster(chess)) figure.count_attacks();
  const Square c4 = at(3, 4);
  ASSERT_EQ(count_grid(chess).at(c4.column, c4.row), 5);

  clear_screen();
  draw_board(chess);
  const auto board = screen;
  draw_counts(chess);
  const auto counted = square_inside(chess, c4);
  screen = board;
  const Pixel o = cell_origin(chess, c4.column, c4.row);
  pen_x = o.x + 15;
  pen_y = o.y + 15;
  label_colour = 1;
  draw_small_glyph('5');
  label_colour = 7;
  EXPECT_EQ(counted, square_inside(chess, c4));
}

TEST_F(PlayCaseTest, TheKeyOfAPlacedFigureDoesNothing) {
  std::array<std::uint8_t, 640 * 480> before{};
  play_in_stages(Variant::Chess, {[] {
                                    return std::vector<std::string>{"1", "a", "1"};
                                  },
                                  [&] {
                                    before = screen;
                                    // "1" is placed: ignored twice, so "h" and "8" meet the
                                    // figure prompt and are ignored too.
                                    return std::vector<std::string>{"1", "1", "h", "8"};
                                  },
                                  [] { return std::vector<std::string>{esc}; }});
  EXPECT_EQ(screen, before);
}

// A seed whose Xiangqi puzzle has the Advisor on a palace corner, with a free corner of the
// same palace and its free centre for the player's Advisor instead.
struct CornerCase {
  std::uint64_t seed;
  Square other_corner;
  Square palace_centre;
};

bool no_hidden_piece_on(Square square) {
  for (int slot = 1; slot <= 5; ++slot)
    if (hidden_placement[slot] == square) return false;
  return true;
}

CornerCase find_advisor_on_a_corner() {
  for (std::uint64_t seed = 1;; ++seed) {
    seed_random(seed);
    generate_puzzle(Variant::Xiangqi);
    const Square advisor = hidden_placement[2];
    if (advisor.column == 5) continue;  // the palace centre
    const int near = advisor.row <= 3 ? 1 : 8;
    const Square centre = {5, near + 1};
    if (!no_hidden_piece_on(centre)) continue;
    for (Square corner :
         {Square{4, near}, Square{6, near}, Square{4, near + 2}, Square{6, near + 2}}) {
      if (no_hidden_piece_on(corner)) return {seed, corner, centre};
    }
  }
}

// The right answer's keys but for the Advisor, which goes to `advisor`; then a key for the wait.
std::vector<std::string> keys_with_advisor_on(Square advisor) {
  std::vector<std::string> keys;
  for (int figure = 1; figure <= 5; ++figure)
    append(keys, keys_for(Variant::Xiangqi, figure,
                          figure == 2 ? advisor : hidden_square(Variant::Xiangqi, figure)));
  keys.push_back("x");
  return keys;
}

TEST_F(PlayCaseTest, AnAdvisorOnAnotherCornerOfItsPalaceExplainsTheCountsAndIsRight) {
  const CornerCase corner = find_advisor_on_a_corner();
  seed_random(corner.seed);
  play(Variant::Xiangqi, [&] { return keys_with_advisor_on(corner.other_corner); });
  EXPECT_EQ(shadow_row(2), success);
}

TEST_F(PlayCaseTest, AnAnswerWhoseCountsDifferAnywhereIsWrong) {
  const CornerCase corner = find_advisor_on_a_corner();
  seed_random(corner.seed);
  // From the palace centre the Advisor attacks the four corners, not the centre.
  play(Variant::Xiangqi, [&] { return keys_with_advisor_on(corner.palace_centre); });
  EXPECT_EQ(shadow_row(2), failure);
}

// The texts of row 2 as the rules write them: how many spaces lead, the words, and spaces to
// the end of the row for the verdicts. The tests above compare the screen with play_texts.hpp;
// this holds that one copy to the rules.
TEST(PlayTexts, ReadAsTheRulesWriteThem) {
  struct Text {
    std::string_view text;
    std::size_t leading_spaces;
    std::string_view words;
  };
  // clang-format off
  const Text texts[] = {
      {play_prompt(Variant::Chess),   6, "Select figure number (1, 2, 3, 4, 5) and set coordinates (A-H, 1-8)."},
      {play_prompt(Variant::Makruk),  7, "Select figure number (1, 2, 3, 4) and set coordinates (A-H, 1-8)."},
      {play_prompt(Variant::Xiangqi), 6, "Select figure number (1, 2, 3, 4, 5) and set coordinates (A-I, 1-0)."},
      {play_prompt(Variant::Shogi),   6, "Select figure number (1, 2, 3, 4, 5) and set coordinates (A-I, 1-9)."},
      {success_verdict, 23, "C o n g r a t u l a t i o n   ! ! !"},
      {failure_verdict, 19, "I n a c c u r a c y   a d m i t t e d . . ."},
  };
  // clang-format on
  for (const Text& t : texts) {
    const std::size_t trailing = t.text.size() == 80 ? 80 - t.leading_spaces - t.words.size() : 0;
    EXPECT_EQ(t.text, std::string(t.leading_spaces, ' ') + std::string(t.words) +
                          std::string(trailing, ' '));
  }
  EXPECT_EQ(success_verdict.size(), 80u);
  EXPECT_EQ(failure_verdict.size(), 80u);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, PlayTest, ::testing::ValuesIn(all_variants), game_name);

}  // namespace
}  // namespace kerval
