#!/usr/bin/env python3
"""The real kerval window in a real X server: start it, type at it, read it back from screenshots.

Usage: kerval_e2e.py KERVAL CASE, CASE one of the names in CASES; kerval_e2e.py --list prints
them, one a line (CTest registers one test per case from it). Each case starts its own Xvfb
(on a display number Xvfb picks itself), an EWMH window manager (openbox, so that desktop
full-screen and closing the window happen as on a desktop) and the program. Exit status 0 when
the case passed, 77 when Xvfb is not installed, anything else when it failed.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77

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
}


def die_with_parent():
    """Run in each child before it starts: it gets SIGTERM should this script be killed."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def hex_colour(rgb):
    return "#%06X" % rgb


class Screenshot:
    """One capture of the X screen, or of one window, as 8-bit RGB."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return self.data[i] << 16 | self.data[i + 1] << 8 | self.data[i + 2]

    def picture_at(self, origin, scale, x, y):
        """The colour of pixel (x, y) of the 640x480 picture drawn at origin and scale."""
        return self.at(origin[0] + x * scale, origin[1] + y * scale)

    def count_in_picture(self, origin, scale, box, colour):
        """How many pixels of the picture's box (x1, y1, x2, y2, both included) show colour."""
        x1, y1, x2, y2 = box
        return sum(self.picture_at(origin, scale, x, y) == colour
                   for y in range(y1, y2 + 1) for x in range(x1, x2 + 1))

    def picture_mismatches(self, origin, scale, pixels):
        """Where the picture drawn at origin with the given whole scale differs from pixels.

        Every screen pixel of a scaled picture pixel is checked, so a blurred (not nearest
        neighbour) scaling or a wrong scale or offset shows up at the frame edges."""
        wrong = []
        for (x, y), colour in pixels:
            for dy in range(scale):
                for dx in range(scale):
                    sx, sy = origin[0] + x * scale + dx, origin[1] + y * scale + dy
                    if not (0 <= sx < self.width and 0 <= sy < self.height):
                        wrong.append(f"({x},{y}) lies outside the capture at ({sx},{sy})")
                        continue
                    seen = self.at(sx, sy)
                    if seen != colour:
                        wrong.append(f"({x},{y}) at screen ({sx},{sy}) is {hex_colour(seen)},"
                                     f" not {hex_colour(colour)}")
        return wrong


def parse_ppm(blob):
    """A binary PPM (P6, maximum value 255) as the screenshot tool writes it."""
    fields, position = [], 0
    while len(fields) < 4:
        while blob[position:position + 1].isspace():
            position += 1
        if blob[position:position + 1] == b"#":
            position = blob.index(b"\n", position) + 1
            continue
        end = position
        while not blob[end:end + 1].isspace():
            end += 1
        fields.append(blob[position:end])
        position = end
    check(fields[0] == b"P6" and fields[3] == b"255", f"unexpected screenshot header {fields}")
    width, height = int(fields[1]), int(fields[2])
    data = blob[position + 1:position + 1 + 3 * width * height]
    check(len(data) == 3 * width * height, "short screenshot")
    return Screenshot(width, height, data)


