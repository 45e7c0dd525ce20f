// The screen as the bytes that draw it in a terminal: sixel graphics or the kitty graphics
// protocol, each pixel blown up to a whole scale.
#pragma once

#include <string>

namespace kerval {

// The screen as one sixel image (a device control string), scale by scale pixels a pixel, in
// the screen's own 16 colours: each palette index is its own colour register.
std::string sixel_picture(int scale);

// The screen as a kitty graphics image of id 1 placed at the cursor, which stays where it is:
// 24-bit pixels compressed with zlib, in chunks of the protocol's size. Replies are turned off,
// so nothing comes back on the terminal's input.
std::string kitty_picture(int scale);

}  // namespace kerval
