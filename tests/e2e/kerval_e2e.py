#!/usr/bin/env python3
"""The real kerval window in a real X server: start it, type at it, read it back from screenshots.

Usage: kerval_e2e.py KERVAL CASE, CASE one of the cases declared below; kerval_e2e.py --list
prints them, one a line (CTest registers one test per case from it). Each case starts its own Xvfb
(on a display number Xvfb picks itself), an EWMH window manager (openbox, so that desktop
full-screen and closing the window happen as on a desktop) and the program. Exit status 0 when
the case passed, 77 when Xvfb is not installed, anything else when it failed.
"""

import ctypes
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from kerval_cases import (  # noqa: E402  (what the real-window and terminal tests share)
    Cases, Failure, Skipped, check, die_with_parent, hex_colour, parse_ppm, start_xvfb,
    stop_processes, wait_until, waited, x_session)

# A standard stream the program starts with closed.
CLOSED = "closed"

# The X screen: the 640x480 picture fits twice but not three times, with a margin all round.
SCREEN_WIDTH, SCREEN_HEIGHT = 1600, 1200
SCALE = 2
FULL_SCREEN_ORIGIN = ((SCREEN_WIDTH - 640 * SCALE) // 2, (SCREEN_HEIGHT - 480 * SCALE) // 2)

WINDOW_NAME = "Kerval generator"

# The palette indices the checks name, as the X screen shows them.
BLACK, BLUE, BROWN, CYAN, LIGHT_GREY, DARK_GREY, YELLOW = (
    0x000000, 0x0000AA, 0xAA5500, 0x00AAAA, 0xAAAAAA, 0x555555, 0xFFFF55)

# The menu: points of the 640x480 picture and the colour each must show.
MENU_PIXELS = [
    # The yellow frame of panel 1: top bar x 2..122, y 2..4, and its left bar.
    ((2, 2), YELLOW), ((60, 3), YELLOW), ((122, 4), YELLOW), ((3, 200), YELLOW),
    # The top bar of panel 4, x 400..637.
    ((400, 2), YELLOW), ((637, 4), YELLOW),
    # The dark grey header band inside panel 1's frame, x 5..119, y 5..41, clear of its text.
    ((5, 5), DARK_GREY), ((119, 41), DARK_GREY), ((10, 38), DARK_GREY),
    # Black: outside the frames, between panels, below the panels.
    ((0, 0), BLACK), ((1, 1), BLACK), ((125, 100), BLACK), ((320, 470), BLACK),
    ((639, 479), BLACK), ((638, 0), BLACK),
]

# The Chess board that "1" brings: square A1 (origin 160, 360) keeps the board colour, H1
# (origin 440, 360) is light, a grid line runs between them; the menu's frames are gone.
CHESS_PIXELS = [
    ((162, 362), BROWN), ((198, 398), BROWN), ((442, 362), CYAN), ((478, 398), CYAN),
    ((200, 380), LIGHT_GREY), ((160, 80), LIGHT_GREY),
    ((60, 3), BLACK), ((500, 3), BLACK),
]

# The Chess screen during play: the echo cells' fill (pens 540,186 and 540,255; 41 by 41), the
# figure column's cells (pen x 50, y 82 + 69 (k - 1)), and the square origin of column c and
# labelled row d.
COLUMN_ECHO = (540, 186, 580, 226)
ROW_ECHO = (540, 255, 580, 295)
LARGE_C_PIXELS, LARGE_5_PIXELS = 445, 585


def figure_cell(k):
    return (50, 82 + 69 * (k - 1), 90, 122 + 69 * (k - 1))


def chess_square(column, row):
    return 120 + 40 * column, 400 - 40 * row


def squares_cleared(shot):
    """The Chess squares whose inside was painted black: placed pieces and revealed ones."""
    cleared = []
    for column in range(1, 9):
        for row in range(1, 9):
            ox, oy = chess_square(column, row)
            if all(shot.picture_at(FULL_SCREEN_ORIGIN, SCALE, x, y) == BLACK
                   for x, y in ((ox + 1, oy + 1), (ox + 39, oy + 1), (ox + 1, oy + 39),
                                (ox + 39, oy + 39))):
                cleared.append("ABCDEFGH"[column - 1] + str(row))
    return cleared


REQUIRED_TOOLS = {
    "xdotool": "xdotool",
    "import": "imagemagick",
    "openbox": "openbox",
    "wmctrl": "wmctrl",
    "xprop": "x11-utils",
    "xmessage": "x11-utils",
}


class Session:
    """Xvfb, a window manager or a Wayland compositor, and kerval, each started here and each
    stopped here by its own process. The options are a case's own (see case)."""

    def __init__(self, kerval, arguments=(), screen=(SCREEN_WIDTH, SCREEN_HEIGHT), depth=24,
                 window_manager=True, wayland_scale=None, x_display_too=False, streams=None,
                 program=True):
        self.kerval = kerval
        self.arguments = list(arguments)
        self.screen, self.depth = screen, depth
        self.window_manager, self.wayland_scale = window_manager, wayland_scale
        self.x_display_too = x_display_too
        # The program's standard streams where they are not the usual ones: "stdin", "stdout" or
        # "stderr" to CLOSED, or to an open file that is the program's alone.
        self.streams = (streams or (lambda session: {}))(self)
        self.program_started_here = program
        self.workdir = tempfile.mkdtemp(prefix="kerval-e2e-")
        self.processes = []
        self.program = None
        self.window = None
        self.env = None

    def __enter__(self):
        self.start_server()
        if self.wayland_scale is not None:
            self.start_compositor()
        elif self.window_manager:
            self.start_window_manager()
        if self.program_started_here:
            self.start_program()
        return self

    def __exit__(self, *exc):
        stop_processes(self.processes, grace=5)
        shutil.rmtree(self.workdir, ignore_errors=True)
        return False

    def log(self, name):
        return open(os.path.join(self.workdir, name), "wb")

    def start_server(self):
        server, display = start_xvfb(self.workdir, self.screen, self.depth, self.log("xvfb.log"))
        self.processes.append(server)
        # The results of the puzzles played go to a journal of the session's own.
        self.env = dict(os.environ, DISPLAY=display,
                        XDG_CONFIG_HOME=self.workdir, HOME=self.workdir,
                        XDG_DATA_HOME=os.path.join(self.workdir, "data"))
        self.env.pop("SDL_VIDEODRIVER", None)
        self.env.pop("SDL_RENDER_DRIVER", None)

    def run(self, *command, timeout=x_session.DEADLINE, check_status=True):
        result = subprocess.run(command, env=self.env, capture_output=True, timeout=timeout)
        if check_status:
            check(result.returncode == 0,
                  f"{' '.join(command)} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode(errors="replace")

    def start_window_manager(self):
        with self.log("openbox.log") as log:
            manager = waited(lambda: x_session.start_window_manager(self.env, log, die_with_parent),
                             lambda: f"openbox said: {self.read_log('openbox.log')}")
        self.processes.append(manager)

    def start_compositor(self):
        """weston on the X screen (its x11 backend, drawn by pixman), a Wayland display of its
        own; the pointer waits in the screen's corner, clear of the picture."""
        runtime = os.path.join(self.workdir, "runtime")
        os.mkdir(runtime, 0o700)
        compositor = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--socket=kerval-e2e",
             # in the output's logical points: the X window is the scale times larger
             f"--width={self.screen[0] // self.wayland_scale}",
             f"--height={self.screen[1] // self.wayland_scale}",
             f"--scale={self.wayland_scale}", "--idle-time=0"],
            env=dict(self.env, XDG_RUNTIME_DIR=runtime), stdout=subprocess.DEVNULL,
            stderr=self.log("weston.log"), preexec_fn=die_with_parent)
        self.processes.append(compositor)
        wait_until(lambda: os.path.exists(os.path.join(runtime, "kerval-e2e")),
                   "weston did not start")
        time.sleep(0.5)
        self.run("xdotool", "mousemove", str(self.screen[0] - 1), str(self.screen[1] - 1))
        self.wayland_env = dict(self.env, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="kerval-e2e")
        if not self.x_display_too:
            self.wayland_env.pop("DISPLAY")

    def start_program(self):
        wayland = self.wayland_scale is not None
        streams = {"stdin": subprocess.DEVNULL, "stdout": self.log("kerval.out"),
                   "stderr": self.log("kerval.err")}
        streams.update(self.streams)
        closed = [number for number, name in enumerate(("stdin", "stdout", "stderr"))
                  if streams[name] == CLOSED]

        def child_setup():
            die_with_parent()
            for number in closed:
                os.close(number)

        self.program = subprocess.Popen(
            [self.kerval, *self.arguments], env=self.wayland_env if wayland else self.env,
            preexec_fn=child_setup,
            **{name: subprocess.DEVNULL if stream == CLOSED else stream
               for name, stream in streams.items()})
        self.processes.append(self.program)
        for stream in self.streams.values():
            if isinstance(stream, int):
                os.close(stream)
            elif hasattr(stream, "close"):
                stream.close()
        if wayland:
            return
        # Found by its class: the title changes while a puzzle is on.
        self.window = waited(lambda: x_session.wait_for_window(
            self.env, alive(self.program), "--classname", "^kerval$"),
            self.session_state)
        self.focus(self.window)

    def focus(self, window):
        """Gives window the focus: through the window manager, as a user would, where one runs."""
        if self.window_manager:
            self.run("xdotool", "windowactivate", "--sync", window)
        else:
            self.run("xdotool", "windowfocus", "--sync", window)

    def program_output(self):
        return self.read_log("kerval.out") + "\n" if self.read_log("kerval.out") else ""

    def title(self):
        """The window's title as the window manager reads it (UTF-8)."""
        line = self.run("xprop", "-id", self.window, "_NET_WM_NAME")
        return line.split(" = ", 1)[1].strip()[1:-1] if " = " in line else line

    def program_errors(self):
        return self.read_log("kerval.err")

    def screenshot(self, window="root"):
        blob = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"],
                              env=self.env, capture_output=True, timeout=x_session.DEADLINE,
                              check=True).stdout
        return parse_ppm(blob, 0xFFFFFF if self.depth >= 24 else 0xF8F8F8)

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "60", *keys)

    def session_state(self):
        """What the session's processes said and how they stand, for a failure's message."""
        state = [f"kerval said {self.program_errors()!r}"]
        for process in self.processes:
            status = process.poll()
            state.append(f"{os.path.basename(process.args[0])} "
                         f"{'runs' if status is None else f'ended with {status}'}")
        for log in ("xvfb.log", "openbox.log"):
            if self.read_log(log):
                state.append(f"{log}: {self.read_log(log)[-300:]!r}")
        unmapped = self.run("xdotool", "search", "--classname", "^kerval$", check_status=False,
                            timeout=10).split()
        state.append(f"kerval windows mapped or not: {unmapped}")
        for process in self.processes:
            if process.poll() is None and shutil.which("gdb"):
                state.append(f"{os.path.basename(process.args[0])} waits in {stacks(process.pid)}")
        return "; ".join(state)

    def read_log(self, name):
        try:
            with open(os.path.join(self.workdir, name), "rb") as log:
                return log.read().decode(errors="replace").strip()
        except OSError:
            return ""

    def click(self, x, y):
        """A left click on pixel (x, y) of the full-screen picture."""
        ox, oy = FULL_SCREEN_ORIGIN
        self.run("xdotool", "mousemove", "--sync", str(ox + SCALE * x + 1),
                 str(oy + SCALE * y + 1), "click", "1")
        time.sleep(0.06)

    def geometry(self):
        """The window's size and whether the window manager has it full-screen."""
        lines = self.run("xdotool", "getwindowgeometry", self.window)
        size = lines.split("Geometry:")[1].split()[0]
        width, height = (int(n) for n in size.split("x"))
        state = self.run("xprop", "-id", self.window, "_NET_WM_STATE")
        return width, height, "_NET_WM_STATE_FULLSCREEN" in state

    def wait_for_picture(self, origin, pixels, what, window="root", scale=SCALE):
        """Polls screenshots until the picture at origin shows pixels at scale."""
        wrong = []

        def shows():
            wrong[:] = self.screenshot(window).picture_mismatches(origin, scale, pixels)
            return not wrong

        wait_until(shows, lambda: f"{what}: " + "; ".join(wrong[:6]))

    def wait_for_exit(self, timeout=x_session.DEADLINE):
        try:
            return self.program.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"kerval still runs {timeout} s later")

    def alive_for(self, seconds):
        time.sleep(seconds)
        return self.program.poll() is None


