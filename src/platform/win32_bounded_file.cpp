// Whole files read with bounds on Windows: a folder, a device or a pipe refused before a byte is
// read (a console or a pipe without a writer would wait for good), a file larger than the
// bound refused, the path in UTF-16.
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "platform/bounded_file.hpp"
#include "platform/translation.hpp"
#include "platform/win32_text.hpp"

namespace kerval {

namespace {

// The C library's number for the errors a caller tells apart: a file that is not there.
int error_number(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT : EIO;
}

FileText failed(DWORD error) {
  return {{}, fill(tr("cannot be read: %s"), {windows_error_text(error)}), error_number(error)};
}

}  // namespace

FileText read_regular_file(const std::string& path, std::size_t largest) {
  const std::wstring wide = wide_text(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return failed(GetLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {{}, kind_refusal(S_IFDIR), 0};
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failed(GetLastError());
  FileText read;
  const DWORD type = GetFileType(file);
  LARGE_INTEGER size{};
  const std::string too_large = size_refusal(largest);
  if (type != FILE_TYPE_DISK) {
    read.refusal = kind_refusal(type == FILE_TYPE_PIPE ? S_IFIFO : S_IFCHR);
  } else if (!GetFileSizeEx(file, &size)) {
    read = failed(GetLastError());
  } else if (static_cast<unsigned long long>(size.QuadPart) > largest) {
    read.refusal = too_large;
  } else {
    // The size is a hint only: the file may grow while it is read.
    read.text.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[1 << 16];
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
        read = failed(GetLastError());
        break;
      }
      if (got == 0) break;
      if (read.text.size() + got > largest) {
        read = {{}, too_large, 0};
        break;
      }
      read.text.append(buffer, got);
    }
  }
  CloseHandle(file);
  return read;
}

}  // namespace kerval
