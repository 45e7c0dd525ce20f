// libFuzzer target: one journal line. A line is a result or refused with a printable reason;
// a result is written back as a line that reads as the same result.
#include <cstdint>
#include <string>

#include "reader_checks.hpp"
#include "results/result_line.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kerval;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const ResultReading reading = read_result_line(line);
  if (!reading.result) {
    fuzz::expect(!reading.reason.empty(), "a line refused without a reason", line);
    fuzz::expect_printable(reading.reason);
    return 0;
  }
  const std::string written = format_result_line(*reading.result);
  const ResultReading again = read_result_line(written);
  fuzz::expect(again.result == reading.result, "a result that does not read back", written);
  return 0;
}
