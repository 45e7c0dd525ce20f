// The browser backend: the screen on the page's canvas, keys from the page, waits handed back to
// the browser until the next key (the build uses Asyncify, so the program's polling loops stay
// as they are).
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/backend.hpp"
#include "platform/keyboard.hpp"
#include "platform/pointer_input.hpp"
#include "platform/screen.hpp"
#include "platform/text_view.hpp"

// The page side lives in kerval_page.js (object kerval_page); these are the calls into it.
// Their bodies are JavaScript, which the C++ formatter would break ("===" into "== =").
// clang-format off
EM_JS(void, kerval_page_open, (), { kerval_page.open(); });

EM_JS(void, kerval_page_present, (const void* rgba, int width, int height), {
  kerval_page.present(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width,
                      height);
});

// Copies the oldest key the page has queued into buffer; its length, or -1 when none waits.
EM_JS(int, kerval_page_take_key, (char* buffer, int size), {
  const key = kerval_page.take_key();
  if (key === null) return -1;
  const length = Math.min(key.length, size);
  for (let i = 0; i < length; ++i) HEAPU8[buffer + i] = key.charCodeAt(i);
  return length;
});

EM_JS(void, kerval_page_end, (), { kerval_page.end(); });

// Text handed to the page as UTF-8 bytes in wasm memory, decoded there.
EM_JS(void, kerval_page_set_title, (const char* text, int length),
      { kerval_page.set_title(new TextDecoder().decode(HEAPU8.subarray(text, text + length))); });

EM_JS(void, kerval_page_show_code, (const char* text, int length),
      { kerval_page.show_code(new TextDecoder().decode(HEAPU8.subarray(text, text + length))); });

// The screen in words as JSON, for the game as text beside the canvas.
EM_JS(void, kerval_page_describe, (const char* text, int length), {
  kerval_text_view.show(new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});

EM_JS(void, kerval_page_refuse_address, (const char* text, int length), {
  kerval_page.refuse_address(new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});

// Hands the browser its turn until the page has a key queued; no timer runs meanwhile. The
// program may end while it runs again from here: its exit is how it stops, not a fault.
EM_JS(void, kerval_page_wait_for_key, (), {
  Asyncify.handleSleep((wake_up) => kerval_page.key_waiting().then(() => {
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
  if (text_view_serial == described_serial) return;
  described_serial = text_view_serial;
  const std::string json = text_view_json();
  kerval_page_describe(json.data(), static_cast<int>(json.size()));
}

void backend_pump_events() {
  // Keys are one byte, or two for keys without a character.
  char buffer[8];
  for (int length; (length = kerval_page_take_key(buffer, sizeof buffer)) >= 0;)
    push_key(std::string(buffer, static_cast<std::size_t>(length)));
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

// A press on the canvas at screen pixel (x, y), from the page's pointer events; it is handed on
// between two polls of the program, as a key typed then would be.
extern "C" EMSCRIPTEN_KEEPALIVE void kerval_pointer_press(int x, int y) {
  if (kerval::pointer_pressed != nullptr && x >= 0 && y >= 0 && x < kerval::screen_width &&
      y < kerval::screen_height)
    kerval::pointer_pressed(x, y);
}