def stacks(pid):
    """Where each thread of a running process is, innermost calls first, as gdb reads it."""
    try:
        out = subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt 8"],
                             capture_output=True, timeout=60).stdout.decode(errors="replace")
    except (subprocess.TimeoutExpired, OSError) as fault:
        return f"(no stack: {fault})"
    threads, frames = [], []
    for line in out.splitlines():
        if line.startswith("Thread ") and frames:
            threads.append(" < ".join(frames))
            frames = []
        words = line.split()
        if line.startswith("#") and " in " in line:
            frames.append(words[words.index("in") + 1])
        elif line.startswith("#") and len(words) > 1:
            frames.append(words[1])
    if frames:
        threads.append(" < ".join(frames))
    return " | ".join(threads) or "(no stack)"


def alive(process):
    return lambda: process.poll() is None


def chess_board_from_menu(session):
    """The menu on the full screen, then "1" and the Chess board."""
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    session.key("1")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, CHESS_PIXELS, "Chess board after 1")


def expect_status_zero(session, how):
    status = session.wait_for_exit()
    check(status == 0, f"{how} ended kerval with status {status}: {session.program_errors()}")


# The cases.

# The cases, in the order declared. A case's options are the session it needs where that is
# not the usual one: Session's options, or display=False for a case that starts kerval itself
# with no display at all; its needs, the programs besides REQUIRED_TOOLS.
case = Cases(__doc__)


