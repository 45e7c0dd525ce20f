// Typing in the SDL window turned into queued keys: one key per press, auto-repeat ignored,
// and keys held down while the window gains focus told apart from keys pressed after it.
#pragma once

#include <cstdint>
#include <optional>

struct SDL_KeyboardEvent;

namespace kerval {

// A key-down: its text input, which SDL queues right behind it, is taken with it.
void take_key_down(const SDL_KeyboardEvent& down);

// A key-up: it may tell that the first key after a focus gain was pressed after it.
void take_key_up(const SDL_KeyboardEvent& up);

// Text that came without a key-down (an input method, say): each printable character a key.
void take_text(const char* text);

// The window gained the focus at SDL time `timestamp` (milliseconds).
void note_focus_gain(std::uint32_t timestamp);

// The SDL time at which a key that waits to be told apart is taken anyway; none while no key
// waits.
std::optional<std::uint32_t> waiting_key_due();

// Takes the waiting key once its time has come (SDL time `now`).
void take_waiting_key_if_due(std::uint32_t now);

}  // namespace kerval
