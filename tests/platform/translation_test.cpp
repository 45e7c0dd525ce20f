// The catalogues' reader, gettext's choice of catalogues, plural rules and filled-in patterns.
#include "platform/translation.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kerval {
namespace {

std::string file_bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const std::string test_folder = TEST_CATALOGUES;
const std::string russian_file = test_folder + "/ru_RU/LC_MESSAGES/kerval.mo";

class TranslationTest : public testing::Test {
 protected:
  void TearDown() override { reset_translations(); }
};

TEST_F(TranslationTest, UntranslatedWithoutACatalogue) {
  EXPECT_EQ(tr("show this help and exit"), "show this help and exit");
  EXPECT_EQ(tr_context("Shogi", "King"), "King");
  EXPECT_EQ(tr_plural("%s line could not be read", "%s lines could not be read", 1),
            "%s line could not be read");
  EXPECT_EQ(tr_plural("%s line could not be read", "%s lines could not be read", 0),
            "%s lines could not be read");
  EXPECT_EQ(language_tag(), "en");
}

TEST_F(TranslationTest, MessagesByTheirGameInBothByteOrders) {
  for (const std::string& file : {russian_file, test_folder + "/big-endian.mo"}) {
    SCOPED_TRACE(file);
    reset_translations();
    ASSERT_TRUE(add_catalogue("ru_RU", file_bytes(file)));
    EXPECT_EQ(tr("show this help and exit"), "показать эту справку и выйти");
    EXPECT_EQ(tr_context("Xiangqi", "General"), "帥");
    // One English word, a different piece in each game; without its game it is no message.
    EXPECT_EQ(tr_context("Shogi", "King"), "玉将");
    EXPECT_EQ(tr_context("Chess", "King"), "король");
    EXPECT_EQ(tr("King"), "King");
    EXPECT_EQ(tr_context("Makruk", "King"), "King");
    // msgfmt keeps an empty translation out; the header is no message.
    EXPECT_EQ(tr("left untranslated"), "left untranslated");
    EXPECT_EQ(tr(""), "");
    EXPECT_EQ(tr_plural("%s line could not be read", "%s lines could not be read", 22),
              "%s строки: несколько");
  }
}

TEST_F(TranslationTest, PluralRulesAsGettextsManualWritesThem) {
  const std::string russian =
      "(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";
  struct Case {
    std::string rule;
    int forms;
    std::vector<std::pair<std::uint64_t, int>> forms_of;  // n and the form it takes
  };
  // clang-format off
  const std::vector<Case> cases = {
      {russian, 3, {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {11, 2}, {12, 2}, {14, 2}, {21, 0}, {22, 1},
                    {111, 2}, {1001, 0}, {0, 2}}},
      // Romanian, and Arabic as the common tables of plural rules write it.
      {"n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2", 3,
       {{1, 0}, {0, 1}, {2, 1}, {19, 1}, {20, 2}, {100, 2}, {101, 1}, {120, 2}}},
      {"n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5", 6,
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}, {103, 3}}},
      {"n > 1", 2, {{0, 0}, {1, 0}, {2, 1}}},  // French
      {"n != 1", 2, {{0, 1}, {1, 0}}},         // German, Spanish
      {"0", 1, {{7, 0}}},                      // Japanese, Thai
      {"!(n == 1)", 2, {{1, 0}}},
      {"n / 0 + n % 0", 2, {{5, 0}}},
      {"1 + 2 * 3 - 6", 2, {{9, 1}}},
      {"n - 3 - 2", 10, {{9, 4}}},             // left to right, as C reads it
      // A rule that does not read, or gives a form the catalogue lacks, takes the first form.
      {"n >", 2, {{5, 0}}},
      {"(n != 1", 2, {{5, 0}}},
      {"n ? 1", 2, {{5, 0}}},
      {"n + 5", 2, {{1, 0}}},
      {std::string(500, '('), 2, {{3, 0}}},
  };
  // clang-format on
  for (const Case& c : cases)
    for (const auto& [n, form] : c.forms_of)
      EXPECT_EQ(plural_form(c.rule, c.forms, n), form) << c.rule << " for " << n;
}

TEST_F(TranslationTest, PluralFormsTakenFromTheCatalogue) {
  ASSERT_TRUE(add_catalogue("ru", file_bytes(russian_file)));
  const std::vector<std::pair<std::uint64_t, std::string>> cases = {{1, "%s строка: одна"},
                                                                    {3, "%s строки: несколько"},
                                                                    {7, "%s строк: много"},
                                                                    {11, "%s строк: много"},
                                                                    {101, "%s строка: одна"}};
  for (const auto& [n, form] : cases)
    EXPECT_EQ(tr_plural("%s line could not be read", "%s lines could not be read", n), form) << n;
}

