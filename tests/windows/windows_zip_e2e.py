#!/usr/bin/env python3
"""The Windows zip as a player gets it, unpacked and run under wine in Xvfb.

  windows_zip_e2e.py ZIP LINUX_KERVAL SCREEN_AFTER_KEYS REFERENCE_SCREENS JOURNAL_WRITER

WINEPREFIX names a wine prefix of this run's own, made beforehand (wineboot). The Linux
program, in the same X server, gives the puzzle codes of a seed; the headless screens of the
Linux build (SCREEN_AFTER_KEYS, and REFERENCE_SCREENS for the menu) give every picture. kerval.exe must show the menu, each game's
puzzle, its success verdict and its failure verdict with 0 pixels different, print the same
codes for the same seed, write its journal in the prefix's roaming application data, answer
--help on its console, switch to a window and back on Alt+Enter, take a click as a tap and end
with status 0 when its window is closed.
JOURNAL_WRITER (the Windows build's) then appends from two programs at once.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import kerval_e2e as e2e  # noqa: E402  (the real-window tests' session, its screen and clicks)
from kerval_cases import PALETTE, x_session  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
WINE_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                        "wine-run.sh")

# Every puzzle of both runs comes from this seed: two puzzles of each game, in menu order.
SEED = "2027"
GAME_KEYS = ["1", "2", "3", "4"]

# What the zip holds besides the program, each a text for the player.
ZIP_TEXTS = ["COPYING", "README.txt", "NOTICES.txt"]

# The libraries a statically linked kerval.exe may import: Windows' own.
SYSTEM_LIBRARIES = {"gdi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll", "shell32.dll",
                    "user32.dll"}

MENU_CLICK = (60, 200)  # inside the Chess panel of the menu


def reference_screens(screen_after_keys, code, folder, *keys):
    """The Linux build's screens of the puzzle of code: after it starts, then after each
    argument of keys; and the keys that solve it."""
    os.makedirs(folder, exist_ok=True)
    result = subprocess.run([screen_after_keys, code, folder, *keys], capture_output=True,
                            check=True, timeout=x_session.DEADLINE)
    screens = []
    for stage in range(len(keys) + 1):
        with open(os.path.join(folder, f"{stage}.raw"), "rb") as raw:
            screens.append(raw.read())
    return screens, result.stdout.decode().strip()


def differences(shot, raw, origin, scale):
    """Pixels of the screenshot that differ from the picture raw (palette indices) shown at
    origin and scale, black all round it; a few of them named."""
    ox, oy = origin
    wrong = []
    for y in range(shot.height):
        for x in range(shot.width):
            px, py = (x - ox) // scale, (y - oy) // scale
            inside = x >= ox and y >= oy and px < 640 and py < 480
            want = PALETTE[raw[py * 640 + px] & 15] if inside else 0
            if shot.at(x, y) != want:
                wrong.append((x, y))
    return wrong


def wait_for_screen(session, raw, what, window="root", origin=e2e.FULL_SCREEN_ORIGIN):
    wrong = []

    def shown():
        wrong[:] = differences(session.screenshot(window), raw, origin, e2e.SCALE)
        return not wrong

    e2e.wait_until(shown, lambda: f"{what}: {len(wrong)} pixels differ, first {wrong[:4]}")


def printed_codes(session, count):
    codes = []

    def told():
        codes[:] = [line.split()[1] for line in session.read_log("kerval.out").splitlines()
                    if line.startswith("puzzle ")]
        return len(codes) >= count

    e2e.wait_until(told, lambda: f"{len(codes)} puzzle codes told, not {count}: "
                   f"{session.program_errors()!r}")
    return codes


def linux_codes(session, linux_kerval):
    """The codes that the Linux program gives for the seed: two puzzles of each game."""
    session.kerval, session.arguments = linux_kerval, ["--seed", SEED]
    session.start_program()
    # Each game's two puzzles in the order kerval.exe plays them.
    for index, key in enumerate(key for key in GAME_KEYS for round in (0, 1)):
        session.key(key)
        printed_codes(session, index + 1)
        session.key("Escape")  # at the figure prompt: back to the menu
    session.key("Escape")
    e2e.check(session.wait_for_exit() == 0, "the Linux program did not end with status 0")
    codes = printed_codes(session, 2 * len(GAME_KEYS))
    return {key: codes[2 * i:2 * i + 2] for i, key in enumerate(GAME_KEYS)}


def start_windows_program(session, exe, *arguments):
    out, err = session.log("kerval.out"), session.log("kerval.err")
    session.program = subprocess.Popen([WINE_RUN, exe, *arguments], env=session.env,
                                       stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                       preexec_fn=e2e.die_with_parent)
    out.close()
    err.close()
    session.processes.append(session.program)
    session.window = e2e.waited(lambda: x_session.wait_for_window(
        session.env, e2e.alive(session.program), "--classname", r"^kerval\.exe$"),
        session.session_state)
    session.focus(session.window)


def wrong_keys(game_solution):
    """Every figure on square a1: two figures on one square is never right."""
    figures = len(game_solution) // 3
    return "".join(f"{figure}a1" for figure in range(1, figures + 1))


def play_every_game(session, exe, codes, screen_after_keys, reference_screens_program, work):
    start_windows_program(session, exe, "--seed", SEED)
    subprocess.run([reference_screens_program, "menu", os.path.join(work, "menu.raw")],
                   check=True, timeout=x_session.DEADLINE)
    with open(os.path.join(work, "menu.raw"), "rb") as raw:
        menu_raw = raw.read()
    wait_for_screen(session, menu_raw, "the menu")
    told = 0
    played = [code for key in GAME_KEYS for code in codes[key]]
    for key in GAME_KEYS:
        for round, code in enumerate(codes[key]):
            folder = os.path.join(work, code)
            (puzzle,), solution = reference_screens(screen_after_keys, code, folder)
            keys = solution if round == 0 else wrong_keys(solution)
            (_, verdict), _ = reference_screens(screen_after_keys, code, folder, keys)
            if key == "1" and round == 0:
                session.click(*MENU_CLICK)  # a tap on the Chess panel is its key
            else:
                session.key(key)
            told += 1
            windows_codes = printed_codes(session, told)
            e2e.check(windows_codes == played[:told],
                      f"kerval.exe told {windows_codes}, the Linux program {played[:told]}")
            wait_for_screen(session, puzzle, f"the puzzle {code}")
            session.run("xdotool", "type", "--delay", "60", keys)
            wait_for_screen(session, verdict, f"the {'success' if round == 0 else 'failure'} "
                                              f"verdict of {code}")
            session.key("space")
            wait_for_screen(session, menu_raw, f"the menu after {code}")
    return menu_raw


def alt_enter_and_back(session, menu_raw):
    """Alt+Enter: a window whose inside is the picture at scale 2; again: full screen."""
    session.key("alt+Return")
    client = []

    def windowed():
        geometry = session.run("xwininfo", "-id", session.window)
        client[:] = [int(line.split(":")[1]) for line in geometry.splitlines()
                     if line.strip().startswith(("Width:", "Height:"))]
        return client == [1280, 960]

    e2e.wait_until(windowed, lambda: f"after Alt+Enter the window's inside is {client}")
    wait_for_screen(session, menu_raw, "the menu in a window", window=session.window,
                    origin=(0, 0))
    session.key("alt+Return")
    wait_for_screen(session, menu_raw, "the menu full screen again")


def journal_folders(prefix):
    """kerval's folder in the roaming application data of each user of the prefix."""
    users = os.path.join(prefix, "drive_c", "users")
    return [os.path.join(users, user, "AppData", "Roaming", "kerval") for user in os.listdir(users)]


