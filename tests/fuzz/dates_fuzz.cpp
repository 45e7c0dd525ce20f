// libFuzzer target: the journal's dates and moments. What reads as one is written back as
// exactly the text read, which is the only way kerval writes it.
#include <cstdint>
#include <string>

#include "reader_checks.hpp"
#include "results/dates.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kerval;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto day = parse_date(text))
    fuzz::expect(format_date(*day) == text, "a date written otherwise than read", text);
  if (const auto moment = parse_moment(text))
    fuzz::expect(format_moment(*moment) == text, "a moment written otherwise than read", text);
  return 0;
}
