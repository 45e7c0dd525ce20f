#!/usr/bin/env python3
"""kerval in real terminals: tmux for the text view and the ways out, xterm (as a VT340, sixel),
mlterm, kitty (kitty graphics) and foot (in a Wayland compositor's X window) in Xvfb for the
pictures, and over SSH into an sshd of the test's own.

Usage: kerval_terminal.py KERVAL REFERENCE SOLVER CASE; kerval_terminal.py --list prints the
cases, one a line (CTest registers one test per case). REFERENCE is screen_after_keys, which
draws the same screens through the headless backend; SOLVER is solve_counts, the tests' solver
on counts read as text. Exit status 0 when the case passed, 77 when a program it
needs is not installed, anything else when it failed.

Every wait polls for its condition (a line of text, a picture, a file, an ended process) with a
deadline that holds on a loaded machine; nothing sleeps for a fixed time to let things settle.
"""

import base64
import fcntl
import os
import pty
import re
import select
import shlex
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from kerval_cases import (  # noqa: E402  (what the real-window and terminal tests share)
    DEADLINE, PALETTE, Cases, Failure, check, die_with_parent, process_alive, screenshot,
    start_xvfb, stop_processes, wait_until)

# The puzzle of each game that the picture cases play: the solution comes from the reference.
CODES = {"Chess": "C-3MP3PJJSQ", "Makruk": "M-D532N1H3D", "Xiangqi": "X-ZVEBN63P9",
         "Shogi": "S-83N6D7ADT"}

WIDTH, HEIGHT = 640, 480


# What a run whose terminal is hung up under it gets in its environment besides. A sanitizer
# build asks for its leak check at exit to be left out there: the check stops every thread
# with ptrace, and the SIGCONT that the hang-up sends kerval's process group as the shell above
# it ends cancels that stop, so the check waits for good (tests/terminal/CMakeLists.txt).
HANGUP_ENV = os.environ.get("KERVAL_HANGUP_ENV", "")
if not re.fullmatch(r"([A-Z_]+=[\w=:,.-]*( |$))*", HANGUP_ENV):
    sys.exit(f"KERVAL_HANGUP_ENV is not NAME=VALUE words: {HANGUP_ENV!r}")


def process_gone(pid):
    """Whether pid has ended (a zombie counts as ended: it runs no more)."""
    return not process_alive(pid)


# The cases, in the order declared; each names the run it needs (run=) and the programs it
# needs besides Python (needs=), without which it is skipped.
case = Cases(__doc__)


class Run:
    """One case's folder, its processes, and the wrapper that starts kerval in a terminal: it
    writes the terminal's mode before and after (stty -g), kerval's pid and exit status."""

    def __init__(self, kerval, reference, solver):
        self.kerval, self.reference, self.solver = kerval, reference, solver
        self.work = tempfile.mkdtemp(prefix="kerval-terminal-")
        self.processes = []
        self.tmux_socket = None
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        self.env["XDG_DATA_HOME"] = self.path("data")

    def path(self, name):
        return os.path.join(self.work, name)

    def wrapper(self, arguments, env_prefix=""):
        """A shell command line that runs kerval with its terminal's mode recorded around it."""
        w = shlex.quote(self.work)
        command = " ".join(shlex.quote(a) for a in [self.kerval, *arguments])
        # kerval in the terminal's foreground process group, as a command a shell started: the
        # inner shell tells its pid and becomes kerval.
        # The player's journal of results in the case's folder, on this side of SSH or the other.
        inner = (f"echo $$ >{w}/pid.new; mv {w}/pid.new {w}/pid; "
                 f"XDG_DATA_HOME={w}/data {env_prefix} exec {command}")
        script = (f"stty -g >{w}/before; sh -c {shlex.quote(inner)}; echo $? >{w}/status.new; "
                  f"mv {w}/status.new {w}/status; "
                  f"stty -g >{w}/after.new; mv {w}/after.new {w}/after; exec sleep 600")
        return ["bash", "-c", script]

    def read(self, name):
        try:
            with open(self.path(name)) as f:
                return f.read().strip()
        except OSError:
            return None

    def kerval_pid(self):
        wait_until(lambda: self.read("pid"), "kerval did not start")
        return int(self.read("pid"))

    def expect_handed_back(self, how):
        wait_until(lambda: self.read("after") is not None,
                   lambda: f"{how}: kerval did not end; its terminal shows:\n{self.shown()}")
        check(self.read("status") == "0", f"{how}: exit status {self.read('status')}")
        check(self.read("before") == self.read("after"),
              f"{how}: the terminal's mode was {self.read('before')}, "
              f"is {self.read('after')} after")

    def shown(self):
        return ""

    def close(self):
        if self.tmux_socket:
            subprocess.run(["tmux", "-S", self.tmux_socket, "kill-server"],
                           capture_output=True)
        stop_processes(self.processes)
        shutil.rmtree(self.work, ignore_errors=True)


# --- tmux: the text view and the ways out ---------------------------------------------------

class Tmux(Run):
    def start(self, arguments, columns=100, rows=40, env_prefix=""):
        self.tmux_socket = self.path("tmux.socket")
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", str(columns), "-y", str(rows),
                  shlex.join(self.wrapper(arguments, env_prefix)))
        self.tmux("set-option", "-g", "history-limit", "5000")

    def tmux(self, *arguments):
        return subprocess.run(["tmux", "-S", self.tmux_socket, *arguments], env=self.env,
                              capture_output=True, text=True, timeout=30).stdout

    def shown(self):
        """Everything the pane has shown, its history included; the blank rows below the last
        line left out, so that what was shown stays a prefix of what is shown later."""
        return self.tmux("capture-pane", "-p", "-J", "-S", "-").rstrip()

    def keys(self, *keys):
        self.tmux("send-keys", *keys)

    def typed(self, text):
        """A run of characters as one paste: tmux hands them over in one write."""
        self.tmux("send-keys", "-l", text)

    def wait_for_text(self, text, what, after=0):
        """Waits until text shows in the pane's output past the position `after`."""
        wait_until(lambda: text in self.shown()[after:],
                   lambda: f"{what}: {text!r} did not show; the pane shows:\n{self.shown()}")


MENU_LINE = "Press number to select game,"
CHESS_PROMPT = "Select figure number (1, 2, 3, 4, 5)"
SUCCESS = "Congratulation!!!"


def text_menu_then(how, run, out):
    """Starts kerval in tmux without a display, waits for the menu, ends it the way `how`."""
    run.start([])
    run.wait_for_text(MENU_LINE, "no display and a terminal: the text view")
    out(run)
    run.expect_handed_back(how)


@case("esc_hands_back", needs=["tmux"], run=Tmux)
def ends_on_esc(run):
    def out(run):
        run.keys("1")
        run.wait_for_text(CHESS_PROMPT, "1 at the menu")
        # A lone Esc leaves the puzzle (nothing follows it to make it a sequence).
        run.keys("Escape")
        wait_until(lambda: run.shown().count(MENU_LINE) >= 2, "Esc did not bring the menu back")
        run.keys("Escape")
    text_menu_then("Esc at the menu", run, out)