def check_journal(prefix, codes):
    found = []
    for folder in journal_folders(prefix):
        path = os.path.join(folder, "results")
        if os.path.exists(path):
            with open(path) as journal:
                found += journal.read().splitlines()
    played = [code for pair in codes.values() for code in pair]
    e2e.check(len(found) == len(played), f"{len(found)} journal lines, not {len(played)}: {found}")
    for code, outcome in zip(played, ["solved", "missed"] * len(GAME_KEYS)):
        e2e.check(any(code in line and outcome in line for line in found),
                  f"no journal line {code} {outcome} among {found}")


def check_two_writers(prefix, journal_writer, env):
    """Two programs appending 2000 results each at once: all 4000 kept, none mixed."""
    for folder in journal_folders(prefix):
        shutil.rmtree(folder, ignore_errors=True)
    writers = [subprocess.Popen([WINE_RUN, journal_writer, "append", str(writer), "2000"],
                                env=env, stdout=subprocess.DEVNULL)
               for writer in (1, 2)]
    for writer in writers:
        e2e.check(writer.wait(timeout=x_session.DEADLINE) == 0, "a journal writer failed")
    read = subprocess.run([WINE_RUN, journal_writer, "read"], env=env, capture_output=True,
                          text=True, timeout=x_session.DEADLINE)
    lines = read.stdout.splitlines()
    results = sorted(lines[:-1])
    expected = sorted(f"{writer} {number}" for writer in (1, 2) for number in range(2000))
    e2e.check(read.returncode == 0 and results == expected and lines[-1] == "unreadable 0",
              f"two writers: {len(results)} results read back, {lines[-1:]}, "
              f"status {read.returncode}")


