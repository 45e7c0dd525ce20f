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
#include <vector>

#include "platform/desktop_ways.hpp"
#include "platform/keyboard.hpp"
#include "platform/screen.hpp"
#include "platform/standard_streams.hpp"
#include "platform/terminal_choice.hpp"
#include "platform/terminal_keys.hpp"
#include "platform/terminal_layout.hpp"
#include "platform/terminal_pictures.hpp"
#include "platform/terminal_query.hpp"
#include "platform/translation.hpp"

namespace kerval {

namespace {

// How long the terminal has to answer the queries; one that says nothing by then shows text.
// The wait ends as soon as the device attributes come back, which every answering terminal
// sends at once; the bound is for one that never answers, and leaves room for a terminal on a
// loaded machine or at the end of a slow link.
constexpr int query_milliseconds = 3000;

// After a lone Esc, how long a following byte may take to make it the start of a sequence:
// long enough for a sequence split over a slow link (an Esc taken for a key leaves a puzzle or
// ends the program), short enough that Esc still feels immediate.
constexpr int escape_milliseconds = 100;

// While the terminal's answers may still come (after the deadline of the queries, over a slow
// link), a lone Esc waits this long for the rest of its sequence: a late answer is read as an
// answer, never as the Esc key; and for how long after the queries that holds.
constexpr int late_answer_milliseconds = 1000;
constexpr int late_answers_for_milliseconds = 10000;

// How long the hand-back may take at the end: a terminal that has stopped reading gets the
// bytes that end the picture only if it takes them by then.
constexpr int hand_back_milliseconds = 300;

// The smallest terminal the text view is readable in: the widest board's grid and the prompt.
constexpr int smallest_columns = 40;
constexpr int smallest_rows = 12;

// A picture made of more kitty images than this is drawn whole again, so that the terminal
// does not keep a growing pile of small ones.
constexpr std::size_t most_kitty_images = 100;

// How the game is shown: chosen once, when the terminal opens.
enum class Shown { SixelPictures, KittyPictures, Text };

// The terminal is in use (raw, and perhaps showing pictures), how it shows the game, where the
// picture stands, and whether the terminal is too small for it now (the text view stands in).
bool open = false;
Shown shown = Shown::Text;
PictureLayout layout;
bool too_small_for_pictures = false;

// The terminal's mode as it was found, put back on every way out, and the raw one, taken
// again after a stop.
termios found_mode{};
termios raw_mode{};
volatile std::sig_atomic_t mode_changed = 0;

// The picture must be drawn again whole, on a cleared screen: the scale changed, or the
// program was stopped and continued.
bool redraw_needed = true;
// The terminal's size may have changed.
bool resized = false;

// The picture the terminal shows, as palette indices, when it is known; and the kitty images
// it is made of, oldest first.
ScreenPixels terminal_has{};
bool terminal_has_known = false;
std::vector<unsigned> kitty_images;
unsigned next_kitty_image = 1;
int next_kitty_z = 0;

// The code of the puzzle on, written under the picture each time it is drawn; after a daily's
// verdict the first line of its share text stands before it, until the puzzle ends.
std::string puzzle_code;
std::string share_line;

// Bytes read but not yet made keys: a run read at once is fed only while the queue has room,
// so a long paste loses nothing.
std::string unread;
std::size_t unread_at = 0;
TerminalKeyReader reader;

// What the terminal answered at start, the cell size that gave (for a resize where the kernel
// has no pixels), and until when a late answer may still come; the bytes read meanwhile.
TerminalAnswers answers;
int answered_cell_width = 0;
int answered_cell_height = 0;
long late_answers_until = 0;
std::string late_answers;

// The signal handlers' only work besides a stop: a byte down this pipe, which wakes the wait.
int signal_pipe[2] = {-1, -1};
volatile std::sig_atomic_t end_signal = 0;
// Counts the stops the program came back from: a write that a stop cut short is dropped, and
// the picture drawn again whole.
volatile std::sig_atomic_t continued = 0;

// What the hand-back writes where the game is shown in pictures, kept ready, since a stop's
// handler writes it; and whether it is.
char hand_back_bytes[64];
volatile std::sig_atomic_t hand_back_length = 0;
volatile std::sig_atomic_t pictures_on_screen = 0;

long milliseconds_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// Writes what the terminal takes within the time given, never blocking past it; async-signal
// safe, for the stop's handler and for an end while the terminal has stopped reading.
void write_within(const char* bytes, std::size_t size, int milliseconds) {
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags < 0) return;
  fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  const long deadline = milliseconds_now() + milliseconds;
  while (size > 0) {
    const ssize_t written = write(STDOUT_FILENO, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
      continue;
    }
    const long left = deadline - milliseconds_now();
    if (left <= 0 || (written < 0 && errno != EAGAIN && errno != EINTR)) break;
    pollfd output{STDOUT_FILENO, POLLOUT, 0};
    poll(&output, 1, static_cast<int>(left));
  }
  fcntl(STDOUT_FILENO, F_SETFL, flags);
}

// Puts the terminal back: the picture's string ended, the cursor below it and shown, the
// title and the found mode. Async-signal safe and bounded in time; safe to call more than once.
void hand_back_terminal() {
  if (pictures_on_screen != 0)
    write_within(hand_back_bytes, static_cast<std::size_t>(hand_back_length),
                 hand_back_milliseconds);
  if (mode_changed != 0) tcsetattr(STDIN_FILENO, TCSANOW, &found_mode);
}

void hand_back() {
  // An end signal may have cut a picture short, or come while the terminal stopped reading:
  // what it has not taken yet is dropped, so that the hand-back is not stuck behind it.
  if (end_signal != 0 && open) tcflush(STDOUT_FILENO, TCOFLUSH);
  hand_back_terminal();
  open = false;
  pictures_on_screen = 0;
  mode_changed = 0;
}

// One line on standard error with the terminal handed back first, and status 1.
[[noreturn]] void cannot_serve(const std::string& message) {
  hand_back();
  tell_error(message);
  std::exit(1);
}

void on_signal(int signal) {
  if (signal != SIGWINCH) end_signal = signal;
  const int saved_errno = errno;
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

void on_stop(int);

void set_handler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a write to a slow terminal gives way to an end signal.
  sigaction(signal, &action, nullptr);
}

// A stop (kill -TSTP, a job control's suspend): the terminal handed back before the program
// stops, raw again once it goes on, and the picture drawn again.
void on_stop(int) {
  const int saved_errno = errno;
  const bool was_raw = mode_changed != 0;
  hand_back_terminal();
  set_handler(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the stop happens here, until SIGCONT
  set_handler(SIGTSTP, on_stop);
  if (was_raw) tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode);
  continued = continued + 1;
  const char byte = static_cast<char>(SIGCONT);
  [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

void install_signal_handlers() {
  if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) cannot_serve(tr("cannot make a pipe"));
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH})
    set_handler(signal, on_signal);
  set_handler(SIGTSTP, on_stop);
}