def signal_case(name, key=None, sig=None):
    def hands_back(run):
        def out(run):
            if key:
                run.keys(key)
            else:
                os.kill(run.kerval_pid(), sig)
        text_menu_then(name, run, out)
    hands_back.__doc__ = f"{name} hands the terminal back"
    return hands_back


for case_name, signal_name, how in (
        ("sigint_hands_back", "Ctrl+C (SIGINT)", {"key": "C-c"}),
        ("sigquit_hands_back", "Ctrl+\\ (SIGQUIT)", {"key": "C-\\"}),
        ("sigterm_hands_back", "SIGTERM", {"sig": signal.SIGTERM}),
        ("sighup_hands_back", "SIGHUP", {"sig": signal.SIGHUP})):
    case(case_name, needs=["tmux"], run=Tmux)(signal_case(signal_name, **how))


@case("terminal_closed_ends", needs=["tmux"], run=Tmux)
def terminal_closed(run):
    """The terminal goes away under kerval (its tmux server killed, which hangs it up): kerval
    ends."""
    run.start([], env_prefix=HANGUP_ENV)
    run.wait_for_text(MENU_LINE, "the text view")
    pid = run.kerval_pid()
    run.tmux("kill-server")
    run.tmux_socket = None
    wait_until(lambda: process_gone(pid), "kerval still runs after its terminal closed")


