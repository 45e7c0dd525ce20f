// The key queue between the backend, which fills it, and poll_key, which empties it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kerval {

inline constexpr std::size_t key_queue_capacity = 15;

// The keys the program acts on by name, as poll_key returns them.
inline constexpr std::string_view enter_key = "\r";
inline constexpr std::string_view escape_key = "\x1b";

// Waiting keys in arrival order, kept as a ring; a 16th key pushes out the oldest.
struct KeyQueue {
  std::array<std::string, key_queue_capacity> keys;
  std::size_t first = 0;
  std::size_t count = 0;
};
inline KeyQueue key_queue;

// What the desktop's copy key (Ctrl+C in the window) does, set by the layer that has something
// to copy; the key is no key of the game, and does nothing while this is unset.
inline void (*copy_key_pressed)() = nullptr;

// Queues one key as poll_key will return it: a character, "\r" for Enter, "\x1b" for Esc,
// or a two-character string for keys without a character.
void push_key(std::string key);

// Forgets every waiting key.
void clear_key_queue();

// The oldest waiting key, removed from the queue; the empty string when none waits. When the
// queue is empty it lets the backend present the screen and block until the next event, so a
// caller polling in a tight loop idles instead of burning a core.
std::string poll_key();

}  // namespace kerval
