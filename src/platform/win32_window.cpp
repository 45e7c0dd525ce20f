// The Win32 backend: the program's own window over GDI. It starts full screen on the desktop
// (a borderless window over the whole monitor, never a mode change), the 640x480 picture at the
// largest whole scale, centred on black; Alt+Enter switches to a resizable window at the largest
// whole scale that fits the desktop, and back. The picture goes through StretchDIBits as an
// 8-bit picture in the 16 colours, nearest neighbour. At rest it blocks in GetMessage: no timer
// runs. Closing the window, Ctrl+C in its console and the end of the session end it as Esc does.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/backend.hpp"
#include "platform/display.hpp"
#include "platform/journal_storage.hpp"
#include "platform/picture_scale.hpp"
#include "platform/pointer_input.hpp"
#include "platform/screen.hpp"
#include "platform/standard_streams.hpp"
#include "platform/terminal_choice.hpp"
#include "platform/translation.hpp"
#include "platform/win32_keys.hpp"
#include "platform/win32_text.hpp"

namespace kerval {

namespace {

constexpr wchar_t window_class[] = L"kerval";

// The program's one window, from backend_open until the end; null before.
HWND window = nullptr;

// Whether the window covers its monitor, and the mode Alt+Enter asked for.
bool full_screen_shown = true;

// The screen as last shown, in the 16 colours' indices, and the picture's header and palette.
std::array<std::uint8_t, screen_width * screen_height> shown{};
struct Picture {
  BITMAPINFOHEADER header;
  RGBQUAD colours[16];
};
Picture picture{};

// In full screen the pointer hides while it rests; a move shows it for this long.
constexpr UINT pointer_shown_milliseconds = 3000;
constexpr UINT_PTR pointer_timer = 1;
bool pointer_hidden = true;
bool pointer_known = false;
POINT pointer_at{};

constexpr DWORD full_screen_style = WS_POPUP;
constexpr DWORD windowed_style = WS_OVERLAPPEDWINDOW;

void make_picture_header() {
  picture.header.biSize = sizeof picture.header;
  picture.header.biWidth = screen_width;
  picture.header.biHeight = -screen_height;  // top row first, as the screen is kept
  picture.header.biPlanes = 1;
  picture.header.biBitCount = 8;
  picture.header.biCompression = BI_RGB;
  picture.header.biClrUsed = 16;
  for (std::size_t i = 0; i < 16; ++i) {
    const std::uint32_t rgb = palette_rgb[i];
    picture.colours[i] = {static_cast<BYTE>(rgb & 0xFF), static_cast<BYTE>((rgb >> 8) & 0xFF),
                          static_cast<BYTE>((rgb >> 16) & 0xFF), 0};
  }
}

OutputRect client_picture() {
  RECT client{};
  GetClientRect(window, &client);
  return picture_rect(client.right - client.left, client.bottom - client.top);
}

void paint() {
  PAINTSTRUCT paint_state;
  HDC dc = BeginPaint(window, &paint_state);
  RECT client{};
  GetClientRect(window, &client);
  const OutputRect at = client_picture();
  const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  // Black round the picture: above, below, left and right of it.
  const RECT bands[] = {{0, 0, client.right, at.y},
                        {0, at.y + at.height, client.right, client.bottom},
                        {0, at.y, at.x, at.y + at.height},
                        {at.x + at.width, at.y, client.right, at.y + at.height}};
  for (const RECT& band : bands) {
    if (band.right > band.left && band.bottom > band.top) FillRect(dc, &band, black);
  }
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, at.x, at.y, at.width, at.height, 0, 0, screen_width, screen_height,
                shown.data(), reinterpret_cast<const BITMAPINFO*>(&picture), DIB_RGB_COLORS,
                SRCCOPY);
  EndPaint(window, &paint_state);
}

// The monitor the window is on: its whole area, and the part the task bar leaves.
MONITORINFO monitor_of_window() {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor;
}

void show_pointer(bool shown_now) {
  pointer_hidden = !shown_now;
  POINT at{};
  GetCursorPos(&at);
  SetCursorPos(at.x, at.y);  // has the window ask for its cursor again
}

// The pointer as the mode has it at rest: hidden in full screen, shown in a window.
void rest_pointer() {
  KillTimer(window, pointer_timer);
  show_pointer(!full_screen_shown);
}

void fit_full_screen() {
  const RECT area = monitor_of_window().rcMonitor;
  SetWindowLongPtrW(window, GWL_STYLE, full_screen_style | WS_VISIBLE);
  SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left,
               area.bottom - area.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

// A window at the largest whole scale that fits the desktop's usable area with its frame,
// centred on it.
void fit_window() {
  const RECT usable = monitor_of_window().rcWork;
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, windowed_style, FALSE, 0);
  const int frame_width = frame.right - frame.left;
  const int frame_height = frame.bottom - frame.top;
  const int scale = whole_scale(usable.right - usable.left - frame_width,
                                usable.bottom - usable.top - frame_height);
  const int width = screen_width * scale + frame_width;
  const int height = screen_height * scale + frame_height;
  SetWindowLongPtrW(window, GWL_STYLE, windowed_style | WS_VISIBLE);
  SetWindowPos(window, HWND_NOTOPMOST, usable.left + (usable.right - usable.left - width) / 2,
               usable.top + (usable.bottom - usable.top - height) / 2, width, height,
               SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

void switch_mode() {
  full_screen_shown = !full_screen_shown;
  if (full_screen_shown) {
    fit_full_screen();
  } else {
    fit_window();
  }
  InvalidateRect(window, nullptr, FALSE);
  rest_pointer();
}

void take_pointer_move(LPARAM lparam) {
  const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
  // The first report (the window appearing under the pointer) only says where it is.
  const bool moved = pointer_known && (at.x != pointer_at.x || at.y != pointer_at.y);
  pointer_known = true;
  pointer_at = at;
  if (!moved || !pointer_hidden || !full_screen_shown) return;
  show_pointer(true);
  SetTimer(window, pointer_timer, pointer_shown_milliseconds, nullptr);
}

void take_click(LPARAM lparam) {
  if (pointer_pressed == nullptr) return;
  int x = 0;
  int y = 0;
  if (picture_pixel(client_picture(), static_cast<short>(LOWORD(lparam)),
                    static_cast<short>(HIWORD(lparam)), x, y))
    pointer_pressed(x, y);
}

LRESULT CALLBACK window_procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST && handle == window &&
      take_key_message(message, wparam, lparam))
    return 0;
  switch (message) {
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;  // the picture and its black bands cover the whole window
    case WM_SIZE: InvalidateRect(handle, nullptr, FALSE); return 0;
    case WM_GETMINMAXINFO:
      if (!full_screen_shown) {
        RECT least{0, 0, screen_width, screen_height};
        AdjustWindowRectEx(&least, windowed_style, FALSE, 0);
        auto* sizes = reinterpret_cast<MINMAXINFO*>(lparam);
        sizes->ptMinTrackSize = {least.right - least.left, least.bottom - least.top};
      }
      return 0;
    case WM_DPICHANGED:
      if (!full_screen_shown) {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(handle, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_DISPLAYCHANGE:
      if (full_screen_shown) fit_full_screen();
      return 0;
    case WM_SETFOCUS: note_key_focus_gain(); return 0;
    case WM_SYSCOMMAND:
      // Alt or F10 alone would go into a menu the window does not have, and take the next key.
      if ((wparam & 0xFFF0) == SC_KEYMENU) return 0;
      break;
    case WM_MOUSEMOVE: take_pointer_move(lparam); return 0;
    case WM_LBUTTONDOWN: take_click(lparam); return 0;
    case WM_TIMER:
      if (wparam == pointer_timer) rest_pointer();
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCLIENT) {
        SetCursor(pointer_hidden ? nullptr : LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_CLOSE: backend_end_program();
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
      if (wparam) backend_end_program();
      return 0;
    default: break;
  }
  return DefWindowProcW(handle, message, wparam, lparam);
}

// Ctrl+C, Ctrl+Break and the console closing, in the console the program was started from:
// the window is asked to close, as its close button does. (Windows calls this on a thread of
// its own; the window's thread ends the program.)
BOOL WINAPI console_signal(DWORD signal) {
  if (window == nullptr) return FALSE;
  PostMessageW(window, WM_CLOSE, 0, 0);
  // For the console closing and the session ending, Windows ends the process when this
  // returns: the window's thread gets the time it needs.
  if (signal != CTRL_C_EVENT && signal != CTRL_BREAK_EVENT) Sleep(INFINITE);
  return TRUE;
}

// No TranslateMessage: the keys are read from the key-downs themselves.
void take_message(const MSG& message) { DispatchMessageW(&message); }

}  // namespace

void backend_open() {
  if (window != nullptr) return;
  if (terminal_wanted) {
    tell_error(tr("--terminal: there is no terminal mode on Windows; kerval plays in its window"));
    std::exit(2);
  }
  make_picture_header();
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW kind{};
  kind.cbSize = sizeof kind;
  kind.style = CS_HREDRAW | CS_VREDRAW;
  kind.lpfnWndProc = window_procedure;
  kind.hInstance = instance;
  kind.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  kind.hIconSm = kind.hIcon;
  kind.hCursor = nullptr;
  kind.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  kind.lpszClassName = window_class;
  RegisterClassExW(&kind);
  window = CreateWindowExW(0, window_class, wide_text(program_title).c_str(), full_screen_style, 0,
                           0, screen_width, screen_height, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) {
    tell_error(fill(tr("cannot open a window: %s"), {windows_error_text(GetLastError())}));
    std::exit(1);
  }
  alt_enter_pressed = switch_mode;
  SetConsoleCtrlHandler(console_signal, TRUE);
  fit_full_screen();
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  if (start_windowed) switch_mode();
  rest_pointer();
}

void backend_present() {
  if (window == nullptr || !screen_changed) return;
  screen_changed = false;
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = screen[i] & 15;
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

void backend_pump_events() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) take_message(message);
}

void backend_wait_for_event() {
  MSG message;
  if (window == nullptr) {
    // Nothing to wait on before the window is open; a caller polling that early still idles.
    Sleep(16);
    return;
  }
  if (GetMessageW(&message, nullptr, 0, 0) > 0) take_message(message);
}

void backend_set_window_title(std::string_view title) {
  if (window != nullptr) SetWindowTextW(window, wide_text(title).c_str());
}

void backend_end_program() {
  // No display mode was ever changed: the window going is all there is to hand back.
  if (window != nullptr) DestroyWindow(window);
  window = nullptr;
  std::exit(0);
}

bool backend_copy_to_clipboard(std::string_view text) {
  const std::wstring wide = wide_text(text);
  if (window == nullptr || !OpenClipboard(window)) return false;
  bool copied = false;
  // The clipboard takes the memory over once it has it; until then it is ours to free.
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t))) {
    if (void* place = GlobalLock(memory)) {
      std::copy(wide.c_str(), wide.c_str() + wide.size() + 1, static_cast<wchar_t*>(place));
      GlobalUnlock(memory);
      copied = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    }
    if (!copied) GlobalFree(memory);
  }
  CloseClipboard();
  return copied;
}

// Beside the window the share text goes to standard output, where a console that started the
// game shows it.
void show_share_text(std::string_view text) { print_during_play(text); }

void backend_show_puzzle_code(std::string_view code) {
  if (!code.empty()) print_during_play(fill(tr("puzzle %s"), {code}) + "\n");
}

}  // namespace kerval