@case("terminal_gone_ends", run=Run)
def terminal_gone_without_hangup(run):
    """A terminal that closes without a hang-up signal (it is not kerval's controlling
    terminal, so none comes): the end of its input ends kerval, with status 0."""
    master, slave = os.openpty()
    program = subprocess.Popen([run.kerval, "--terminal=text"], stdin=slave, stdout=slave,
                               stderr=subprocess.DEVNULL, env=run.env, start_new_session=True)
    os.close(slave)
    output = b""
    deadline = time.monotonic() + DEADLINE
    try:
        while MENU_LINE.encode() not in output:
            check(time.monotonic() < deadline, lambda: f"no text view: {output[:300]!r}")
            if select.select([master], [], [], 1)[0]:
                output += os.read(master, 65536)
    finally:
        os.close(master)
    try:
        status = program.wait(timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        program.kill()
        raise Failure("kerval still runs after its terminal closed")
    check(status == 0, f"kerval ended with status {status} when its terminal closed")


@case(needs=["tmux"], run=Tmux)
def pasted_keys(run):
    """A whole answer pasted at once, with more keys than the queue holds (18: three 9s, which
    the figure prompt ignores, after the first figure): taken as typed, none pushed out."""
    code = CODES["Chess"]
    solution = subprocess.run([run.reference, code, run.work], capture_output=True, text=True,
                              check=True, timeout=60).stdout.strip()
    run.start(["--puzzle", code])
    run.wait_for_text(CHESS_PROMPT, "the Chess prompt of the code")
    run.typed(solution[:3] + "999" + solution[3:])
    run.wait_for_text(SUCCESS, "the verdict after a pasted answer")
    run.keys("Space")
    wait_until(lambda: run.shown().count(MENU_LINE) >= 1, "no menu after the verdict")
    run.keys("Escape")
    run.expect_handed_back("Esc after a pasted answer")


# The games as the menu's text names them, and their keys; the bot finds both in the text.
GAME_KEYS = ["1 - Chess", "2 - Makruk", "3 - Xiangqi", "4 - Shogi"]


def board_in_text(text):
    """The last board table the text shows: its column letters, row labels and counts."""
    lines = text.splitlines()
    start = max(i for i, line in enumerate(lines) if line.strip() == "Board")
    body = [line for line in lines[start + 1:]]
    while body and not body[0].strip() or body and body[0].strip().startswith("The solution"):
        body.pop(0)
    columns = body[0].split()
    rows, counts = [], []
    for line in body[1:]:
        fields = line.split()
        if len(fields) != len(columns) + 1 or not all(f.isdigit() for f in fields[1:]):
            break
        rows.append(fields[0])
        counts.append(fields[1:])
    return columns, rows, counts


@case("text_bot_every_game", needs=["tmux"], run=Tmux)
def text_bot(run):
    """A puzzle of every game from the text view alone: the bot reads the menu's games and the
    board's counts from the captured text, solves them with the tests' solver and types the
    answer; the verdict must be the success."""
    run.start([])
    run.wait_for_text(MENU_LINE, "no display and a terminal: the text view")
    for entry in GAME_KEYS:
        run.wait_for_text(entry, "the menu's games")
        key, game = entry.split(" - ")
        mark = len(run.shown())
        run.keys(key)
        wait_until(lambda: "Figures" in run.shown()[mark:],
                   lambda: f"{game}: no board in the text:\n{run.shown()[mark:]}")
        columns, rows, counts = board_in_text(run.shown()[mark:])
        check(counts and len(rows) in (8, 9, 10), lambda: f"{game}: no counts read: {rows}")
        answer = subprocess.run([run.solver, game], input="\n".join(" ".join(r) for r in counts),
                                capture_output=True, text=True, check=True, timeout=120).stdout
        pairs = answer.split()
        check(pairs, f"{game}: the solver found no placement for {counts}")
        keys = ""
        for figure in range(len(pairs) // 2):
            column, row = int(pairs[2 * figure]), int(pairs[2 * figure + 1])
            keys += str(figure + 1) + columns[column - 1].lower() + rows[row - 1]
        mark = len(run.shown())
        run.typed(keys)
        run.wait_for_text(SUCCESS, f"{game}: the verdict after {keys}", after=mark)
        mark = len(run.shown())
        run.keys("Space")
        run.wait_for_text(MENU_LINE, f"{game}: the menu after the verdict", after=mark)
    run.keys("Escape")
    run.expect_handed_back("Esc after every game")


@case("too_small_terminal", needs=["tmux"], run=Tmux)
def too_small(run):
    """A terminal too small even for the text view: one clear line and status 1."""
    run.start([], columns=30, rows=8)
    wait_until(lambda: run.read("after") is not None, "kerval did not end in a tiny terminal")
    check(run.read("status") == "1", f"status {run.read('status')} in a tiny terminal")
    check("kerval: the terminal is too small" in run.shown(),
          lambda: f"no message in a tiny terminal:\n{run.shown()}")
    check(run.read("before") == run.read("after"), "the tiny terminal's mode changed")


MORE_LINE = "-- more: Space --"


@case("text_pages_in_the_smallest_terminal", needs=["tmux"], run=Tmux)
def text_pages(run):
    """At 40x12, the smallest terminal taken, a Xiangqi puzzle's description is taller than the
    screen: it comes a page at a time behind a more line that Space moves on, and every line the
    pane ever got was on its screen, at a pause, before it scrolled away. The solution typed
    while the first page waits is taken whole and in order (the verdict is the success); Esc at
    a page that waits leaves the puzzle, as Esc does."""
    code = CODES["Xiangqi"]
    solution, _ = reference_screens(run, code)
    run.start(["--puzzle", code], columns=40, rows=12)

    def screen():
        """The pane's rows as they stand (never empty: a first row even before any output)."""
        return run.tmux("capture-pane", "-p").rstrip("\n").splitlines() or [""]

    seen = set()

    def page_through(until):
        """Reads each page that waits and moves on with Space, up to a screen that waits not
        and shows `until`."""
        while True:
            wait_until(lambda: MORE_LINE in screen()[-1] or any(until in r for r in screen()),
                       lambda: f"no page and no {until!r}:\n{run.shown()}")
            page = screen()
            seen.update(page)
            if MORE_LINE not in page[-1]:
                return
            run.keys("Space")
            wait_until(lambda: screen() != page,
                       lambda: f"Space did not move on from:\n" + "\n".join(page))

    wait_until(lambda: MORE_LINE in screen()[-1],
               lambda: f"no more line under the first page:\n{run.shown()}")
    run.typed(solution)
    page_through(SUCCESS)
    wait_until(lambda: SUCCESS in run.shown(), "no verdict")
    seen.update(screen())
    written = run.shown().splitlines()
    unseen = [line for line in written if line.strip() and line not in seen]
    check(not unseen, lambda: f"lines scrolled away unread: {unseen}")
    check(not any(MORE_LINE in line for line in written[:-1]),
          lambda: f"a more line was left in the text:\n{run.shown()}")
    columns, rows, counts = board_in_text(run.shown())
    check(len(columns) == 9 and len(rows) == 10 and all(len(c) == 9 for c in counts),
          lambda: f"the board came incomplete: {columns} {rows} {counts}")
    # Back to the menu, the puzzle again, Esc while its first page waits: the menu.
    mark = len(run.shown())
    run.keys("Space")
    run.wait_for_text(MENU_LINE, "the menu after the verdict", after=mark)
    mark = len(run.shown())
    run.keys("3")
    wait_until(lambda: MORE_LINE in screen()[-1], "no more line under Xiangqi's first page")
    run.keys("Escape")
    run.wait_for_text(MENU_LINE, "Esc at a waiting page", after=mark)
    run.keys("Escape")
    run.expect_handed_back("Esc at the menu after paging")


# --- a terminal that never answers ---------------------------------------------------------

def in_a_pty(run, term, arguments, check_output):
    """kerval on a pseudo-terminal that answers nothing: its output read until the text view's
    menu shows, then checked; then Esc, which must end it with status 0."""
    pid, fd = pty.fork()
    if pid == 0:
        env = dict(run.env, TERM=term)
        os.execve(run.kerval, [run.kerval, *arguments], env)
    output = b""
    deadline = time.monotonic() + DEADLINE
    try:
        while MENU_LINE.encode() not in output:
            check(time.monotonic() < deadline,
                  lambda: f"no text view on a {term} terminal: {output[:400]!r}")
            ready, _, _ = select.select([fd], [], [], 1)
            if ready:
                output += os.read(fd, 65536)
        check_output(output)
        os.write(fd, b"\x1b")
        _, status = os.waitpid(pid, 0)
        check(os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, f"Esc ended with {status}")
    finally:
        if not process_gone(pid):
            os.kill(pid, signal.SIGKILL)
        os.close(fd)


@case("silent_terminal_text", run=Run)
def silent_terminal(run):
    """A terminal that answers no query: kerval asks, then shows the text view by itself."""
    def asked_then_text(output):
        check(b"\x1b[c" in output, "kerval did not ask for the device attributes")
        after = output.split(b"\x1b[c", 1)[1]
        check(b"\x1bP" not in after and b"\x1b_G" not in after,
              "pictures were sent to a terminal that said nothing")
    in_a_pty(run, "xterm-256color", ["--terminal"], asked_then_text)


@case("dumb_terminal_text", run=Run)
def dumb_terminal(run):
    """TERM=dumb and no display: the text view at once, without a single escape byte (a dumb
    terminal would print the queries)."""
    def plain(output):
        check(b"\x1b" not in output, lambda: f"escape bytes to a dumb terminal: {output[:300]!r}")
        check(b"\r\r\n" not in output and b"\r\n" in output,
              lambda: f"lines not ended by one newline: {output[:300]!r}")
    in_a_pty(run, "dumb", [], plain)


@case("text_news_one_line_a_key", run=Run)
def text_news_one_line_a_key(run):
    """In the text view a new screen is written whole, and after that each key within it gets
    its one line of news, not the whole description again: a screen reader says each thing
    once."""
    terminal = FakeTerminal(run, [], {}, term="dumb")
    try:
        terminal.wait_for(lambda out: MENU_LINE.encode() in out, "no text view of the menu")
        os.write(terminal.fd, b"1")
        terminal.wait_for(lambda out: CHESS_PROMPT.encode() in out, "no Chess board in text")
        # A figure chosen, its column, its row: each key's news once the one before is in.
        segments = []
        for key in (b"1", b"a", b"1"):
            mark = len(terminal.output)
            os.write(terminal.fd, key)
            terminal.wait_for(lambda out: len(out) > mark and out.endswith(b"\n"),
                              f"no news after {key!r}")
            segments.append(terminal.output[mark:])
        for key, segment in zip(("1", "a", "1"), segments):
            check(segment.count(b"\n") == 1 and b"Board" not in segment,
                  lambda: f"after {key!r} the terminal got {segment!r}, not one line of news")
        # Esc at the figure prompt: the menu; Esc there: the end.
        menus = terminal.output.count(MENU_LINE.encode())
        os.write(terminal.fd, b"\x1b")
        terminal.wait_for(lambda out: out.count(MENU_LINE.encode()) > menus, "no menu after Esc")
        terminal.end_with_esc("the menu")
    finally:
        terminal.close()


# --- terminals that answer as the test says -----------------------------------------------

class FakeTerminal:
    """kerval on a pseudo-terminal of the test's own, which answers kerval's queries as it is
    told (answers: query bytes -> reply bytes, None for none) and has the size it is given,
    in cells and pixels. Everything kerval writes is kept in `output`."""

    def __init__(self, run, arguments, answers, size=(100, 40, 0, 0), term="xterm-256color",
                 job_control=False):
        self.answers, self.output, self.asked = answers, b"", set()
        # The mode a new pseudo-terminal has, which kerval must leave as it found it.
        master, slave = os.openpty()
        self.found = termios.tcgetattr(master)
        os.close(master)
        os.close(slave)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            env = dict(run.env, TERM=term)
            if job_control:
                # kerval as a job of its own in the foreground, its parent in the session
                # beside it, as a shell with job control starts it: only such a job can stop.
                job = os.fork()
                if job == 0:
                    os.setpgid(0, 0)
                    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
                    os.tcsetpgrp(0, os.getpid())
                    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
                    os.execve(run.kerval, [run.kerval, *arguments], env)
                _, status = os.waitpid(job, 0)
                os._exit(os.waitstatus_to_exitcode(status) & 255)
            os.execve(run.kerval, [run.kerval, *arguments], env)
        self.resize(*size)
        self.kerval = self.pid
        if job_control:
            children = f"/proc/{self.pid}/task/{self.pid}/children"
            wait_until(lambda: open(children).read().split(), "kerval's job did not start")
            self.kerval = int(open(children).read().split()[0])

    def resize(self, columns, rows, pixel_width, pixel_height):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ,
                    struct.pack("HHHH", rows, columns, pixel_width, pixel_height))

    def pump(self, timeout=0.2):
        """Reads what kerval wrote within the timeout and answers each query once."""
        if select.select([self.fd], [], [], timeout)[0]:
            try:
                self.output += os.read(self.fd, 1 << 16)
            except OSError:
                return
        for query, reply in self.answers.items():
            count = self.output.count(query)
            if count > len([q for q in self.asked if q[0] == query]):
                self.asked.add((query, count))
                if reply is not None:
                    os.write(self.fd, reply)

    def wait_for(self, condition, what):
        wait_until(lambda: self.pump() or condition(self.output),
                   lambda: f"{what}; kerval wrote {self.output[-600:]!r}")

    def read_to_end(self):
        """Reads what is left once kerval has ended (its side closed, the read fails)."""
        while select.select([self.fd], [], [], DEADLINE)[0]:
            try:
                data = os.read(self.fd, 1 << 16)
            except OSError:
                return
            if not data:
                return
            self.output += data

    def mode(self):
        return termios.tcgetattr(self.fd)

    def end_with_esc(self, where):
        """Esc where it ends the program (the menu, a column or row prompt): status 0."""
        os.write(self.fd, b"\x1b")
        status = self.wait_for_end(f"Esc at {where}")
        check(status == 0, f"Esc at {where} ended it with status {status}")

    def status(self):
        """kerval's exit status once it has ended, else None."""
        pid, status = os.waitpid(self.pid, os.WNOHANG)
        if pid == 0:
            return None
        self.pid = None
        return os.waitstatus_to_exitcode(status)

    def wait_for_end(self, what, reading=True):
        """kerval's exit status once it has ended; reading=False: the terminal reads nothing
        meanwhile, as one that has stopped reading."""
        ended = []

        def end():
            if reading:
                self.pump(0.05)
            else:
                time.sleep(0.05)
            status = self.status()
            if status is not None:
                ended.append(status)
            return ended
        wait_until(end, f"{what}: kerval did not end")
        return ended[0]

    def close(self):
        if self.pid is not None and not process_gone(self.pid):
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.fd)


