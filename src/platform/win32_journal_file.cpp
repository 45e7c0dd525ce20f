// The Windows journal: %APPDATA%\kerval\results (the roaming application data, which follows
// the player from machine to machine), opened with FILE_APPEND_DATA and without
// FILE_WRITE_DATA, so that every write lands at the file's end; one write per whole line, so a
// kill or a full disk costs at most the line being written. Only a regular file is read or
// written. Two programs appending at once take
// turns through a lock, as wine's appends are not atomic between processes. Paths are UTF-16
// throughout.
#include <shlobj.h>
#include <sys/stat.h>
#include <windows.h>

#include <string>

#include "platform/journal_file_shared.hpp"
#include "platform/standard_streams.hpp"
#include "platform/translation.hpp"
#include "platform/whole_line_writes.hpp"
#include "platform/win32_text.hpp"

namespace kerval {

namespace {

// The folder of the journal and the file in it; empty when Windows names no such folder.
struct Place {
  std::wstring folder;
  std::wstring file;
};

Place place() {
  wchar_t* roaming = nullptr;
  Place where;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &roaming) == S_OK) {
    where.folder = std::wstring(roaming) + L"\\kerval";
    where.file = where.folder + L"\\results";
  }
  CoTaskMemFree(roaming);
  return where;
}

// Whether the file ends in a newline (or is empty): else its last line was cut short, and the
// next line must not be glued to it.
bool ends_cleanly(HANDLE file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart == 0) return true;
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(size.QuadPart - 1);
  at.OffsetHigh = static_cast<DWORD>((size.QuadPart - 1) >> 32);
  char last = '\n';
  DWORD got = 0;
  return !ReadFile(file, &last, 1, &got, &at) || got != 1 || last == '\n';
}

// Writes text whole in one write; 0 when all of it went, else the error of the failure
// (ERROR_DISK_FULL for a short write).
DWORD write_once(HANDLE file, std::string_view text) {
  DWORD written = 0;
  if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
    return GetLastError();
  return written == text.size() ? 0 : ERROR_DISK_FULL;
}

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The journal held for an import (hold_journal), or none.
HANDLE held_journal = INVALID_HANDLE_VALUE;

// The bytes that programs lock, far beyond any journal's end, so that no lock keeps a reader
// from a line: one while an append looks at the file's end and writes, one through an import.
// Two bytes, so that this program's own appends go on while it holds the journal for an import.
enum class Turn : DWORD { Append = 0xFFFFFFFF, Import = 0xFFFFFFFE };

OVERLAPPED turn_byte(Turn turn) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(turn);
  at.OffsetHigh = 0x7FFFFFFF;
  return at;
}

// Takes the turn, waiting at most `seconds` for another program to let go: then (a program
// stopped mid-append) it is waited for no longer, as on the other systems. False when the turn
// was not had.
bool take_turn(HANDLE file, Turn turn, int seconds) {
  OVERLAPPED at = turn_byte(turn);
  for (int tries = 0; tries < 1000 * seconds; ++tries) {
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
      return true;
    if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) return false;
    Sleep(1);
  }
  return false;
}

void let_go_of_turn(HANDLE file, Turn turn) {
  OVERLAPPED at = turn_byte(turn);
  UnlockFileEx(file, 0, 1, 0, &at);
}

}  // namespace

std::string journal_place() { return escaped_text(narrow_text(place().file)); }

std::string journal_place_problem() {
  return place().file.empty() ? tr("Windows names no application data folder") : "";
}

std::size_t append_journal_lines(std::string_view lines) {
  if (!journal_place_named()) return 0;
  const Place where = place();
  const std::string shown = journal_place();
  if (!CreateDirectoryW(where.folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    warn_about_appends_once(
        fill(tr("results are not kept: cannot open %s: %s"),
             {escaped_text(narrow_text(where.folder)), windows_error_text(GetLastError())}));
    return 0;
  }
  const DWORD attributes = GetFileAttributesW(where.file.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    warn_about_appends_once(
        fill(tr("results are not kept: %s %s"), {shown, kind_refusal(S_IFDIR)}));
    return 0;
  }
  // Read access too, to see how the file ends; a journal that may only be appended to is
  // appended to all the same. Never FILE_WRITE_DATA: without it no write can land elsewhere
  // than at the end.
  HANDLE file = CreateFileW(where.file.c_str(), FILE_APPEND_DATA | FILE_READ_DATA, share_all,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
    file = CreateFileW(where.file.c_str(), FILE_APPEND_DATA, share_all, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    warn_about_appends_once(fill(tr("results are not kept: cannot open %s: %s"),
                                 {shown, windows_error_text(GetLastError())}));
    return 0;
  }
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    warn_about_appends_once(
        fill(tr("results are not kept: %s %s"), {shown, kind_refusal(S_IFCHR)}));
    return 0;
  }
  // Where the turn cannot be had (a share that keeps no locks, a holder stopped), the append
  // goes on without.
  const bool locked = take_turn(file, Turn::Append, 2);
  const auto writes =
      write_whole_lines(ends_cleanly(file) ? "" : "\n", lines,
                        [file](std::string_view text) { return write_once(file, text); });
  if (locked) let_go_of_turn(file, Turn::Append);
  CloseHandle(file);
  if (writes.error != 0)
    warn_about_appends_once(fill(tr("results are not kept: cannot write %s: %s"),
                                 {shown, windows_error_text(writes.error)}));
  return writes.kept;
}

void hold_journal() {
  const Place where = place();
  if (held_journal != INVALID_HANDLE_VALUE || where.file.empty()) return;
  CreateDirectoryW(where.folder.c_str(), nullptr);
  HANDLE file = CreateFileW(where.file.c_str(), FILE_APPEND_DATA | FILE_READ_DATA, share_all,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  // Another import may take a few seconds for a lifetime of results.
  if (GetFileType(file) != FILE_TYPE_DISK || !take_turn(file, Turn::Import, 30)) {
    CloseHandle(file);
    return;
  }
  held_journal = file;
}

void let_go_of_journal() {
  if (held_journal == INVALID_HANDLE_VALUE) return;
  let_go_of_turn(held_journal, Turn::Import);
  CloseHandle(held_journal);
  held_journal = INVALID_HANDLE_VALUE;
}

JournalText read_journal_text() {
  const std::wstring file = place().file;
  if (file.empty()) return {};
  return journal_text_of(read_regular_file(narrow_text(file), largest_journal_text),
                         journal_place());
}

void warn_about_journal(std::string_view message) { tell_error(message); }

}  // namespace kerval
