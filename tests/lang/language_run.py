#!/usr/bin/env python3
"""kerval run whole in each language of po/LINGUAS: --help, a bad option, a daily puzzle
played to its verdict in the terminal's text mode (its share line included) and --stats, under
LANG=xx_YY.UTF-8 with the build's catalogues. No output line may be English where the
language's catalogue translates it; the fixed screen's rows are the one English allowed, and
they must be those of the English run, row for row.

Usage: language_run.py KERVAL SOLVE_COUNTS CATALOGUES LANGUAGE; language_run.py --list prints
the languages of po/LINGUAS, one a line (CTest registers one test per language from it, so a
language added there is tested with no other change). Exit status 0 when the language passed,
1 when it failed.
"""

import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from kerval_cases import DEADLINE, Cases, Failure, check  # noqa: E402
# A past day, so that its daily is out whatever today is.
DAY = "2026-12-20"
MENU_ROW = "Press number to select game,"
PROMPT_ROW = "Select figure number (1, 2, 3, 4, 5)"
CODE = re.compile(r"C-[0-9A-Z]{9}")
ESCAPES = re.compile(r"\x1b(\[[0-9;?]*[A-Za-z]|\][^\x07]*\x07|[()][0-9A-Za-z])")


def languages():
    with open(os.path.join(ROOT, "po", "LINGUAS"), encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def locale_of(language):
    """A locale name for LANG: the catalogue's own name where it names a territory, else the
    language's usual one (and for a language not listed, LL_LL, which names the language)."""
    if "_" in language:
        return f"{language}.UTF-8"
    usual = {"ja": "JP", "th": "TH", "de": "DE", "fr": "FR", "es": "ES", "ru": "RU"}
    return f"{language}_{usual.get(language, language.upper())}.UTF-8"


def read_catalogue(language):
    """The translated entries of po/LANGUAGE.po that the program has today (those of
    po/kerval.pot): (context, English texts, translations)."""
    current = {(c, e[0]) for c, e, _ in read_entries("kerval.pot")}
    return [(c, e, t) for c, e, t in read_entries(f"{language}.po")
            if (c, e[0]) in current and any(t)]


def read_entries(name):
    """The entries of a catalogue of po/: (context, English texts, translations)."""
    entries, entry, field = [], {}, None
    with open(os.path.join(ROOT, "po", name), encoding="utf-8") as f:
        lines = f.read().splitlines() + [""]
    for line in lines:
        match = re.match(r'^(msgctxt|msgid|msgid_plural|msgstr(?:\[\d+\])?) "(.*)"$', line)
        if match:
            field = match.group(1)
            if field in ("msgctxt", "msgid") and "msgstr" in "".join(entry):
                entries.append(entry)
                entry = {}
            entry[field] = entry.get(field, "") + match.group(2)
        elif line.startswith('"') and field:
            entry[field] += line[1:-1]
        elif not line.strip() and entry:
            entries.append(entry)
            entry, field = {}, None
    decoded = []
    for e in entries:
        unescape = lambda s: re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t"}.get(m.group(1),
                                                                            m.group(1)), s)
        english = [unescape(e[k]) for k in ("msgid", "msgid_plural") if k in e]
        translated = [unescape(v) for k, v in e.items() if k.startswith("msgstr")]
        if english[0]:
            decoded.append((unescape(e.get("msgctxt", "")), english, translated))
    return decoded


def pattern_of(text):
    """A message as a pattern of lines that show it: its values any text."""
    parts = re.split(r"%(?:\d+\$)?s", text)
    body = ".+?".join(re.escape(p) for p in parts)
    # Whole words only: "puzzle" is not in "--puzzle" nor in "puzzles".
    before = r"(?<![\w-])" if re.match(r"\w", text) else ""
    after = r"(?![\w-])" if re.search(r"\w$", text) else ""
    return re.compile(before + body + after)