def check_zip(zip_path, folder):
    with zipfile.ZipFile(zip_path) as archive:
        names = archive.namelist()
        archive.extractall(folder)
    top = os.path.commonpath(names)
    for name in ["kerval.exe", *ZIP_TEXTS]:
        e2e.check(os.path.join(top, name) in names, f"the zip holds no {name}: {names}")
    exe = os.path.join(folder, top, "kerval.exe")
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True,
                          text=True, check=True).stdout
    imports = {line.split(":", 1)[1].strip().lower() for line in dump.splitlines()
               if "DLL Name:" in line}
    e2e.check(imports and imports <= SYSTEM_LIBRARIES,
              f"kerval.exe imports {sorted(imports - SYSTEM_LIBRARIES)} besides Windows' own")
    e2e.check("(Windows GUI)" in dump, "kerval.exe is no GUI program: a double-click opens a "
              "console")
    return exe


def check_help(exe, env):
    """--help typed in wine's cmd on a terminal, so that kerval.exe, a GUI program, writes to
    the console cmd runs in, as in a player's command window; then with its output to a pipe."""
    command = subprocess.list2cmdline([WINE_RUN, "cmd", "/c", exe, "--help"])
    on_console = subprocess.run(["script", "-qec", command, "/dev/null"], env=env,
                                stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=x_session.DEADLINE)
    piped = subprocess.run([WINE_RUN, exe, "--help"], env=env, capture_output=True,
                           timeout=x_session.DEADLINE)
    for how, result in (("on the console", on_console), ("to a pipe", piped)):
        text = result.stdout.decode(errors="replace")
        e2e.check(result.returncode == 0 and "--puzzle CODE" in text,
                  f"--help {how} said {text!r}, status {result.returncode}")
    terminal = subprocess.run([WINE_RUN, exe, "--terminal"], env=env, capture_output=True,
                              timeout=x_session.DEADLINE)
    e2e.check(terminal.returncode == 2 and b"no terminal mode on Windows" in terminal.stderr,
              f"--terminal: status {terminal.returncode}, {terminal.stderr!r}")


def check_languages(exe, env):
    """--help in the player's language from the catalogues beside kerval.exe: chosen by LANG
    as gettext chooses (LANGUAGE's list before it), and English under C. The lines expected
    are the catalogues' own (po/de.po, po/ja.po)."""
    folder = os.path.dirname(exe)
    with open(os.path.join(ROOT, "po", "LINGUAS"), encoding="utf-8") as linguas:
        languages = [line.strip() for line in linguas if line.strip() and line[0] != "#"]
    for language in languages:
        catalogue = os.path.join(folder, "locale", language, "LC_MESSAGES", "kerval.mo")
        e2e.check(os.path.isfile(catalogue), f"the zip holds no catalogue {catalogue}")
    plain = {name: value for name, value in env.items()
             if name not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "KERVAL_LOCALEDIR")}
    for settings, expected in (({"LANG": "de_DE.UTF-8"}, "Aufruf: kerval [OPTION]..."),
                               ({"LANG": "ja_JP.UTF-8"}, "使い方: kerval [オプション]..."),
                               ({"LANG": "C", "LANGUAGE": "de"}, "Usage: kerval [OPTION]..."),
                               ({"LANG": "fr_FR.UTF-8", "LANGUAGE": "de"},
                                "Aufruf: kerval [OPTION]...")):
        result = subprocess.run([WINE_RUN, exe, "--help"], env=dict(plain, **settings),
                                capture_output=True, timeout=x_session.DEADLINE)
        text = result.stdout.decode(errors="replace")
        e2e.check(result.returncode == 0 and expected in text,
                  f"--help with {settings} said {text!r}, status {result.returncode}")


def main(arguments):
    if len(arguments) != 5:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    zip_path, linux_kerval, screen_after_keys, reference_screens_program, journal_writer = (
        os.path.abspath(a) for a in arguments)
    prefix = os.environ["WINEPREFIX"]
    work = tempfile.mkdtemp(prefix="kerval-windows-")
    try:
        exe = check_zip(zip_path, os.path.join(work, "unpacked"))
        for folder in journal_folders(prefix):
            shutil.rmtree(folder, ignore_errors=True)
        with e2e.Session(linux_kerval, program=False) as session:
            session.env["WINEPREFIX"] = prefix
            check_help(exe, session.env)
            check_languages(exe, session.env)
            codes = linux_codes(session, linux_kerval)
            menu_raw = play_every_game(session, exe, codes, screen_after_keys,
                                       reference_screens_program, work)
            alt_enter_and_back(session, menu_raw)
            # Closed as a player closes it (the window manager asks; wine hands Windows' close
            # to the window): the end that Esc brings.
            session.run("wmctrl", "-i", "-c", session.window)
            e2e.check(session.wait_for_exit() == 0,
                      "kerval.exe did not end with status 0 when its window was closed")
            check_journal(prefix, codes)
            check_two_writers(prefix, journal_writer, session.env)
    except (e2e.Failure, subprocess.SubprocessError, OSError) as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("kerval.exe: the menu, two puzzles of each game to their verdicts, the codes, the "
          "journal, --help in German, Japanese and English, --terminal, Alt+Enter and a click, as on Linux; two journal "
          "writers at once")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
