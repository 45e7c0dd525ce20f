// The entry point: reads the command line, then plays until the program ends through
// end_program. Information goes to standard output; a bad command line gets one line on
// standard error and status 2, and no window opens (refuse_start).
#include <cstdio>

#include "frontend/command_line.hpp"
#include "frontend/menu.hpp"
#include "frontend/results_commands.hpp"
#include "platform/display.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments = kerval::command_line_arguments(argc, argv);
  kerval::CommandLine line = kerval::parse_command_line(arguments);
  if (!line.error.empty()) {
    // The desktop ends here; the page shows the message and starts as if given nothing.
    kerval::refuse_start(line.error);
    line = {};
  }
  if (line.show_help || line.show_version) {
    const std::string text = line.show_help ? kerval::help_text() : kerval::version_text();
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (line.show_statistics) return kerval::print_statistics();
  if (!line.import_file.empty()) return kerval::import_results(line.import_file);
  kerval::start_as_asked(line);
  kerval::run_program();
}
