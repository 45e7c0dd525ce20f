// The Win32 window's keys: each key-down one queue entry, as the SDL window gives them.
#pragma once

#include <cstdint>

namespace kerval {

// Takes a keyboard message of the window (WM_KEYDOWN to WM_SYSDEADCHAR); true when it was the
// program's, false when the window's default handling is to have it (Alt+F4 and the releases).
// Shift, Control and Caps Lock are read as the message found them (GetKeyState).
bool take_key_message(unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

// The window gained the focus: keys held down now are no presses, until they are let go.
void note_key_focus_gain();

// What Alt+Enter does: set by the window, so that the keys need not know it.
inline void (*alt_enter_pressed)() = nullptr;

}  // namespace kerval
