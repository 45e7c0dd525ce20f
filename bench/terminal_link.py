#!/usr/bin/env python3
"""Bytes and time per key in a terminal over a slow link, the new program beside a reference
(another build, such as one of the commit before only changed areas were sent), in one run.

    bench/terminal_link.py KERVAL REFERENCE_KERVAL SCREEN_AFTER_KEYS [--rate BITS] [--games N]

Each program plays a whole puzzle of each game (the same code for both) on a pseudo-terminal
of this script's own that answers as xterm as a VT340 (sixel), as kitty (kitty graphics), or
nothing (the text view, --terminal=text), with the pixels of 100x40 cells that give scale 1
(800x640) and scale 2 (1300x1040). Bytes: all the program writes for a key, until it is quiet.
Time: the same keys again through a relay that passes the program's output at RATE bits a
second (256 kbit/s by default, no compression), from the key written to the last byte of its
redraw passed on; the next key only once that one is in. Prints a table per measure and the
median; nothing is asserted.
"""

import argparse
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

CODES = {"Chess": "C-3MP3PJJSQ", "Makruk": "M-D532N1H3D", "Xiangqi": "X-ZVEBN63P9",
         "Shogi": "S-83N6D7ADT"}
WAYS = {
    "sixel": (["--terminal"], {b"\x1b[c": b"\x1b[?63;1;2;4;6;9;15;22c",
                               b"\x1b[?2;4;0S": b"\x1b[?2;0;4096;4096S"}),
    "kitty": (["--terminal"], {b"\x1b_Gi=31": b"\x1b_Gi=31;OK\x1b\\", b"\x1b[c": b"\x1b[?62;22c"}),
    "text": (["--terminal=text"], {}),
}
SCALES = {1: (800, 640), 2: (1300, 1040)}
QUIET = 0.25  # no byte for this long: the redraw is over (a bench's pause, not a test's wait)


class Terminal:
    """The program on a pty; rate: bytes a second the link passes to this side (0: no limit)."""

    def __init__(self, kerval, arguments, answers, pixels, rate=0):
        self.answers, self.rate, self.output, self.arrivals = answers, rate, b"", []
        self.asked = {}
        self.data = tempfile.mkdtemp(prefix="kerval-bench-")
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            env = dict(os.environ, TERM="xterm-256color", XDG_DATA_HOME=self.data)
            env.pop("DISPLAY", None)
            env.pop("WAYLAND_DISPLAY", None)
            os.execve(kerval, [kerval, *arguments], env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 40, 100, *pixels))
        self.budget, self.last = 0.0, time.monotonic()

    def pump(self, timeout):
        """Passes on what the link lets through within the timeout; answers each query once."""
        if self.rate:
            now = time.monotonic()
            # A link has no credit for the time it stood idle: at most 5 ms of bytes at once.
            self.budget = min(self.budget + (now - self.last) * self.rate,
                              max(64.0, self.rate * 0.005))
            self.last = now
            if self.budget < 1:
                time.sleep(min(timeout, (1 - self.budget) / self.rate))
                return
        if not select.select([self.fd], [], [], timeout)[0]:
            return
        try:
            data = os.read(self.fd, int(self.budget) if self.rate else 1 << 16)
        except OSError:
            return
        if self.rate:
            self.budget -= len(data)
        self.output += data
        self.arrivals.append((time.monotonic(), len(self.output)))
        for query, reply in self.answers.items():
            if self.output.count(query) > self.asked.get(query, 0):
                self.asked[query] = self.output.count(query)
                os.write(self.fd, reply)

    def settle(self):
        """Passes output on until none comes for QUIET seconds; the time of the last byte."""
        last = time.monotonic()
        while time.monotonic() - last < QUIET:
            before = len(self.output)
            self.pump(0.02)
            if len(self.output) != before:
                last = time.monotonic()
        return self.arrivals[-1][0] if self.arrivals else last

    def key(self, key):
        """Types a key; its bytes and the seconds to the last of them."""
        self.settle()
        before, start = len(self.output), time.monotonic()
        os.write(self.fd, key.encode())
        end = self.settle()
        return len(self.output) - before, max(0.0, end - start)

    def close(self):
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        os.close(self.fd)
        subprocess.run(["rm", "-rf", self.data])


def solution(reference, code):
    folder = tempfile.mkdtemp(prefix="kerval-bench-")
    keys = subprocess.run([reference, code, folder], capture_output=True, text=True,
                          check=True).stdout.strip()
    subprocess.run(["rm", "-rf", folder])
    return keys


def play(kerval, way, scale, code, keys, rate=0):
    arguments, answers = WAYS[way]
    terminal = Terminal(kerval, [*arguments, "--puzzle", code], answers, SCALES[scale], rate)
    try:
        first = terminal.settle()
        start_bytes = len(terminal.output)
        per_key = [terminal.key(key) for key in keys]
        return start_bytes, per_key, first
    finally:
        terminal.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kerval")
    parser.add_argument("reference")
    parser.add_argument("screen_after_keys")
    parser.add_argument("--rate", type=int, default=256000)
    parser.add_argument("--games", type=int, default=4)
    parser.add_argument("--only", choices=["bytes", "time"])
    options = parser.parse_args()
    programs = {"new": os.path.abspath(options.kerval),
                "reference": os.path.abspath(options.reference)}
    games = list(CODES.items())[:options.games]
    solutions = {game: solution(options.screen_after_keys, code) for game, code in games}

    if options.only != "time":
        print_bytes(programs, games, solutions)
    if options.only != "bytes":
        print_times(programs, games, solutions, options.rate)
    return 0


def print_bytes(programs, games, solutions):
    print("Bytes per key (each game's whole puzzle, its keys to the verdict):")
    print(f"{'way':6} {'scale':5} {'program':9} " +
          " ".join(f"{game:>16}" for game, _ in games) + "  first screen")
    for way in WAYS:
        for scale in SCALES:
            if way == "text" and scale == 2:
                continue
            for name, kerval in programs.items():
                cells, first = [], 0
                for game, code in games:
                    start, per_key, _ = play(kerval, way, scale, code, solutions[game])
                    total = sum(b for b, _ in per_key)
                    cells.append(f"{total / len(per_key) / 1000:6.2f} KB {total / 1000:6.1f}")
                    first = max(first, start)
                print(f"{way:6} {scale:5} {name:9} " + " ".join(f"{c:>16}" for c in cells) +
                      f"  {first / 1000:.1f} KB")
    print("(each cell: the mean KB a key, the KB of the whole puzzle)")



def print_times(programs, games, solutions, rate):
    print(f"\nTime per key through a link of {rate / 1000:g} kbit/s, Chess:")
    game, code = games[0]
    for way in ("sixel", "kitty", "text"):
        for scale in SCALES:
            if way == "text" and scale == 2:
                continue
            for name, kerval in programs.items():
                _, per_key, _ = play(kerval, way, scale, code, solutions[game],
                                     rate=rate // 8)
                times = [t for _, t in per_key]
                print(f"{way:6} scale {scale} {name:9} median {statistics.median(times):6.3f} s"
                      f"  longest {max(times):6.3f} s  over {len(times)} keys")


if __name__ == "__main__":
    sys.exit(main())
