// Reading msgfmt's catalogues, choosing them as gettext does, and looking messages up in them.
#include "platform/translation.hpp"

#ifdef _WIN32
#include <filesystem>

#include "platform/win32_text.hpp"
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#ifndef KERVAL_LOCALEDIR
// Used when the build defines no folder of its own; outside Windows, installed_catalogue_folder
// returns it.
#define KERVAL_LOCALEDIR "/usr/share/locale"
#endif

namespace kerval {

namespace {

// Separates a message's context from the message in a catalogue's keys, as msgfmt writes it.
constexpr char context_mark = '\x04';

// The largest catalogue read: far more than every message of the program in any language.
constexpr std::size_t largest_catalogue = 4 << 20;

// Puts four bytes together as one 32-bit number, reading the first as the least significant unless
// swapped. The size is checked by subtraction, after at is known to lie within the bytes, so a
// huge offset cannot wrap round and pass.
std::optional<std::uint32_t> word_at(std::string_view bytes, std::size_t at, bool swapped) {
  if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
  std::uint32_t word = 0;
  for (int i = 0; i < 4; ++i) {
    // The bytes DE 12 04 95 give 0x950412DE unswapped, taken from index 3 down to 0; the same file
    // written in the other byte order gives 0xDE120495, which is how read_catalogue tells the two
    // apart.
    const auto byte = static_cast<unsigned char>(bytes[at + (swapped ? i : 3 - i)]);
    word = (word << 8) | byte;
  }
  return word;
}

// The string a table entry (length, offset) points at, its NUL within the bytes.
std::optional<std::string_view> string_at(std::string_view bytes, std::size_t entry, bool swapped) {
  const auto length = word_at(bytes, entry, swapped);
  const auto offset = word_at(bytes, entry + 4, swapped);
  // The test is <= and not <, to leave room for the NUL: with 100 bytes and offset 90, length 9
  // passes with its NUL at index 99, while length 10 is refused.
  if (!length || !offset || *offset > bytes.size() || bytes.size() - *offset <= *length ||
      bytes[*offset + *length] != '\0')
    return std::nullopt;
  return bytes.substr(*offset, *length);
}

// A header field's value: "Plural-Forms" gives "nplurals=2; plural=(n != 1);".
std::string_view header_field(std::string_view header, std::string_view name) {
  // Goes through the header line by line. The name must start the line, in the same case, with the
  // colon right after it; a missing field gives an empty view, which the callers take as not
  // found.
  for (std::size_t start = 0; start < header.size();) {
    std::size_t end = header.find('\n', start);
    if (end == std::string_view::npos) end = header.size();
    const std::string_view line = header.substr(start, end - start);
    if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ':') {
      std::string_view value = line.substr(name.size() + 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      return value;
    }
    start = end + 1;
  }
  return {};
}

// Changes A to Z alone and leaves other bytes as they are, so the result does not depend on the C
// locale.
std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Spellings differ between headers and environments: "UTF-8", "utf-8" and "utf8" all come down to
// "utf8" here.
bool names_utf8(std::string_view codeset) {
  std::string name = ascii_lower(codeset);
  std::erase(name, '-');
  return name == "utf8";
}

// Reads "nplurals=N; plural=EXPRESSION;" into the catalogue; leaves it as it was when the
// field does not read so.
void read_plural_field(std::string_view field, Catalogue& catalogue) {
  // The rule is looked for after the count, 9 being the length of "nplurals=", so the two parts
  // must come in that order.
  const std::size_t count_at = field.find("nplurals=");
  const std::size_t rule_at =
      field.find("plural=", count_at == std::string_view::npos ? 0 : count_at + 9);
  if (count_at == std::string_view::npos || rule_at == std::string_view::npos) return;
  int forms = 0;
  // The cap at 100 keeps a long run of digits from overflowing the int: "250" goes 2, 25, 100, and
  // further digits leave it at 100.
  for (std::size_t i = count_at + 9; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
    forms = std::min(forms * 10 + (field[i] - '0'), 100);
  // No digits, or a count of 0, leaves the catalogue's default rule and count in place; both are
  // set together below or not at all.
  if (forms < 1) return;
  std::string_view rule = field.substr(rule_at + 7);
  // Without a ';' find gives npos, and the rule runs to the end of the field.
  rule = rule.substr(0, rule.find(';'));
  catalogue.plural_forms = forms;
  catalogue.plural_rule = std::string(rule);
}

// C's expressions over the unsigned n, as catalogues write their plural rules: ?:, || and &&,
// comparisons, + - * / %, ! and parentheses. Division by zero gives 0; a fault in the text
// makes the whole rule unreadable.
class PluralReader {
 public:
  // Keeps a view of the text, which must outlive the reader. A reader serves one evaluation, since
  // the position is not set back.
  PluralReader(std::string_view text, std::uint64_t n) : text_(text), n_(n) {}

  // Computes the value while parsing, with no tree in between. Text left over after a complete
  // expression, as in "n != 1 x", makes the rule unreadable just as a fault inside it does.
  std::optional<std::uint64_t> whole() {
    const std::uint64_t value = conditional();
    skip_spaces();
    if (failed_ || at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void skip_spaces() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n'))
      ++at_;
  }

  // Moves past the token if it comes next, after any spaces. When it does not, only spaces have
  // been passed, so the caller can go on to try another token.
  bool take(std::string_view token) {
    skip_spaces();
    if (text_.substr(at_).starts_with(token)) {
      at_ += token.size();
      return true;
    }
    return false;
  }

  // Both branches are parsed whatever the test gives, because the position must get past them; the
  // choice comes last. The last branch is itself a conditional, so "n==1 ? 0 : n<5 ? 1 : 2" chains
  // to the right and gives 1 for n = 3.
  std::uint64_t conditional() {
    const std::uint64_t test = binary(0);
    if (!take("?")) return test;
    const std::uint64_t yes = conditional();
    if (!take(":")) failed_ = true;
    const std::uint64_t no = conditional();
    return test != 0 ? yes : no;
  }

  // A binary operator and what it gives; division by zero gives 0.
  using Value = std::uint64_t;
  struct Operator {
    // Empty in the unused slots of the table below, whose rows are all four wide.
    std::string_view token;
    Value (*apply)(Value, Value);
  };

  // C's binary operators from the loosest to the tightest, each level left to right; "<=" is
  // tried before "<".
  // clang-format off
  static constexpr std::array<std::array<Operator, 4>, 6> levels = {{
      {{{"||", [](Value a, Value b) -> Value { return a != 0 || b != 0; }}}},
      {{{"&&", [](Value a, Value b) -> Value { return a != 0 && b != 0; }}}},
      {{{"==", [](Value a, Value b) -> Value { return a == b; }},
        {"!=", [](Value a, Value b) -> Value { return a != b; }}}},
      {{{"<=", [](Value a, Value b) -> Value { return a <= b; }},
        {">=", [](Value a, Value b) -> Value { return a >= b; }},
        {"<",  [](Value a, Value b) -> Value { return a < b; }},
        {">",  [](Value a, Value b) -> Value { return a > b; }}}},
      {{{"+",  [](Value a, Value b) { return a + b; }},
        {"-",  [](Value a, Value b) { return a - b; }}}},
      {{{"*",  [](Value a, Value b) { return a * b; }},
        {"/",  [](Value a, Value b) { return b == 0 ? 0 : a / b; }},
        {"%",  [](Value a, Value b) { return b == 0 ? 0 : a % b; }}}},
  }};
  // clang-format on

  // The operands of one level joined by its operators; those of the last level are unary.
  std::uint64_t binary(std::size_t level) {
    // Climbs from the loosest level to the tightest, 0 to 5, so tighter operators are grouped
    // first: in "n%10==1" the remainder is taken at level 5 before level 2 compares it.
    if (level == levels.size()) return unary();
    std::uint64_t value = binary(level + 1);
    for (;;) {
      const Operator* taken = nullptr;
      // Empty slots must be skipped: any text starts with an empty token, so one would be taken
      // and its null function called.
      for (const Operator& op : levels[level])
        if (!op.token.empty() && take(op.token)) {
          taken = &op;
          break;
        }
      if (taken == nullptr) return value;
      // The right operand is read one level tighter and the loop then goes on, which groups from
      // the left: "7-2-1" is 5-1 = 4. The right side of || and && is read even when the left
      // decides, since the position must pass it.
      value = taken->apply(value, binary(level + 1));
    }
  }

  std::uint64_t unary() {
    // Each open parenthesis or "!" adds a level, and the one past 100 marks the rule as failed
    // instead of going deeper.
    if (++depth_ > 100) {
      failed_ = true;
      return 0;
    }
    std::uint64_t value = 0;
    // Works on the next unary alone, so "!n==1" is (!n)==1, as in C.
    if (take("!")) {
      value = unary() == 0 ? 1 : 0;
    } else if (take("(")) {
      value = conditional();
      if (!take(")")) failed_ = true;
    } else if (take("n")) {
      value = n_;
    } else {
      skip_spaces();
      const std::size_t start = at_;
      // A decimal number; one too large for 64 bits wraps round, as unsigned arithmetic does.
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
        value = value * 10 + static_cast<std::uint64_t>(text_[at_++] - '0');
      // No digit here means an operand is missing, as at the end of "n +".
      if (at_ == start) failed_ = true;
    }
    --depth_;
    return value;
  }

  std::string_view text_;
  std::uint64_t n_;
  // The first character not yet read; take, skip_spaces and the digit loop in unary move it
  // forward.
  std::size_t at_ = 0;
  int depth_ = 0;
  // Stays set once a fault is found. Parsing still runs on and returns numbers, but whole()
  // discards them.
  bool failed_ = false;
};

// The translation of a key, from the first catalogue in use that has it.
const std::string* find_translation(std::string_view key, const Catalogue** from = nullptr) {
  // The order of the catalogues is the order of preference, so a message missing from the first
  // can still come from a later one.
  for (const Catalogue& catalogue : translation_catalogues) {
    const auto found = catalogue.messages.find(key);
    if (found != catalogue.messages.end()) {
      // A plural needs the rule of the very catalogue its forms came from, as another language's
      // rule could pick the wrong form.
      if (from != nullptr) *from = &catalogue;
      // Points into the catalogue's map, so it must be used before the catalogues in use are
      // changed.
      return &found->second;
    }
  }
  return nullptr;
}

std::string context_key(std::string_view context, std::string_view message) {
  std::string key(context);
  key += context_mark;
  key += message;
  return key;
}

// The key is passed apart from the singular because it may carry a context, which must not show
// when the English words are given back.
std::string plural_lookup(std::string_view key, std::string_view singular, std::string_view plural,
                          std::uint64_t n) {
  const Catalogue* catalogue = nullptr;
  const std::string* forms = find_translation(key, &catalogue);
  // Without a translation the English rule holds: 1 takes the singular, and 0 or 2 the plural.
  if (forms == nullptr) return std::string(n == 1 ? singular : plural);
  const int wanted = plural_form(catalogue->plural_rule, catalogue->plural_forms, n);
  std::size_t start = 0;
  // Steps over one NUL for each form before the wanted one: in "a", NUL, "b", NUL, "c", form 2
  // moves start from 0 to 2 to 4 and gives "c". A translation with too few forms gives its first.
  for (int form = 0; form < wanted; ++form) {
    const std::size_t end = forms->find('\0', start);
    if (end == std::string::npos) return forms->substr(0, forms->find('\0'));
    start = end + 1;
  }
  // The last form has no NUL after it, since string_at leaves that out; the count is then huge and
  // substr cuts it to what remains.
  return forms->substr(start, forms->find('\0', start) - start);
}

// An unset variable and one set to nothing both give an empty string, so callers treat them alike.
std::string environment_value(const char* name) {
#ifdef _WIN32
  // Windows keeps its environment in UTF-16: a folder beyond the code page's letters.
  const wchar_t* value = _wgetenv(wide_text(name).c_str());
  return value == nullptr ? std::string() : narrow_text(value);
#else
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
#endif
}

// A locale name's parts: language, _TERRITORY, .CODESET, @MODIFIER.
struct LocaleName {
  // Views into the name that was split, which must outlive them. Territory and modifier keep their
  // leading '_' and '@', so names can be joined from them directly; the codeset loses its dot.
  std::string_view language, territory, codeset, modifier;
};

// Cuts from the right, '@' first, then '.', then '_': "sr_RS.UTF-8@latin" gives "sr", "_RS",
// "UTF-8" and "@latin". A part that is missing stays empty.
LocaleName split_locale(std::string_view name) {
  LocaleName parts;
  const std::size_t at = name.find('@');
  if (at != std::string_view::npos) {
    parts.modifier = name.substr(at);
    name = name.substr(0, at);
  }
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos) {
    parts.codeset = name.substr(dot + 1);
    name = name.substr(0, dot);
  }
  const std::size_t underscore = name.find('_');
  if (underscore != std::string_view::npos) {
    parts.territory = name.substr(underscore);
    name = name.substr(0, underscore);
  }
  parts.language = name;
  return parts;
}

// A name only of letters, digits, '_' and '@', as catalogue folders are named: nothing in an
// environment variable can lead the search out of the catalogue folder.
bool plain_name(std::string_view name) {
  // Neither '/' nor '.' passes, so "../x" is refused, and so is an empty name.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '@';
  });
}

}  // namespace