class Session:
    """Xvfb, openbox and kerval, each started here and each stopped here by its own process."""

    def __init__(self, kerval, arguments=()):
        self.kerval = kerval
        self.arguments = list(arguments)
        self.workdir = tempfile.mkdtemp(prefix="kerval-e2e-")
        self.processes = []
        self.program = None
        self.window = None
        self.env = None

    def __enter__(self):
        self.start_server()
        self.start_window_manager()
        self.start_program()
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(timeout=5)
        shutil.rmtree(self.workdir, ignore_errors=True)
        return False

    def log(self, name):
        return open(os.path.join(self.workdir, name), "wb")

    def start_server(self):
        # Xvfb writes the display number it chose to the pipe once it accepts clients.
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=self.log("xvfb.log"),
            preexec_fn=die_with_parent)
        self.processes.append(server)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        check(number.strip().isdigit(), "Xvfb did not report a display number")
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip(),
                        XDG_CONFIG_HOME=self.workdir, HOME=self.workdir)
        self.env.pop("SDL_VIDEODRIVER", None)
        self.env.pop("SDL_RENDER_DRIVER", None)

    def run(self, *command, timeout=10, check_status=True):
        result = subprocess.run(command, env=self.env, capture_output=True, timeout=timeout)
        if check_status:
            check(result.returncode == 0,
                  f"{' '.join(command)} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode(errors="replace")

    def start_window_manager(self):
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=self.log("openbox.log"),
                                   preexec_fn=die_with_parent)
        self.processes.append(manager)
        wait_until(lambda: self.run("wmctrl", "-m", check_status=False).startswith("Name:"),
                   30, "openbox did not start")

    def start_program(self):
        self.program = subprocess.Popen([self.kerval, *self.arguments], env=self.env, stdin=subprocess.DEVNULL,
                                        stdout=self.log("kerval.out"),
                                        stderr=self.log("kerval.err"),
                                        preexec_fn=die_with_parent)
        self.processes.append(self.program)
        # Found by its class: the title changes while a puzzle is on.
        found = self.run("xdotool", "search", "--sync", "--onlyvisible", "--classname",
                         "^kerval$", timeout=20).split()
        check(found, "the kerval window did not appear")
        self.window = found[0]
        self.run("xdotool", "windowactivate", "--sync", self.window, timeout=10)

    def program_output(self):
        with open(os.path.join(self.workdir, "kerval.out"), "rb") as out:
            return out.read().decode(errors="replace")

    def title(self):
        """The window's title as the window manager reads it (UTF-8)."""
        line = self.run("xprop", "-id", self.window, "_NET_WM_NAME")
        return line.split(" = ", 1)[1].strip()[1:-1] if " = " in line else line

    def program_errors(self):
        with open(os.path.join(self.workdir, "kerval.err"), "rb") as err:
            return err.read().decode(errors="replace")

    def screenshot(self, window="root"):
        blob = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"],
                              env=self.env, capture_output=True, timeout=20, check=True).stdout
        return parse_ppm(blob)

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "60", *keys)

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

    def wait_for_picture(self, origin, pixels, what, window="root", timeout=15):
        """Polls screenshots until the picture at origin shows pixels at SCALE."""
        wrong = []

        def shows():
            wrong[:] = self.screenshot(window).picture_mismatches(origin, SCALE, pixels)
            return not wrong

        wait_until(shows, timeout, lambda: f"{what}: " + "; ".join(wrong[:6]))

    def wait_for_exit(self, timeout=10):
        try:
            return self.program.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"kerval still runs {timeout} s later")

    def alive_for(self, seconds):
        time.sleep(seconds)
        return self.program.poll() is None


def wait_until(condition, timeout, message):
    deadline = time.monotonic() + timeout
    while True:
        if condition():
            return
        if time.monotonic() > deadline:
            raise Failure(message() if callable(message) else message)
        time.sleep(0.2)


def expect_status_zero(session, how):
    status = session.wait_for_exit()
    check(status == 0, f"{how} ended kerval with status {status}: {session.program_errors()}")


# The cases.

def menu_full_screen(session):
    """The program starts full-screen, the menu scaled by 2 and centred on black."""
    wait_until(lambda: session.geometry() == (SCREEN_WIDTH, SCREEN_HEIGHT, True), 10,
               lambda: f"not full-screen: {session.geometry()}")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    shot = session.screenshot()
    margins = [(0, 0), (SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1), (FULL_SCREEN_ORIGIN[0] - 1, 600),
               (800, FULL_SCREEN_ORIGIN[1] - 1), (SCREEN_WIDTH - FULL_SCREEN_ORIGIN[0], 600),
               (800, SCREEN_HEIGHT - FULL_SCREEN_ORIGIN[1])]
    for x, y in margins:
        check(shot.at(x, y) == BLACK, f"the margin at ({x},{y}) is {hex_colour(shot.at(x, y))}")


def alt_enter_switches_mode(session):
    """Alt+Enter: a window at the largest whole scale that fits, then full-screen again."""
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    for keys in (["alt+Return"], ["alt+KP_Enter"]):
        session.key(*keys)
        wait_until(lambda: session.geometry() == (640 * SCALE, 480 * SCALE, False), 10,
                   lambda: f"after {keys} the window is {session.geometry()}")
        session.wait_for_picture((0, 0), MENU_PIXELS, f"windowed menu after {keys}",
                                 window=session.window)
        session.key(*keys)
        wait_until(lambda: session.geometry() == (SCREEN_WIDTH, SCREEN_HEIGHT, True), 10,
                   lambda: f"after the second {keys} the window is {session.geometry()}")
        session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, f"menu after two {keys}")
    check(session.program.poll() is None, "Alt+Enter ended the program")


