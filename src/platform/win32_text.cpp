// Conversions between the program's UTF-8 and Windows' UTF-16, and Windows' error texts.
#include "platform/win32_text.hpp"

#include <windows.h>

namespace kerval {

std::wstring wide_text(std::string_view text) {
  // MultiByteToWideChar fails on a length of zero, so empty text returns before it.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // With no buffer the call only measures; the explicit size keeps a terminator out of the count,
  // so the two bytes of "é" give 1.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string narrow_text(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // Measured first, since one UTF-16 unit may need up to three bytes.
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

std::string windows_error_text(unsigned long error) {
  wchar_t* words = nullptr;
  // Windows allocates the buffer and stores its address in words, hence the cast and the
  // LocalFree; inserts such as %1 stay as they are, as no arguments are passed.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&words),
      0, nullptr);
  std::string text = length > 0 ? narrow_text({words, length}) : "";
  LocalFree(words);
  // "Access is denied.\r\n" loses its line end, then its stop.
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  // A code without a system message still gives text, such as "error 12345".
  if (text.empty()) text = "error " + std::to_string(error);
  return text;
}

}  // namespace kerval