@case()
def menu_full_screen(session):
    """The program starts full-screen, the menu scaled by 2 and centred on black."""
    wait_until(lambda: session.geometry() == (SCREEN_WIDTH, SCREEN_HEIGHT, True),
               lambda: f"not full-screen: {session.geometry()}")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    shot = session.screenshot()
    margins = [(0, 0), (SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1), (FULL_SCREEN_ORIGIN[0] - 1, 600),
               (800, FULL_SCREEN_ORIGIN[1] - 1), (SCREEN_WIDTH - FULL_SCREEN_ORIGIN[0], 600),
               (800, SCREEN_HEIGHT - FULL_SCREEN_ORIGIN[1])]
    for x, y in margins:
        check(shot.at(x, y) == BLACK, f"the margin at ({x},{y}) is {hex_colour(shot.at(x, y))}")


@case()
def alt_enter_switches_mode(session):
    """Alt+Enter: a window at the largest whole scale that fits, then full-screen again."""
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    for keys in (["alt+Return"], ["alt+KP_Enter"]):
        session.key(*keys)
        wait_until(lambda: session.geometry() == (640 * SCALE, 480 * SCALE, False),
                   lambda: f"after {keys} the window is {session.geometry()}")
        session.wait_for_picture((0, 0), MENU_PIXELS, f"windowed menu after {keys}",
                                 window=session.window)
        session.key(*keys)
        wait_until(lambda: session.geometry() == (SCREEN_WIDTH, SCREEN_HEIGHT, True),
                   lambda: f"after the second {keys} the window is {session.geometry()}")
        session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, f"menu after two {keys}")
    check(session.program.poll() is None, "Alt+Enter ended the program")


@case(arguments=["--window"])
def window_option(session):
    """--window starts in the window that Alt+Enter gives; Esc still ends it with status 0."""
    wait_until(lambda: session.geometry() == (640 * SCALE, 480 * SCALE, False),
               lambda: f"with --window the window is {session.geometry()}")
    session.wait_for_picture((0, 0), MENU_PIXELS, "windowed menu", window=session.window)
    session.key("Escape")
    expect_status_zero(session, "Esc at the menu of a --window start")


@case()
def game_key_and_escape(session):
    """"1" brings the Chess board, Esc at its figure prompt the menu, Esc there ends it."""
    chess_board_from_menu(session)
    session.key("Escape")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu after Esc in the game")
    session.key("Escape")
    expect_status_zero(session, "Esc at the menu")


@case()
def typed_keys_in_a_puzzle(session):
    """Characters come from text input, once per press; Alt+Enter is no Enter; keypad Enter is."""
    chess_board_from_menu(session)
    # Figure 2, column C typed with Shift, row 5: the piece goes to C5 and both are echoed.
    session.key("2", "shift+c", "5")
    origin = FULL_SCREEN_ORIGIN

    def placed():
        shot = session.screenshot()
        return (shot.count_in_picture(origin, SCALE, COLUMN_ECHO, LIGHT_GREY) == LARGE_C_PIXELS
                and shot.count_in_picture(origin, SCALE, ROW_ECHO, LIGHT_GREY) == LARGE_5_PIXELS
                and squares_cleared(shot) == ["C5"])

    wait_until(placed, lambda: "after 2, C, 5 the echo cells and board show "
               f"{squares_cleared(session.screenshot())} cleared")
    shot = session.screenshot()
    # A press that queued twice would have selected figure 5 with its second "5".
    check(shot.count_in_picture(origin, SCALE, figure_cell(5), DARK_GREY) == 0,
          "figure 5 was selected: a key press gave two keys")
    check(shot.count_in_picture(origin, SCALE, figure_cell(2), DARK_GREY) > 0,
          "figure 2 does not show as chosen")
    # Alt+Enter there and back must not reach the puzzle as Enter, which shows the solution.
    for _ in range(2):
        session.key("alt+Return")
        time.sleep(1)
    wait_until(lambda: session.geometry() == (SCREEN_WIDTH, SCREEN_HEIGHT, True),
               lambda: f"not full-screen again: {session.geometry()}")
    time.sleep(0.5)
    check(squares_cleared(session.screenshot()) == ["C5"], "Alt+Enter showed the solution")
    session.key("KP_Enter")
    wait_until(lambda: len(squares_cleared(session.screenshot())) >= 5,
               "keypad Enter did not show the solution")
    session.key("Escape")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu after Esc in the game")


@case()
def held_escape_counts_once(session):
    """Esc held at the figure prompt leaves the puzzle; its auto-repeat must not end the program."""
    chess_board_from_menu(session)
    session.run("xdotool", "keydown", "Escape")
    time.sleep(1.5)  # well past the X server's auto-repeat delay of 660 ms
    session.run("xdotool", "keyup", "Escape")
    check(session.alive_for(1), "a held Esc ended the program")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu after a held Esc")


@case()
def escape_ends(session):
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    session.key("Escape")
    expect_status_zero(session, "Esc at the menu")


@case()
def window_close_ends(session):
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    session.run("wmctrl", "-i", "-c", session.window)
    expect_status_zero(session, "closing the window")


@case()
def window_destroyed_ends(session):
    """Another client destroys the window, as some desktop tools do: kerval ends as when the
    window is closed, with status 0 and nothing on standard error; in full screen at the menu,
    and in a window during a puzzle."""
    if "--window" in session.arguments:
        wait_until(lambda: session.geometry() == (640 * SCALE, 480 * SCALE, False),
                   lambda: f"with --window the window is {session.geometry()}")
        session.key("1")
        session.wait_for_picture((0, 0), CHESS_PIXELS, "Chess board after 1",
                                 window=session.window)
    else:
        session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    session.run("xdotool", "windowclose", session.window)
    expect_status_zero(session, "destroying the window")
    check(session.program_errors() == "",
          f"destroying the window left on standard error: {session.program_errors()!r}")


case("window_destroyed_in_a_puzzle", arguments=["--window"])(
    lambda session: window_destroyed_ends(session))


@case()
def sigint_ends(session):
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    session.program.send_signal(signal.SIGINT)
    expect_status_zero(session, "SIGINT")


@case()
def sigterm_ends(session):
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    session.program.send_signal(signal.SIGTERM)
    expect_status_zero(session, "SIGTERM")


# Each game's board: the game key, its columns and rows, the origin of the square in column c
# and labelled row d, and the pixel count of each figure's icon in figure order (the icons'
# counts are all different, so a revealed square tells which figure stands on it).
GAMES = {
    "Chess": ("1", 8, 8, lambda c, d: (120 + 40 * c, 400 - 40 * d), [639, 651, 367, 642, 723]),
    "Makruk": ("2", 8, 8, lambda c, d: (120 + 40 * c, 400 - 40 * d), [639, 651, 642, 723]),
    "Xiangqi": ("3", 9, 10, lambda c, d: (100 + 40 * c, 440 - 40 * d), [639, 651, 367, 642, 723]),
    "Shogi": ("4", 9, 9, lambda c, d: (100 + 40 * c, 420 - 40 * d), [639, 367, 723, 683, 613]),
}
GREEN = 0x00AA00
PROMPT_ROW = (0, 16, 639, 31)