def window_option(session):
    """--window starts in the window that Alt+Enter gives; Esc still ends it with status 0."""
    wait_until(lambda: session.geometry() == (640 * SCALE, 480 * SCALE, False), 10,
               lambda: f"with --window the window is {session.geometry()}")
    session.wait_for_picture((0, 0), MENU_PIXELS, "windowed menu", window=session.window)
    session.key("Escape")
    expect_status_zero(session, "Esc at the menu of a --window start")


def game_key_and_escape(session):
    """"1" brings the Chess board, Esc at its figure prompt the menu, Esc there ends it."""
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    session.key("1")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, CHESS_PIXELS, "Chess board after 1")
    session.key("Escape")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu after Esc in the game")
    session.key("Escape")
    expect_status_zero(session, "Esc at the menu")


def typed_keys_in_a_puzzle(session):
    """Characters come from text input, once per press; Alt+Enter is no Enter; keypad Enter is."""
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    session.key("1")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, CHESS_PIXELS, "Chess board after 1")
    # Figure 2, column C typed with Shift, row 5: the piece goes to C5 and both are echoed.
    session.key("2", "shift+c", "5")
    origin = FULL_SCREEN_ORIGIN

    def placed():
        shot = session.screenshot()
        return (shot.count_in_picture(origin, SCALE, COLUMN_ECHO, LIGHT_GREY) == LARGE_C_PIXELS
                and shot.count_in_picture(origin, SCALE, ROW_ECHO, LIGHT_GREY) == LARGE_5_PIXELS
                and squares_cleared(shot) == ["C5"])

    wait_until(placed, 15, lambda: "after 2, C, 5 the echo cells and board show "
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
    wait_until(lambda: session.geometry() == (SCREEN_WIDTH, SCREEN_HEIGHT, True), 10,
               lambda: f"not full-screen again: {session.geometry()}")
    time.sleep(0.5)
    check(squares_cleared(session.screenshot()) == ["C5"], "Alt+Enter showed the solution")
    session.key("KP_Enter")
    wait_until(lambda: len(squares_cleared(session.screenshot())) >= 5, 10,
               "keypad Enter did not show the solution")
    session.key("Escape")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu after Esc in the game")


def held_escape_counts_once(session):
    """Esc held at the figure prompt leaves the puzzle; its auto-repeat must not end the program."""
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    session.key("1")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, CHESS_PIXELS, "Chess board after 1")
    session.run("xdotool", "keydown", "Escape")
    time.sleep(1.5)  # well past the X server's auto-repeat delay of 660 ms
    session.run("xdotool", "keyup", "Escape")
    check(session.alive_for(1), "a held Esc ended the program")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu after a held Esc")


def escape_ends(session):
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    session.key("Escape")
    expect_status_zero(session, "Esc at the menu")


def window_close_ends(session):
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    session.run("wmctrl", "-i", "-c", session.window)
    expect_status_zero(session, "closing the window")


def sigint_ends(session):
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    session.program.send_signal(signal.SIGINT)
    expect_status_zero(session, "SIGINT")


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


def play_every_game(session):
    """Each game from the menu to the verdict and back: Enter reveals the solution, which is
    then typed in (Makruk with two pieces swapped); the verdicts come on text row 2."""
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu")
    for game, (key, columns, rows, _, icon_pixels) in GAMES.items():
        session.key(key)
        # The prompt: six spaces (seven in Makruk), then green text.
        first = 8 if game == "Makruk" else 7
        wait_until(lambda: green_from_column(session.screenshot(), first), 15,
                   f"no {game} prompt on text row 2")
        session.key("Return")
        figures = {}

        def revealed():
            figures.update(revealed_figures(session.screenshot(), game))
            return len(figures) == len(icon_pixels)

        wait_until(revealed, 15, lambda: f"{game}: Enter revealed {figures}")
        wrong = game == "Makruk"
        order = list(range(1, len(icon_pixels) + 1))
        if wrong:
            order[0], order[1] = order[1], order[0]
        keys = []
        for figure, square_of in zip(range(1, len(order) + 1), order):
            c, d = figures[square_of]
            keys += [str(figure), "abcdefghi"[c - 1], str(d % 10)]
        session.key(*keys)
        # Success: 23 spaces before "C o n g r a t"; failure: 19 before "I n a c c".
        verdict_column = 20 if wrong else 24
        wait_until(lambda: green_from_column(session.screenshot(), verdict_column), 15,
                   f"{game}: no {'failure' if wrong else 'success'} verdict on text row 2")
        session.key("space")
        session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, f"menu after {game}")
    session.key("Escape")
    expect_status_zero(session, "Esc at the menu after four games")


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
    wait_until(verdict, 15, "no verdict on text row 2 after five clicked placements")
    cleared = squares_cleared(session.screenshot())
    check(all(square in cleared for square in ("A1", "B1", "C1", "D1", "E1")),
          f"the clicked pieces are not on A1 to E1: {cleared}")
    session.click(320, 470)
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu after a click at the verdict")
    check(session.program.poll() is None, "clicks ended the program")


