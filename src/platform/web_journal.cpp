// The page's journal: the same lines as the desktop's file, kept in the page's local storage
// by kerval_results.js; a notice there when storage is unavailable or full.
#include <emscripten.h>

#include <algorithm>
#include <string>

#include "platform/journal_storage.hpp"
#include "platform/translation.hpp"

// The page side lives in kerval_results.js (the runtime's setting results). Text goes across as
// UTF-8 in wasm memory, decoded by the runtime's own UTF8ToString.
// clang-format off
EM_JS(int, kerval_results_append, (const char* text, int length), {
  return Module.results.append(UTF8ToString(text, length))
      ? 1 : 0;
});

// The journal's length in UTF-8 bytes, kept by the page until kerval_results_copy takes it.
EM_JS(int, kerval_results_length, (), { return Module.results.read_bytes().length; });

EM_JS(void, kerval_results_copy, (char* buffer, int size), {
  HEAPU8.set(Module.results.read_bytes().subarray(0, size), buffer);
  Module.results.read_done();
});

EM_JS(void, kerval_results_warn, (const char* text, int length), {
  Module.results.warn(UTF8ToString(text, length));
});

EM_JS(void, kerval_results_share, (const char* text, int length), {
  Module.results.share(UTF8ToString(text, length));
});
// clang-format on

namespace kerval {

std::size_t append_journal_lines(std::string_view lines) {
  std::size_t count = 0;
  for (; !lines.empty(); ++count) {
    const std::size_t end = std::min(lines.find('\n'), lines.size());
    if (kerval_results_append(lines.data(), static_cast<int>(end)) == 0) break;
    lines.remove_prefix(std::min(end + 1, lines.size()));
  }
  return count;
}

// One page's program runs one thing at a time; the tabs' storage is the page's to hold.
void hold_journal() {}

void let_go_of_journal() {}

JournalText read_journal_text() {
  std::string text(static_cast<std::size_t>(kerval_results_length()), '\0');
  kerval_results_copy(text.data(), static_cast<int>(text.size()));
  return {std::move(text), {}};
}

std::string journal_place() { return tr("the page's local storage"); }

std::string journal_place_problem() { return {}; }

void warn_about_journal(std::string_view message) {
  kerval_results_warn(message.data(), static_cast<int>(message.size()));
}

void show_share_text(std::string_view text) {
  kerval_results_share(text.data(), static_cast<int>(text.size()));
}

}  // namespace kerval
