#!/usr/bin/env python3
"""Checks the style of every tracked file with the Debian tools the test command installs.

  style_check.py ROOT clang-format   every C++ file is as clang-format (the repository's
                                     .clang-format) would write it
  style_check.py ROOT shellcheck     every shell script passes shellcheck

Exit status 77 (skipped) when the tool is not installed.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from tracked_files import tracked_files  # noqa: E402

SKIP = 77
CXX_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx")


def first_line(root, path):
    try:
        with open(os.path.join(root, path), "rb") as f:
            return f.readline().decode(errors="replace")
    except OSError:
        return ""


def is_shell_script(root, path):
    line = first_line(root, path)
    return path.endswith(".sh") or (line.startswith("#!") and ("bash" in line or "/sh" in line))


def run(tool, arguments, root):
    print(" ".join([tool] + arguments[:3]) + (" ..." if len(arguments) > 3 else ""))
    return subprocess.run([tool] + arguments, cwd=root).returncode


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("clang-format", "shellcheck"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root, tool = sys.argv[1], sys.argv[2]
    program = shutil.which(tool) or (tool == "clang-format" and shutil.which("clang-format-14"))
    if not program:
        print(f"skipped: {tool} is not installed (Debian package {tool})")
        return SKIP
    files = tracked_files(root)
    if tool == "clang-format":
        sources = [f for f in files if f.endswith(CXX_SUFFIXES)]
        if len(sources) < 20:
            print(f"only {len(sources)} C++ files found under {root}")
            return 1
        status = run(program, ["--dry-run", "-Werror", "--style=file"] + sources, root)
        print(f"{len(sources)} C++ files" + (" as clang-format writes them" if status == 0 else ""))
        return 1 if status else 0
    scripts = [f for f in files if is_shell_script(root, f)]
    # The options are the repository's .shellcheckrc, as for shellcheck run by hand from the
    # root: each script is checked with the libraries it sources, and a library says itself
    # that its variables are used elsewhere.
    if len([f for f in scripts if first_line(root, f).startswith("#!")]) < 5:
        print(f"only {len(scripts)} shell scripts found under {root}")
        return 1
    status = run(program, scripts, root)
    print(f"{len(scripts)} shell scripts" + (" pass shellcheck" if status == 0 else ""))
    return 1 if status else 0


if __name__ == "__main__":
    sys.exit(main())
