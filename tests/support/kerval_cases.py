"""What the real-window tests (tests/e2e) and the terminal tests (tests/terminal) share: one
deadline for every wait (KERVAL_TEST_DEADLINE seconds, 90 by default, through
scripts/x_session.py), the waits, the X server they start, screenshots read back as pictures,
and their cases, each declaring what it needs, run as CTest runs them (kerval_script_cases in
tests/CMakeLists.txt: --list, then one case per test; status 77 a skip).

Every wait polls its condition until the deadline; nothing sleeps for a fixed time to let
things settle.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import x_session  # noqa: E402  (the waits for X that the shell scripts share too)

# The exit status CTest counts as a skip (SKIP_RETURN_CODE).
SKIP = 77

# Seconds any one condition may take.
DEADLINE = x_session.DEADLINE

# The 16 colours of the screen, by palette index.
PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]


class Failure(Exception):
    """The case failed."""


class Skipped(Exception):
    """A case that cannot say anything of this build or machine."""


def check(condition, message):
    """Fails the case with message (a text, or a function that gives one) unless condition."""
    if not condition:
        raise Failure(message() if callable(message) else message)


def wait_until(condition, message, deadline=None, alive=None, details=None):
    """Polls condition() until it holds. Fails once the deadline has passed, or as soon as
    alive() says the awaited process has ended; details() adds what that process said."""
    try:
        x_session.wait_until(condition, message, deadline=deadline, alive=alive)
    except x_session.NotReady as fault:
        raise Failure(f"{fault}: {details()}" if details else str(fault)) from None


def waited(wait, details=None):
    """What a wait of x_session gives; its failure as the case's, with details added."""
    try:
        return wait()
    except x_session.NotReady as fault:
        raise Failure(f"{fault}: {details()}" if details else str(fault)) from None


def die_with_parent():
    """Run in each child before it starts: it gets SIGTERM should the test be killed."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def process_alive(pid):
    """Whether a process runs, not counting one that has ended but was not waited for yet."""
    return x_session.process_alive(pid)


def stop_processes(processes, grace=10):
    """Ends the processes a case started, the last started first: SIGTERM, then SIGKILL for one
    that has not ended within grace seconds; each is waited for."""
    for process in reversed(processes):
        if process.poll() is not None:
            continue
        process.terminate()
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=grace)


def hex_colour(rgb):
    return "#%06X" % rgb


class Screenshot:
    """One capture of an X screen, or of one window, as 8-bit RGB. On a screen of fewer than 8
    bits a channel, colours are compared in the bits it keeps (mask)."""

    def __init__(self, width, height, data, mask=0xFFFFFF):
        self.width, self.height, self.data, self.mask = width, height, data, mask

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return self.data[i] << 16 | self.data[i + 1] << 8 | self.data[i + 2]

    def shows(self, x, y, colour):
        return self.at(x, y) & self.mask == colour & self.mask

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
                    if not self.shows(sx, sy, colour):
                        wrong.append(f"({x},{y}) at screen ({sx},{sy}) is {hex_colour(seen)},"
                                     f" not {hex_colour(colour)}")
        return wrong


def parse_ppm(blob, mask=0xFFFFFF):
    """A binary PPM (P6, maximum value 255), as ImageMagick's import writes it."""
    fields, position = [], 0
    while len(fields) < 4:
        while blob[position:position + 1].isspace():
            position += 1
        if blob[position:position + 1] == b"#":
            position = blob.index(b"\n", position) + 1
            continue
        end = position
        while end < len(blob) and not blob[end:end + 1].isspace():
            end += 1
        fields.append(blob[position:end])
        position = end
    check(fields[0] == b"P6" and fields[3] == b"255", f"unexpected screenshot header {fields}")
    width, height = int(fields[1]), int(fields[2])
    data = blob[position + 1:position + 1 + 3 * width * height]
    check(len(data) == 3 * width * height, "short screenshot")
    return Screenshot(width, height, data, mask)


def screenshot(env, window="root", mask=0xFFFFFF):
    """The X screen (or one window) that env's DISPLAY names, now."""
    blob = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], env=env,
                          capture_output=True, timeout=DEADLINE, check=True).stdout
    return parse_ppm(blob, mask)


def start_xvfb(workdir, size, depth=24, log=None):
    """An Xvfb of the case's own, on a display number it picks itself; its Popen and the
    display name, once it has served a client."""
    number_path = os.path.join(workdir, "display")
    with open(number_path, "w") as number_file:
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(number_file.fileno()), "-screen", "0",
             f"{size[0]}x{size[1]}x{depth}", "-nolisten", "tcp",
             # By default the server starts afresh when its last client leaves, and turns away
             # a client that connects meanwhile: the next start failed at random.
             "-noreset"],
            pass_fds=(number_file.fileno(),), stdout=subprocess.DEVNULL,
            stderr=log if log is not None else subprocess.DEVNULL, preexec_fn=die_with_parent)

    def read_number():
        with open(number_path) as number_file:
            return number_file.read()

    display = waited(lambda: x_session.wait_for_display(read_number,
                                                        lambda: server.poll() is None))
    return server, display


def installed(program):
    """Whether a program is on PATH, or in /usr/sbin, where a daemon such as sshd lives."""
    return shutil.which(program) is not None or os.access(f"/usr/sbin/{program}", os.X_OK)


class Cases:
    """A test script's cases, in the order they are declared. Each declares the programs it
    needs besides the script's own: a case whose program is missing is skipped."""

    def __init__(self, usage):
        self.usage = usage
        self.cases = {}

    def __call__(self, name=None, needs=(), **options):
        """Declares the function it decorates as a case: named name (else by the function's
        own name), needing the programs in needs, with options for the script's runner."""
        def declare(function):
            case_name = name or function.__name__
            if case_name in self.cases:
                raise ValueError(f"two cases named {case_name}")
            self.cases[case_name] = (function, tuple(needs), options)
            return function
        return declare

    def main(self, argument_count, run):
        """Runs the script: --list prints the cases; otherwise the arguments (argument_count of
        them, the case's name last) name the case, which run(function, options, arguments)
        runs. The exit status: 0 passed, 77 skipped, 1 failed, 2 a wrong command line."""
        if sys.argv[1:] == ["--list"]:
            print("\n".join(self.cases))
            return 0
        if len(sys.argv) != argument_count + 1 or sys.argv[-1] not in self.cases:
            print(self.usage.strip(), file=sys.stderr)
            return 2
        name = sys.argv[-1]
        function, needs, options = self.cases[name]
        # A test runner's timeout sends SIGTERM: leave through the cleanup, not around it.
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
        missing = [program for program in needs if not installed(program)]
        if missing:
            print(f"SKIPPED {name}: {', '.join(missing)} not installed")
            return SKIP
        try:
            run(function, dict(options), sys.argv[1:-1])
        except Skipped as reason:
            print(f"SKIPPED {name}: {reason}")
            return SKIP
        except (Failure, subprocess.SubprocessError, OSError) as fault:
            print(f"FAILED {name}: {fault}")
            return 1
        print(f"passed {name}")
        return 0
