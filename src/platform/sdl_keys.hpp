// Typing in the SDL window turned into queued keys: one key per press, auto-repeat ignored,
// keys held down while the window gains focus told apart from keys pressed after it, and each
// key taken by its place where its layout's character is none the game knows (key_places.hpp).
#pragma once

#include <cstdint>
#include <optional>

struct SDL_KeyboardEvent;

namespace kerval {

// A key-down: the character its key types (by the layout, or by the key's US place).
void take_key_down(const SDL_KeyboardEvent& down);

// A key-up: it may tell that the first key after a focus gain was pressed after it.
void take_key_up(const SDL_KeyboardEvent& up);

// The window gained the focus at SDL time `timestamp` (milliseconds).
void note_focus_gain(std::uint32_t timestamp);

// The SDL time at which a key that waits to be told apart is taken anyway; none while no key
// waits.
std::optional<std::uint32_t> waiting_key_due();

// Takes the waiting key once its time has come (SDL time `now`).
void take_waiting_key_if_due(std::uint32_t now);

}  // namespace kerval