TEST_F(TranslationTest, FillPutsValuesWhereThePatternSays) {
  struct Case {
    std::string pattern;
    std::string filled;
  };
  const std::vector<Case> cases = {
      {"%s is after %s", "2027-01-05 is after 2027-01-02"},
      {"after %2$s comes %1$s", "after 2027-01-02 comes 2027-01-05"},
      {"100%% of %s", "100% of 2027-01-05"},
      {"%s, %s and %s", "2027-01-05, 2027-01-02 and "},  // a third value not given
      {"%3$s!", "!"},
      {"%d %x %", "%d %x %"},  // nothing else is read
      {"%1$d", "%1$d"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fill(c.pattern, {"2027-01-05", "2027-01-02"}), c.filled) << c.pattern;
  ASSERT_TRUE(add_catalogue("ru", file_bytes(russian_file)));
  EXPECT_EQ(fill(tr("%s is after %s"), {"A", "B"}), "после B идёт A");
}

TEST_F(TranslationTest, CataloguesChosenAsGettextChoosesThem) {
  struct Case {
    LocaleEnvironment environment;
    std::vector<std::string> names;
  };
  // {LANGUAGE, LC_ALL, LC_MESSAGES, LC_CTYPE, LANG}
  const std::vector<Case> cases = {
      {{"", "", "", "", "ja_JP.UTF-8"}, {"ja_JP", "ja"}},
      {{"", "", "", "", "sr_RS.UTF-8@latin"}, {"sr_RS@latin", "sr_RS", "sr@latin", "sr"}},
      {{"", "", "fr_FR.UTF-8", "", "de_DE.UTF-8"}, {"fr_FR", "fr"}},
      {{"", "es_ES.UTF-8", "fr_FR.UTF-8", "", "de_DE.UTF-8"}, {"es_ES", "es"}},
      // LANGUAGE's list comes first, unless the locale is C or POSIX; C.UTF-8 is not C.
      {{"zh_TW:zh_CN", "", "", "", "th_TH.UTF-8"}, {"zh_TW", "zh", "zh_CN"}},
      {{"fr", "", "", "", "C.UTF-8"}, {"fr"}},
      {{"fr", "", "", "", "C"}, {}},
      {{"fr", "", "", "", "POSIX"}, {}},
      {{"fr", "", "", "", ""}, {}},
      {{"fr", "C", "", "", "de_DE.UTF-8"}, {}},
      {{"", "", "", "", "de_DE"}, {"de_DE", "de"}},
      {{"::de::", "", "", "", "ru_RU.utf8"}, {"de"}},
      // Catalogues are UTF-8: a terminal that writes another encoding stays in English.
      {{"", "", "", "", "ja_JP.eucJP"}, {}},
      {{"", "", "ja_JP.UTF-8", "ja_JP.eucJP", ""}, {}},
      {{"", "", "ja_JP.UTF-8", "C.UTF-8", ""}, {"ja_JP", "ja"}},
      // A name that could lead out of the catalogue folder is passed over.
      {{"../../etc:de", "", "", "", "fr_FR.UTF-8"}, {"de"}},
      {{"fr/../../etc:es_ES/x", "", "", "", "fr_FR.UTF-8"}, {"es"}},
      {{"", "", "", "", "x/../y.UTF-8"}, {}},
  };
  for (const Case& c : cases) {
    const LocaleEnvironment& e = c.environment;
    EXPECT_EQ(wanted_catalogues(e), c.names)
        << "LANGUAGE=" << e.language << " LC_ALL=" << e.lc_all << " LC_MESSAGES=" << e.lc_messages
        << " LC_CTYPE=" << e.lc_ctype << " LANG=" << e.lang;
  }
}

TEST_F(TranslationTest, CataloguesFoundInTheirFolderByName) {
  const std::vector<std::string> names = {"de_DE", "ru_RU", "ru"};
  EXPECT_EQ(use_catalogues(names, test_folder), 1);
  EXPECT_EQ(tr_context("Xiangqi", "General"), "帥");
  EXPECT_EQ(language_tag(), "ru-RU");
  // Choosing again replaces the catalogues; none found is English.
  EXPECT_EQ(use_catalogues(std::vector<std::string>{"fr"}, test_folder), 0);
  EXPECT_EQ(tr_context("Xiangqi", "General"), "General");
  EXPECT_EQ(language_tag(), "en");
  // A name is a folder's name, never a path.
  EXPECT_EQ(use_catalogues(std::vector<std::string>{"../ru_RU"}, test_folder + "/ru_RU"), 0);
}

TEST_F(TranslationTest, DamagedCataloguesAreRefusedWhole) {
  const std::string bytes = file_bytes(russian_file);
  ASSERT_GT(bytes.size(), 100u);
  // Every truncation: refused, never read past its end (the sanitizer build watches).
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    Catalogue catalogue;
    catalogue.messages.emplace("kept", "as it was");
    const bool read = read_catalogue(std::string_view(bytes).substr(0, size), catalogue);
    if (read) ADD_FAILURE() << "a catalogue cut to " << size << " bytes was read";
    EXPECT_EQ(catalogue.messages.size(), 1u);
  }
  std::string wrong_magic = bytes;
  wrong_magic[0] ^= 1;
  EXPECT_FALSE(add_catalogue("ru", wrong_magic));
  // The same catalogue in another encoding: its bytes are no UTF-8 to show.
  std::string latin = bytes;
  const std::size_t charset = latin.find("charset=UTF-8");
  ASSERT_NE(charset, std::string::npos);
  latin.replace(charset + 8, 5, "CP437");
  EXPECT_FALSE(add_catalogue("ru", latin));
  // A string's offset beyond the end.
  std::string far = bytes;
  far[12 + 4] = far[12 + 5] = far[12 + 6] = far[12 + 7] = '\x7f';
  EXPECT_FALSE(add_catalogue("ru", far));
  EXPECT_EQ(tr("show this help and exit"), "show this help and exit");
}

}  // namespace
}  // namespace kerval
