// A scripted headless session for leak checkers: in every game a right answer, a wrong one
// after a reveal, and an Esc back to the menu; then Esc at the menu. Exit status 0 when the
// program ended there with status 0 and every verdict came out as the keys make it.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.hpp"
#include "frontend/menu.hpp"
#include "frontend/play_texts.hpp"
#include "platform/headless.hpp"
#include "platform/platform.hpp"
#include "puzzle/puzzle_games.hpp"

namespace {

using namespace kerval;

// Stands in the script for the keys of the right answer, worked out from the hidden
// placement once the puzzle is generated, that is at its first wait.
const std::string right_answer = "right answer";

std::vector<std::string> right_keys(Variant game) {
  std::vector<std::string> keys;
  const BoardShape& shape = board_shape(game);
  for (int figure = 1; figure <= shape.figures; ++figure) {
    const Square square = hidden_placement[roster(game)[figure - 1].slot];
    const int labelled = grid_row_to_label_row(game, square.row);
    keys.push_back(std::to_string(figure));
    keys.push_back(std::string(1, static_cast<char>('a' + square.column - 1)));
    keys.push_back(labelled == 10 ? "0" : std::to_string(labelled));
  }
  return keys;
}

// Every figure on column A, row 1: two on one square, so certainly wrong.
std::vector<std::string> wrong_keys(Variant game) {
  std::vector<std::string> keys;
  for (int figure = 1; figure <= board_shape(game).figures; ++figure)
    for (const std::string& key : {std::to_string(figure), std::string("A"), std::string("1")})
      keys.push_back(key);
  return keys;
}

}  // namespace

int main() {
  struct Step {
    Variant game;
    std::vector<std::string> keys;
  };
  std::vector<Step> script;
  for (const Variant game : all_variants) {
    const std::string game_key = std::to_string(static_cast<int>(game) + 1);
    script.push_back({game, {game_key, right_answer, " "}});
    std::vector<std::string> wrong = {game_key, std::string(enter_key)};
    for (const std::string& key : wrong_keys(game)) wrong.push_back(key);
    wrong.push_back(std::string(enter_key));
    script.push_back({game, wrong});
    script.push_back({game, {game_key, "x", std::string(escape_key)}});
  }
  script.push_back({Variant::Chess, {std::string(escape_key)}});

  std::vector<std::string> pending;
  std::size_t next_step = 0;
  Variant game = Variant::Chess;
  int successes = 0;
  int failures = 0;
  std::string last_row;
  reset_headless_platform();
  headless_feeder = [&] {
    const std::string_view row = shadow_row(2);
    if (row != last_row) {
      if (row == success_verdict) ++successes;
      if (row == failure_verdict) ++failures;
      last_row = row;
    }
    if (pending.empty() && next_step < script.size()) {
      game = script[next_step].game;
      pending = script[next_step++].keys;
    }
    if (pending.empty()) return;  // the script is over: the wait ends the run
    std::string key = pending.front();
    pending.erase(pending.begin());
    if (key == right_answer) {
      std::vector<std::string> keys = right_keys(game);
      pending.insert(pending.begin(), keys.begin() + 1, keys.end());
      key = keys.front();
    }
    push_key(key);
  };

  int status = 1;
  try {
    run_program();
  } catch (const ProgramEnded& ended) {
    status = ended.status;
  } catch (const ScriptExhausted&) {
    std::fprintf(stderr, "kerval_session: the program did not end on Esc at the menu\n");
  }
  headless_feeder = nullptr;
  std::printf("kerval_session: %d right and %d wrong verdicts, ended with status %d\n", successes,
              failures, status);
  const int games = static_cast<int>(all_variants.size());
  return status == 0 && next_step == script.size() && successes == games && failures == games ? 0
                                                                                              : 1;
}
