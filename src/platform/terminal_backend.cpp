// The game in a terminal: raw keys, the picture as sixel or kitty graphics or the text view,
// and the terminal handed back as it was on every way out.
#include "platform/terminal_backend.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/keyboard.hpp"
#include "platform/screen.hpp"
#include "platform/standard_streams.hpp"
#include "platform/terminal_choice.hpp"
#include "platform/terminal_keys.hpp"
#include "platform/terminal_pictures.hpp"
#include "platform/terminal_query.hpp"

namespace kerval {

namespace {

// How long the terminal has to answer the queries; one that says nothing by then shows text.
constexpr int query_milliseconds = 1000;

// After a lone Esc, how long a following byte may take to make it the start of a sequence:
// long enough for a sequence split over a slow link (an Esc taken for a key leaves a puzzle or
// ends the program), short enough that Esc still feels immediate.
constexpr int escape_milliseconds = 100;

// The smallest terminal the text view is readable in: the widest board's grid and the prompt.
constexpr int smallest_columns = 40;
constexpr int smallest_rows = 12;

// How the game is shown: chosen once, when the terminal opens.
enum class Shown { SixelPictures, KittyPictures, Text };

// The terminal is in use (raw, and perhaps showing pictures), how it shows the game, and the
// whole factor each screen pixel is blown up by.
bool open = false;
Shown shown = Shown::Text;
int scale = 1;

// The terminal's mode as it was found, put back on every way out.
termios found_mode{};
bool mode_changed = false;

// The picture must be drawn again although the screen did not change: the terminal resized.
bool redraw_needed = true;

// The text rows the picture covers, so that the line under it stays free for the puzzle code.
int picture_rows = 0;

// The code of the puzzle on, written under the picture each time it is drawn.
std::string puzzle_code;

// Bytes read but not yet made keys: a run read at once is fed only while the queue has room,
// so a long paste loses nothing.
std::string unread;
std::size_t unread_at = 0;
TerminalKeyReader reader;

// The signal handlers' only work: a byte down this pipe, which wakes the wait.
int signal_pipe[2] = {-1, -1};
volatile std::sig_atomic_t end_signal = 0;

void on_signal(int signal) {
  if (signal != SIGWINCH) end_signal = signal;
  const int saved_errno = errno;
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

// Puts the terminal back: the found mode, the cursor shown. Safe to call more than once and
// from an exit handler.
void hand_back() {
  if (open && shown != Shown::Text) {
    // The cursor below the picture, so that the picture stays readable above the shell; the
    // cursor shown and the title the terminal had before.
    const std::string below = "\x1b[" + std::to_string(picture_rows + 2) + ";1H\x1b[?25h\x1b[23;0t";
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, below.data(), below.size());
  }
  open = false;
  if (mode_changed) tcsetattr(STDIN_FILENO, TCSANOW, &found_mode);
  mode_changed = false;
}

// One line on standard error with the terminal handed back first, and status 1.
[[noreturn]] void cannot_serve(const std::string& message) {
  hand_back();
  tell_error(message);
  std::exit(1);
}

void install_signal_handlers() {
  if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) cannot_serve("cannot make a pipe");
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a write to a slow terminal gives way to an end signal.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH})
    sigaction(signal, &action, nullptr);
}

// Raw keys: no echo, no line editing, no flow control, Enter as 13; Ctrl+C and Ctrl+\ still
// signal (and end the program through the handlers), Ctrl+Z is only a key, since a stopped
// program would leave the terminal raw.
void enter_raw_mode() {
  if (tcgetattr(STDIN_FILENO, &found_mode) != 0) cannot_serve("cannot read the terminal's mode");
  termios raw = found_mode;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  mode_changed = true;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) cannot_serve("cannot set the terminal's mode");
}