// Builds the result in a separate object and moves it over at the end, so a failure halfway leaves
// the caller's catalogue as it was. The name set by the caller is carried across.
bool read_catalogue(std::string_view bytes, Catalogue& catalogue) {
  if (bytes.size() > largest_catalogue) return false;
  const auto magic = word_at(bytes, 0, false);
  bool swapped = false;
  // With fewer than four bytes magic is empty, equals neither number, and the read ends in false.
  if (magic == 0xde120495u) {
    swapped = true;
  } else if (magic != 0x950412deu) {
    return false;
  }
  const auto revision = word_at(bytes, 4, swapped);
  const auto count = word_at(bytes, 8, swapped);
  const auto originals = word_at(bytes, 12, swapped);
  const auto translations = word_at(bytes, 16, swapped);
  // The upper half of the revision is its major number, of which 0 and 1 are accepted. Each
  // message needs an 8-byte entry in both tables, so a file of 160 bytes can hold at most 10; a
  // larger count is refused before the loop.
  if (!revision || (*revision >> 16) > 1 || !count || !originals || !translations ||
      *count > bytes.size() / 16)
    return false;
  Catalogue read;
  read.name = catalogue.name;
  bool utf8 = false;
  for (std::uint32_t i = 0; i < *count; ++i) {
    // Widened to size_t before adding, so an offset near the 32-bit limit does not wrap back into
    // the file on a 64-bit system.
    const auto original = string_at(bytes, std::size_t{*originals} + 8u * i, swapped);
    const auto translation = string_at(bytes, std::size_t{*translations} + 8u * i, swapped);
    if (!original || !translation) return false;
    // The entry with the empty key is the header, which gives the encoding and the plural rule and
    // is not stored as a message.
    if (original->empty()) {
      const std::string_view type = header_field(*translation, "Content-Type");
      const std::size_t charset = type.find("charset=");
      // The charset ends at a space, a ';' or the end of the field: "text/plain; charset=UTF-8"
      // gives "UTF-8".
      utf8 = charset != std::string_view::npos &&
             names_utf8(
                 type.substr(charset + 8, type.find_first_of(" ;\n", charset + 8) - (charset + 8)));
      read_plural_field(header_field(*translation, "Plural-Forms"), read);
      continue;
    }
    // A plural's key is its singular; the English plural after the NUL is only for msgfmt.
    const std::string_view key = original->substr(0, original->find('\0'));
    // An empty translation is left out, so that lookup goes on to the next catalogue or to the
    // English. Of two equal keys the first is kept. The copy goes by length, so a plural's inner
    // NULs survive.
    if (!translation->empty()) read.messages.emplace(std::string(key), std::string(*translation));
  }
  // A catalogue with no header, or one naming another charset, is refused whole, even though its
  // messages were read.
  if (!utf8) return false;
  catalogue = std::move(read);
  return true;
}

