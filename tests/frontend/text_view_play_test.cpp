// The text view against the screens: puzzles of every game played through the headless
// backend, each description checked against the picture and the text layer it stands beside.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "board/board.hpp"
#include "draw/glyphs.hpp"
#include "draw/pen.hpp"
#include "drawn_count.hpp"
#include "frontend/fresh_program.hpp"
#include "frontend/menu.hpp"
#include "frontend/play_texts.hpp"
#include "frontend/puzzle_choice.hpp"
#include "platform/headless.hpp"
#include "platform/platform.hpp"
#include "puzzle/puzzle_code.hpp"
#include "puzzle/puzzle_games.hpp"

namespace kerval {
namespace {

// The figures' names in figure order, as the rules' rosters give them.
// clang-format off
const std::vector<std::vector<std::string>> rule_names = {
    {"King",    "Queen",   "Bishop",   "Knight", "Rook"},
    {"Lord",    "Seed",    "Horse",    "Boat"},
    {"General", "Advisor", "Elephant", "Horse",  "Chariot"},
    {"King",    "Bishop",  "Rook",     "Horse",  "Dragon"},
};
// clang-format on

std::string figure_name(Variant variant, int figure) {
  return std::to_string(figure) + " " + rule_names[static_cast<int>(variant)][figure - 1];
}

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The key of a labelled row, as typed and as the board labels it: "0" for the tenth.
char row_key(int labelled_row) {
  return labelled_row == 10 ? '0' : static_cast<char>('0' + labelled_row);
}

std::string square_name(Variant variant, Square square) {
  return {static_cast<char>('A' + square.column - 1),
          row_key(grid_row_to_label_row(variant, square.row))};
}

const TextBlock* block(TextBlockKind kind) {
  for (const TextBlock& b : text_view)
    if (b.kind == kind) return &b;
  return nullptr;
}

struct PuzzleCase {
  const char* code;
  bool right;  // the right answer, or every figure on the first figure's square after Enter
};

const PuzzleCase puzzle_cases[] = {
    {"C-3MP3PJJSQ", true},
    {"M-NF6YY093T", false},
    {"X-ZVEBN63P9", true},
    {"S-APN5BAJNM", false},
};

// What the player has typed so far, kept by the test from the keys it sends.
struct Typed {
  int chosen = 0;           // the figure being placed, 0 at the figure prompt
  bool has_column = false;  // whether its column is given
  char column = 0;          // the echo cells: the last column and row typed
  char row = 0;
  std::map<int, Square> placed;
  bool solution = false;
  bool verdict = false;
};

class TextViewPlayTest : public ::testing::Test {
 protected:
  void SetUp() override { start_fresh_program(); }

  Variant variant = Variant::Chess;
  Typed typed;
  std::vector<std::vector<std::string>> news;  // per description, in order
  std::vector<std::string> menu_games;

  void check_screen_block() {
    std::vector<std::string> rows;
    for (int row = 1; row <= text_rows; ++row) {
      const std::string text = trimmed(cp437_to_utf8(shadow_row(row)));
      if (!text.empty()) rows.push_back(text);
    }
    ASSERT_NE(block(TextBlockKind::Screen), nullptr);
    EXPECT_EQ(block(TextBlockKind::Screen)->lines, rows);
    // The news line starts with a line of the description it came with.
    for (const std::string& line : text_view_news) {
      bool held = false;
      for (const TextBlock& b : text_view)
        for (const std::string& said : b.lines) held = held || line.rfind(said, 0) == 0;
      EXPECT_TRUE(held) << line;
    }
  }

  std::string expected_figure_line(int figure) const {
    const std::string name = figure_name(variant, figure) + ": ";
    if (typed.placed.contains(figure))
      return name + "placed at " + square_name(variant, typed.placed.at(figure));
    if (typed.chosen != figure) return name + "not placed";
    return name + "chosen" + (typed.has_column ? std::string(", column ") + typed.column : "");
  }

  // The notes a square's cell must carry after its count.
  std::string expected_notes(Square square) const {
    std::string notes;
    for (const auto& [figure, at] : typed.placed)
      if (at == square) notes += ", figure " + figure_name(variant, figure);
    if (typed.solution)
      for (int figure = 1; figure <= board_shape(variant).figures; ++figure)
        if (hidden_placement[roster(variant)[figure - 1].slot] == square)
          notes += ", solution " + figure_name(variant, figure);
    return notes;
  }