# The answers of xterm as a VT340: sixel in its device attributes, its text area in pixels.
def vt340_answers(pixel_width=640 * 2, pixel_height=480 * 2 + 40, graphics=None):
    return {b"\x1b[c": b"\x1b[?63;1;2;4;6;9;15;22c",
            b"\x1b[14t": b"\x1b[4;%d;%dt" % (pixel_height, pixel_width),
            b"\x1b[?2;4;0S": graphics}


def peak_memory_kilobytes(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def sixel_sizes(output):
    """The width and height of every sixel image in the output, from its raster attributes."""
    return [(int(w), int(h)) for w, h in re.findall(rb'\x1bP[0-9;]*q"1;1;(\d+);(\d+)', output)]


@case("terminal_claims_huge_sizes", run=Run)
def terminal_claims_huge_sizes(run):
    """A terminal that claims a million pixels in its answer, or a pty of 65535 x 65535 pixels:
    the picture at the capped scale, within 300 MB; Esc ends it with status 0."""
    for name, answers, size in [
            ("answer of 1,000,000 px", vt340_answers(1000000, 1000000), (200, 100, 0, 0)),
            ("pty of 65535 px", vt340_answers(), (200, 100, 65535, 65535))]:
        terminal = FakeTerminal(run, ["--terminal"], answers, size)
        try:
            # The whole picture written: the line under it follows.
            terminal.wait_for(lambda out: sixel_sizes(out) and out.rfind(b"\x1b[K") >
                              out.rfind(b"\x1bP"), f"{name}: no picture")
            sizes = sixel_sizes(terminal.output)
            check(all(w <= 640 * 8 and h <= 480 * 8 for w, h in sizes),
                  f"{name}: pictures of {sizes}")
            memory = peak_memory_kilobytes(terminal.pid)
            check(memory < 300 * 1024, f"{name}: {memory} kB at its peak")
            os.write(terminal.fd, b"\x1b")
            status = terminal.wait_for_end(f"{name}: Esc")
            check(status == 0, f"{name}: Esc ended with status {status}")
        finally:
            terminal.close()


def kitty_images(output):
    """The kitty commands in the output in order: ("place", id, width, height) for an image
    sent (its size from its PNG's header), ("delete", id) for one deleted."""
    commands = []
    for keys, payload in re.findall(rb"\x1b_G([^;\x1b]*);?([^\x1b]*)\x1b\\", output):
        fields = dict(field.split(b"=", 1) for field in keys.split(b",") if b"=" in field)
        if fields.get(b"a") == b"T":
            header = base64.b64decode(payload[:32])
            width, height = struct.unpack(">II", header[16:24])
            commands.append(("place", int(fields[b"i"]), width, height))
        elif fields.get(b"a") == b"d":
            commands.append(("delete", int(fields[b"i"])))
    return commands


@case("kitty_never_blank", run=Run)
def kitty_never_blank(run):
    """A puzzle played in a terminal that answers as kitty: only changed areas are sent, and an
    image is deleted only once a whole picture placed after it covers it, so no key shows a
    blank between the old picture and the new."""
    code = CODES["Chess"]
    solution, _ = reference_screens(run, code)
    answers = {b"\x1b_Gi=31": b"\x1b_Gi=31;OK\x1b\\", b"\x1b[c": b"\x1b[?62;22c"}
    terminal = FakeTerminal(run, ["--terminal", "--puzzle", code], answers, (100, 40, 800, 800))
    try:
        terminal.wait_for(lambda out: kitty_images(out), "no kitty image")
        for key in solution + " 2":
            before = len(terminal.output)
            os.write(terminal.fd, key.encode())
            terminal.wait_for(lambda out: kitty_images(out[before:]) and
                              out.rfind(b"H") > out.rfind(b"\x1b\\"),
                              f"no picture after {key!r}")
        commands = kitty_images(terminal.output)
        whole = [c[1] for c in commands if c[0] == "place" and c[2:] == (640, 480)]
        check(len(whole) >= 2, f"fewer than two whole pictures: {commands}")
        check(any(c[0] == "place" and c[2:] != (640, 480) for c in commands),
              f"no key sent a changed area alone: {commands}")
        for k, command in enumerate(commands):
            if command[0] == "delete":
                check(any(c[0] == "place" and c[2:] == (640, 480) and c[1] > command[1]
                          for c in commands[:k]),
                      f"image {command[1]} deleted before a whole picture replaced it: "
                      f"{commands}")
        os.write(terminal.fd, b"\x1b")
        terminal.wait_for(lambda out: kitty_images(out[-20000:]), "no menu after Esc")
        terminal.end_with_esc("the menu")
    finally:
        terminal.close()


@case("daily_share_line_under_the_picture", run=Run)
def daily_share_line_under_the_picture(run):
    """A past day's daily in sixel pictures, every figure on A1: after the verdict the share
    line stands on the line under the picture, before the puzzle's code, and goes with it
    when the menu comes back."""
    terminal = FakeTerminal(run, ["--terminal", "--daily", "2026-12-20"], vt340_answers())
    try:
        terminal.wait_for(lambda out: sixel_sizes(out), "no picture of the menu")
        os.write(terminal.fd, b"1")
        code_line = re.compile(rb"\x1b\[(\d+);1H\x1b\[Kpuzzle (C-\w+)")
        terminal.wait_for(lambda out: code_line.search(out), "no code under the Chess board")
        row, code = code_line.search(terminal.output).groups()
        mark = len(terminal.output)
        os.write(terminal.fd, b"1a12a13a14a15a1")
        share = re.compile(rb"\x1b\[" + row + rb";1H\x1b\[Kkerval daily 2026-12-20 Chess: "
                           rb"missed after \d+:\d\d, played \d{4}-\d\d-\d\d  puzzle " + code)
        terminal.wait_for(lambda out: share.search(out, mark),
                          "no share line on the line under the picture")
        mark = len(terminal.output)
        os.write(terminal.fd, b" ")
        terminal.wait_for(lambda out: re.search(rb"\x1b\[" + row + rb";1H\x1b\[K(?!kerval)",
                                                out[mark:]),
                          "the line under the menu still holds the share line")
        terminal.end_with_esc("the menu")
    finally:
        terminal.close()


@case("resize_keeps_the_picture", run=Run)
def resize_keeps_the_picture(run):
    """A resize that keeps the scale and the cells draws nothing again: the next key sends its
    changed areas alone, without a clear; one that changes the scale draws the whole picture
    again at the new one."""
    terminal = FakeTerminal(run, ["--terminal", "--puzzle", CODES["Chess"]], vt340_answers(),
                            (100, 40, 800, 640))
    try:
        terminal.wait_for(lambda out: (640, 480) in sixel_sizes(out) and
                          out.rfind(b"\x1b[K") > out.rfind(b"\x1bP"), "no picture")
        for cells, pixels, scale in [((110, 44), (880, 704), 1), ((100, 40), (1300, 1040), 2)]:
            before = len(terminal.output)
            terminal.resize(*cells, *pixels)
            os.kill(terminal.pid, signal.SIGWINCH)
            os.write(terminal.fd, b"1" if scale == 1 else b"2")
            terminal.wait_for(lambda out: sixel_sizes(out[before:]),
                              f"nothing drawn after a resize to {cells}")
            after = terminal.output[before:]
            if scale == 1:
                check(b"\x1b[2J" not in after and (640, 480) not in sixel_sizes(after),
                      lambda: f"a resize keeping the scale drew {sixel_sizes(after)}")
            else:
                terminal.wait_for(lambda out: (1280, 960) in sixel_sizes(out[before:]),
                                  "no whole picture at scale 2 after the resize")
        terminal.end_with_esc("the column prompt")
    finally:
        terminal.close()


@case("small_terminal_text_then_picture", run=Run)
def small_terminal_text_then_picture(run):
    """A sixel terminal of 80x24 cells in 480x312 pixels (xterm's at 80x24): the text view, no
    picture that would scroll; grown, the picture; made small again, the text view whole again
    and no picture drawn meanwhile; grown again, the picture."""
    terminal = FakeTerminal(run, ["--terminal"], vt340_answers(), (80, 24, 480, 312))
    try:
        for round in range(2):
            terminal.wait_for(lambda out: out.count(MENU_LINE.encode()) > round,
                              "no text view in a small terminal")
            check(round > 0 or not sixel_sizes(terminal.output),
                  "a picture in a terminal too small for it")
            before = len(terminal.output)
            terminal.resize(120, 50, 960, 800)
            os.kill(terminal.pid, signal.SIGWINCH)
            os.write(terminal.fd, b"\x00")  # a key that changes nothing wakes the menu
            terminal.wait_for(lambda out: (640, 480) in sixel_sizes(out[before:]),
                              "no picture once the terminal grew")
            before = len(terminal.output)
            terminal.resize(80, 24, 480, 312)
            os.kill(terminal.pid, signal.SIGWINCH)
            os.write(terminal.fd, b"\x00")
            terminal.wait_for(lambda out: MENU_LINE.encode() in out[before:],
                              "no text view once the terminal was made small again")
            check(not sixel_sizes(terminal.output[before:]), "a picture in the small terminal")
        terminal.end_with_esc("the menu")
    finally:
        terminal.close()


@case("late_answer_is_no_key", run=Run)
def late_answer_is_no_key(run):
    """The device attributes answered after the queries' deadline, with a pause after their
    Esc: read as an answer, not as the Esc key that would end the game at the menu."""
    terminal = FakeTerminal(run, ["--terminal"], {})
    try:
        terminal.wait_for(lambda out: MENU_LINE.encode() in out, "no text view")
        os.write(terminal.fd, b"\x1b")
        time.sleep(0.3)  # the link's pause inside the answer, which is what is tested
        os.write(terminal.fd, b"[?63;1;2;4c")
        os.write(terminal.fd, b"1")
        terminal.wait_for(lambda out: CHESS_PROMPT.encode() in out,
                          "the key after the late answer did not start a puzzle")
        check(terminal.status() is None, "kerval ended on the late answer")
        os.write(terminal.fd, b"\x1b")
        terminal.wait_for(lambda out: out.count(b"Press number") >= 2, "no menu after Esc")
        terminal.end_with_esc("the menu")
    finally:
        terminal.close()


def blocked_in_write(pid):
    try:
        with open(f"/proc/{pid}/syscall") as syscall:
            return syscall.read().split()[0] == "1"  # write(2) on x86-64
    except (OSError, IndexError):
        return False


@case("sigterm_while_terminal_stopped_reading", run=Run)
def sigterm_while_terminal_stopped_reading(run):
    """A terminal that has stopped reading, kerval stuck writing pictures to it: one SIGTERM
    ends it with status 0 and the terminal's mode handed back."""
    terminal = FakeTerminal(run, ["--terminal"], vt340_answers())
    try:
        terminal.wait_for(lambda out: sixel_sizes(out), "no picture")
        # Puzzles and the menu in turn, each a whole new picture, until a write blocks.
        wait_until(lambda: blocked_in_write(terminal.pid) or os.write(terminal.fd, b"1\x1b") and
                   blocked_in_write(terminal.pid), "kerval never blocked in a write")
        started = time.monotonic()
        os.kill(terminal.pid, signal.SIGTERM)
        status = terminal.wait_for_end("SIGTERM", reading=False)
        print(f"# ended {time.monotonic() - started:.2f} s after SIGTERM")
        check(status == 0, f"SIGTERM ended it with status {status}")
        check(terminal.mode() == terminal.found, "the terminal's mode was not handed back")
        # What the terminal reads once it reads again ends with the hand-back: the picture's
        # string ended, the cursor shown, the title as it was; not behind a stale picture.
        terminal.read_to_end()
        check(terminal.output.endswith(b"\x1b[?25h\x1b[23;0t"),
              lambda: f"the terminal read {terminal.output[-200:]!r} last")
    finally:
        terminal.close()


@case("stop_and_continue", run=Run)
def stop_and_continue(run):
    """kill -TSTP: the terminal handed back before kerval stops; SIGCONT (as fg sends it): raw
    mode again, and a single key takes effect without Enter."""
    terminal = FakeTerminal(run, ["--terminal=text"], {}, job_control=True)
    try:
        terminal.wait_for(lambda out: MENU_LINE.encode() in out, "no text view")
        raw = terminal.mode()
        check(raw != terminal.found, "the terminal is not raw while kerval runs")
        os.kill(terminal.kerval, signal.SIGTSTP)
        wait_until(lambda: terminal.pump(0.05) or process_state(terminal.kerval) == "T",
                   "kerval did not stop")
        check(terminal.mode() == terminal.found, "the stopped kerval left the terminal raw")
        os.kill(terminal.kerval, signal.SIGCONT)
        wait_until(lambda: terminal.pump(0.05) or terminal.mode() == raw,
                   "raw mode was not taken again after SIGCONT")
        os.write(terminal.fd, b"1")
        terminal.wait_for(lambda out: CHESS_PROMPT.encode() in out, "1 after SIGCONT")
        os.write(terminal.fd, b"\x1b")
        terminal.wait_for(lambda out: out.count(MENU_LINE.encode()) >= 2, "no menu after Esc")
        terminal.end_with_esc("the menu")
        check(terminal.mode() == terminal.found, "the mode was not handed back at the end")
    finally:
        terminal.close()


def process_state(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


@case("tmux_title_kept", needs=["tmux"], run=Tmux)
def tmux_title_kept(run):
    """kerval asked for the terminal inside tmux: no query tmux would show as the pane's title,
    and the title and the mode as they were after it."""
    run.start(["--terminal"])
    run.wait_for_text(MENU_LINE, "the text view in tmux")
    run.keys("Escape")
    run.expect_handed_back("Esc in tmux")
    # The title tmux gives a pane of its own, beside kerval's.
    run.tmux("new-window", "-d", "sleep 600")
    titles = run.tmux("list-panes", "-s", "-F", "#{pane_title}").splitlines()
    check(len(titles) == 2 and titles[0] == titles[1],
          lambda: f"the pane's title after kerval, beside a new pane's: {titles}")


# --- X: xterm and kitty --------------------------------------------------------------------

class XTerminal(Run):
    """A terminal emulator in an Xvfb of its own, running kerval through the wrapper."""

    def start_x(self):
        # -noreset (start_xvfb): the server keeps going when the last client leaves (one
        # terminal ends before the next starts), so the next one is not turned away.
        server, display = start_xvfb(self.work, (1400, 1100), log=open(self.path("xvfb.log"), "w"))
        self.processes.append(server)
        self.env["DISPLAY"] = display

    def start_terminal(self, kind, command, size=(760, 560), cells=(120, 42)):
        self.kind = kind
        if "DISPLAY" not in self.env:
            self.start_x()
        geometry = f"{cells[0]}x{cells[1]}+0+0"
        if kind == "xterm":
            argv = ["xterm", "-ti", "vt340", "-xrm", "XTerm*decTerminalID: vt340",
                    "-xrm", "XTerm*numColorRegisters: 256", "-geometry", geometry,
                    "-e", *command]
            env = self.env
        elif kind == "mlterm":
            argv = ["mlterm", "--geometry", geometry, "--sb=false", "--border=0", "-e", *command]
            env = dict(self.env, HOME=self.work)
        elif kind == "foot":
            # foot is a Wayland client: a compositor in an X window of this Xvfb, whose seat
            # takes the X server's keys, shows it full screen there.
            env = self.start_compositor(size)
            argv = ["foot", "--config", "/dev/null", "-o", "pad=0x0", "--", *command]
        else:
            argv = ["kitty", "--config", "NONE", "-o", "remember_window_size=no",
                    "-o", f"initial_window_width={size[0]}",
                    "-o", f"initial_window_height={size[1]}",
                    "-o", "placement_strategy=top-left", "-o", "window_padding_width=0",
                    *command]
            env = dict(self.env, LIBGL_ALWAYS_SOFTWARE="1", KITTY_CONFIG_DIRECTORY=self.work)
        terminal = subprocess.Popen(argv, env=env, stdout=open(self.path("terminal.log"), "w"),
                                    stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
        self.processes.append(terminal)
        wait_until(lambda: self.window(),
                   lambda: f"no {kind} window appeared: {open(self.path('terminal.log')).read()}")
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window()], env=self.env,
                       capture_output=True, timeout=20)

    def start_compositor(self, size):
        """A Wayland compositor of its own in an X window; the environment its clients need."""
        runtime = self.path("runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(self.env, XDG_RUNTIME_DIR=runtime)
        compositor = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--shell=kiosk-shell.so", "--no-config",
             f"--width={size[0]}", f"--height={size[1]}", "--socket=wayland-kerval"],
            env=env, stdout=open(self.path("compositor.log"), "w"), stderr=subprocess.STDOUT,
            preexec_fn=die_with_parent)
        self.processes.append(compositor)
        wait_until(lambda: os.path.exists(os.path.join(runtime, "wayland-kerval")),
                   lambda: f"no compositor: {open(self.path('compositor.log')).read()}")
        env["WAYLAND_DISPLAY"] = "wayland-kerval"
        del env["DISPLAY"]
        return env

    def window(self):
        # foot's keys and picture go through the compositor's X window.
        if self.kind == "foot":
            found = subprocess.run(["xdotool", "search", "--class", "^Weston Compositor$"],
                                   env=self.env, capture_output=True, text=True).stdout.split()
            return found[0] if found else None
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", self.kind],
                               env=self.env, capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def title(self):
        return subprocess.run(["xdotool", "getwindowname", self.window()], env=self.env,
                              capture_output=True, text=True).stdout.strip()

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "40", *keys], env=self.env, check=True,
                       timeout=60)

    def type_text(self, text):
        names = {"\r": "Return", "\x1b": "Escape", " ": "space"}
        self.key(*[names.get(c, c) for c in text])

    def screenshot(self):
        return screenshot(self.env)