def green_from_column(shot, column):
    """Whether text row 2 shows green from text column `column` on, and none before it."""
    before = shot.count_in_picture(FULL_SCREEN_ORIGIN, SCALE, (0, 16, 8 * (column - 1) - 1, 31),
                                   GREEN)
    at = shot.count_in_picture(FULL_SCREEN_ORIGIN, SCALE,
                               (8 * (column - 1), 16, 8 * column - 1, 31), GREEN)
    return before == 0 and at > 0


def revealed_figures(shot, game):
    """The solution on the board: for each figure, the column and labelled row it stands on."""
    _, columns, rows, origin, icon_pixels = GAMES[game]
    found = {}
    for c in range(1, columns + 1):
        for d in range(1, rows + 1):
            ox, oy = origin(c, d)
            grey = shot.count_in_picture(FULL_SCREEN_ORIGIN, SCALE,
                                         (ox + 1, oy + 1, ox + 39, oy + 39), LIGHT_GREY)
            if grey in icon_pixels:
                found[icon_pixels.index(grey) + 1] = (c, d)
    return found


# The X key codes (evdev) of the places of a US keyboard's letters and digits: pressed by their
# code, a key is the same key whatever the layout makes of it.
US_KEY_CODES = {
    **{c: code for code, c in enumerate("1234567890", 10)},
    **{c: code for row, first in (("qwertyuiop", 24), ("asdfghjkl", 38), ("zxcvbnm", 52))
       for code, c in enumerate(row, first)},
}


def play_every_game(session, press=None):
    """Each game from the menu to the verdict and back: Enter reveals the solution, which is
    then typed in (Makruk with two pieces swapped); the verdicts come on text row 2. press
    types the game's keys (letters and digits); by default as their characters."""
    press = press or session.key
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    for game, (key, columns, rows, _, icon_pixels) in GAMES.items():
        press(key)
        # The prompt: six spaces (seven in Makruk), then green text.
        first = 8 if game == "Makruk" else 7
        wait_until(lambda: green_from_column(session.screenshot(), first),
                   f"no {game} prompt on text row 2")
        session.key("Return")
        figures = {}

        def revealed():
            figures.update(revealed_figures(session.screenshot(), game))
            return len(figures) == len(icon_pixels)

        wait_until(revealed, lambda: f"{game}: Enter revealed {figures}")
        wrong = game == "Makruk"
        order = list(range(1, len(icon_pixels) + 1))
        if wrong:
            order[0], order[1] = order[1], order[0]
        keys = []
        for figure, square_of in zip(range(1, len(order) + 1), order):
            c, d = figures[square_of]
            keys += [str(figure), "abcdefghi"[c - 1], str(d % 10)]
        press(*keys)
        # Success: 23 spaces before "C o n g r a t"; failure: 19 before "I n a c c".
        verdict_column = 20 if wrong else 24
        wait_until(lambda: green_from_column(session.screenshot(), verdict_column),
                   f"{game}: no {'failure' if wrong else 'success'} verdict on text row 2")
        session.key("space")
        session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, f"menu after {game}")
    session.key("Escape")
    expect_status_zero(session, "Esc at the menu after four games")


case("play_every_game")(play_every_game)


def play_every_game_by_place(session, layout, latin_letters):
    """The games played through a layout whose keys type other characters than a US
    keyboard's (AZERTY's top row signs, Thai, Cyrillic, Greek letters): a letter the layout
    types is pressed where the layout has it, and every other key at the place of the US key it
    stands for (AZERTY's digits without Shift): the keys count by their places."""
    session.run("setxkbmap", layout)
    check(f"+{layout}" in session.run("setxkbmap", "-print"), f"the layout is not {layout}")

    def pressed(key):
        return key if latin_letters and key.isalpha() else str(US_KEY_CODES[key])

    play_every_game(session, lambda *keys: session.key(*(pressed(k) for k in keys)))


for layout, latin_letters in (("fr", True), ("th", False), ("ru", False), ("gr", False)):
    case(f"play_every_game_{layout}_layout", needs=("setxkbmap",))(
        lambda session, layout=layout, latin=latin_letters:
        play_every_game_by_place(session, layout, latin))


@case()
def clicked_puzzle(session):
    """A Chess puzzle with clicks alone: the panel, each figure's cell and a square of row 1,
    then the verdict and a click back to the menu; clicks on the margin round the picture and
    on the board at the figure prompt do nothing."""
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    session.run("xdotool", "mousemove", "--sync", "5", "5", "click", "1")
    time.sleep(0.5)
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu after a click on the margin")
    session.click(60, 200)
    session.wait_for_picture(FULL_SCREEN_ORIGIN, CHESS_PIXELS, "Chess board after its panel")
    session.click(*(v + 20 for v in chess_square(1, 1)))  # a row digit, not a figure
    time.sleep(0.5)
    check(session.screenshot().count_in_picture(FULL_SCREEN_ORIGIN, SCALE, figure_cell(1),
                                                DARK_GREY) == 0,
          "a click on A1 at the figure prompt chose figure 1")
    for figure in range(1, 6):
        x, y, _, _ = figure_cell(figure)
        session.click(x + 20, y + 20)
        ox, oy = chess_square(figure, 1)
        session.click(ox + 20, oy + 20)
    verdict = lambda: (green_from_column(session.screenshot(), 20) or
                       green_from_column(session.screenshot(), 24))
    wait_until(verdict, "no verdict on text row 2 after five clicked placements")
    cleared = squares_cleared(session.screenshot())
    check(all(square in cleared for square in ("A1", "B1", "C1", "D1", "E1")),
          f"the clicked pieces are not on A1 to E1: {cleared}")
    session.click(320, 470)
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu after a click at the verdict")
    check(session.program.poll() is None, "clicks ended the program")


def busy_core_beside(session):
    """Pins kerval and the X server to one core of those this script may use and starts a busy
    loop there too, so that they get about half of that core between them."""
    core = max(os.sched_getaffinity(0))
    for process in (session.processes[0], session.program):
        os.sched_setaffinity(process.pid, {core})
    busy = subprocess.Popen([sys.executable, "-c", "while True: pass"],
                            preexec_fn=lambda: (die_with_parent(), os.sched_setaffinity(0, {core})))
    session.processes.append(busy)