def english_patterns(language):
    """The English messages the catalogue translates otherwise, as patterns. Left out: the
    fixed screen's texts (they stay English, and the text view carries their translation
    beside them) and messages with no English word of their own to find."""
    found = []
    for context, english, translated in read_catalogue(language):
        if context == "screen":
            continue
        for text in english:
            if text in translated:
                continue
            for piece in text.split("\n"):
                words = re.sub(r"%(?:\d+\$)?s", " ", piece)
                if re.search(r"[A-Za-z]{3,}", words) and piece.strip():
                    found.append((piece.strip(), pattern_of(piece.strip())))
    return found


def parts_of(line):
    """The texts a line may be one message of: the whole line, and what follows the program's
    name, an option's column in --help (two spaces or more), a colon or a figure's number;
    and each sentence of a line of news."""
    parts = {line}
    for separator in (r"^kerval: ", r"\s{2,}", r": ", r"\. ", r"^\d+ "):
        for part in list(parts):
            parts.update(p.strip() for p in re.split(separator, part) if p.strip())
    return parts


def plain(output):
    return [ESCAPES.sub("", line).rstrip("\r").rstrip() for line in output.split("\n")]


class Terminal:
    """kerval in a pseudo-terminal of 100 by 40, in its text mode."""

    def __init__(self, kerval, env, arguments):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 40, 100, 0, 0))
            os.execve(kerval, [kerval, *arguments], env)
        self.output = ""
        self.raw = b""

    def read_until(self, found, what, after=0):
        deadline = time.monotonic() + DEADLINE
        while True:
            text = self.output[after:]
            result = found(text)
            if result:
                return result
            check(time.monotonic() < deadline, lambda: f"{what}: not shown; the terminal shows:\n"
                  f"{self.output[-3000:]}")
            ready, _, _ = select.select([self.fd], [], [], 0.5)
            if ready:
                try:
                    self.raw += os.read(self.fd, 65536)
                except OSError:
                    pass
                self.output = self.raw.decode("utf-8", errors="replace")

    def type(self, keys):
        os.write(self.fd, keys.encode())

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        try:
            os.waitpid(self.pid, 0)
        except ChildProcessError:
            pass
        os.close(self.fd)


def board_counts(text):
    """The last board grid of the text: its column letters, row labels and counts."""
    lines = plain(text)
    heads = [i for i, line in enumerate(lines)
             if re.fullmatch(r"\s*(?:[A-I] ){7,8}[A-I]", line)]
    if not heads:
        return None
    columns = lines[heads[-1]].split()
    rows, counts = [], []
    for line in lines[heads[-1] + 1:]:
        fields = line.split()
        if len(fields) != len(columns) + 1 or not all(f.isdigit() for f in fields[1:]):
            break
        rows.append(fields[0])
        counts.append(fields[1:])
    return (columns, rows, counts) if len(rows) == 8 else None


