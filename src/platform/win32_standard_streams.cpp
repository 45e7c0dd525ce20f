// Standard streams on Windows. kerval.exe is a GUI program, so a double-click opens no console;
// started from a console, it takes that console for the streams the console's program did not
// hand it, so --help, the puzzle codes and the messages show there. Text to a console goes as
// UTF-16, whatever the console's code page; to a file or a pipe as the program's UTF-8.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/standard_streams.hpp"
#include "platform/win32_text.hpp"

namespace kerval {

namespace {

bool missing(HANDLE handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }

// Writes all of text to handle, through short writes; 0 when all of it went, otherwise the
// error of the write that failed.
DWORD write_whole(HANDLE handle, std::string_view text) {
  if (missing(handle)) return ERROR_INVALID_HANDLE;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    std::wstring wide = wide_text(text);
    std::wstring_view left = wide;
    while (!left.empty()) {
      DWORD written = 0;
      if (!WriteConsoleW(handle, left.data(), static_cast<DWORD>(left.size()), &written, nullptr))
        return GetLastError();
      left.remove_prefix(written);
    }
    return 0;
  }
  while (!text.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
      return GetLastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    text.remove_prefix(written);
  }
  return 0;
}

// Gives the stream its handle on the console when the console's program handed it none; the
// C library's stream too, for what a library prints through it.
void take_console_stream(DWORD stream, const wchar_t* device, std::FILE* c_stream,
                         const char* c_device, const char* mode) {
  if (!missing(GetStdHandle(stream))) return;
  HANDLE handle =
      CreateFileW(device, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  if (missing(handle)) return;
  SetStdHandle(stream, handle);
  if (std::freopen(c_device, mode, c_stream) != nullptr) std::setvbuf(c_stream, nullptr, _IONBF, 0);
}

}  // namespace

void hold_standard_streams() {
  const bool handed_all = !missing(GetStdHandle(STD_INPUT_HANDLE)) &&
                          !missing(GetStdHandle(STD_OUTPUT_HANDLE)) &&
                          !missing(GetStdHandle(STD_ERROR_HANDLE));
  if (handed_all || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  take_console_stream(STD_INPUT_HANDLE, L"CONIN$", stdin, "CONIN$", "r");
  take_console_stream(STD_OUTPUT_HANDLE, L"CONOUT$", stdout, "CONOUT$", "w");
  take_console_stream(STD_ERROR_HANDLE, L"CONOUT$", stderr, "CONOUT$", "w");
}

std::string write_standard_stream(int stream, std::string_view text) {
  const DWORD error =
      write_whole(GetStdHandle(stream == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE), text);
  return error == 0 ? std::string() : windows_error_text(error);
}

}  // namespace kerval
