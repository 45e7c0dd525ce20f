// A press of the pointer (a mouse button, a finger, a pen), forwarded by the backend.
#pragma once

namespace kerval {

// Called by the backend for a press at screen pixel (x, y), 0 <= x < 640, 0 <= y < 480; the
// layers above decide what it means. Unset, presses are dropped.
inline void (*pointer_pressed)(int x, int y) = nullptr;

}  // namespace kerval
