// libFuzzer target: the bytes a terminal sends, read as keys and as the answers to the queries.
// Every key queued is one the window could give (a printable character, Enter, Esc, Backspace,
// Tab, or 0 and an extended code); every number answered is within its bound. A byte 0xFF
// stands for a pause, after which a lone Esc is the key.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/headless.hpp"
#include "platform/keyboard.hpp"
#include "platform/terminal_keys.hpp"
#include "platform/terminal_layout.hpp"
#include "platform/terminal_query.hpp"
#include "queued_keys.hpp"
#include "reader_checks.hpp"

namespace {

void expect_window_keys() {
  using namespace kerval;
  for (const std::string& key : queued_keys())
    fuzz::expect(is_window_key(key), "a key the window never gives", key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kerval;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  reset_headless_platform();
  TerminalKeyReader reader;
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) == 0xFF)
      take_lone_escape(reader);
    else
      read_terminal_byte(reader, static_cast<unsigned char>(c));
    expect_window_keys();
    fuzz::expect(reader.sequence.size() <= 64, "an open sequence kept whole", reader.sequence);
  }
  const TerminalAnswers answers = read_terminal_answers(bytes);
  for (const int number :
       {answers.pixel_width, answers.pixel_height, answers.graphics_width, answers.graphics_height})
    fuzz::expect(number >= 0 && number <= largest_answer, "an answer past its bound", bytes);
  // Whatever the answers claim, the picture's scale stays capped.
  const PictureLayout layout = picture_layout({200, 100, answers.pixel_width, answers.pixel_height},
                                              answers.graphics_width, answers.graphics_height);
  fuzz::expect(layout.grid.scale >= 1 && layout.grid.scale <= largest_scale, "a scale past its cap",
               bytes);
  return 0;
}