  void check_puzzle_description() {
    const BoardShape& shape = board_shape(variant);
    const TextBlock* board = block(TextBlockKind::Board);
    ASSERT_NE(board, nullptr);
    const TextTable& table = board->table;
    ASSERT_EQ(table.cells.size(), static_cast<std::size_t>(shape.rows));
    ASSERT_EQ(table.column_headers.size(), static_cast<std::size_t>(shape.columns));
    for (int row = 1; row <= shape.rows; ++row) {
      // Top row first, as labelled on the board.
      EXPECT_EQ(table.row_headers[row - 1], std::string(1, row_key(shape.rows + 1 - row)));
      ASSERT_EQ(table.cells[row - 1].size(), static_cast<std::size_t>(shape.columns));
      for (int column = 1; column <= shape.columns; ++column) {
        const Square square{column, row};
        const std::string& cell = table.cells[row - 1][column - 1];
        const std::string notes = expected_notes(square);
        const std::string value = cell.substr(0, cell.find(", "));
        EXPECT_EQ(cell.substr(value.size()), notes) << square_name(variant, square);
        const int drawn = drawn_count(variant, square);
        if (drawn >= 0)
          EXPECT_EQ(value, std::to_string(drawn)) << square_name(variant, square);
        else
          EXPECT_FALSE(notes.empty()) << square_name(variant, square) << " shows no count";
      }
    }
    for (int column = 1; column <= shape.columns; ++column)
      EXPECT_EQ(table.column_headers[column - 1], std::string(1, 'A' + column - 1));
    EXPECT_EQ(board->lines.size(), typed.solution ? 1u : 0u);

    ASSERT_NE(block(TextBlockKind::Figures), nullptr);
    std::vector<std::string> figures;
    for (int figure = 1; figure <= shape.figures; ++figure)
      figures.push_back(expected_figure_line(figure));
    EXPECT_EQ(block(TextBlockKind::Figures)->lines, figures);

    std::vector<std::string> keys;
    if (typed.column) keys.push_back(std::string("Column ") + typed.column);
    if (typed.row) keys.push_back(std::string("Row ") + typed.row);
    ASSERT_NE(block(TextBlockKind::Keys), nullptr);
    EXPECT_EQ(block(TextBlockKind::Keys)->lines, keys);
  }

  // The keys of the whole answer, made once the puzzle's solution exists.
  std::vector<std::string> answer(bool right) const {
    std::vector<std::string> keys;
    const auto hidden = [&](int figure) {
      return hidden_placement[roster(variant)[figure - 1].slot];
    };
    for (int figure = 1; figure <= board_shape(variant).figures; ++figure) {
      const Square at = right ? hidden(figure) : hidden(1);
      keys.push_back(std::to_string(figure));
      if (!right && figure == 2) keys.emplace_back(enter_key);
      keys.push_back(std::string(1, static_cast<char>('a' + at.column - 1)));
      keys.push_back(std::string(1, row_key(grid_row_to_label_row(variant, at.row))));
    }
    keys.push_back("x");  // any key after the verdict: the menu again
    return keys;
  }