// Raw keys: no echo, no line editing, no flow control, Enter as 13; Ctrl+C and Ctrl+\ still
// signal (and end the program through the handlers), Ctrl+Z is only a key. Output keeps one
// processing, a line feed sent as carriage return and line feed, so that every line written
// (the text view's, those told on standard output) ends in one newline and starts at the left.
void enter_raw_mode() {
  if (tcgetattr(STDIN_FILENO, &found_mode) != 0)
    cannot_serve(tr("cannot read the terminal's mode"));
  raw_mode = found_mode;
  raw_mode.c_iflag &=
      ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw_mode.c_oflag |= OPOST | ONLCR;
  raw_mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw_mode.c_cflag |= CS8;
  raw_mode.c_cc[VMIN] = 1;
  raw_mode.c_cc[VTIME] = 0;
  raw_mode.c_cc[VSUSP] = _POSIX_VDISABLE;
  mode_changed = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode) != 0)
    cannot_serve(tr("cannot set the terminal's mode"));
}

// Waits for the answers to the queries until the device attributes come back or the deadline
// passes; keeps what came for the key reader, so that keys typed meanwhile are not lost and the
// replies themselves are sequences it skips.
TerminalAnswers ask(std::string_view queries, std::string& replies) {
  TerminalAnswers got = read_terminal_answers(replies);
  if (!write_to_terminal(queries)) return got;
  const std::size_t before = replies.size();
  const long deadline = milliseconds_now() + query_milliseconds;
  late_answers_until = milliseconds_now() + late_answers_for_milliseconds;
  for (long left = query_milliseconds; left > 0; left = deadline - milliseconds_now()) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, static_cast<int>(left)) <= 0) {
      if (errno == EINTR && end_signal == 0) continue;
      break;
    }
    char bytes[512];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count <= 0) break;
    replies.append(bytes, static_cast<std::size_t>(count));
    got = read_terminal_answers(replies);
    // The device attributes asked this time: every answer before them is in.
    if (read_terminal_answers(std::string_view(replies).substr(before)).answered) {
      late_answers_until = 0;
      break;
    }
  }
  return got;
}