def nearest_index(r, g, b):
    return min(range(16), key=lambda i: (((PALETTE[i] >> 16) & 255) - r) ** 2 +
               (((PALETTE[i] >> 8) & 255) - g) ** 2 + ((PALETTE[i] & 255) - b) ** 2)


def picture_differences(shot, reference, exact, scale=1):
    """Where the picture in the screenshot differs from the reference screen (palette indices),
    found at the top left of the terminal's text area. Sixel gives colours in whole percent,
    so there each pixel must be its colour within that rounding (2 in 255); kitty exactly."""
    width, height, data = shot.width, shot.height, shot.data
    # The picture's corner: the first of the few places a terminal's border can put it.
    for origin in [(x, y) for y in range(0, 12) for x in range(0, 12)]:
        wrong = compare_at(data, width, height, origin, reference, exact, scale, limit=1)
        if not wrong:
            return []
    return (compare_at(data, width, height, (2, 2), reference, exact, scale, limit=8) or
            ["no corner"])


def compare_at(data, width, height, origin, reference, exact, scale, limit):
    """Every screen pixel of the picture drawn at origin and scale against the reference."""
    wrong = []
    ox, oy = origin
    if ox + WIDTH * scale > width or oy + HEIGHT * scale > height:
        return ["the picture does not fit the screen"]
    for sy in range(HEIGHT * scale):
        row = (oy + sy) * width
        y = sy // scale
        for sx in range(WIDTH * scale):
            x = sx // scale
            i = 3 * (row + ox + sx)
            r, g, b = data[i], data[i + 1], data[i + 2]
            want = PALETTE[reference[y * WIDTH + x]]
            wr, wg, wb = (want >> 16) & 255, (want >> 8) & 255, want & 255
            if exact:
                good = (r, g, b) == (wr, wg, wb)
            else:
                good = max(abs(r - wr), abs(g - wg), abs(b - wb)) <= 2
            if not good:
                wrong.append(f"({x},{y}) is #{r:02X}{g:02X}{b:02X}, not #{want:06X}")
                if len(wrong) >= limit:
                    return wrong
    return wrong


