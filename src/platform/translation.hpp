// The player's language: the program's words looked up in msgfmt's catalogues (.mo files),
// the catalogues chosen by the languages the environment names, as gettext chooses them.
//
// One reader on every system: the desktop, the Windows build (which has no libintl) and the
// page (which has no file system to search) all load the same compiled catalogues through it,
// so a message translates alike everywhere and the tests see what every player sees.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kerval {

// The words of a message in the player's language, the message itself where no catalogue
// has it. Marked for xgettext by the keywords tr, tr_context (context first), tr_plural and
// tr_noop; the context names the game where one English word is different pieces.
std::string tr(std::string_view message);
std::string tr_context(std::string_view context, std::string_view message);
// The form for the number n: the catalogue's plural rule picks among its forms.
std::string tr_plural(std::string_view singular, std::string_view plural, std::uint64_t n);
std::string tr_context_plural(std::string_view context, std::string_view singular,
                              std::string_view plural, std::uint64_t n);

// Marks a message that a table holds, for tr to look up where it is shown.
template <class Text>
constexpr Text tr_noop(Text message) {
  return message;
}
template <class Text>
constexpr Text tr_context_noop(std::string_view, Text message) {
  return message;
}

// A message's pattern with its values put in: "%s" takes the next value, "%2$s" the second,
// "%%" is "%". A translation may take its values in another order. A pattern that names a
// value not given leaves it out; nothing else is read from the pattern.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// What the environment says of the player's language, as gettext reads it.
struct LocaleEnvironment {
  std::string language;     // LANGUAGE: a list of languages, "fr_FR:fr:de"
  std::string lc_all;       // LC_ALL
  std::string lc_messages;  // LC_MESSAGES
  std::string lc_ctype;     // LC_CTYPE, which says how text is written to the terminal
  std::string lang;         // LANG
};

// The environment as this process has it.
LocaleEnvironment environment_locale();

// The catalogue names to try, most wanted first ("pt_BR@x" gives "pt_BR@x", "pt_BR", "pt@x",
// "pt"): LC_ALL, else LC_MESSAGES, else LANG names the locale; "C" or "POSIX" (or nothing)
// means untranslated, and then LANGUAGE too is ignored; else LANGUAGE's list, where given,
// comes in place of the locale. Empty also when the terminal's encoding (LC_ALL, LC_CTYPE,
// LANG) is named and is not UTF-8, since the catalogues are written in UTF-8.
std::vector<std::string> wanted_catalogues(const LocaleEnvironment& environment);

// One compiled catalogue as read from msgfmt's output: its name (the language, "zh_TW") and
// its messages, a key "CONTEXT\x04MESSAGE" or "MESSAGE" (a plural's by its singular) to its
// translation (a plural's forms each ended by a NUL).
struct Catalogue {
  std::string name;
  std::map<std::string, std::string, std::less<>> messages;
  int plural_forms = 2;
  std::string plural_rule = "n != 1";  // C's syntax, as the catalogue's header gives it
};

// The catalogues in use, most wanted first.
inline std::vector<Catalogue> translation_catalogues;

// Reads a catalogue from msgfmt's bytes; false when they are none or not in UTF-8.
bool read_catalogue(std::string_view bytes, Catalogue& catalogue);

// The form of a plural the rule gives for n, from 0 to forms - 1; form 0 for a rule that
// does not read as one.
int plural_form(std::string_view rule, int forms, std::uint64_t n);

// Replaces the catalogues in use by those of the names given that folder holds, as
// FOLDER/NAME/LC_MESSAGES/kerval.mo, in that order; a message is taken from the first that
// has it. A missing or unreadable file is passed over. Returns how many were loaded.
int use_catalogues(std::span<const std::string> names, const std::string& folder);

// Adds a catalogue from its bytes after those in use (the page hands over the files it
// fetched this way); false, and nothing added, when the bytes are no UTF-8 catalogue.
bool add_catalogue(std::string_view name, std::string bytes);

// The folder of the installed catalogues: KERVAL_LOCALEDIR when set (a build tree's
// catalogues, for tests), else installed_catalogue_folder().
std::string catalogue_folder();

// Where this system's build keeps its catalogues: the folder the build installs them to, on
// Windows the folder locale beside the executable.
std::string installed_catalogue_folder();

// The player's language as the system names it when no variable of the environment does, as
// a locale name ("ja_JP"); empty where the environment is all there is (all but Windows).
std::string system_locale_name();

// A Windows locale name (GetUserDefaultLocaleName's "ja-JP", "zh-Hant-TW", "sr-Latn-RS") as
// gettext's locale name ("ja_JP", "zh_TW", "sr_RS"): the script is dropped, except that
// Chinese without a region takes the region of its script's catalogue. Empty when the tag
// reads as no language.
std::string windows_locale_name(std::string_view tag);

// The desktop's start: the catalogues the environment asks for, from catalogue_folder(); on
// the page, which has no files, nothing.
void start_translations();

// The language of the first catalogue in use as a language tag for a reader ("zh-TW", "fr");
// "en" when none is in use, since the program's own words are English.
std::string language_tag();

// No catalogue in use: as a new process has it.
void reset_translations();

}  // namespace kerval
