// libFuzzer target: a typed puzzle code. It is a puzzle, written back as a code that reads as
// the same puzzle, or refused with a printable reason.
#include <cstdint>
#include <string>

#include "puzzle/puzzle_code.hpp"
#include "reader_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kerval;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CodeReading reading = read_puzzle_code(text);
  fuzz::expect(reading.code.has_value() == reading.error.empty(),
               "a code both read and refused, or neither", text);
  fuzz::expect_printable(reading.error);
  if (reading.code) {
    const std::string written = format_puzzle_code(*reading.code);
    fuzz::expect(read_puzzle_code(written).code == reading.code, "a code that does not read back",
                 written);
  }
  return 0;
}
