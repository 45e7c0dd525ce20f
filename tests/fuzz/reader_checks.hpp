// What every fuzz target of a reader of outside data asserts of what it gets back.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kerval::fuzz {

// Aborts, naming what broke, when `holds` is false: libFuzzer keeps the input that did it.
inline void expect(bool holds, const char* what, std::string_view shown = {}) {
  if (holds) return;
  std::fprintf(stderr, "kerval fuzz: %s: %.*s\n", what, static_cast<int>(shown.size()),
               shown.data());
  std::abort();
}

// Every message about outside data is one line of printable ASCII (the targets run without a
// translation): whatever the data held is escaped in it, so that a terminal only shows it.
inline void expect_printable(std::string_view message) {
  for (const char c : message)
    expect(c >= ' ' && c < 127, "a message that is not one printable line", message);
}

}  // namespace kerval::fuzz