  // Follows a key the program is about to read.
  void type(const std::string& key) {
    if (typed.verdict) return;
    if (key == enter_key) {
      typed.solution = true;
    } else if (typed.chosen == 0) {
      typed.chosen = key[0] - '0';
      typed.has_column = false;
    } else if (!typed.has_column) {
      typed.column = static_cast<char>(key[0] - 'a' + 'A');
      typed.has_column = true;
    } else {
      typed.row = key[0];
      const int labelled = key[0] == '0' ? 10 : key[0] - '0';
      typed.placed[typed.chosen] = {typed.column - 'A' + 1,
                                    label_row_to_grid_row(variant, labelled)};
      typed.chosen = 0;
      if (typed.placed.size() == static_cast<std::size_t>(board_shape(variant).figures)) {
        typed.verdict = true;
        typed.solution = typed.solution || !placement_is_right;
      }
    }
  }
  bool placement_is_right = true;
};

TEST_F(TextViewPlayTest, EveryDescriptionMatchesTheScreenItStandsBeside) {
  for (const PuzzleCase& c : puzzle_cases) {
    SCOPED_TRACE(c.code);
    SetUp();
    const CodeReading reading = read_puzzle_code(c.code);
    ASSERT_TRUE(reading.code);
    variant = reading.code->variant;
    typed = {};
    placement_is_right = c.right;
    news.clear();
    opening_puzzle = reading.code;
    std::vector<std::string> keys;
    std::size_t next = 0;
    unsigned serial = 0;
    bool at_menu = false;
    headless_feeder = [&] {
      ASSERT_NE(text_view_serial, serial) << "the program waits on a screen not described";
      serial = text_view_serial;
      news.push_back(text_view_news);
      check_screen_block();
      if (at_menu) {
        ASSERT_NE(block(TextBlockKind::Games), nullptr);
        EXPECT_EQ(
            block(TextBlockKind::Games)->lines,
            (std::vector<std::string>{"1 - Chess", "2 - Makruk", "3 - Xiangqi", "4 - Shogi"}));
        ASSERT_NE(block(TextBlockKind::Keys), nullptr);
        EXPECT_EQ(block(TextBlockKind::Keys)->lines,
                  (std::vector<std::string>{"Press number to select game,", "Enter to solution,",
                                            "or Esc to exit."}));
        EXPECT_EQ(block(TextBlockKind::Board), nullptr);
        EXPECT_EQ(block(TextBlockKind::Verdict), nullptr);
        return;
      }
      // The verdict, once it is shown, in words.
      if (typed.verdict) {
        ASSERT_NE(block(TextBlockKind::Verdict), nullptr);
        EXPECT_EQ(
            block(TextBlockKind::Verdict)->lines,
            std::vector<std::string>{c.right ? "Congratulation!!!" : "Inaccuracy admitted..."});
      } else {
        EXPECT_EQ(block(TextBlockKind::Verdict), nullptr);
      }
      check_puzzle_description();
      if (keys.empty()) keys = answer(c.right);
      if (next == keys.size() - 1) at_menu = true;
      type(keys[next]);
      headless_script.push_back(keys[next++]);
    };
    EXPECT_THROW(run_program(), ScriptExhausted);
    ASSERT_TRUE(at_menu);

    // One line of news for every key, and each thing said once: the prompt though it is
    // printed again for every figure, each figure's place, the verdict in words (the spaced
    // text row never), the solution's showing, and the menu by its keys when it comes back.
    for (std::size_t i = 0; i < news.size(); ++i) EXPECT_EQ(news[i].size(), 1u) << "key " << i;
    const auto said = [&](const std::string& words) {
      int count = 0;
      for (const auto& lines : news)
        for (const std::string& line : lines) count += line.find(words) != std::string::npos;
      return count;
    };
    EXPECT_EQ(said(trimmed(play_prompt(variant))), 1);
    EXPECT_EQ(said(c.right ? "Congratulation!!!" : "Inaccuracy admitted..."), 1);
    EXPECT_EQ(said(c.right ? "Inaccuracy" : "Congratulation"), 0);
    EXPECT_EQ(said("C o n g"), 0);
    EXPECT_EQ(said("I n a c"), 0);
    EXPECT_EQ(said("Column "), 0) << "the keys echoed are in the figure's line";
    EXPECT_EQ(said("The solution is shown on the board."), c.right ? 0 : 1);
    for (int figure = 1; figure <= board_shape(variant).figures; ++figure)
      EXPECT_EQ(said(expected_figure_line(figure)), 1) << figure;
    ASSERT_FALSE(news.empty());
    EXPECT_EQ(news.back(), std::vector<std::string>{
                               "Press number to select game, Enter to solution, or Esc to exit."});
  }
}

// The menu's news in the player's language joins its keys' phrases as that language writes
// them: after the Japanese comma nothing, between Thai phrases a space, after a Latin comma a
// space (the translations are those of po/).
TEST_F(TextViewPlayTest, TheMenusNewsJoinsItsPhrasesAsEachLanguageWrites) {
  const std::pair<std::string, std::string> cases[] = {
      {"ja", "数字でゲームを選択、Enter で答えを表示、Esc で終了。"},
      {"th", "กดตัวเลขเพื่อเลือกเกม กด Enter เพื่อดูเฉลย หรือกด Esc เพื่อออก"},
      {"de", "Zahl drücken, um ein Spiel zu wählen, Enter zeigt die Lösung, oder Esc zum Beenden."},
  };
  for (const auto& [language, expected] : cases) {
    SCOPED_TRACE(language);
    SetUp();
    ASSERT_EQ(use_catalogues(std::vector<std::string>{language}, BUILD_CATALOGUES), 1);
    std::vector<std::string> first_news;
    headless_feeder = [&] {
      if (first_news.empty()) first_news = text_view_news;
    };
    EXPECT_THROW(run_program(), ScriptExhausted);
    EXPECT_EQ(first_news, std::vector<std::string>{expected});
    reset_translations();
  }
}

}  // namespace
}  // namespace kerval
