// libFuzzer target: a command line, its arguments the input's parts between NUL bytes (as
// argv can hold no NUL). It is read, or refused in one printable line.
#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/command_line.hpp"
#include "reader_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kerval;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> arguments;
  while (!text.empty()) {
    const std::size_t end = text.find('\0');
    arguments.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  const CommandLine line = parse_command_line(arguments);
  fuzz::expect_printable(line.error);
  return 0;
}
