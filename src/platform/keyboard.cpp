// The bounded key queue and poll_key.
#include "platform/keyboard.hpp"

#include <utility>

#include "platform/backend.hpp"
#include "platform/text_view.hpp"

namespace kerval {

namespace {

bool take_key(std::string& key) {
  if (key_queue.count == 0) return false;
  key = std::move(key_queue.keys[key_queue.first]);
  key_queue.first = (key_queue.first + 1) % key_queue_capacity;
  --key_queue.count;
  return true;
}

}  // namespace

void push_key(std::string key) {
  // Kept on purpose (HACKING.md): a full queue drops its oldest key, not the new one.
  if (key_queue.count == key_queue_capacity) {
    // Dropping the oldest key frees the slot the new one takes: with first 3 and count 15, first
    // becomes 4 and count 14, and the key lands in slot (4 + 14) % 15 = 3.
    key_queue.first = (key_queue.first + 1) % key_queue_capacity;
    --key_queue.count;
  }
  key_queue.keys[(key_queue.first + key_queue.count) % key_queue_capacity] = std::move(key);
  ++key_queue.count;
}

void clear_key_queue() {
  key_queue.first = 0;
  key_queue.count = 0;
}

std::string poll_key() {
  std::string key;
  backend_pump_events();
  if (take_key(key)) return key;
  describe_changed_screen();
  backend_present();
  backend_wait_for_event();
  backend_pump_events();
  // The event that ended the wait need not be a key; then key stays empty and the caller polls
  // again.
  take_key(key);
  return key;
}

}  // namespace kerval