long milliseconds_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// Asks the terminal, and keeps what came back for the key reader: keys typed meanwhile are
// not lost, and the replies themselves are sequences it skips.
TerminalAnswers ask_terminal() {
  TerminalAnswers answers;
  if (!write_to_terminal(terminal_queries)) return answers;
  std::string replies;
  const long deadline = milliseconds_now() + query_milliseconds;
  for (long left = query_milliseconds; left > 0 && !answers.answered;
       left = deadline - milliseconds_now()) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, static_cast<int>(left)) <= 0) {
      if (errno == EINTR && end_signal == 0) continue;
      break;
    }
    char bytes[512];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count <= 0) break;
    replies.append(bytes, static_cast<std::size_t>(count));
    answers = read_terminal_answers(replies);
  }
  unread += replies;
  return answers;
}

winsize terminal_size() {
  winsize size{};
  ioctl(STDOUT_FILENO, TIOCGWINSZ, &size);
  return size;
}

// What the terminal answered at start: its size in pixels, where only the answer tells it.
TerminalAnswers answers;

// The terminal's text area in pixels as the kernel has it, else as the terminal answered; 0
// where neither tells.
std::pair<int, int> pixel_size(const winsize& size) {
  return {size.ws_xpixel > 0 ? size.ws_xpixel : answers.pixel_width,
          size.ws_ypixel > 0 ? size.ws_ypixel : answers.pixel_height};
}

// The largest whole scale at which the picture fits the terminal's pixels with a line to
// spare beneath it; 0 when even the plain picture does not fit; 1 when the size is unknown.
int fitting_scale(const winsize& size) {
  const auto [width, height] = pixel_size(size);
  if (width <= 0 || height <= 0 || size.ws_row <= 0) return 1;
  const int usable_height = height - height / size.ws_row;
  return std::min(width / screen_width, usable_height / screen_height);
}

// The scale for the terminal's size now, and the rows the picture covers at it.
void fit_picture() {
  const winsize size = terminal_size();
  scale = std::max(1, fitting_scale(size));
  const int height = pixel_size(size).second;
  const int row_height = height > 0 && size.ws_row > 0 ? height / size.ws_row : 16;
  picture_rows = (screen_height * scale + row_height - 1) / row_height;
}

// Makes the choice of how to show the game, once, from the command line and the answers.
void choose_what_is_shown() {
  const char* term = std::getenv("TERM");
  const bool dumb = term == nullptr || std::strcmp(term, "dumb") == 0;
  shown = Shown::Text;
  if (terminal_way == TerminalWay::Text || (terminal_way == TerminalWay::Ask && dumb)) return;
  answers = ask_terminal();
  if (terminal_way == TerminalWay::Sixel || (terminal_way == TerminalWay::Ask && answers.sixel))
    shown = Shown::SixelPictures;
  // Where a terminal takes both, kitty graphics: their colours are exact, sixel's in percent.
  if (terminal_way == TerminalWay::Kitty || (terminal_way == TerminalWay::Ask && answers.kitty))
    shown = Shown::KittyPictures;
  // A terminal too small for the plain picture shows text, unless pictures were named.
  if (terminal_way == TerminalWay::Ask && fitting_scale(terminal_size()) == 0) shown = Shown::Text;
}

// Moves a run of waiting bytes into the key queue while it has room.
void feed_unread() {
  while (unread_at < unread.size() && key_queue.count < key_queue_capacity)
    read_terminal_byte(reader, static_cast<unsigned char>(unread[unread_at++]));
  if (unread_at == unread.size()) {
    unread.clear();
    unread_at = 0;
  }
}

// Reads what the terminal has sent without waiting; the end of the terminal ends the program.
void read_available_input() {
  if (!unread.empty()) return;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) <= 0) return;
  char bytes[4096];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count > 0) {
    unread.assign(bytes, static_cast<std::size_t>(count));
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    terminal_end_program();
  }
}

// Takes what the signal handlers sent down the pipe: an end signal ends, a resize redraws.
void take_signals() {
  char bytes[64];
  for (ssize_t count; (count = read(signal_pipe[0], bytes, sizeof bytes)) > 0;) {
    if (std::find(bytes, bytes + count, static_cast<char>(SIGWINCH)) != bytes + count)
      redraw_needed = true;
  }
  if (end_signal != 0) terminal_end_program();
}

