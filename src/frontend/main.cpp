// The entry point: reads the command line, then plays until the program ends through
// end_program. Information goes to standard output; a bad command line gets one line on
// standard error and status 2, and no window opens (refuse_start). What cannot be had (memory,
// a thread) ends the program with one line naming it and status 1.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "frontend/command_line.hpp"
#include "frontend/menu.hpp"
#include "frontend/results_commands.hpp"
#include "platform/display.hpp"
#include "platform/standard_streams.hpp"
#include "platform/translation.hpp"

namespace {

// Says why in the player's language, or in English where even that cannot be had.
[[noreturn]] void cannot_go_on(const char* english, const char* reason = nullptr) {
  try {
    const std::string said = kerval::tr(english);
    kerval::tell_error(reason ? kerval::fill(said, {reason}) : said);
  } catch (...) {
    kerval::tell_error(english);
  }
  std::exit(1);
}

}  // namespace

namespace kerval {
namespace {

// Everything the command line asks, from reading it to the end of play.
int run(int argc, char** argv) {
  const std::vector<std::string_view> arguments = command_line_arguments(argc, argv);
  CommandLine line = parse_command_line(arguments);
  if (!line.error.empty()) {
    // The desktop ends here; the page shows the message and starts as if given nothing.
    refuse_start(line.error);
    line = {};
  }
  if (line.show_help || line.show_version) {
    const std::string text = line.show_help ? help_text() : version_text();
    return print_checked(text) ? 0 : 1;
  }
  if (line.show_statistics) return print_statistics();
  if (line.show_share) return print_share_texts(line.share_day);
  if (!line.import_file.empty()) return import_results(line.import_file);
  start_as_asked(line);
  run_program();
}

}  // namespace
}  // namespace kerval

int main(int argc, char** argv) {
  kerval::hold_standard_streams();
  kerval::start_translations();
  // Every command runs inside: a journal or a file that takes all memory ends in one line.
  try {
    return kerval::run(argc, argv);
  } catch (const std::bad_alloc&) {
    cannot_go_on(kerval::tr_noop("cannot go on: out of memory"));
  } catch (const std::length_error&) {
    cannot_go_on(kerval::tr_noop("cannot go on: out of memory"));
  } catch (const std::system_error& error) {
    cannot_go_on(kerval::tr_noop("cannot go on: %s"), error.what());
  }
}
