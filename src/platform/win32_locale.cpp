// The player's language and the catalogues' folder as Windows gives them: the user's UI
// language, and the folder locale beside kerval.exe, where the zip puts the catalogues.
#include <windows.h>

#include <string>

#include "platform/translation.hpp"
#include "platform/win32_text.hpp"

namespace kerval {

std::string installed_catalogue_folder() {
  // A path may be longer than MAX_PATH: the buffer grows until the name fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "locale";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  path.resize(slash == std::wstring::npos ? 0 : slash + 1);
  return narrow_text(path) + "locale";
}

std::string system_locale_name() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0) return {};
  return windows_locale_name(narrow_text(name));
}

}  // namespace kerval