# A code of the headless tests' table and its solution, figure: (column, labelled row), as the
# plain generation of the tests draws it from the code's seed.
OPENING_CODE = "C-3MP3PJJSQ"
OPENING_SOLUTION = {1: (7, 4), 2: (2, 3), 3: (1, 7), 4: (5, 1), 5: (4, 6)}


def puzzle_code_opens_its_puzzle(session):
    """--puzzle CODE: that puzzle at once, its code in the title and on standard output; the
    menu after it has the plain title, and the next puzzle tells its own code."""
    wait_until(lambda: session.title() == f"{WINDOW_NAME} \u2014 {OPENING_CODE}", 10,
               lambda: f"the title is {session.title()!r}")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, CHESS_PIXELS, "Chess board of the code")
    check(session.program_output() == f"puzzle {OPENING_CODE}\n",
          f"standard output: {session.program_output()!r}")
    session.key("Return")
    figures = {}

    def revealed():
        figures.update(revealed_figures(session.screenshot(), "Chess"))
        return len(figures) == 5

    wait_until(revealed, 15, lambda: f"Enter revealed {figures}")
    check(figures == OPENING_SOLUTION, f"the solution is {figures}, not {OPENING_SOLUTION}")
    session.key("Escape")
    session.wait_for_picture(FULL_SCREEN_ORIGIN, MENU_PIXELS, "menu after the code's puzzle")
    check(session.title() == WINDOW_NAME, f"the menu's title is {session.title()!r}")
    session.key("3")
    wait_until(lambda: session.title().startswith(f"{WINDOW_NAME} \u2014 X-"), 10,
               lambda: f"the Xiangqi puzzle's title is {session.title()!r}")
    code = session.title().split(" ")[-1]
    check(session.program_output() == f"puzzle {OPENING_CODE}\npuzzle {code}\n",
          f"standard output: {session.program_output()!r}")
    session.key("Escape", "Escape")
    expect_status_zero(session, "Esc at the menu")


CASES = {
    "clicked_puzzle": clicked_puzzle,
    "menu_full_screen": menu_full_screen,
    "alt_enter_switches_mode": alt_enter_switches_mode,
    "game_key_and_escape": game_key_and_escape,
    "typed_keys_in_a_puzzle": typed_keys_in_a_puzzle,
    "held_escape_counts_once": held_escape_counts_once,
    "play_every_game": play_every_game,
    "escape_ends": escape_ends,
    "window_close_ends": window_close_ends,
    "sigint_ends": sigint_ends,
    "sigterm_ends": sigterm_ends,
    "window_option": window_option,
    "puzzle_code_opens_its_puzzle": puzzle_code_opens_its_puzzle,
}

# The command line a case starts the program with; the others start it without arguments.
CASE_ARGUMENTS = {"window_option": ["--window"],
                  "puzzle_code_opens_its_puzzle": ["--puzzle", OPENING_CODE.lower()]}


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(CASES))
        return 0
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        print(f"usage: {sys.argv[0]} KERVAL {{{','.join(CASES)}}}", file=sys.stderr)
        return 2
    kerval, case = sys.argv[1], sys.argv[2]
    # A test runner's timeout sends SIGTERM: leave through the cleanup, not around it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if shutil.which("Xvfb") is None:
        print("SKIPPED: Xvfb is not installed (Debian package xvfb); the real window is not tested")
        return SKIP
    missing = sorted({package for tool, package in REQUIRED_TOOLS.items()
                      if shutil.which(tool) is None})
    if missing:
        print(f"FAILED: Xvfb is here but these Debian packages are missing: {' '.join(missing)}")
        return 1
    try:
        with Session(kerval, CASE_ARGUMENTS.get(case, [])) as session:
            CASES[case](session)
    except (Failure, subprocess.SubprocessError, OSError) as fault:
        print(f"FAILED {case}: {fault}")
        return 1
    print(f"passed {case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