// Inside tmux or screen: the graphics queries are not passed on to the terminal outside.
bool in_multiplexer() {
  const char* term = std::getenv("TERM");
  const std::string_view name = term != nullptr ? term : "";
  return std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr ||
         name.rfind("tmux", 0) == 0 || name.rfind("screen", 0) == 0;
}

TerminalAnswers ask_terminal() {
  std::string replies;
  TerminalAnswers got = ask(in_multiplexer() ? multiplexer_queries : terminal_queries, replies);
  if (got.answered && got.sixel) got = ask(sixel_geometry_queries, replies);
  unread += replies;
  return got;
}

winsize kernel_size() {
  winsize size{};
  ioctl(STDOUT_FILENO, TIOCGWINSZ, &size);
  return size;
}

// The terminal's size now: its pixels as the kernel has them, else as its cells were answered.
TerminalSize terminal_size() {
  const winsize size = kernel_size();
  TerminalSize now{size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
  if (now.pixel_width <= 0 || now.pixel_height <= 0) {
    now.pixel_width = answered_cell_width * now.columns;
    now.pixel_height = answered_cell_height * now.rows;
  }
  return now;
}

PictureLayout layout_now() {
  const bool sixel = shown == Shown::SixelPictures;
  return picture_layout(terminal_size(), sixel ? answers.graphics_width : 0,
                        sixel ? answers.graphics_height : 0);
}

// Makes the choice of how to show the game, once, from the command line and the answers.
void choose_what_is_shown() {
  const char* term = std::getenv("TERM");
  const bool dumb = term == nullptr || std::strcmp(term, "dumb") == 0;
  shown = Shown::Text;
  if (terminal_way == TerminalWay::Text || (terminal_way == TerminalWay::Ask && dumb)) return;
  answers = ask_terminal();
  const winsize size = kernel_size();
  if (size.ws_col > 0 && size.ws_row > 0) {
    answered_cell_width = answers.pixel_width / size.ws_col;
    answered_cell_height = answers.pixel_height / size.ws_row;
  }
  if (terminal_way == TerminalWay::Sixel || (terminal_way == TerminalWay::Ask && answers.sixel))
    shown = Shown::SixelPictures;
  // Where a terminal takes both, kitty graphics: their PNG costs fewer bytes than sixel
  // (bench/terminal_bytes), and their colours are exact, sixel's in percent.
  if (terminal_way == TerminalWay::Kitty || (terminal_way == TerminalWay::Ask && answers.kitty))
    shown = Shown::KittyPictures;
}

// The bytes the hand-back writes for the picture's rows now: any string a cut-short picture
// left open ended, the cursor below the picture (where the text view stands in, after it) and
// shown, and the title as it was.
void prepare_hand_back() {
  const int length =
      too_small_for_pictures
          ? std::snprintf(hand_back_bytes, sizeof hand_back_bytes, "\x1b[?25h\x1b[23;0t")
          : std::snprintf(hand_back_bytes, sizeof hand_back_bytes,
                          "\x1b\\\x1b[%d;1H\x1b[?25h\x1b[23;0t", layout.picture_rows + 2);
  hand_back_length = std::clamp(length, 0, static_cast<int>(sizeof hand_back_bytes) - 1);
}

// Moves a run of waiting bytes into the key queue while it has room. While the text view's more
// line waits, a Space (no part of a sequence) is its key and brings the next page; every other
// key goes to the queue in its order, as ever.
void feed_unread() {
  while (unread_at < unread.size() && key_queue.count < key_queue_capacity) {
    const auto byte = static_cast<unsigned char>(unread[unread_at++]);
    if (byte == ' ' && text_view_waits() && reader.sequence.empty() && !reader.in_string)
      text_view_go_on(kernel_size().ws_row);
    else
      read_terminal_byte(reader, byte);
  }
  if (unread_at == unread.size()) {
    unread.clear();
    unread_at = 0;
  }
}

// While answers may still come, the bytes read are watched for the device attributes, which
// come last: once they are in, an Esc is the key again after the usual pause.
void watch_for_late_answers(std::string_view bytes) {
  if (late_answers_until == 0) return;
  late_answers.append(bytes);
  if (late_answers.size() > 4096) late_answers.erase(0, late_answers.size() - 4096);
  if (read_terminal_answers(late_answers).answered || milliseconds_now() > late_answers_until) {
    late_answers_until = 0;
    late_answers.clear();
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
    watch_for_late_answers(unread);
    text_view_typed();
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    terminal_end_program();
  }
}

// Takes what the signal handlers sent down the pipe: an end signal ends, a resize looks at the
// size again, a continue after a stop draws everything again.
void take_signals() {
  char bytes[64];
  for (ssize_t count; (count = read(signal_pipe[0], bytes, sizeof bytes)) > 0;) {
    for (ssize_t i = 0; i < count; ++i) {
      if (bytes[i] == static_cast<char>(SIGWINCH)) resized = true;
      if (bytes[i] == static_cast<char>(SIGCONT)) redraw_needed = true;
    }
  }
  if (end_signal != 0) terminal_end_program();
}

// The words of the line under the picture, where they stay readable and can be copied: the
// puzzle's code, after a daily's verdict its share line first. Cut at the terminal's width, so
// that the line never wraps into a new one and scrolls.
std::string code_line_words() {
  std::string words = share_line.empty() ? "" : share_line + "  ";
  if (!puzzle_code.empty()) words += fill(tr("puzzle %s"), {puzzle_code});
  const int columns = terminal_size().columns;
  if (columns > 0 && words.size() >= static_cast<std::size_t>(columns))
    words.resize(static_cast<std::size_t>(columns) - 1);
  return words;
}

std::string code_line() {
  return "\x1b[" + std::to_string(layout.picture_rows + 1) + ";1H\x1b[K" + code_line_words();
}

// The cursor back at the end of the code line after the picture was drawn, where a line told
// on standard output starts below the picture.
std::string cursor_after_code_line() {
  const std::size_t column = code_line_words().size() + 1;
  return "\x1b[" + std::to_string(layout.picture_rows + 1) + ";" + std::to_string(column) + "H";
}

// The cursor at the cell where an area starts.
std::string cursor_at(const PictureArea& area) {
  const PictureGrid& grid = layout.grid;
  if (grid.cell_width <= 0 || grid.cell_height <= 0) return "\x1b[H";
  return "\x1b[" + std::to_string(area.y / grid.cell_height + 1) + ";" +
         std::to_string(area.x / grid.cell_width + 1) + "H";
}

// The bytes that draw the areas of the screen; the kitty images they make are counted into
// `images`, from the next free id on.
std::string draw_areas(const std::vector<PictureArea>& areas, std::vector<unsigned>& images) {
  std::string bytes;
  for (const PictureArea& area : areas) {
    bytes += cursor_at(area);
    if (shown == Shown::SixelPictures) {
      bytes += sixel_area(screen, layout.grid.scale, area);
    } else {
      const unsigned id = next_kitty_image + static_cast<unsigned>(images.size());
      images.push_back(id);
      bytes += kitty_area(screen, layout.grid.scale, area, id,
                          next_kitty_z + static_cast<int>(images.size()));
    }
  }
  return bytes;
}

// The screen as the terminal is to show it: the areas that changed since the picture it has,
// or the whole picture where that is smaller, where the terminal's picture is not known, or
// where too many kitty images make it up.
std::string picture_update() {
  const PictureArea whole = whole_picture(layout.grid.scale);
  const bool known = terminal_has_known && kitty_images.size() < most_kitty_images;
  std::vector<unsigned> images;
  std::string bytes;
  bool drawn_whole = !known;
  if (known) {
    const std::vector<PictureArea> areas = changed_areas(terminal_has, screen, layout.grid);
    long covered = 0;
    for (const PictureArea& area : areas) covered += static_cast<long>(area.width) * area.height;
    bytes = draw_areas(areas, images);
    // Only where the areas cover much of the picture can the whole one cost less.
    if (covered * 4 > static_cast<long>(whole.width) * whole.height) {
      std::vector<unsigned> whole_images;
      std::string whole_bytes = draw_areas({whole}, whole_images);
      if (whole_bytes.size() < bytes.size()) {
        bytes = std::move(whole_bytes);
        images = std::move(whole_images);
        drawn_whole = true;
      }
    }
  } else {
    bytes = draw_areas({whole}, images);
  }
  if (shown == Shown::KittyPictures) {
    // The new image is shown before the old ones go: no blank between them.
    if (drawn_whole) {
      for (const unsigned id : kitty_images) bytes += kitty_delete(id);
      kitty_images.clear();
    }
    kitty_images.insert(kitty_images.end(), images.begin(), images.end());
    next_kitty_image += static_cast<unsigned>(images.size());
    next_kitty_z += static_cast<int>(images.size());
  }
  terminal_has = screen;
  terminal_has_known = true;
  return bytes;
}

// Whatever kitty images stand on the screen, deleted.
std::string delete_kitty_images() {
  std::string bytes;
  for (const unsigned id : kitty_images) bytes += kitty_delete(id);
  kitty_images.clear();
  return bytes;
}

// The terminal's size looked at again: a terminal too small for the picture gets the text view
// in its place, and the picture back when it grows; a new scale or cell size draws it again
// whole, anything else leaves the picture as it is.
void follow_size() {
  resized = false;
  const PictureLayout now = layout_now();
  if (!now.fits) {
    if (too_small_for_pictures) return;
    too_small_for_pictures = true;
    prepare_hand_back();
    const std::string clear = delete_kitty_images() + "\x1b[H\x1b[2J\x1b[?25h";
    if (!write_to_terminal(clear)) terminal_end_program();
    terminal_has_known = false;
    restart_text_view();
    screen_changed = true;
    return;
  }
  if (too_small_for_pictures) end_text_view();
  if (too_small_for_pictures || now.grid.scale != layout.grid.scale ||
      now.grid.cell_width != layout.grid.cell_width ||
      now.grid.cell_height != layout.grid.cell_height)
    redraw_needed = true;
  too_small_for_pictures = false;
  layout = now;
  prepare_hand_back();
}

}  // namespace

