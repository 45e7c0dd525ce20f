#!/usr/bin/env python3
"""Checks that start_fresh_program puts back every global of the program.

  program_state_check.py [--run-with COMMAND]... [--nm NM] PROGRAM OBJDUMP LIBRARY...

--run-with names the emulator that runs PROGRAM in a cross build (each word once); --nm reads
the symbols of object files whose format objdump's symbol table does not name sections in
(Windows' COFF): their data and bss objects.

PROGRAM is program_state: its lines after a new start and after start_fresh_program must be
the same, and each must differ from its line after the changes, so that no global is left out
of the changes. Every object of namespace kerval in the writable memory of the LIBRARY files (the
program's static libraries and object files) must be one of the globals those lines cover, so
that a global added later cannot go unchecked.
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_report import report  # noqa: E402


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def writable_globals_by_nm(nm, files):
    """The names of kerval's objects in data and bss, as nm types them, without the namespace."""
    names = set()
    for line in run(nm, "-C", *files).splitlines():
        match = re.match(r"^[0-9a-f]+ ([bBdD]) kerval::(.*)$", line)
        if match:
            names.add(match.group(2).replace("[abi:cxx11]", ""))
    return names


def writable_globals(objdump, files):
    """The names of kerval's objects in .data and .bss, without the namespace."""
    names = set()
    for line in run(objdump, "-t", "-C", *files).splitlines():
        # address, flags, section, size, name
        match = re.match(r"^[0-9a-f]+ .{7} (\S+)\s+[0-9a-f]+\s+(.*)$", line)
        if not match:
            continue
        section, name = match.groups()
        if not re.match(r"^\.(data|bss)(\.|$)", section) or section.startswith(".data.rel.ro"):
            continue
        if not name.startswith("kerval::"):
            continue
        names.add(name[len("kerval::"):].replace("[abi:cxx11]", ""))
    return names


def main():
    arguments = sys.argv[1:]
    emulator, nm = [], None
    while arguments and arguments[0] in ("--run-with", "--nm"):
        if arguments[0] == "--run-with":
            emulator.append(arguments[1])
        else:
            nm = arguments[1]
        arguments = arguments[2:]
    program, objdump, files = arguments[0], arguments[1], arguments[2:]
    failures = []

    new = run(*emulator, program, "new").splitlines()
    changed = run(*emulator, program, "changed").splitlines()
    fresh = run(*emulator, program, "fresh").splitlines()
    if not len(new) == len(changed) == len(fresh):
        failures.append(f"{len(new)} lines after a new start, {len(changed)} after the changes, "
                        f"{len(fresh)} after the reset")
    for a, c, b in zip(new, changed, fresh):
        if a == c:
            failures.append(f"not changed, so its reset goes unchecked: {a!r}")
        if a != b:
            failures.append(f"not put back: new process {a!r}, after start_fresh_program {b!r}")

    covered = set(run(*emulator, program, "names").replace("\r", "").split("\n")) - {""}
    found = writable_globals_by_nm(nm, files) if nm else writable_globals(objdump, files)
    if not found:
        failures.append("no global of namespace kerval in the symbol table: the check reads nothing")
    for name in sorted(found - covered):
        failures.append(f"a global that program_state does not cover: {name}")
    for name in sorted(covered - found):
        failures.append(f"program_state covers {name}, which the program no longer has")

    return report(failures, f"{len(new)} globals, each as a new process has it")


if __name__ == "__main__":
    sys.exit(main())