// With two forms, "n != 1" gives 0 for n = 1 and 1 for n = 5. A result out of range also falls
// back to form 0: the rule "n" with n = 5 and two forms gives 0.
int plural_form(std::string_view rule, int forms, std::uint64_t n) {
  const auto form = PluralReader(rule, n).whole();
  if (!form || *form >= static_cast<std::uint64_t>(forms)) return 0;
  return static_cast<int>(*form);
}

std::string tr(std::string_view message) {
  if (message.empty()) return {};  // the empty key is the catalogue's header
  const std::string* found = find_translation(message);
  return found != nullptr ? *found : std::string(message);
}

// When the context has no translation the English message comes back; the message without its
// context is not tried, since it may mean something else.
std::string tr_context(std::string_view context, std::string_view message) {
  const std::string* found = find_translation(context_key(context, message));
  return found != nullptr ? *found : std::string(message);
}

std::string tr_plural(std::string_view singular, std::string_view plural, std::uint64_t n) {
  return plural_lookup(singular, singular, plural, n);
}

std::string tr_context_plural(std::string_view context, std::string_view singular,
                              std::string_view plural, std::uint64_t n) {
  return plural_lookup(context_key(context, singular), singular, plural, n);
}

// Copies the pattern in one pass. Values go straight to the result and are not scanned again, so a
// '%' inside a value stays as it is.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      text += pattern[i];
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      text += '%';
      ++i;
      continue;
    }
    std::size_t at = i + 1;
    std::size_t position = 0;
    // Stops after three digits at most, so a long number cannot overflow.
    while (at < pattern.size() && pattern[at] >= '1' && pattern[at] <= '9' && position < 100)
      position = position * 10 + static_cast<std::size_t>(pattern[at++] - '0');
    std::size_t index = next;
    // For "%2$s" position is 2, index becomes 1 and at ends on the 's'. The count of plain "%s"
    // does not move, so "%2$s %s" gives the second value and then the first.
    if (position > 0 && at + 1 < pattern.size() && pattern[at] == '$' && pattern[at + 1] == 's') {
      index = position - 1;
      at += 1;
    } else if (at != i + 1 || at >= pattern.size() || pattern[at] != 's') {
      text += '%';
      continue;
    } else {
      ++next;
    }
    if (index < values.size()) text += *(values.begin() + index);
    i = at;
  }
  return text;
}