def reference_screens(run, code, *stages):
    """The headless screens of the puzzle of code after each stage of keys, and its solution."""
    folder = run.path("reference-" + code)
    os.makedirs(folder, exist_ok=True)
    solution = subprocess.run([run.reference, code, folder, *stages], capture_output=True,
                              text=True, check=True, timeout=60).stdout.strip()
    screens = []
    for n in range(len(stages) + 1):
        with open(os.path.join(folder, f"{n}.raw"), "rb") as f:
            screens.append(f.read())
    return solution, screens


def wait_for_screen(run, reference, what, exact, scale=1):
    wrong = []

    def shows():
        wrong[:] = picture_differences(run.screenshot(), reference, exact, scale)
        return not wrong

    wait_until(shows, lambda: f"{run.kind}: {what}: " + "; ".join(wrong[:8]))


def save_shot(run, name):
    """Keeps a screenshot where KERVAL_TERMINAL_SHOTS names a folder (for the docs)."""
    folder = os.environ.get("KERVAL_TERMINAL_SHOTS")
    if folder:
        subprocess.run(["import", "-window", "root", "-crop", "660x500+0+0",
                        os.path.join(folder, f"{run.kind}-{name}.png")], env=run.env, check=True)


def play_in_pictures(run, kind, command_for, exact):
    """Every game's puzzle by its code, solved by keys to the verdict, the screen after every
    key held against the headless one (the terminal gets only the areas that changed); then
    back to the menu and Esc: the terminal handed back."""
    for game, code in CODES.items():
        if game != "Chess":
            run.close_terminal_session()
        solution, _ = reference_screens(run, code)
        keys = list(solution) + [" "]
        _, screens = reference_screens(run, code, *keys)
        run.start_terminal(kind, command_for(run, ["--puzzle", code]))
        wait_for_screen(run, screens[0], f"{game} puzzle {code}", exact)
        # The compositor's X window keeps its own name: a Wayland terminal's title is not
        # seen from there.
        if game == "Chess" and kind != "foot":
            save_shot(run, "puzzle")
            # The terminal's title names the puzzle (the window's dash as "-"), and is the
            # terminal's own again once kerval has ended.
            wait_until(lambda: run.title() == f"Kerval generator - {code}",
                       lambda: f"{kind}: the title is {run.title()!r}")
        for number, key in enumerate(keys, 1):
            run.type_text(key)
            wait_for_screen(run, screens[number], f"{game} after key {number} ({key!r})", exact)
            if game == "Chess" and number == len(solution):
                save_shot(run, "verdict")
        if game == "Chess":
            save_shot(run, "menu")
        run.type_text("\x1b")
        run.expect_handed_back(f"{kind}: Esc at the menu after {game}")
        if game == "Chess" and kind != "foot":
            wait_until(lambda: run.title() and "Kerval" not in run.title(),
                       lambda: f"{kind}: the title is still {run.title()!r} after the end")