def play_daily(kerval, solve_counts, env):
    """The day's Chess daily in the text mode, solved; everything the terminal showed."""
    terminal = Terminal(kerval, env, ["--terminal=text", "--daily", DAY])
    try:
        terminal.read_until(lambda t: MENU_ROW in t, "the menu")
        mark = len(terminal.output)
        terminal.type("1")
        grid = terminal.read_until(lambda t: PROMPT_ROW in t and board_counts(t), "the board",
                                   after=mark)
        columns, rows, counts = grid
        answer = subprocess.run([solve_counts, "Chess"], input="\n".join(" ".join(r) for r in counts),
                                capture_output=True, text=True, check=True, timeout=120).stdout.split()
        check(answer, f"the solver found no placement for {counts}")
        keys = "".join(str(f + 1) + columns[int(answer[2 * f]) - 1].lower() + rows[int(answer[2 * f + 1]) - 1]
                       for f in range(len(answer) // 2))
        mark = len(terminal.output)
        code = CODE.search(terminal.output).group(0)
        terminal.type(keys)
        # The verdict, then the share text: its line, then the code alone on a line.
        terminal.read_until(lambda t: re.search(rf"^{code}\r?$", t, re.M),
                            f"the verdict and the share text after {keys}", after=mark)
        mark = len(terminal.output)
        terminal.type(" ")
        terminal.read_until(lambda t: MENU_ROW in t, "the menu after the verdict", after=mark)
        terminal.type("\x1b")
        deadline = time.monotonic() + DEADLINE
        while time.monotonic() < deadline:
            pid, status = os.waitpid(terminal.pid, os.WNOHANG)
            if pid:
                check(os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0,
                      f"Esc at the menu ended with {status}")
                break
            terminal.read_until(lambda t: True, "")
            time.sleep(0.05)
        else:
            raise Failure("Esc at the menu did not end kerval")
        return terminal.output
    finally:
        terminal.close()


def run_language(kerval, solve_counts, catalogues, language):
    work = tempfile.mkdtemp(prefix=f"kerval-language-{language}-")
    try:
        base = {k: v for k, v in os.environ.items()
                if not k.startswith("LC_") and k not in ("LANG", "LANGUAGE", "DISPLAY",
                                                         "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        base.update(KERVAL_LOCALEDIR=catalogues, TERM="xterm", HOME=work)

        def environment(lang, data):
            return dict(base, LANG=lang, XDG_DATA_HOME=os.path.join(work, data))

        def outputs(lang, data):
            env = environment(lang, data)
            shown = {"play": plain(play_daily(kerval, solve_counts, env))}
            for name, arguments in (("help", ["--help"]), ("bad option", ["--no-such-option"]),
                                    ("stats", ["--stats"])):
                result = subprocess.run([kerval, *arguments], env=env, capture_output=True,
                                        text=True, timeout=DEADLINE, stdin=subprocess.DEVNULL)
                shown[name] = plain(result.stdout + result.stderr)
            return shown

        english = outputs("C.UTF-8", "english")
        translated = outputs(locale_of(language), "translated")
        patterns = english_patterns(language)
        check(patterns, f"po/{language}.po translates no message")
        failures = []
        # The fixed screen's rows: every English row of the text layer shows in the translated
        # run too; they are English there by design.
        screen = english_screen_rows(english["play"])
        shown_rows = {line.strip() for line in translated["play"]}
        missing = sorted(screen - shown_rows)
        if missing:
            failures.append(f"fixed rows of the English run missing: {missing[:5]}")
        for name, lines in translated.items():
            for line in lines:
                text = line.strip()
                if not text or text in screen:
                    continue
                for english_text, pattern in patterns:
                    if any(pattern.fullmatch(part) for part in parts_of(text)):
                        failures.append(f"{name}: {text!r} is English ({english_text!r})")
                        break
        # What each run must say in the language: the usage, the bad option, the share line,
        # the statistics' heading.
        for name, english_text in (("help", "Usage: kerval [OPTION]..."),
                                   ("bad option", "unknown option %s"),
                                   ("play", "kerval daily %s %s: %s, %s"),
                                   ("stats", "Results in %s as of %s (UTC)")):
            wanted = [t for _, e, t in read_catalogue(language) if english_text in e[0]]
            if wanted and not any(pattern_of(w.split("\n")[0]).search(line)
                                  for w in wanted[0] for line in translated[name]):
                failures.append(f"{name}: no line says {wanted[0][0].splitlines()[0]!r}")
        check(not failures, lambda: "\n".join(failures[:40]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def english_screen_rows(lines):
    """The rows of the text layer in an English text-mode transcript: the indented lines under
    each "Screen" heading, up to the next heading."""
    rows, inside = set(), False
    for line in lines:
        if line and not line.startswith(" "):
            inside = line.strip() == "Screen"
            continue
        if inside and line.strip():
            rows.add(line.strip())
    return rows


case = Cases(__doc__)
for each in languages():
    case(each)(lambda arguments, language=each: run_language(*arguments, language))


if __name__ == "__main__":
    sys.exit(case.main(4, lambda function, _, arguments: function(arguments)))
