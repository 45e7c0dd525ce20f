// What the page asks the program directly (browser build only): the games and today's code of
// each, for the page's links to the daily puzzles; the codes of the keys without a character;
// and what the page hands it: the catalogue of the player's language.
#include <optional>
#include <string>

#include "platform/clock.hpp"
#include "platform/key_codes.hpp"
#include "platform/key_places.hpp"
#include "platform/translation.hpp"
#include "puzzle/daily.hpp"
#include "puzzle/puzzle_code.hpp"
#include "results/dates.hpp"

// The name of game 0, 1, ... in menu order, as a C string that lives as long as the program; an
// empty string past the last game, which is how the page counts them.
extern "C" [[gnu::used]] const char* kerval_game_name(int game) {
  if (game < 0 || game >= static_cast<int>(kerval::variant_count)) return "";
  return kerval::variant_name(kerval::all_variants[static_cast<std::size_t>(game)]);
}

// Today's code of game 0, 1, ... in menu order (today the player's date, which turns at the
// browser zone's midnight), as a C string that lives until the next call; an empty string for
// any other number.
extern "C" [[gnu::used]] const char* kerval_daily_code(int game) {
  static std::string text;
  text.clear();
  if (game >= 0 && game < static_cast<int>(kerval::variant_count))
    text = kerval::format_puzzle_code(
        kerval::daily_puzzle(kerval::player_day(kerval::clock_now()),
                             kerval::all_variants[static_cast<std::size_t>(game)]));
  return text.c_str();
}

// The keys without a character as JSON, {"F1":59,...}: the browser's code name of each and the
// second byte the program gets for it, so that the page types them as the desktop does.
// What a key press is taken as (key_places.hpp): the layout's character `key` (UTF-8, empty
// for none, as an input method's key has) where it is a Latin letter or digit or the US
// keyboard's at the place KeyboardEvent.code names; else the US key's character there; 0 for
// none of these.
extern "C" [[gnu::used]] int kerval_key_by_place(const char* key, const char* code, int shift) {
  const std::optional<char> taken =
      kerval::key_by_place(key, kerval::key_place_of_code(code), shift != 0);
  return taken ? static_cast<unsigned char>(*taken) : 0;
}

extern "C" [[gnu::used]] const char* kerval_key_codes() {
  static const std::string text = [] {
    std::string json = "{";
    for (const kerval::ExtendedKey& key : kerval::extended_keys)
      json += (json.size() > 1 ? ",\"" : "\"") + std::string(key.web_code) +
              "\":" + std::to_string(key.code);
    return json + "}";
  }();
  return text.c_str();
}

// The catalogue of the language the page chose ("zh_TW"), as msgfmt's bytes, in place of any
// before: called before the program starts, so that its first words are in that language.
// 1 when the bytes were a catalogue, else 0 and the program speaks English.
extern "C" [[gnu::used]] int kerval_use_catalogue(const char* name, const char* bytes, int size) {
  kerval::reset_translations();
  if (size < 0) return 0;
  return kerval::add_catalogue(name, std::string(bytes, static_cast<std::size_t>(size))) ? 1 : 0;
}