class Pictures(XTerminal):
    # The processes that outlive one terminal: Xvfb.
    lasting = 1

    def close_terminal_session(self):
        """Ends the terminal and forgets what its wrapper wrote; the lasting processes stay."""
        stop_processes(self.processes[self.lasting:], grace=20)
        self.processes = self.processes[:self.lasting]
        for name in ("before", "after", "status", "pid"):
            if os.path.exists(self.path(name)):
                os.remove(self.path(name))


def local_command(run, arguments):
    # Beside a display kerval would open its window: --terminal asks for the terminal, and the
    # terminal's answers choose how it shows the game.
    return run.wrapper(["--terminal", *arguments])


@case(needs=["Xvfb", "kitty", "xdotool", "import"], run=Pictures)
def kitty_scale_and_resize(run):
    """The largest whole scale that fits: twice in a large kitty window; the window made
    smaller, the picture is drawn again at once at the scale that fits now."""
    _, screens = reference_screens(run, CODES["Chess"], "\x1b")
    menu = screens[1]
    run.start_x()
    # The way named, as a player whose terminal answers slowly does: a kitty this large, busy
    # drawing its first frames in software, was seen to answer the queries only after the
    # second they are given (the game then shown as text), on a loaded machine.
    run.start_terminal("kitty", run.wrapper(["--terminal=kitty"]), size=(1340, 1040))
    wait_for_screen(run, menu, "the menu twice as large", exact=True, scale=2)
    subprocess.run(["xdotool", "windowsize", "--sync", run.window(), "700", "540"], env=run.env,
                   timeout=20)
    wait_for_screen(run, menu, "the menu at the smaller window's scale", exact=True, scale=1)
    run.type_text("\x1b")
    run.expect_handed_back("kitty: Esc at the menu after a resize")


@case("xterm_sixel_pictures", needs=["Xvfb", "xterm", "xdotool", "import"], run=Pictures)
def xterm_pictures(run):
    play_in_pictures(run, "xterm", local_command, exact=False)