// The puzzle code on the line under the picture, where it stays readable and can be copied.
std::string code_line() {
  std::string line = "\x1b[" + std::to_string(picture_rows + 1) + ";1H\x1b[K";
  if (!puzzle_code.empty()) line += "puzzle " + puzzle_code;
  return line;
}

// The picture in the terminal's own form, at the top left.
void present_picture() {
  std::string bytes = "\x1b[H";
  bytes += shown == Shown::SixelPictures ? sixel_picture(scale) : kitty_picture(scale);
  bytes += code_line();
  if (!write_to_terminal(bytes)) terminal_end_program();
}

}  // namespace

bool write_to_terminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR && end_signal == 0) {
      continue;
    } else if (written < 0 && errno == EAGAIN) {
      pollfd output{STDOUT_FILENO, POLLOUT, 0};
      poll(&output, 1, -1);
    } else {
      return false;
    }
  }
  return true;
}

void terminal_open() {
  if (open) return;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    cannot_serve("the terminal needs standard input and output on a terminal");
  const winsize size = terminal_size();
  if ((size.ws_col > 0 && size.ws_col < smallest_columns) ||
      (size.ws_row > 0 && size.ws_row < smallest_rows))
    cannot_serve("the terminal is too small; it needs at least " +
                 std::to_string(smallest_columns) + " columns and " +
                 std::to_string(smallest_rows) + " rows");
  install_signal_handlers();
  std::atexit(hand_back);
  enter_raw_mode();
  open = true;
  choose_what_is_shown();
  // Pictures: the cursor hidden, the screen cleared, the terminal's title kept for the end.
  if (shown != Shown::Text && !write_to_terminal("\x1b[22;0t\x1b[?25l\x1b[H\x1b[2J"))
    terminal_end_program();
  redraw_needed = true;
}

void terminal_present() {
  if (!open) return;
  if (shown == Shown::Text) {
    // The description matches this screen: the caller wrote it just before presenting.
    if (screen_changed) write_text_view();
    screen_changed = false;
    return;
  }
  if (!screen_changed && !redraw_needed) return;
  if (redraw_needed) {
    fit_picture();
    if (!write_to_terminal("\x1b[H\x1b[2J")) terminal_end_program();
  }
  screen_changed = false;
  redraw_needed = false;
  present_picture();
}

void terminal_pump_events() {
  if (!open) return;
  take_signals();
  read_available_input();
  feed_unread();
}

void terminal_wait_for_event() {
  if (!open || !unread.empty()) return;
  pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
  // At rest nothing wakes the program but a byte or a signal; only a lone Esc waits briefly.
  const int timeout = lone_escape_waiting(reader) ? escape_milliseconds : -1;
  const int ready = poll(waits, 2, timeout);
  if (ready == 0) take_lone_escape(reader);
}

void terminal_set_window_title(std::string_view title) {
  if (!open || shown == Shown::Text) return;
  // The title as printable ASCII only, so that no byte of it can end the sequence or start
  // another on any terminal: a character beyond ASCII (the dash before a puzzle's code) is
  // written "-", a control byte "?".
  std::string bytes = "\x1b]2;";
  for (const char c : title) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xC0) {
      bytes += '-';
    } else if (byte < 0x80) {
      bytes += byte >= ' ' && byte < 127 ? c : '?';
    }
  }
  bytes += "\x07";
  write_to_terminal(bytes);
}

void terminal_show_puzzle_code(std::string_view code) {
  puzzle_code = code;
  if (!open) return;
  if (shown == Shown::Text) {
    if (!code.empty()) write_to_terminal("puzzle " + puzzle_code + "\r\n");
  } else {
    write_to_terminal(code_line());
  }
}

void terminal_end_program() {
  hand_back();
  std::exit(0);
}

}  // namespace kerval