LocaleEnvironment environment_locale() {
  // The values are matched to the struct's fields by position, so this order must follow the
  // declaration.
  return {environment_value("LANGUAGE"), environment_value("LC_ALL"),
          environment_value("LC_MESSAGES"), environment_value("LC_CTYPE"),
          environment_value("LANG")};
}

std::vector<std::string> wanted_catalogues(const LocaleEnvironment& environment) {
  auto first_set = [](std::initializer_list<const std::string*> names) {
    for (const std::string* name : names)
      if (!name->empty()) return *name;
    return std::string();
  };
  // The language and the encoding are looked up separately, since LC_MESSAGES and LC_CTYPE may
  // differ; LC_ALL overrides both and LANG stands in for either.
  const std::string locale =
      first_set({&environment.lc_all, &environment.lc_messages, &environment.lang});
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  const std::string ctype =
      first_set({&environment.lc_all, &environment.lc_ctype, &environment.lang});
  // The codeset is a view into ctype, which is why ctype is kept as a named string.
  const std::string_view codeset = split_locale(ctype).codeset;
  if (!codeset.empty() && !names_utf8(codeset)) return {};
  std::vector<std::string_view> asked;
  std::string_view list = environment.language.empty() ? std::string_view(locale)
                                                       : std::string_view(environment.language);
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    // Two colons in a row give an empty entry, which the loop further down passes over.
    asked.push_back(list.substr(0, colon));
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  std::vector<std::string> names;
  // Keeps the first of equal names, so "fr_FR:fr:de" gives "fr_FR", "fr", "de", with "fr" tried
  // once.
  auto add = [&names](std::string name) {
    if (plain_name(name) && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(std::move(name));
  };
  for (const std::string_view entry : asked) {
    const LocaleName parts = split_locale(entry);
    if (parts.language.empty()) continue;
    const std::string language(parts.language), territory(parts.territory),
        modifier(parts.modifier);
    // From the most specific name to the plain language. The entry's codeset is left out, as
    // folders are named without it.
    if (!territory.empty() && !modifier.empty()) add(language + territory + modifier);
    if (!territory.empty()) add(language + territory);
    if (!modifier.empty()) add(language + modifier);
    add(language);
  }
  return names;
}

// Clears the old catalogues first, so when nothing loads the program shows its English words.
int use_catalogues(std::span<const std::string> names, const std::string& folder) {
  translation_catalogues.clear();
  for (const std::string& name : names) {
    // Checked here again because the names may come from elsewhere than wanted_catalogues, and
    // each becomes part of a path.
    if (!plain_name(name)) continue;
    const std::string path = folder + "/" + name + "/LC_MESSAGES/kerval.mo";
#ifdef _WIN32
    // Opened by its UTF-16 name, since a narrow name is read in the code page, not UTF-8.
    std::ifstream file(std::filesystem::path(wide_text(path)), std::ios::binary);
#else
    std::ifstream file(path, std::ios::binary);
#endif
    if (!file) continue;
    std::string bytes;
    char buffer[65536];
    // The last, partly filled read counts as failed, yet gcount still tells of bytes: a file of
    // 70000 gives 65536 and then 4464. Without the second test that tail would be lost.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
      bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
      // One block past the limit is enough for read_catalogue to refuse the file by its size, so
      // the rest is not read.
      if (bytes.size() > largest_catalogue) break;
    }
    add_catalogue(name, std::move(bytes));
  }
  return static_cast<int>(translation_catalogues.size());
}