def keys_under_load(session, to_window):
    """500 keys typed in bursts, as fast as xdotool types, into the Chess prompts while the
    game and the X server share their core with a busy loop; typed through the X server as a
    keyboard types, or sent to the window by the tool (to_window). Each burst places four
    figures one above the other in a column, where a row digit and the next figure's digit are
    the same key pressed twice; the board must show exactly those four pieces (a key lost or
    taken out of turn places another set, or none), and Esc at the figure prompt goes back to
    the menu for the next burst."""
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    busy_core_beside(session)
    typed = 0
    burst = 0
    while typed < 500:
        column = "abcdefgh"[burst % 8]
        placements = [(figure, column, figure + 1) for figure in range(1, 5)]
        keys = ["1"] + [key for f, c, r in placements for key in (str(f), c, str(r))] + ["Escape"]
        target = ["--window", session.window] if to_window else []
        session.run("xdotool", "key", *target, "--delay", "0", *keys[:-1])
        expected = sorted(c.upper() + str(r) for _, c, r in placements)
        wait_until(lambda: sorted(squares_cleared(session.screenshot())) == expected,
                   lambda: f"burst {burst + 1} (keys {typed + 1} to {typed + len(keys)}): the "
                   f"board shows {sorted(squares_cleared(session.screenshot()))}, not {expected}")
        session.run("xdotool", "key", *target, "Escape")
        session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, f"menu after burst {burst + 1}")
        typed += len(keys)
        burst += 1
    check(session.program.poll() is None, "the keys ended the program")


case("keys_typed_under_load")(lambda session: keys_under_load(session, to_window=False))
case("keys_sent_under_load")(lambda session: keys_under_load(session, to_window=True))


def reveal_chess_solution(session):
    """Enter at a Chess puzzle's prompt: the solution's squares once all five are on the board."""
    session.key("Return")
    figures = {}

    def revealed():
        figures.update(revealed_figures(session.screenshot(), "Chess"))
        return len(figures) == 5

    wait_until(revealed, lambda: f"Enter revealed {figures}")
    return figures


# A code of the headless tests' table and its solution, figure: (column, labelled row), as the
# plain generation of the tests draws it from the code's seed.
OPENING_CODE = "C-3MP3PJJSQ"
OPENING_SOLUTION = {1: (7, 4), 2: (2, 3), 3: (1, 7), 4: (5, 1), 5: (4, 6)}


@case(arguments=["--puzzle", OPENING_CODE.lower()])
def puzzle_code_opens_its_puzzle(session):
    """--puzzle CODE: that puzzle at once, its code in the title and on standard output; the
    menu after it has the plain title, and the next puzzle tells its own code."""
    wait_until(lambda: session.title() == f"{WINDOW_NAME} \u2014 {OPENING_CODE}",
               lambda: f"the title is {session.title()!r}")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, CHESS_PIXELS, "Chess board of the code")
    wait_until(lambda: session.program_output() == f"puzzle {OPENING_CODE}\n",
               lambda: f"standard output: {session.program_output()!r}")
    figures = reveal_chess_solution(session)
    check(figures == OPENING_SOLUTION, f"the solution is {figures}, not {OPENING_SOLUTION}")
    session.key("Escape")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu after the code's puzzle")
    check(session.title() == WINDOW_NAME, f"the menu's title is {session.title()!r}")
    session.key("3")
    wait_until(lambda: session.title().startswith(f"{WINDOW_NAME} \u2014 X-"),
               lambda: f"the Xiangqi puzzle's title is {session.title()!r}")
    code = session.title().split(" ")[-1]
    # The title comes first, the line on standard output right after it.
    wait_until(lambda: session.program_output() == f"puzzle {OPENING_CODE}\npuzzle {code}\n",
               lambda: f"standard output: {session.program_output()!r}")
    session.key("Escape", "Escape")
    expect_status_zero(session, "Esc at the menu")


PAST_DAY = "2026-12-20"


@case(arguments=["--daily", PAST_DAY])
def daily_share_line(session):
    """A past day's daily puzzle: Enter shows the solution, which is typed in; after the
    verdict, and not before, standard output gives the share line and the code, the title the
    outcome and Ctrl+C the share text on the clipboard, and the journal holds the puzzle's one
    result, the reveal, kept when Enter showed it."""
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    session.key("1")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, CHESS_PIXELS, "Chess board of the day")
    wait_until(lambda: session.program_output().startswith("puzzle C-"),
               lambda: f"standard output: {session.program_output()!r}")
    code = session.program_output().split()[1]
    figures = reveal_chess_solution(session)
    keys = []
    for figure in range(1, 6):
        c, d = figures[figure]
        keys += [str(figure), "abcdefgh"[c - 1], str(d)]
    session.key(*keys[:-1])
    check(session.program_output() == f"puzzle {code}\n",
          f"before the verdict, standard output: {session.program_output()!r}")
    session.key(keys[-1])
    share = re.compile(rf"puzzle {code}\nkerval daily {PAST_DAY} Chess: solution shown after "
                       rf"\d+:\d\d, played \d{{4}}-\d\d-\d\d\n{code}\n$")
    wait_until(lambda: share.match(session.program_output()),
               lambda: f"standard output after the verdict: {session.program_output()!r}")
    share_text = session.program_output().split("\n", 1)[1]
    verdict = f"{WINDOW_NAME}: daily {share_text.splitlines()[0][len('kerval daily '):]}"
    wait_until(lambda: session.title() == verdict,
               lambda: f"the title after the verdict is {session.title()!r}, not {verdict!r}")
    session.key("ctrl+c")
    wait_until(lambda: session.title() == f"{verdict} \u2014 share text copied",
               lambda: f"the title after Ctrl+C is {session.title()!r}")
    clipboard = lambda: session.run("xclip", "-o", "-selection", "clipboard", check_status=False)
    wait_until(lambda: clipboard() == share_text,
               lambda: f"the clipboard holds {clipboard()!r}, not {share_text!r}")
    journal = os.path.join(session.workdir, "data", "kerval", "results")
    with open(journal, encoding="utf-8") as f:
        lines = f.read().splitlines()
    check(len(lines) == 1 and re.fullmatch(
        rf"kerval2 \S+Z Chess {code} {PAST_DAY} revealed \d+ [+-]\d\d:\d\d", lines[0]),
          f"the journal holds {lines}")
    session.key("space")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu after the verdict")
    session.key("Escape")
    expect_status_zero(session, "Esc at the menu")


