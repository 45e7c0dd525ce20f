// Writing the screen to PNG files, for the pictures in docs/ and for checking drawings by eye.
#pragma once

#include <string>

namespace kerval {

// Writes the whole 640x480 screen to a palette PNG in the 16 screen colours. Returns false,
// with the reason on stderr, when the file cannot be written.
bool write_screen_png(const std::string& path);

// Writes the rectangle of the screen with its top-left pixel at (left, top), each pixel blown
// up to scale by scale pixels; the rectangle is clipped to the screen.
bool write_screen_png(const std::string& path, int left, int top, int width, int height, int scale);

}  // namespace kerval