bool add_catalogue(std::string_view name, std::string bytes) {
  Catalogue catalogue;
  // Set before reading, since read_catalogue carries the name over into its result.
  catalogue.name = std::string(name);
  if (!read_catalogue(bytes, catalogue)) return false;
  translation_catalogues.push_back(std::move(catalogue));
  return true;
}

std::string catalogue_folder() {
  const std::string asked = environment_value("KERVAL_LOCALEDIR");
  return asked.empty() ? installed_catalogue_folder() : asked;
}

#ifndef _WIN32
std::string installed_catalogue_folder() { return KERVAL_LOCALEDIR; }

std::string system_locale_name() { return {}; }
#endif

// Splits the tag at '-' or '_' and sorts the parts by length and kind: "sr-Latn-RS" gives language
// "sr", script "latn" and region "RS", joined as "sr_RS".
std::string windows_locale_name(std::string_view tag) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = tag.find_first_of("-_", start);
    parts.push_back(tag.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const auto letters = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
  };
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // There is at least one part even for an empty tag, so parts[0] exists; its size then fails the
  // test.
  if (parts[0].size() < 2 || parts[0].size() > 3 || !letters(parts[0])) return {};
  std::string name;
  for (const char c : parts[0]) name.push_back(static_cast<char>(c | 0x20));
  std::string script;
  std::string region;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    // A script has four letters and counts only before a region.
    if (script.empty() && region.empty() && part.size() == 4 && letters(part)) {
      for (const char c : part) script.push_back(static_cast<char>(c | 0x20));
    } else if (region.empty() &&
               ((part.size() == 2 && letters(part)) || (part.size() == 3 && digits(part)))) {
      // Clearing bit 0x20 makes a letter upper case but would spoil a digit, so a region like the
      // 419 of "es-419" is copied as it is.
      for (const char c : part) region.push_back(digits(part) ? c : static_cast<char>(c & ~0x20));
    } else {
      // The first part that fits neither ends the search: "ca-ES-valencia" gives "ca_ES".
      break;
    }
  }
  // "zh-Hant" becomes "zh_TW"; "zh-Hans" and plain "zh" become "zh_CN".
  if (name == "zh" && region.empty()) region = script == "hant" ? "TW" : "CN";
  if (!region.empty()) name += "_" + region;
  return name;
}

void start_translations() {
#ifndef __EMSCRIPTEN__
  // The page has no files to read: it hands its catalogues over through add_catalogue.
  LocaleEnvironment environment = environment_locale();
  // The system's name fills LANG, the weakest of the three, and is asked for when all of them are
  // empty; a LANGUAGE list can still take its place.
  if (environment.lc_all.empty() && environment.lc_messages.empty() && environment.lang.empty())
    environment.lang = system_locale_name();
  use_catalogues(wanted_catalogues(environment), catalogue_folder());
#endif
}

std::string language_tag() {
  if (translation_catalogues.empty()) return "en";
  const LocaleName parts = split_locale(translation_catalogues.front().name);
  std::string tag(parts.language);
  // The territory still has its '_', which is swapped for '-'; a lone '_' adds nothing. A modifier
  // is dropped, so "sr_RS@latin" gives "sr-RS".
  if (parts.territory.size() > 1) {
    tag.push_back('-');
    tag.append(parts.territory.substr(1));
  }
  return tag;
}

void reset_translations() { translation_catalogues.clear(); }

}  // namespace kerval
