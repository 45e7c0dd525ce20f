// Text at the edge of Windows: the program's UTF-8 inside, UTF-16 for every Windows call that
// takes a title, a path or a message, and Windows' own words for an error.
#pragma once

#include <string>
#include <string_view>

namespace kerval {

// UTF-8 to UTF-16; a byte that is no UTF-8 becomes U+FFFD.
std::wstring wide_text(std::string_view text);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string narrow_text(std::wstring_view text);

// What Windows says of an error code (GetLastError's), in one line without a final stop.
std::string windows_error_text(unsigned long error);

}  // namespace kerval
