// Key streams of every kind through the whole program; and the state checks, each shown to
// catch the broken state it is there for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "draw/pen.hpp"
#include "frontend/fresh_program.hpp"
#include "frontend/menu.hpp"
#include "key_fuzz.hpp"
#include "platform/headless.hpp"
#include "platform/platform.hpp"

namespace kerval::fuzz {
namespace {

// KERVAL_FUZZ_KEYS scales the random runs up, e.g. to a million keys for a long soak.
std::uint64_t keys_per_seed() {
  // Text that is not a number is read as 0. No key is then given, and expect_deep fails instead of
  // passing an empty run.
  const char* keys = std::getenv("KERVAL_FUZZ_KEYS");
  return keys != nullptr ? std::strtoull(keys, nullptr, 10) : 40000;
}

// A run that never got past the menu would find no fault either. These counts show that each game,
// both verdicts, every way out and a full queue really came up.
void expect_deep(const FuzzStats& stats) {
  for (int game = 0; game < 4; ++game) EXPECT_GT(stats.puzzles[game], 0u) << "game " << game;
  EXPECT_GT(stats.successes, 0u);
  EXPECT_GT(stats.failures, 0u);
  EXPECT_GT(stats.reveals, 0u);
  EXPECT_GT(stats.menu_exits, 0u);
  EXPECT_GT(stats.prompt_exits, 0u);
  EXPECT_GT(stats.figure_escapes, 0u);
  EXPECT_GT(stats.bursts, 0u);
  EXPECT_GT(stats.dropped, 0u);
}

TEST(KeyFuzz, SeededStreamsReachEveryStateAndKeepItSound) {
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    SeededChoices choices(seed);
    try {
      const FuzzStats stats = run_key_stream(choices, keys_per_seed(), 30);
      // The limit is tested before keys are given, not within a burst, so the last burst may carry
      // the total past it.
      EXPECT_GE(stats.keys, keys_per_seed());
      expect_deep(stats);
    } catch (const StateFault& fault) {
      ADD_FAILURE() << fault.message;
    }
  }
}

TEST(KeyFuzz, FuzzerBytesOfAnyShapeEndTheRun) {
  std::vector<std::uint8_t> noise(60000);
  std::uint64_t state = 7;
  // A fixed start gives the same bytes in every run. The top byte is taken because the low bits of
  // such a generator repeat after a short period.
  for (auto& byte : noise)
    byte = static_cast<std::uint8_t>((state = state * 6364136223846793005ULL + 1) >> 56);
  // The first two inputs are used up by the seed of the first program, so no key is given. Zeros
  // make every wait a burst of Esc keys until the bytes run out. Bytes of 0xff avoid bursts and
  // pick 4 at the menu, since 255 % 4 is 3; the character 1 is 49 and picks 2.
  const std::vector<std::vector<std::uint8_t>> inputs = {{},
                                                         {0},
                                                         std::vector<std::uint8_t>(5000, 0),
                                                         std::vector<std::uint8_t>(5000, 0xff),
                                                         std::vector<std::uint8_t>(5000, '1'),
                                                         noise};
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.size());
    ByteChoices choices(input.data(), input.size());
    try {
      // The key limit is far above the input's length, so it is the end of the bytes that stops
      // the run.
      const FuzzStats stats = run_key_stream(choices, 1u << 30, 30);
      // One byte or more goes into every key, so the input bounds the run.
      EXPECT_LE(stats.keys, input.size());
      // Only the noise has this size, and only it is varied enough to be expected to reach
      // everything.
      if (input.size() == noise.size()) expect_deep(stats);
    } catch (const StateFault& fault) {
      ADD_FAILURE() << fault.message;
    }
  }
}

// A source that stops answering after a few keys, the way a program that hangs stops asking.
class StallingChoices final : public ChoiceSource {
 public:
  std::uint32_t next(std::uint32_t bound) override {
    // The sleep happens inside the feeder, so no further wait is counted and the watchdog sees no
    // progress. Every key costs at least one call, so the stall comes well before the limit of
    // 1000 keys.
    if (++calls_ > 200) std::this_thread::sleep_for(std::chrono::hours(1));
    return calls_ % bound;
  }
  bool has_more() const override { return true; }

 private:
  int calls_ = 0;
};

TEST(KeyFuzzDeathTest, AHangAbortsWithTheKeysSoFar) {
  // The watchdog starts a thread. In this style the child process runs the test afresh instead of
  // going on from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        StallingChoices choices;
        run_key_stream(choices, 1000, 1);
      },
      "asked for no key in 1 s: it hangs(.|\n)*keys since that program started");
}

// Runs a fresh program from the menu on the keys, one per wait, then calls probe at the wait
// after the last key, with the model of the dialogue those keys give.
struct Stop {};

// The keys must not end the program, because only Stop is caught here.
void at_wait_after(const std::vector<std::string>& keys,
                   const std::function<void(Dialogue&)>& probe) {
  start_fresh_program();
  Dialogue dialogue;
  FuzzStats stats;
  std::size_t next = 0;
  // Each key goes to the model and to the program alike, so both stand at the same point when the
  // next wait comes.
  headless_feeder = [&] {
    if (next < keys.size()) {
      step(dialogue, keys[next], stats);
      push_key(keys[next++]);
      return;
    }
    // The probe runs while the program is still inside its wait, with its state live. Throwing
    // Stop then unwinds out of the program without needing a key that ends it.
    probe(dialogue);
    throw Stop{};
  };
  try {
    run_program();
  } catch (const Stop&) {}
  // The feeder refers to locals of this function and must not outlast it.
  headless_feeder = nullptr;
}

