// The text view's own parts: the text layer read out, the terminal lines, the JSON, and when
// the platform has the screen described.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/headless.hpp"
#include "platform/keyboard.hpp"
#include "platform/screen.hpp"
#include "platform/text.hpp"
#include "platform/text_view.hpp"

namespace kerval {
namespace {

class TextViewTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_headless_platform(); }
  void TearDown() override { reset_headless_platform(); }
};

// Code points from the published mapping of code page 437 to Unicode.
TEST_F(TextViewTest, CodePage437BytesReadAsTheCharactersTheirGlyphsShow) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"Kerval 1-8", "Kerval 1-8"},
      {"\xC9\xCD\xBB", "\u2554\u2550\u2557"},  // a double box's top edge
      {"\xBA \xC8\xBC", "\u2551 \u255A\u255D"},
      {"\x01\x7F\xE1\xFF", "\u263A\u2302\u00DF\u00A0"},
      {std::string("a\0b", 3), "a b"},  // a cell nothing was printed in
  };
  for (const Case& c : cases) EXPECT_EQ(cp437_to_utf8(c.bytes), c.text) << c.text;
}

TEST_F(TextViewTest, TheTextLayerGivesItsPrintedRowsTrimmedTopFirst) {
  locate(23, 7);
  print_text("\xBA Kerval generator \xBA");
  locate(2, 1);
  print_text("   Select figure  ");
  locate(30, 75);
  print_text("end");
  EXPECT_EQ(text_layer_lines(),
            (std::vector<std::string>{"Select figure", "\u2551 Kerval generator \u2551", "end"}));
}

// A board of two columns and two rows, with counts of two widths and a note on one square;
// a screen of two rows in English, the second with its words in the player's language.
std::vector<TextBlock> small_view() {
  TextBlock board{TextBlockKind::Board, "Board", {"Look"}, {}};
  board.table = {"Tiny board", {"A", "B"}, {"10", "9"}, {{"1", "12"}, {"0, figure 1 King", "3"}}};
  TextBlock screen{TextBlockKind::Screen, "Screen", {"\u2554\u2550\u2557", "Prompt"}, {}};
  screen.language = "en";
  screen.translations = {"", "\u041f\u0440\u0438\u0433\u043b\u0430\u0448\u0435\u043d\u0438\u0435"};
  return {screen, board};
}

TEST_F(TextViewTest, TerminalLinesShowTheGridWithLettersOverItAndLabelsLeftOfIt) {
  text_view = small_view();
  EXPECT_EQ(text_view_lines(),
            (std::vector<std::string>{
                "Screen",
                "  \u2554\u2550\u2557",
                "  Prompt",
                "  \u041f\u0440\u0438\u0433\u043b\u0430\u0448\u0435\u043d\u0438\u0435",
                "Board",
                "  Look",
                "     A  B",
                "  10 1 12",
                "   9 0  3",
                "  A9: 0, figure 1 King",
            }));
}

TEST_F(TextViewTest, JsonHoldsBlocksTableNewsAndSerial) {
  text_view = small_view();
  text_view_news = {"Prompt"};
  text_view_serial = 7;
  EXPECT_EQ(
      text_view_json(),
      "{\"serial\":7,\"lang\":\"en\",\"blocks\":["
      "{\"kind\":\"screen\",\"heading\":\"Screen\",\"lines\":[\"\u2554\u2550\u2557\",\"Prompt\"],"
      "\"table\":null,\"lang\":\"en\",\"translations\":[\"\","
      "\"\u041f\u0440\u0438\u0433\u043b\u0430\u0448\u0435\u043d\u0438\u0435\"]},"
      "{\"kind\":\"board\",\"heading\":\"Board\",\"lines\":[\"Look\"],\"table\":{\"caption\":"
      "\"Tiny board\","
      "\"columns\":[\"A\",\"B\"],\"rows\":[\"10\",\"9\"],"
      "\"cells\":[[\"1\",\"12\"],[\"0, figure 1 King\",\"3\"]]},"
      "\"lang\":\"en\",\"translations\":[]}],"
      "\"news\":[\"Prompt\"]}");
}

// The page chooses how to render a block by its kind, whatever words its heading shows.
TEST_F(TextViewTest, JsonNamesEachBlocksKind) {
  const std::pair<TextBlockKind, std::string> kinds[] = {
      {TextBlockKind::Screen, "screen"},   {TextBlockKind::Games, "games"},
      {TextBlockKind::Keys, "keys"},       {TextBlockKind::Board, "board"},
      {TextBlockKind::Figures, "figures"}, {TextBlockKind::Verdict, "verdict"}};
  for (const auto& [kind, name] : kinds) {
    text_view = {{kind, "Heading", {}, {}}};
    EXPECT_NE(text_view_json().find("{\"kind\":\"" + name + "\",\"heading\":\"Heading\""),
              std::string::npos)
        << name;
  }
}

TEST_F(TextViewTest, JsonStringsAreEscapedAndMalformedTextReplaced) {
  struct Case {
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
      {"a\nb\tc\x01", R"("a\u000ab\u0009c\u0001")"},
      {"</script>&", R"("\u003c/script\u003e\u0026")"},
      {"\u2554\u2550 \u00DF", "\"\u2554\u2550 \u00DF\""},
      {"line\u2028", R"("line\u2028")"},
      {"\xFF", R"("\ufffd")"},                      // never a UTF-8 byte
      {"\xC3", R"("\ufffd")"},                      // cut short
      {"\xC0\xAF", R"("\ufffd\ufffd")"},            // overlong '/'
      {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},  // a surrogate
  };
  for (const Case& c : cases) {
    text_view_news = {c.text};
    const std::string json = text_view_json();
    const std::string tail = json.substr(json.find("\"news\":[") + 8);
    EXPECT_EQ(tail, c.json + "]}") << c.json;
  }
}

// The describer runs before a changed screen is shown, once per change, and never for a key
// that was already waiting, so the description always matches the picture last shown.
TEST_F(TextViewTest, AChangedScreenIsDescribedOnceBeforeItIsShown) {
  static int described = 0;
  static int presents_seen = 0;
  described = 0;
  describe_screen = [] {
    ++described;
    presents_seen = headless_presents;
  };
  headless_script = {"a", "b"};
  screen_changed = true;
  poll_key();
  EXPECT_EQ(described, 1);
  EXPECT_EQ(presents_seen, 0);  // before the present
  EXPECT_EQ(headless_presents, 1);
  EXPECT_EQ(text_view_serial, 1u);
  poll_key();  // nothing drawn since
  EXPECT_EQ(described, 1);
  plot(1, 1, 4);
  push_key("c");
  poll_key();  // a waiting key: nothing is shown, so nothing is described
  EXPECT_EQ(described, 1);
  headless_script = {"d"};
  poll_key();
  EXPECT_EQ(described, 2);
  EXPECT_EQ(text_view_serial, 2u);
}

}  // namespace
}  // namespace kerval
