// The key queue as the tests read it: every waiting key taken, and the keys the window gives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.hpp"

namespace kerval {

// Everything the queue holds, oldest first; the queue is left empty.
inline std::vector<std::string> queued_keys() {
  std::vector<std::string> keys;
  while (key_queue.count > 0) {
    keys.push_back(key_queue.keys[key_queue.first]);
    key_queue.first = (key_queue.first + 1) % key_queue_capacity;
    --key_queue.count;
  }
  return keys;
}

// Whether the window could give this key: a printable character, Enter, Esc, Backspace, Tab,
// or 0 and an extended code.
inline bool is_window_key(std::string_view key) {
  const bool character =
      key.size() == 1 && ((key[0] >= ' ' && key[0] < 127) ||
                          std::string_view("\r\x1b\b\t").find(key[0]) != std::string_view::npos);
  const bool extended = key.size() == 2 && key[0] == '\0';
  return character || extended;
}

}  // namespace kerval
