// The page's journal: the same lines as the desktop's file, kept in the page's local storage
// by kerval_results.js; a notice there when storage is unavailable or full.
#include <emscripten.h>

#include <string>

#include "platform/journal_storage.hpp"

// The page side lives in kerval_results.js (object kerval_results). Text goes across as UTF-8
// bytes in wasm memory.
// clang-format off
EM_JS(int, kerval_results_append, (const char* text, int length), {
  return kerval_results.append(new TextDecoder().decode(HEAPU8.subarray(text, text + length)))
      ? 1 : 0;
});

// The journal's length in UTF-8 bytes, kept by the page until kerval_results_copy takes it.
EM_JS(int, kerval_results_length, (), { return kerval_results.read_bytes().length; });

EM_JS(void, kerval_results_copy, (char* buffer, int size), {
  HEAPU8.set(kerval_results.read_bytes().subarray(0, size), buffer);
  kerval_results.read_done();
});

EM_JS(void, kerval_results_warn, (const char* text, int length), {
  kerval_results.warn(new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});

EM_JS(void, kerval_results_share, (const char* text, int length), {
  kerval_results.share(new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});
// clang-format on

namespace kerval {

bool append_journal_line(std::string_view line) {
  return kerval_results_append(line.data(), static_cast<int>(line.size())) != 0;
}

JournalText read_journal_text() {
  std::string text(static_cast<std::size_t>(kerval_results_length()), '\0');
  kerval_results_copy(text.data(), static_cast<int>(text.size()));
  return {text, {}};
}

std::string journal_place() { return "the page's local storage"; }

void warn_about_journal(std::string_view message) {
  kerval_results_warn(message.data(), static_cast<int>(message.size()));
}

void show_share_text(std::string_view text) {
  kerval_results_share(text.data(), static_cast<int>(text.size()));
}

}  // namespace kerval