// Whether check_state finds a fault in the state as it stands.
bool check_finds_fault(Dialogue& dialogue) {
  FuzzStats stats;
  try {
    check_state(dialogue, stats);
    return false;
  } catch (const StateFault&) {
    return true;
  }
}

struct Corruption {
  const char* what;
  // Changes the program's global state directly, behind the model's back.
  std::function<void()> apply;
};

void expect_each_caught(const std::vector<std::string>& keys, Phase phase,
                        const std::vector<Corruption>& corruptions) {
  // Each corruption gets a fresh program, so none can hide or cause the fault of another.
  for (const Corruption& corruption : corruptions) {
    SCOPED_TRACE(corruption.what);
    at_wait_after(keys, [&](Dialogue& dialogue) {
      ASSERT_EQ(dialogue.phase, phase);
      // The state must pass before it is damaged; otherwise the second check could fail for some
      // other reason. A failed ASSERT only leaves this lambda, and Stop still ends the program.
      ASSERT_FALSE(check_finds_fault(dialogue)) << "the sound state already fails";
      corruption.apply();
      EXPECT_TRUE(check_finds_fault(dialogue));
    });
  }
}

TEST(StateChecks, CatchEachBrokenStateAtAPrompt) {
  // Chess, figure 2 chosen: the column prompt.
  expect_each_caught(
      {"1", "2"}, Phase::Column,
      {
          {"label_colour left at 1", [] { label_colour = 1; }},
          {"icon_colour 7 while a piece is chosen", [] { icon_colour = 7; }},
          {"icon_colour outside 7 and 8", [] { icon_colour = 9; }},
          {"a fixed colour setting changed", [] { board_colour = 2; }},
          {"cursor below the row past the last", [] { cursor_row = text_rows + 2; }},
          {"cursor in column 0", [] { cursor_column = 0; }},
          {"cursor past column 80", [] { cursor_column = text_columns + 1; }},
          {"pen where a cell's outline runs off the right", [] { pen_x = screen_width - 41; }},
          {"pen where a cell's outline runs off the top", [] { pen_y = 0; }},
          {"a placement off the board", [] { player_placement[2].column = 9; }},
          {"a placement the keys never made",
           [] {
             // The square is on the board, so the range test passes; only the comparison with the
             // model can find it, as the keys have placed nothing yet.
             player_placement[3] = {1, 1};
           }},
          {"another figure selected", [] { selected_figure = 3; }},
          {"a hidden piece off the board",
           [] {
             // Column 0 lies just outside the board, whose columns start at 1.
             hidden_placement[1] = {0, 4};
           }},
          {"two hidden pieces on one square", [] { hidden_placement[5] = hidden_placement[4]; }},
          {"a count above the number of pieces", [] { count_grid_8x8.at(8, 8) = 6; }},
          {"a pixel outside the palette", [] { screen[screen_width * 470 + 5] = 16; }},
          {"a key left waiting", [] { push_key("x"); }},
          {"the prompt overwritten",
           [] {
             locate(2, 20);
             print_text("x");
           }},
          {"a square cleared with no piece on it",
           [] {
             const Pixel o = cell_origin(Variant::Chess, 1, 1);
             // The box from offset 1 to 39 covers all four corners that square_cleared reads.
             fill_box(o.x + 1, o.y + 1, o.x + 39, o.y + 39, 0);
           }},
      });
}

TEST(StateChecks, CatchEachBrokenStateAtTheMenu) {
  expect_each_caught({}, Phase::Menu,
                     {
                         {"icon_colour 8 on the menu", [] { icon_colour = 8; }},
                         {"a count left over", [] { count_grid_shogi.at(9, 9) = 1; }},
                         {"a placement left over",
                          [] {
                            player_placement[1] = {1, 1};
                          }},
                         {"the headers gone",
                          [] {
                            // Column 4 of row 2 holds the 1 of the first menu entry, so one
                            // changed character is enough for the check to miss the menu.
                            locate(2, 4);
                            print_text("2");
                          }},
                     });
}

TEST(StateChecks, CatchAVerdictThatContradictsThePlacement) {
  // Every Chess piece on A1: certainly wrong, and the solution shown.
  std::vector<std::string> keys = {"1"};
  // Three keys for each figure: its number, column a and row 1. With the menu key that makes 16
  // keys, the last of which brings the verdict.
  for (const char* figure : {"1", "2", "3", "4", "5"})
    for (const char* key : {figure, "a", "1"}) keys.push_back(key);
  expect_each_caught(keys, Phase::Verdict,
                     {
                         {"the right-answer verdict",
                          [] {
                            // Written from column 1 because the check compares the whole row with
                            // the right-answer text. The verdict then claims success while the
                            // pieces share a square.
                            locate(2, 1);
                            print_text(
                                "                       C o n g r a t u l a t i o n   ! ! !"
                                "                      ");
                          }},
                         {"icon_colour 7 after a wrong answer", [] { icon_colour = 7; }},
                         {"a solution square not cleared",
                          [] {
                            const Square s = hidden_placement[2];
                            const Pixel o = cell_origin(Variant::Chess, s.column, s.row);
                            // After a wrong answer the hidden squares must be cleared, and one
                            // coloured corner pixel is enough to make this one count as not
                            // cleared.
                            plot(o.x + 1, o.y + 1, 6);
                          }},
                     });
}

TEST(StateChecks, CatchAProgramThatGoesOnAfterAnEndingEsc) {
  at_wait_after({}, [](Dialogue& dialogue) {
    FuzzStats stats;
    // Only the model gets the Esc. The program never sees it and is still waiting, just as if it
    // had ignored the key.
    step(dialogue, "\x1b", stats);
    EXPECT_EQ(dialogue.phase, Phase::Ended);
    EXPECT_TRUE(check_finds_fault(dialogue));
  });
}

}  // namespace
}  // namespace kerval::fuzz
