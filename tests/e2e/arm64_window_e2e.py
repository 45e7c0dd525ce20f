#!/usr/bin/env python3
"""The arm64 kerval's real window under qemu-user, held against this machine's own.

  arm64_window_e2e.py LINUX_KERVAL RUNNER... ARM64_KERVAL

In one X server (the real-window tests' session: Xvfb under openbox), the Linux kerval starts
full-screen and shows its menu, which is taken from the screen; Esc ends it with status 0.
Then the arm64 kerval, started through the runner (scripts/arm64-run.sh and its libraries),
must show the same screen, byte for byte, and end on Esc with status 0 too.
"""

import os
import subprocess
import sys

import kerval_e2e as e2e
from kerval_cases import x_session


def menu_screen(session, program):
    """The whole screen once the program started as program shows its menu full-screen, and
    the program ended by Esc."""
    session.kerval, session.arguments = program[0], program[1:]
    session.start_program()
    e2e.wait_until(lambda: session.geometry() == (e2e.SCREEN_WIDTH, e2e.SCREEN_HEIGHT, True),
                   lambda: f"not full-screen: {session.geometry()}")
    session.wait_for_picture(e2e.FULL_SCREEN_ORIGIN, e2e.MENU_PIXELS, "the menu")
    return session.screenshot()


def leave(session, how):
    session.key("Escape")
    e2e.expect_status_zero(session, how)


def differing_pixels(one, other):
    return [(i % one.width, i // one.width) for i in range(one.width * one.height)
            if one.data[3 * i:3 * i + 3] != other.data[3 * i:3 * i + 3]]


def main(arguments):
    if len(arguments) < 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    linux_kerval, arm64_program = os.path.abspath(arguments[0]), arguments[1:]
    try:
        with e2e.Session(linux_kerval, program=False) as session:
            linux = menu_screen(session, [linux_kerval])
            leave(session, "Esc in the Linux kerval")
            arm64 = []

            def same_screen():
                arm64[:] = [session.screenshot()]
                return arm64[0].data == linux.data

            menu_screen(session, arm64_program)
            e2e.wait_until(same_screen, lambda: (
                f"the arm64 window's menu differs from the Linux one's in "
                f"{len(differing_pixels(arm64[0], linux))} pixels, first "
                f"{differing_pixels(arm64[0], linux)[:4]}"))
            leave(session, "Esc in the arm64 kerval")
    except (e2e.Failure, x_session.NotReady, subprocess.SubprocessError, OSError) as failure:
        print(f"FAIL: {failure}")
        return 1
    print(f"the arm64 window under qemu shows the menu as the Linux one does, the whole "
          f"{linux.width}x{linux.height} screen byte for byte, and ends on Esc with status 0")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