def the_languages():
    """The languages of po/LINGUAS."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "po",
                           "LINGUAS"), encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def fixed_screens_in(session, language):
    """The code's puzzle, its verdict and the menu after it, in English and then in the
    language (LANG, and the build's catalogues beside the program): the screens the same to
    the pixel, the fixed screens being the program's own English in every language."""
    catalogues = os.path.join(os.path.dirname(session.kerval), "..", "..", "locale")
    if not os.path.isdir(os.path.join(catalogues, language)):
        raise Skipped(f"no catalogue of {language} beside {session.kerval}")
    solution = []
    for figure, (c, d) in sorted(OPENING_SOLUTION.items()):
        solution += [str(figure), "abcdefgh"[c - 1], str(d)]
    english = dict(session.env)
    shots = []
    for lang in ("C.UTF-8", f"{language}.UTF-8"):
        session.env = dict(english, LANG=lang, KERVAL_LOCALEDIR=catalogues)
        session.env.pop("LANGUAGE", None)
        session.env.pop("LC_ALL", None)
        session.env.pop("LC_MESSAGES", None)
        session.start_program()
        shown = []
        session.wait_for_picture(FULL_SCREEN_ORIGIN, CHESS_PIXELS, f"{lang}: the code's board")
        wait_until(lambda: green_from_column(session.screenshot(), 7), f"{lang}: no prompt")
        shown.append(session.screenshot())
        session.key(*solution)
        wait_until(lambda: green_from_column(session.screenshot(), 24), f"{lang}: no verdict")
        shown.append(session.screenshot())
        session.key("space")
        session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, f"{lang}: the menu")
        shown.append(session.screenshot())
        session.key("Escape")
        expect_status_zero(session, f"{lang}: Esc at the menu")
        shots.append(shown)
    for name, english_shot, shot in zip(("puzzle", "verdict", "menu"), *shots):
        check(english_shot.data == shot.data, f"the {name} in {language} differs from English")


for each in the_languages():
    case(f"fixed_screens_{each}", program=False, arguments=["--puzzle", OPENING_CODE])(
        lambda session, language=each: fixed_screens_in(session, language))


# Odd standard streams: the program plays and ends as usual, and says once what it could not
# write.

def play_the_opening_puzzle(session):
    """The code's puzzle on the screen, its solution after Enter, the menu after Esc."""
    session.wait_for_picture(FULL_SCREEN_ORIGIN, CHESS_PIXELS, "Chess board of the code")
    figures = reveal_chess_solution(session)
    check(figures == OPENING_SOLUTION, f"the solution is {figures}, not {OPENING_SOLUTION}")
    session.key("Escape")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu after the code's puzzle")


def end_with_escape(session):
    session.key("Escape")
    expect_status_zero(session, "Esc at the menu")


def end_with_sigterm(session):
    session.program.send_signal(signal.SIGTERM)
    expect_status_zero(session, "SIGTERM at the menu")


def one_warning(session, reason):
    """Standard error holds exactly one line, the program's, naming the failed write's reason."""
    lines = session.program_errors().splitlines()
    check(len(lines) == 1 and lines[0].startswith("kerval: ") and reason in lines[0],
          f"standard error is {lines}, not one line saying {reason!r}")


def closed_streams_case(name, closed, ending):
    """The program started with the named standard streams closed plays a puzzle in the real
    window and ends as usual; where standard output is one of them, the puzzle line's failed
    write is told once."""
    @case(name, arguments=["--puzzle", OPENING_CODE],
          streams=lambda _: dict.fromkeys(closed, CLOSED))
    def closed_streams(session):
        # Held by /dev/null, so that the display's connection never took the stream's number.
        for number, name in enumerate(("stdin", "stdout", "stderr")):
            if name in closed:
                held_by = os.readlink(f"/proc/{session.program.pid}/fd/{number}")
                check(held_by == "/dev/null", f"the closed {name} is {held_by}")
        play_the_opening_puzzle(session)
        ending(session)
        if "stdout" in closed:
            one_warning(session, "Bad file descriptor")
        else:
            check(session.program_output() == f"puzzle {OPENING_CODE}\n",
                  f"standard output: {session.program_output()!r}")


def pipe_without_reader(_):
    read_end, write_end = os.pipe()
    os.close(read_end)
    return {"stdout": write_end}


def failed_output_case(name, streams, reason):
    """Standard output that takes no line: the game plays on through two puzzles, with one
    warning on standard error (and no SIGPIPE ending it)."""
    @case(name, arguments=["--puzzle", OPENING_CODE], streams=streams)
    def failed_output(session):
        play_the_opening_puzzle(session)
        session.key("1")
        session.wait_for_picture(FULL_SCREEN_ORIGIN, CHESS_PIXELS, "Chess board after 1")
        session.key("Escape")
        session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu after the second puzzle")
        end_with_escape(session)
        one_warning(session, reason)


closed_streams_case("standard_output_closed_escape", ["stdout"], end_with_escape)
closed_streams_case("standard_output_closed_sigterm", ["stdout"], end_with_sigterm)
closed_streams_case("standard_input_and_error_closed_escape", ["stdin", "stderr"], end_with_escape)
closed_streams_case("standard_input_and_error_closed_sigterm", ["stdin", "stderr"],
                    end_with_sigterm)
failed_output_case("output_to_a_pipe_without_reader", pipe_without_reader, "Broken pipe")
failed_output_case("output_to_a_full_disk", lambda _: {"stdout": open("/dev/full", "wb")},
                   "No space left on device")


@case()
def sigterm_with_the_server_stopped(session):
    """SIGTERM ends the program even while the X server does not answer (here: stopped), which
    leaves the program's way out through the display blocked: the signal then ends it itself."""
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    server = session.processes[0]
    server.send_signal(signal.SIGSTOP)
    try:
        session.program.send_signal(signal.SIGTERM)
        status = session.wait_for_exit()
    finally:
        server.send_signal(signal.SIGCONT)
    check(status in (0, -signal.SIGTERM), f"SIGTERM ended kerval with status {status}")


@case(window_manager=False, program=False)
def few_file_descriptors(session):
    """With a display named but too few file descriptors to reach it, one line names that cause
    (not a missing display) and the status is 1."""
    # The sanitizers' own checks need descriptors of their own and report falsely without.
    with open(session.kerval, "rb") as program:
        if re.search(rb"lib(asan|ubsan)\.so", program.read()):
            raise Skipped("a sanitizer build: its checks need more file descriptors")

    def limit():
        resource.setrlimit(resource.RLIMIT_NOFILE, (4, 4))

    result = subprocess.run([session.kerval], env=session.env, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=x_session.DEADLINE, preexec_fn=limit)
    lines = result.stderr.decode(errors="replace").splitlines()
    check(result.returncode == 1, f"the status is {result.returncode}: {lines}")
    check(len(lines) == 1 and lines[0].startswith("kerval: ") and "Too many open files" in lines[0]
          and "no graphical display" not in lines[0], f"standard error says {lines}")


# The cases of the window's own behaviour on other screens, displays and window managers.

def environment_without_display(**settings):
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER")}
    env.update(settings)
    return env


