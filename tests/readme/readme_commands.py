#!/usr/bin/env python3
"""Every shell command the README shows, run as written in a scratch copy of the work tree.

Usage: readme_commands.py SOURCE_ROOT BUILD_TEST_DIR [--list]

The commands are the lines of the README's ```sh blocks and indented blocks, and the inline
code that starts with a path into scripts/, bench/ or a build folder.
The README's set-up is run first, as `scripts/play.sh --build-only` (the game itself is not
started); the test build is the one the test command made, linked in as build-test/ rather
than built again. HOME is a scratch folder, so `~` stays inside the scratch space. Commands
that open the real game, change this machine, serve until stopped or run for minutes are in
SKIPPED with the reason; an entry the README no longer shows fails the test.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = {
    "scripts/play.sh": "opens the game (the set-up runs it with --build-only)",
    "kerval --puzzle X-ZVEBN63P9": "opens the game (the command line test runs its options)",
    "kerval --daily": "opens the game (the command line test runs its options)",
    "kerval --seed 7": "opens the game (the command line test runs its options)",
    "kerval --stats": "the installed kerval; the journal fault tests run --stats",
    "kerval --share": "the installed kerval; the command line test runs --share",
    "kerval --share 2026-12-20": "the installed kerval; the command line test runs --share",
    "kerval --daily 2026-12-20": "opens the game (the command line test runs its options)",
    "kerval --import-results kerval-results.txt": "needs a file exported from the page; the "
                                                  "journal fault tests run imports",
    "scripts/test.sh": "the whole test command, minutes; it is what runs this test",
    "dpkg-buildpackage -us -uc -b": "the package test builds the package in a scratch copy",
    "sudo apt install ../kerval_1.0_amd64.deb": "would change this machine's installed packages",
    "scripts/web.sh": "an Emscripten build of minutes; the browser test builds it",
    "scripts/windows-zip.sh": "a mingw-w64 build of a minute; the test command's Windows phase "
                              "builds the zip with it",
    "scripts/windows.sh": "minutes under wine; the test command runs it",
    "scripts/arm64.sh": "minutes under qemu; the test command runs it",
    "scripts/web.sh --serve": "serves until stopped",
    "scripts/web.sh --serve 8080": "serves until stopped",
    "ssh -t games.example.org kerval": "logs in to another machine (the terminal test does so "
                                       "into an sshd of its own)",
    "kerval --terminal": "opens the game (the terminal test runs it)",
    "kerval --terminal=text": "opens the game (the terminal test runs it)",
}

INLINE_COMMAND = re.compile(r"^(scripts|bench|build[\w-]*)/\S*[^/\s](\s|$)")


def readme_commands(text):
    """The README's commands in order, each with its trailing comment taken off."""
    commands = []
    in_fence = fence_is_shell = in_indented_block = False
    paragraph = []
    for line in text.split("\n") + [""]:
        if line.startswith("```"):
            in_fence, fence_is_shell = not in_fence, line.strip() in ("```sh", "```bash")
            continue
        if in_fence:
            if fence_is_shell:
                commands.append(line)
            continue
        # An indented block starts after a blank line and goes on while lines stay indented.
        if line.startswith("    ") and (in_indented_block or not paragraph):
            commands.append(line)
            in_indented_block = True
            continue
        in_indented_block = False
        if line.strip():
            paragraph.append(line)
            continue
        for span in re.findall(r"`([^`]+)`", " ".join(paragraph)):
            if INLINE_COMMAND.match(span):
                commands.append(span)
        paragraph = []
    cleaned = []
    for command in commands:
        command = re.sub(r"\s+#.*$", "", command).strip()
        command = re.sub(r"\s+", " ", command)
        if command and not command.startswith("#"):
            cleaned.append(command)
    return cleaned


def copy_work_tree(root, copy):
    """Tracked and new files, as a fresh clone with the work in progress would have them."""
    listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others",
                             "--exclude-standard"], capture_output=True, check=True).stdout
    for name in filter(None, listed.decode().split("\0")):
        source = os.path.join(root, name)
        if not os.path.lexists(source):
            continue
        target = os.path.join(copy, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(source, target, follow_symlinks=False)


def run(command, cwd, env, timeout=300):
    start = time.monotonic()
    result = subprocess.run(["bash", "-euo", "pipefail", "-c", command], cwd=cwd, env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, timeout=timeout)
    return result.returncode, result.stdout.decode(errors="replace"), time.monotonic() - start


def run_commands(commands, skipped, cwd, env):
    """Runs every command not in skipped; the failures, one sentence for each command that
    ended with a status other than 0."""
    failures = []
    for command in commands:
        if command in skipped:
            print(f"skipped: {command}: {skipped[command]}")
            continue
        status, output, seconds = run(command, cwd, env)
        if status == 0:
            print(f"ran: {command} ({seconds:.1f} s)", flush=True)
        else:
            print(output[-3000:])
            failures.append(f"{command} ended with status {status}")
    return failures


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    root, build_test = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with open(os.path.join(root, "README.md"), encoding="utf-8") as readme:
        commands = readme_commands(readme.read())
    if sys.argv[3:] == ["--list"]:
        for command in commands:
            print(("skip  " if command in SKIPPED else "run   ") + command)
        return 0
    failures = [f"SKIPPED lists a command the README no longer shows: {command}"
                for command in SKIPPED if command not in commands]
    scratch = tempfile.mkdtemp(prefix="kerval-readme-")
    try:
        copy = os.path.join(scratch, "kerval")
        home = os.path.join(scratch, "home")
        os.makedirs(home)
        copy_work_tree(root, copy)
        os.symlink(build_test, os.path.join(copy, "build-test"))
        env = dict(os.environ, HOME=home)
        status, output, seconds = run("scripts/play.sh --build-only", copy, env)
        if status != 0:
            print(output[-4000:])
            print("FAILED: the set-up, scripts/play.sh --build-only")
            return 1
        print(f"set-up: scripts/play.sh --build-only ({seconds:.1f} s)", flush=True)
        failures += run_commands(commands, SKIPPED, copy, env)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for failure in failures:
        print(f"FAILED: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