@case(needs=["Xvfb", "kitty", "xdotool", "import"], run=Pictures)
def kitty_pictures(run):
    play_in_pictures(run, "kitty", local_command, exact=True)


@case("mlterm_sixel_pictures", needs=["Xvfb", "mlterm", "xdotool", "import"], run=Pictures)
def mlterm_pictures(run):
    play_in_pictures(run, "mlterm", local_command, exact=False)


@case("foot_sixel_pictures", needs=["Xvfb", "weston", "foot", "xdotool", "import"],
      run=Pictures)
def foot_pictures(run):
    play_in_pictures(run, "foot", local_command, exact=False)


@case("xterm_sizes", needs=["Xvfb", "xterm", "xdotool", "import"], run=Pictures)
def xterm_sizes(run):
    """xterm at 80x24 (480x312 pixels of its default font): no picture that would scroll, the
    text view; grown to 232x84 cells, the picture at the scale xterm's largest sixel image
    (1000x1000 by default) allows; back to 80x24, the text view again, and grown once more,
    the picture."""
    _, screens = reference_screens(run, CODES["Chess"], "\x1b")
    menu = screens[1]
    run.start_terminal("xterm", local_command(run, []), cells=(80, 24))

    def cells(columns, rows):
        # In cells, by the window's size hints.
        subprocess.run(["xdotool", "windowsize", "--usehints", "--sync", run.window(),
                        str(columns), str(rows)], env=run.env, timeout=20)

    def no_picture():
        return picture_differences(run.screenshot(), menu, exact=False) != []
    for _ in range(2):
        wait_until(lambda: kerval_running(run), "kerval did not start in a small xterm")
        check(no_picture(), "a picture in an 80x24 xterm")
        cells(232, 84)
        wait_for_screen(run, menu, "the menu in a 232x84 xterm", exact=False)
        cells(80, 24)
        wait_until(no_picture, "the picture stayed in an xterm made 80x24 again")
    cells(232, 84)
    wait_for_screen(run, menu, "the menu in an xterm grown again", exact=False)
    run.type_text("\x1b")
    run.expect_handed_back("xterm: Esc at the menu after resizes")


def kerval_running(run):
    pid = run.read("pid")
    return pid is not None and process_state(int(pid)) in ("S", "R")


# --- SSH ----------------------------------------------------------------------------------

def start_sshd(run):
    """An sshd of the test's own on a free localhost port with host and user keys made for this
    run; returns the ssh command that logs in with the user key."""
    sshd = shutil.which("sshd") or "/usr/sbin/sshd"
    os.makedirs("/run/sshd", mode=0o755, exist_ok=True)  # sshd's privilege separation needs it
    for name in ("host", "user"):
        subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", run.path(name)],
                       check=True)
    shutil.copy(run.path("user.pub"), run.path("authorized_keys"))
    os.chmod(run.work, 0o700)
    port = free_port()
    config = run.path("sshd_config")
    with open(config, "w") as f:
        f.write(f"Port {port}\nListenAddress 127.0.0.1\nHostKey {run.path('host')}\n"
                f"AuthorizedKeysFile {run.path('authorized_keys')}\n"
                f"PidFile {run.path('sshd.pid')}\n"
                "UsePAM no\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                "PermitRootLogin yes\nStrictModes no\nAcceptEnv TERM\nClientAliveInterval 0\n")
    daemon = subprocess.Popen([sshd, "-D", "-e", "-f", config],
                              stderr=open(run.path("sshd.log"), "w"), preexec_fn=die_with_parent)
    run.processes.insert(1, daemon)
    command = ["ssh", "-t", "-p", str(port), "-i", run.path("user"), "-F", "/dev/null",
               "-o", "StrictHostKeyChecking=no", "-o", f"UserKnownHostsFile={run.path('known')}",
               "-o", "BatchMode=yes", "-o", "LogLevel=ERROR", "127.0.0.1"]
    wait_until(lambda: subprocess.run([*command, "true"], capture_output=True,
                                      timeout=20).returncode == 0,
               lambda: "the test's sshd took no login: " + open(run.path("sshd.log")).read())
    return command


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def over_ssh(kind, exact):
    def ssh_case(run):
        run.start_x()
        ssh = start_sshd(run)
        code = CODES["Chess"]
        solution, _ = reference_screens(run, code)
        _, screens = reference_screens(run, code, solution)
        # No display on the far side: kerval chooses the terminal by itself.
        remote = shlex.join(run.wrapper(["--puzzle", code]))
        run.start_terminal(kind, [*ssh, remote])
        wait_for_screen(run, screens[0], "the puzzle over SSH", exact)
        run.type_text(solution)
        wait_for_screen(run, screens[1], "the verdict over SSH", exact)
        run.type_text(" \x1b")
        run.expect_handed_back("Esc at the menu over SSH")
        # Again, and the connection dropped mid-puzzle: the client killed, so the server's
        # side hangs up the remote terminal.
        run.close_terminal_session()
        dropped = shlex.join(run.wrapper(["--puzzle", code], env_prefix=HANGUP_ENV))
        run.start_terminal(kind, [*ssh, dropped])
        wait_for_screen(run, screens[0], "the puzzle over SSH, again", exact)
        run.type_text("1a")
        pid = run.kerval_pid()
        clients = []

        def client_found():
            clients[:] = subprocess.run(["pgrep", "-P", str(run.processes[-1].pid), "-x", "ssh"],
                                        capture_output=True, text=True).stdout.split()
            return clients
        wait_until(client_found, f"the {kind} runs no ssh client")
        for client in clients:
            os.kill(int(client), signal.SIGKILL)
        wait_until(lambda: process_gone(pid),
                   "the remote kerval still runs after the connection died")
    ssh_case.__doc__ = (f"ssh -t from {kind} into the test's own sshd; a puzzle played there to its "
                    "verdict; then a second login killed mid-puzzle: the remote kerval ends "
                    "(SIGHUP), it does not linger.")
    return ssh_case


class Ssh(Pictures):
    # Xvfb and the test's sshd.
    lasting = 2


# What the cases over SSH need besides their terminal.
SSH_NEEDS = ["Xvfb", "xdotool", "import", "ssh", "ssh-keygen", "pgrep", "sshd"]

case("ssh_xterm_sixel", needs=SSH_NEEDS + ["xterm"], run=Ssh)(over_ssh("xterm", exact=False))
case("ssh_kitty", needs=SSH_NEEDS + ["kitty"], run=Ssh)(over_ssh("kitty", exact=True))


def run_case(function, options, arguments):
    """Runs one case in the run it names: a folder of its own, its processes ended after it."""
    kerval, reference, solver = (os.path.abspath(path) for path in arguments)
    run = options["run"](kerval, reference, solver)
    try:
        function(run)
    finally:
        run.close()


def main():
    return case.main(4, run_case)


if __name__ == "__main__":
    sys.exit(main())