def unused_display():
    """An X display number that no server here answers on."""
    number = next(n for n in range(900, 1000) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
    return f":{number}"


@case(display=False)
def no_display_is_an_error(kerval):
    """Without a display kerval says so in one line and ends with status 1; the offscreen driver
    still runs when the user names it."""
    runtime = tempfile.mkdtemp(prefix="kerval-e2e-runtime-")
    try:
        for what, settings in (("no DISPLAY", {}), ("an empty DISPLAY", {"DISPLAY": ""}),
                               ("a DISPLAY no server answers", {"DISPLAY": unused_display()}),
                               ("a WAYLAND_DISPLAY no compositor answers",
                                {"WAYLAND_DISPLAY": "kerval-e2e-none", "XDG_RUNTIME_DIR": runtime})):
            try:
                result = subprocess.run([kerval], env=environment_without_display(**settings),
                                        stdin=subprocess.DEVNULL, capture_output=True, timeout=x_session.DEADLINE)
            except subprocess.TimeoutExpired:
                raise Failure(f"with {what} kerval still runs 10 s later")
            lines = result.stderr.decode(errors="replace").splitlines()
            check(result.returncode == 1, f"with {what} the status is {result.returncode}")
            check(len(lines) == 1 and "no graphical display" in lines[0] and "DISPLAY" in lines[0],
                  f"with {what} standard error says {lines}")
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    offscreen = subprocess.Popen([kerval], env=environment_without_display(SDL_VIDEODRIVER="offscreen"),
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, preexec_fn=die_with_parent)
    try:
        time.sleep(1)
        if offscreen.poll() is not None:
            raise Failure(f"SDL_VIDEODRIVER=offscreen ended with {offscreen.returncode}: "
                          f"{offscreen.stderr.read().decode(errors='replace')}")
        offscreen.send_signal(signal.SIGTERM)
        check(offscreen.wait(timeout=x_session.DEADLINE) == 0, "SIGTERM did not end the offscreen run with 0")
    finally:
        if offscreen.poll() is None:
            offscreen.kill()
            offscreen.wait()


# The Chess board while the figure prompt waits, whatever the board holds: the menu's frames
# are gone and the grid lines stand.
CHESS_PROMPT_PIXELS = [((60, 3), BLACK), ((500, 3), BLACK), ((160, 80), LIGHT_GREY),
                       ((200, 380), LIGHT_GREY)]


def focus_round_trips(session):
    """After every focus change the next key counts, Esc and Enter included; a key held down
    while the focus comes back does not."""
    # Another client's window to take the focus, in the margin below the picture. (The root
    # window would not do: with the focus on it, keys still go to the window under the pointer.)
    other = subprocess.Popen(["xmessage", "-geometry", "+0+1130", "elsewhere"], env=session.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             preexec_fn=die_with_parent)
    session.processes.append(other)
    elsewhere = waited(lambda: x_session.wait_for_window(session.env, alive(other), "--name",
                                                         "^xmessage$"))

    def away_and_back():
        session.focus(elsewhere)
        time.sleep(0.3)
        session.focus(session.window)
        time.sleep(0.3)

    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    away_and_back()
    session.key("1")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, CHESS_PIXELS, "Chess board after 1")
    away_and_back()
    session.key("Return")
    wait_until(lambda: len(squares_cleared(session.screenshot())) >= 5,
               "Enter after a focus change did not show the solution")
    # Esc pressed elsewhere and held while the focus comes back, well past auto-repeat's delay.
    session.focus(elsewhere)
    session.run("xdotool", "keydown", "Escape")
    time.sleep(0.3)
    session.focus(session.window)
    time.sleep(1.5)
    session.run("xdotool", "keyup", "Escape")
    time.sleep(0.5)
    session.wait_for_picture(FULL_SCREEN_ORIGIN, CHESS_PROMPT_PIXELS,
                             "the puzzle after Esc held across a focus change")
    away_and_back()
    session.key("Escape")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu after Esc")
    away_and_back()
    session.key("Escape")
    expect_status_zero(session, "one Esc at the menu after a focus change")


case("focus_without_window_manager", window_manager=False)(focus_round_trips)
case("focus_under_openbox")(focus_round_trips)


def menu_at_depth(session):
    """The menu on a 640x480 screen of the session's depth, at scale 1; Esc ends it."""
    session.wait_for_picture((0, 0), MENU_PIXELS, f"menu at depth {session.depth}", scale=1)
    session.key("Escape")
    expect_status_zero(session, f"Esc at depth {session.depth}")


for depth in (15, 16, 24, 30):
    case(f"depth_{depth}", screen=(640, 480), depth=depth)(menu_at_depth)


def windowed_fits_the_screen(session):
    """Alt+Enter gives a window at a whole scale whose frame lies inside the work area."""
    width, height = session.screen
    wait_until(lambda: session.geometry() == (width, height, True),
               lambda: f"not full-screen: {session.geometry()}")
    session.key("alt+Return")

    def frame_inside():
        client_width, client_height, full = session.geometry()
        if full or client_width % 640 or client_width * 3 != client_height * 4:
            return False
        info = session.run("xwininfo", "-id", session.window)
        x = int(info.split("Absolute upper-left X:")[1].split()[0])
        y = int(info.split("Absolute upper-left Y:")[1].split()[0])
        extents = session.run("xprop", "-id", session.window, "_NET_FRAME_EXTENTS")
        if "=" not in extents:
            return False
        left, right, top, bottom = (int(n) for n in extents.split("=")[1].split(","))
        area = session.run("xprop", "-root", "_NET_WORKAREA").split("=")[1].split(",")[:4]
        ax, ay, aw, ah = (int(n) for n in area)
        frame_inside.seen = (x - left, y - top, client_width + left + right,
                             client_height + top + bottom)
        return (x - left >= ax and y - top >= ay and x + client_width + right <= ax + aw
                and y + client_height + bottom <= ay + ah)

    frame_inside.seen = None
    wait_until(frame_inside, lambda: f"the framed window {frame_inside.seen} (x, y, width, "
               f"height) does not fit the {width}x{height} screen: {session.geometry()}")
    scale = session.geometry()[0] // 640
    session.wait_for_picture((0, 0), MENU_PIXELS, "windowed menu", window=session.window,
                             scale=scale)


case("windowed_fits_1280x1024", screen=(1280, 1024))(
    lambda session: windowed_fits_the_screen(session))
case("windowed_fits_1300x980", screen=(1300, 980))(
    lambda session: windowed_fits_the_screen(session))


def alt_enter_presses(session, spacing_ms):
    """Any number of Alt+Enter presses, however close together, ends in the mode they ask for."""
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    full = True
    for presses in (2, 3, 2, 3, 1):
        session.run("xdotool", "key", "--delay", str(spacing_ms), *["alt+Return"] * presses)
        full ^= presses % 2 == 1
        expected = (SCREEN_WIDTH, SCREEN_HEIGHT, True) if full else (640 * SCALE, 480 * SCALE, False)
        wait_until(lambda: session.geometry() == expected,
                   lambda: f"after {presses} presses {spacing_ms} ms apart the window is "
                   f"{session.geometry()}, not {expected}")
        time.sleep(0.7)
        check(session.geometry() == expected,
              f"after {presses} presses {spacing_ms} ms apart the window went on to "
              f"{session.geometry()}")
    check(session.program.poll() is None, "Alt+Enter ended the program")


case("alt_enter_0_ms_apart")(lambda session: alt_enter_presses(session, 0))
case("alt_enter_100_ms_apart")(lambda session: alt_enter_presses(session, 100))