bool write_to_terminal(std::string_view bytes) {
  const std::sig_atomic_t stops = continued;
  while (!bytes.empty()) {
    // An end signal ends the write at once, between writes and within one (a write it cut
    // short comes back with what it wrote).
    if (end_signal != 0) return false;
    // A stop in between: the terminal was handed back meanwhile, so the rest of these bytes
    // would arrive out of place; everything is drawn again instead.
    if (continued != stops) return true;
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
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
    cannot_serve(tr("the terminal needs standard input and output on a terminal"));
  const winsize size = kernel_size();
  if ((size.ws_col > 0 && size.ws_col < smallest_columns) ||
      (size.ws_row > 0 && size.ws_row < smallest_rows))
    cannot_serve(fill(tr("the terminal is too small; it needs at least %s columns and %s rows"),
                      {std::to_string(smallest_columns), std::to_string(smallest_rows)}));
  install_signal_handlers();
  std::atexit(hand_back);
  enter_raw_mode();
  open = true;
  choose_what_is_shown();
  if (shown != Shown::Text) {
    layout = layout_now();
    too_small_for_pictures = !layout.fits;
    prepare_hand_back();
    pictures_on_screen = 1;
    // The terminal's title kept for the end.
    if (!write_to_terminal("\x1b[22;0t")) terminal_end_program();
  }
  redraw_needed = true;
}

void terminal_present() {
  if (!open) return;
  if (resized && shown != Shown::Text) follow_size();
  if (shown == Shown::Text || too_small_for_pictures) {
    // The description matches this screen: the caller wrote it just before presenting.
    if (screen_changed) write_text_view(kernel_size().ws_col, kernel_size().ws_row);
    screen_changed = false;
    return;
  }
  if (!screen_changed && !redraw_needed) return;
  std::string bytes;
  if (redraw_needed) {
    bytes += delete_kitty_images() + "\x1b[?25l\x1b[H\x1b[2J";
    terminal_has_known = false;
  }
  bytes += picture_update();
  bytes += redraw_needed ? code_line() : cursor_after_code_line();
  screen_changed = false;
  redraw_needed = false;
  if (!write_to_terminal(bytes)) terminal_end_program();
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
  // At rest nothing wakes the program but a byte or a signal; only a lone Esc waits briefly,
  // longer while a late answer may still be on its way.
  const bool late = late_answers_until != 0 && milliseconds_now() < late_answers_until;
  const int timeout = !lone_escape_waiting(reader) ? -1
                      : late                       ? late_answer_milliseconds
                                                   : escape_milliseconds;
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
  share_line.clear();
  if (!open) return;
  if (shown == Shown::Text || too_small_for_pictures) {
    if (!code.empty())
      write_text_lines(fill(tr("puzzle %s"), {puzzle_code}) + "\n", kernel_size().ws_col,
                       kernel_size().ws_row);
  } else {
    write_to_terminal(code_line());
  }
}

void terminal_show_share_text(std::string_view text) {
  if (!open) {
    write_to_terminal(text);
    return;
  }
  if (shown == Shown::Text || too_small_for_pictures) {
    write_text_lines(text, kernel_size().ws_col, kernel_size().ws_row);
    return;
  }
  share_line = text.substr(0, text.find('\n'));
  write_to_terminal(code_line());
}

// A terminal's clipboard is reached only by an escape sequence that many terminals refuse or
// ask about; the share line stands under the picture instead, to be selected there.
bool terminal_copy_to_clipboard(std::string_view) { return false; }

void terminal_end_program() {
  const bool signalled = end_signal != 0;
  if (open && !signalled) end_text_view();
  hand_back();
  // After an end signal the output may be stuck behind a terminal that stopped reading: the
  // buffers left unwritten are dropped with the process rather than waited for.
  if (signalled) std::_Exit(0);
  std::exit(0);
}

const DesktopWay terminal_display_way{terminal_open,
                                      terminal_present,
                                      terminal_pump_events,
                                      terminal_wait_for_event,
                                      terminal_set_window_title,
                                      terminal_show_puzzle_code,
                                      terminal_copy_to_clipboard,
                                      terminal_show_share_text,
                                      terminal_end_program};

}  // namespace kerval
