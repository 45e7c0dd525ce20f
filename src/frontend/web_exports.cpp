// What the page asks the program directly (browser build only): today's code of each game, for
// the page's links to the daily puzzles.
#include <ctime>
#include <string>

#include "puzzle/daily.hpp"
#include "puzzle/puzzle_code.hpp"

// Today's (UTC) code of game 0 to 3 in menu order, as a C string that lives until the next call;
// an empty string for any other number.
extern "C" [[gnu::used]] const char* kerval_daily_code(int game) {
  static std::string text;
  text.clear();
  if (game >= 0 && game < static_cast<int>(kerval::all_variants.size()))
    text = kerval::format_puzzle_code(
        kerval::daily_puzzle(kerval::utc_day(std::time(nullptr)), kerval::all_variants[game]));
  return text.c_str();
}
