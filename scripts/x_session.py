#!/usr/bin/env python3
"""Waiting for an X session to be ready, the one way every real-window test and script waits.

Each wait polls its condition until a deadline that holds on a loaded two-core machine, and
gives up at once, saying so, when the process it waits for has ended. Imported by
tests/e2e/kerval_e2e.py; the shell scripts call it:

  x_session.py deadline                      prints the deadline in seconds
  x_session.py display FILE PID              waits for Xvfb -displayfd to write FILE, prints ":N"
  x_session.py window-manager LOG            starts openbox (its standard error to LOG) and
                                             waits until it answers; prints its process id
  x_session.py window PID NAME               waits for a visible window of that title (a
                                             regular expression), prints its id

DISPLAY names the X server for the last two. Exit status 0 when ready, 1 when not.
"""

import os
import signal
import subprocess
import sys
import time

# Seconds any one condition may take: a program starting under a window manager, a picture
# changing after a key, on a machine whose every core is busy. KERVAL_TEST_DEADLINE may raise it.
DEADLINE = float(os.environ.get("KERVAL_TEST_DEADLINE", "90"))

# Seconds between two looks at a condition.
INTERVAL = 0.1


class NotReady(Exception):
    pass


def wait_until(condition, message, deadline=None, alive=None):
    """Polls condition() until it is true. Raises NotReady with message (a text, or a function
    that gives one) once the deadline has passed, or as soon as alive() says the awaited process
    has ended."""
    seconds = DEADLINE if deadline is None else deadline
    end = time.monotonic() + seconds
    while True:
        if condition():
            return
        ended = alive is not None and not alive()
        if ended or time.monotonic() > end:
            text = message() if callable(message) else message
            raise NotReady(text + (" (it has ended)" if ended else f" within {seconds:.0f} s"))
        time.sleep(INTERVAL)


def answers(command, env=None):
    """The output of a quick X client, or None when it failed or hung."""
    try:
        result = subprocess.run(command, env=env, capture_output=True, timeout=DEADLINE)
    except (subprocess.TimeoutExpired, OSError):
        return None
    return result.stdout.decode(errors="replace") if result.returncode == 0 else None


def process_alive(pid):
    """Whether a process runs, not counting one that has ended but was not waited for yet."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def wait_for_display(read_text, alive):
    """The display name ":N" once Xvfb -displayfd has written its number and a newline, and a
    client has been served there. (Start Xvfb with -noreset: otherwise this client's leaving
    starts the server afresh, and turns away whoever connects next.)"""
    text = []

    def written():
        text[:] = [read_text()]
        return text[0].endswith("\n") and text[0].strip().isdigit()

    wait_until(written, "Xvfb did not report a display number", alive=alive)
    display = ":" + text[0].strip()
    env = dict(os.environ, DISPLAY=display)
    wait_until(lambda: answers(["xdotool", "getdisplaygeometry"], env) is not None,
               f"Xvfb on {display} served no client", alive=alive)
    return display


# How many times openbox is started when it ends before it has taken the screen.
WINDOW_MANAGER_STARTS = 3

# Seconds a probe window may take to be shown by a window manager that is ready.
PROBE_SECONDS = 15


def wait_until_windows_are_managed(env, alive):
    """Until a new window gets shown. openbox names itself (wmctrl answers) before its start-up
    is over, and a window mapped in between was seen never to be shown (the program then waits
    for ever for its window to appear): so a probe window is opened, and opened afresh should
    it get lost, until one is shown."""
    end = time.monotonic() + DEADLINE
    while True:
        probe = subprocess.Popen(["xmessage", "-name", "kerval-probe", "-geometry", "+0+0",
                                  "probe"], env=env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_until(lambda: (answers(["xdotool", "search", "--onlyvisible", "--classname",
                                         "^kerval-probe$"], env) or "").strip() != "",
                       "no probe window was shown", deadline=PROBE_SECONDS,
                       alive=lambda: alive() and probe.poll() is None)
            return
        except NotReady:
            if not alive() or time.monotonic() > end:
                raise NotReady("the window manager showed no new window")
            print("x_session.py: the window manager did not show a probe window; opening another",
                  file=sys.stderr, flush=True)
        finally:
            probe.kill()
            probe.wait()


def start_window_manager(env, log, child_setup=None):
    """openbox on the display, started and waited for until wmctrl names it; its Popen.

    Under load openbox was seen to end at once and silently, before it took the screen, in
    one start of a few hundred: the test is not about openbox, so such a start is told on
    standard error and made again, a few times at most."""
    for start in range(1, WINDOW_MANAGER_STARTS + 1):
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                   stdout=subprocess.DEVNULL, stderr=log,
                                   preexec_fn=child_setup)
        try:
            wait_until(lambda: (answers(["wmctrl", "-m"], env) or "").startswith("Name:"),
                       "the window manager did not start", alive=lambda: manager.poll() is None)
            wait_until_windows_are_managed(env, lambda: manager.poll() is None)
            return manager
        except NotReady:
            status = manager.poll()
            if status is None or start == WINDOW_MANAGER_STARTS:
                if status is None:
                    manager.kill()
                    manager.wait()
                raise NotReady(f"openbox did not take the screen in {start} starts; the last "
                               f"one {'ended with status ' + str(status) if status is not None else 'hung'}")
            how = f"signal {signal.Signals(-status).name}" if status < 0 else f"status {status}"
            print(f"x_session.py: openbox ended at once ({how}); starting it again",
                  file=sys.stderr, flush=True)


def wait_for_window(env, alive, *search):
    """The first visible window that xdotool search finds with the given terms (such as
    "--classname", "^kerval$")."""
    found = []

    def shown():
        found[:] = (answers(["xdotool", "search", "--onlyvisible", *search], env) or "").split()
        return bool(found)

    wait_until(shown, f"no window {' '.join(search)} appeared", alive=alive)
    return found[0]


def main(arguments):
    try:
        if arguments == ["deadline"]:
            print(f"{DEADLINE:.0f}")
        elif len(arguments) == 3 and arguments[0] == "display":
            path, pid = arguments[1], int(arguments[2])

            def read_text():
                try:
                    with open(path) as file:
                        return file.read()
                except OSError:
                    return ""

            print(wait_for_display(read_text, lambda: process_alive(pid)))
        elif len(arguments) == 2 and arguments[0] == "window-manager":
            with open(arguments[1], "ab") as log:
                # Its own session, so that it outlives this script as the caller's child would.
                print(start_window_manager(None, log, os.setpgrp).pid)
        elif len(arguments) == 3 and arguments[0] == "window":
            pid = int(arguments[1])
            print(wait_for_window(None, lambda: process_alive(pid), "--name", arguments[2]))
        else:
            print(__doc__.split("\n\n")[1], file=sys.stderr)
            return 2
    except NotReady as fault:
        print(f"x_session.py: {fault}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
