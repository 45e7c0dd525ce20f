// Appends results to the desktop journal and reads them back, for the fault tests: what a
// program playing many puzzles does to the file, without a window.
//   journal_writer append WRITER COUNT   COUNT results of WRITER (0 to 999); after each one
//                                        kept, its number on standard output
//   journal_writer read                  "WRITER NUMBER" of every result read back, then
//                                        "unreadable N"
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/journal_storage.hpp"
#include "results/journal.hpp"

namespace {

// 2026-12-25T00:00:00Z; each writer's results end a second apart from the next writer's.
constexpr std::int64_t first_moment = 1798156800;

kerval::Result result_of(int writer, int number) {
  return {first_moment + writer, kerval::read_puzzle_code("C-3MP3PJJSQ").code.value(), std::nullopt,
          kerval::Outcome::Solved, number};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "append" && argc == 4) {
    const int writer = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    for (int number = 0; number < count; ++number) {
      if (!kerval::append_journal_line(kerval::format_result_line(result_of(writer, number))))
        continue;
      const std::string told = std::to_string(number) + "\n";
      if (write(1, told.data(), told.size()) < 0) return 1;
    }
    return 0;
  }
  if (command == "read" && argc == 2) {
    const kerval::JournalText journal = kerval::read_journal_text();
    if (!journal.error.empty()) {
      std::fprintf(stderr, "%s\n", journal.error.c_str());
      return 1;
    }
    const kerval::JournalReading reading = kerval::read_journal(journal.text);
    for (const kerval::Result& result : reading.results)
      std::printf("%d %d\n", static_cast<int>(result.ended - first_moment),
                  static_cast<int>(result.seconds));
    std::printf("unreadable %d\n", reading.unreadable);
    return 0;
  }
  std::fprintf(stderr, "usage: journal_writer append WRITER COUNT | read\n");
  return 2;
}
