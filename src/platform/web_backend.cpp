// The browser backend: the screen on the page's canvas, keys from the page, waits handed back to
// the browser until the next key (the build uses Asyncify, so the program's polling loops stay
// as they are).
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/backend.hpp"
#include "platform/keyboard.hpp"
#include "platform/pointer_input.hpp"
#include "platform/screen.hpp"
#include "platform/text.hpp"
#include "platform/text_view.hpp"

// The page side lives in kerval_page.js (the runtime's setting page); these are the calls into
// it. Text crosses as UTF-8 in wasm memory, decoded by the runtime's own UTF8ToString. Their
// bodies are JavaScript, which the C++ formatter would break ("===" into "== =").
// clang-format off
EM_JS(void, kerval_page_open, (), { Module.page.open(); });

EM_JS(void, kerval_page_present, (const void* rgba, int width, int height), {
  Module.page.present(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width,
                      height);
});

// The oldest input the page has queued: a key copied into buffer (its length), a tap's screen
// pixel as two ints in buffer (-2), or -1 when none waits. A tap stays queued while keys wait
// in the program's own queue.
EM_JS(int, kerval_page_take_input, (char* buffer, int size, int keys_waiting), {
  const input = Module.page.take_input(keys_waiting !== 0);
  if (input === null) return -1;
  if (typeof input !== 'string') {
    HEAP32[buffer >> 2] = input.x;
    HEAP32[(buffer >> 2) + 1] = input.y;
    return -2;
  }
  const length = Math.min(input.length, size);
  for (let i = 0; i < length; ++i) HEAPU8[buffer + i] = input.charCodeAt(i);
  return length;
});

EM_JS(void, kerval_page_end, (), { Module.page.end(); });

EM_JS(void, kerval_page_set_title, (const char* text, int length),
      { Module.page.set_title(UTF8ToString(text, length)); });

EM_JS(void, kerval_page_show_code, (const char* text, int length),
      { Module.page.show_code(UTF8ToString(text, length)); });

EM_JS(void, kerval_page_say_waiting_line, (const char* text, int length),
      { Module.page.say_waiting_line(UTF8ToString(text, length)); });

// The screen in words as JSON, for the game as text beside the canvas.
EM_JS(void, kerval_page_describe, (const char* text, int length),
      { Module.text_view.show(UTF8ToString(text, length)); });

EM_JS(void, kerval_page_refuse_address, (const char* text, int length),
      { Module.page.refuse_address(UTF8ToString(text, length)); });

// Hands the browser its turn until the page has input queued; no timer runs meanwhile. The
// program may end while it runs again from here: its exit is how it stops, not a fault.
EM_JS(void, kerval_page_wait_for_key, (), {
  Asyncify.handleSleep((wake_up) => Module.page.input_waiting().then(() => {
    try {
      wake_up();
    } catch (thrown) {
      if (!(thrown instanceof ExitStatus)) throw thrown;
    }
  }));
});
// clang-format on

namespace kerval {

namespace {

// The palette as the canvas wants it: bytes R, G, B, A in memory, so 0xAABBGGRR on this
// little-endian machine.
constexpr std::array<std::uint32_t, 16> canvas_palette = [] {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const std::uint32_t rgb = palette_rgb[i];
    colours[i] =
        0xFF000000u | (rgb & 0x0000FFu) << 16 | (rgb & 0x00FF00u) | (rgb & 0xFF0000u) >> 16;
  }
  return colours;
}();

// The screen converted through the palette; the canvas reads it straight out of wasm memory.
std::array<std::uint32_t, screen_width * screen_height> canvas_pixels;

bool page_open = false;

// The description the page has; a new one goes to it with the picture it describes.
unsigned described_serial = 0;

// Text row 2, trimmed: the games at the menu, the prompt during play, the verdict at its end;
// the page shows it as text of its own where the canvas is too small to read.
void say_waiting_line() {
  const std::string row = cp437_to_utf8(shadow_row(2));
  const std::size_t first = row.find_first_not_of(' ');
  const std::string line =
      first == std::string::npos ? "" : row.substr(first, row.find_last_not_of(' ') + 1 - first);
  kerval_page_say_waiting_line(line.data(), static_cast<int>(line.size()));
}

}  // namespace

void backend_open() {
  if (page_open) return;
  page_open = true;
  kerval_page_open();
}

void backend_present() {
  if (!screen_changed) return;
  screen_changed = false;
  for (std::size_t i = 0; i < screen.size(); ++i) canvas_pixels[i] = canvas_palette[screen[i] & 15];
  kerval_page_present(canvas_pixels.data(), screen_width, screen_height);
  say_waiting_line();
  if (text_view_serial == described_serial) return;
  described_serial = text_view_serial;
  const std::string json = text_view_json();
  kerval_page_describe(json.data(), static_cast<int>(json.size()));
}

void backend_pump_events() {
  // Keys are one byte, or two for keys without a character; a tap is two ints.
  alignas(4) char buffer[8];
  for (;;) {
    const int length = kerval_page_take_input(buffer, sizeof buffer, key_queue.count != 0 ? 1 : 0);
    if (length == -1) return;
    if (length >= 0) {
      push_key(std::string(buffer, static_cast<std::size_t>(length)));
      continue;
    }
    std::array<int, 2> pixel{};
    std::memcpy(pixel.data(), buffer, sizeof pixel);
    if (pointer_pressed != nullptr && pixel[0] >= 0 && pixel[1] >= 0 && pixel[0] < screen_width &&
        pixel[1] < screen_height)
      pointer_pressed(pixel[0], pixel[1]);
  }
}

void backend_wait_for_event() {
  // Unwinds to the browser's event loop and comes back when a key arrives; it waits in the
  // page's queue for the next pump.
  kerval_page_wait_for_key();
}

void backend_set_window_title(std::string_view title) {
  kerval_page_set_title(title.data(), static_cast<int>(title.size()));
}

void backend_show_puzzle_code(std::string_view code) {
  kerval_page_show_code(code.data(), static_cast<int>(code.size()));
}

// The page's Share button copies the share text; the program has no clipboard of its own.
bool backend_copy_to_clipboard(std::string_view) { return false; }

// The page's address is the page's command line: a refusal is a notice, and the menu comes.
void backend_refuse_start(std::string_view message) {
  kerval_page_refuse_address(message.data(), static_cast<int>(message.size()));
}

void backend_end_program() {
  kerval_page_end();
  emscripten_force_exit(0);
}

}  // namespace kerval