def small_window_shows_everything(session):
    """On a screen smaller than the picture the whole menu shows, scaled down with its
    proportions by the side that limits it and centred: 4:3, square, and wide."""
    width, height = session.screen
    scale = min(width / 640, height / 480)
    left, top = (width - round(640 * scale)) // 2, (height - round(480 * scale)) // 2
    wrong = []

    def whole_menu():
        shot = session.screenshot()
        wrong[:] = []
        for (x, y), colour in MENU_PIXELS:
            cx, cy = left + int(x * scale), top + int(y * scale)
            near = [(sx, sy) for sx in range(max(0, cx - 1), min(width, cx + 2))
                    for sy in range(max(0, cy - 1), min(height, cy + 2))]
            if not any(shot.shows(sx, sy, colour) for sx, sy in near):
                wrong.append(f"({x},{y}) shows nowhere near ({cx},{cy})")
        return not wrong

    wait_until(whole_menu, lambda: f"the {width}x{height} window: " + "; ".join(wrong[:6]))


for width, height in ((400, 300), (400, 400), (600, 300)):
    case(f"small_window_{width}x{height}", screen=(width, height))(small_window_shows_everything)


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def pointer_shows(session):
    """Whether the X server draws any pixel of the pointer now (XFixes reads its image)."""
    x11 = ctypes.CDLL("libX11.so.6")
    fixes = ctypes.CDLL("libXfixes.so.3")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    fixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    fixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(session.env["DISPLAY"].encode())
    check(display, "cannot open the X display for the pointer")
    try:
        image = fixes.XFixesGetCursorImage(display)
        check(image, "XFixes gives no pointer image")
        cursor = image.contents
        opaque = any(cursor.pixels[i] >> 24 for i in range(cursor.width * cursor.height))
        x11.XFree(image)
        return opaque
    finally:
        x11.XCloseDisplay(display)


@case()
def pointer_hides_in_full_screen(session):
    """In full screen the pointer hides while it rests and shows for a few seconds after a
    move; over the window it stays."""
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    wait_until(lambda: not pointer_shows(session), "the pointer shows over the full screen")
    session.run("xdotool", "mousemove", "700", "500")
    session.run("xdotool", "mousemove", "720", "510")
    wait_until(lambda: pointer_shows(session), "a moved pointer stays hidden")
    wait_until(lambda: not pointer_shows(session), "the pointer does not hide again")
    session.key("alt+Return")
    wait_until(lambda: session.geometry() == (640 * SCALE, 480 * SCALE, False),
               lambda: f"not windowed: {session.geometry()}")
    session.run("xdotool", "mousemove", "--window", session.window, "300", "200")
    wait_until(lambda: pointer_shows(session), "the pointer is hidden over the window")
    time.sleep(4)
    check(pointer_shows(session), "the pointer hid over the window")


def find_picture(shot):
    """The origin and whole scale of the menu picture on the screen: panel 1's yellow frame
    starts at picture pixel (2, 2), and its top bar is 121 pixels long."""
    for y in range(shot.height):
        row = shot.data[3 * y * shot.width:3 * (y + 1) * shot.width]
        x = row.find(b"\xff\xff\x55")
        while x >= 0 and x % 3:
            x = row.find(b"\xff\xff\x55", x + 1)
        if x < 0:
            continue
        x //= 3
        run = 0
        while x + run < shot.width and shot.at(x + run, y) == YELLOW:
            run += 1
        if run % 121:
            raise Failure(f"the yellow frame at ({x},{y}) is {run} pixels long, no whole scale")
        scale = run // 121
        return (x - 2 * scale, y - 2 * scale), scale
    raise Failure("no menu picture on the screen")


def blocks_not_one_colour(shot, origin, scale):
    """The picture pixels whose scale x scale block of screen pixels is not one colour."""
    ox, oy = origin
    wrong = []
    for py in range(480):
        top = 3 * ((oy + py * scale) * shot.width + ox)
        row = shot.data[top:top + 3 * 640 * scale]
        sharp = b"".join(row[3 * scale * px:3 * scale * px + 3] * scale for px in range(640))
        for dy in range(scale):
            start = 3 * ((oy + py * scale + dy) * shot.width + ox)
            if shot.data[start:start + len(sharp)] != sharp:
                wrong.append(py)
                break
    return wrong


def wayland_picture(session, what, expected_scale):
    """Waits for the menu on the compositor's output and checks it: whole scale, every block
    one colour, all of it on the screen."""
    found = []

    def shown():
        shot = session.screenshot()
        try:
            origin, scale = find_picture(shot)
        except Failure:
            return False
        if shot.picture_mismatches(origin, scale, MENU_PIXELS):
            return False
        found[:] = [shot, origin, scale]
        # The picture of the mode before may still stand for a moment.
        return scale == expected_scale

    wait_until(shown, lambda: f"{what}: no whole menu picture at scale {expected_scale} on the "
               f"screen" + (f" (one at scale {found[2]})" if found else ""))
    shot, origin, scale = found
    check(origin[0] >= 0 and origin[1] >= 0 and origin[0] + 640 * scale <= shot.width
          and origin[1] + 480 * scale <= shot.height, f"{what}: the picture leaves the screen")
    rows = blocks_not_one_colour(shot, origin, scale)
    check(not rows, f"{what}: picture rows {rows[:8]} are not whole blocks of one colour")
    return origin


def wayland_runs(session):
    """The default run on a Wayland compositor: full screen at the largest whole scale of the
    output's device pixels, windowed after Alt+Enter, crisp both ways; Esc ends it with 0."""
    # The X screen is a little larger than three times the picture: scale 3 in full screen.
    wayland_picture(session, "full screen", 3)
    if session.x_display_too:
        check(not session.run("xdotool", "search", "--name", f"^{WINDOW_NAME}$",
                              check_status=False).split(),
              "with both displays named kerval opened an X window, not a Wayland one")
    session.key("alt+Return")
    wayland_picture(session, "windowed", 2)
    session.key("Escape")
    expect_status_zero(session, "Esc on Wayland")


WAYLAND_SCREEN = (1940, 1460)
case("wayland_scale_1", needs=["weston"], screen=WAYLAND_SCREEN, wayland_scale=1)(wayland_runs)
case("wayland_scale_2", needs=["weston"], screen=WAYLAND_SCREEN, wayland_scale=2,
     x_display_too=True)(wayland_runs)


def run_case(function, options, arguments):
    """Runs one case of the real window: its own X server, window manager and program."""
    kerval = arguments[0]
    if shutil.which("Xvfb") is None:
        raise Skipped("Xvfb is not installed (Debian package xvfb); the real window is not tested")
    missing = sorted({package for tool, package in REQUIRED_TOOLS.items()
                      if shutil.which(tool) is None})
    check(not missing, f"Xvfb is here but these Debian packages are missing: {' '.join(missing)}")
    if options.pop("display", True):
        with Session(kerval, **options) as session:
            function(session)
    else:
        function(kerval)


def main():
    return case.main(2, run_case)


if __name__ == "__main__":
    sys.exit(main())
