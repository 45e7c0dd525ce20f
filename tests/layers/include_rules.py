#!/usr/bin/env python3
"""Checks the include rules over every tracked file of the source tree.

  include_rules.py ROOT layers   a file includes only headers of its own layer or those below
  include_rules.py ROOT sdl      SDL is included, found and linked only inside src/platform
  include_rules.py ROOT sixel    libsixel likewise
  include_rules.py ROOT windows  Windows' headers and libraries likewise

The files are those git tracks (and new ones it does not ignore); outside a git checkout,
such as an unpacked tarball, every file under ROOT but build folders and dot folders
(tests/support/tracked_files.py).
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_report import report  # noqa: E402
from tracked_files import tracked_files  # noqa: E402

# What each folder may include, by folder prefix; the longest prefix that matches a file is its
# layer. The map of the layers is HACKING.md's "The layers", which shows this table.
SRC_LAYERS = ["src/platform", "src/board", "src/draw", "src/puzzle", "src/results", "src/picture",
              "src/frontend"]
# clang-format off
MAY_INCLUDE = {
    "src/platform": ["src/platform"],
    "src/board":    ["src/board", "src/platform"],
    "src/draw":     ["src/draw", "src/board", "src/platform"],
    "src/puzzle":   ["src/puzzle", "src/board", "src/platform"],
    "src/results":  ["src/results", "src/puzzle", "src/board", "src/platform"],
    "src/picture":  ["src/picture", "src/platform"],
    "src/frontend": ["src/frontend", "src/draw", "src/results", "src/puzzle", "src/board",
                     "src/platform"],
    # Around the program: each may use the whole program; only tests use test code, except
    # the shared test support library, which the benchmarks use as well.
    "web":          SRC_LAYERS + ["web"],
    "dist":         SRC_LAYERS + ["dist"],
    "tools":        SRC_LAYERS + ["tools"],
    "bench":        SRC_LAYERS + ["bench", "tests/support"],
    "tests/support": SRC_LAYERS + ["tests/support"],
    "tests":        SRC_LAYERS + ["tests", "tests/support", "tools"],
}
# clang-format on

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".inc", ".ipp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SDL_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"](SDL2/)?SDL[A-Za-z0-9_]*\.h[>"]')
SDL_BUILD = re.compile(r"find_package\s*\(\s*SDL2|SDL2::")
# Where SDL may be included: the platform's sources (its headers stay free of it, so nothing
# includes SDL through them), the SDL backend's own tests, which post SDL events to it, and the
# bare SDL window that the measurements hold the real one against.
SDL_INCLUDE_ALLOWED = re.compile(
    r"^(src/platform/[^/]+\.(c|cc|cpp|cxx)|tests/e2e/[^/]+|bench/bare_window/[^/]+)$")
SDL_BUILD_ALLOWED = {"src/platform/CMakeLists.txt", "tests/e2e/CMakeLists.txt",
                     "bench/bare_window/CMakeLists.txt"}
# libsixel: only the test of the terminal's pictures, which decodes them (the program writes its
# sixel itself).
SIXEL_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"](sixel/)?sixel\.h[>"]')
SIXEL_BUILD = re.compile(r"libsixel|PkgConfig::SIXEL|SIXEL_(LIBRARIES|INCLUDE_DIRS|LINK_LIBRARIES)")
SIXEL_INCLUDE_ALLOWED = re.compile(r"^tests/platform/terminal_pictures_test\.cpp$")
SIXEL_BUILD_ALLOWED = {"tests/platform/CMakeLists.txt"}
# Windows' own headers and libraries: the platform's sources, the Windows backend's own tests,
# which hand it Windows' messages, and the resource script of kerval.exe, whose compiler takes
# the version block's names from winver.h.
WINDOWS_INCLUDE = re.compile(
    r'^\s*#\s*include\s*[<"](windows|winver|shlobj|shellapi|win(base|user|gdi|nt|def))\.h[>"]',
    re.IGNORECASE)
WINDOWS_BUILD = re.compile(r"\b(gdi32|user32|shell32|ole32|kernel32)\b")
WINDOWS_INCLUDE_ALLOWED = re.compile(
    r"^(src/platform/[^/]+\.(c|cc|cpp|cxx)|tests/windows/[^/]+\.cpp|dist/windows/kerval\.rc\.in)$")
WINDOWS_BUILD_ALLOWED = {"src/platform/CMakeLists.txt"}

# Each library kept inside the platform: how it is included and built, where that may happen,
# and a file that must be seen including it (so that a scan that saw nothing cannot pass).
# clang-format off
KEPT_LIBRARIES = {
    "sdl":   ("SDL", SDL_INCLUDE, SDL_BUILD, SDL_INCLUDE_ALLOWED, SDL_BUILD_ALLOWED,
              "src/platform/sdl_backend.cpp"),
    "sixel": ("libsixel", SIXEL_INCLUDE, SIXEL_BUILD, SIXEL_INCLUDE_ALLOWED, SIXEL_BUILD_ALLOWED,
              "tests/platform/terminal_pictures_test.cpp"),
    "windows": ("Windows' headers", WINDOWS_INCLUDE, WINDOWS_BUILD, WINDOWS_INCLUDE_ALLOWED,
                WINDOWS_BUILD_ALLOWED, "src/platform/win32_window.cpp"),
}
# clang-format on


def read_lines(root, path):
    try:
        with open(os.path.join(root, path), encoding="utf-8") as f:
            return f.read().splitlines()
    except (UnicodeDecodeError, OSError):
        return []  # pictures and other binary files include nothing


def layer_of(path):
    owners = [prefix for prefix in MAY_INCLUDE if path.startswith(prefix + "/")]
    return max(owners, key=len) if owners else None


def include_folders(root, files):
    """The folders the build adds to the include path: src/ and every folder whose CMake file
    puts its own source folder there."""
    folders = ["src"]
    for path in files:
        if os.path.basename(path) != "CMakeLists.txt":
            continue
        text = "\n".join(read_lines(root, path))
        for call in re.findall(r"target_include_directories\s*\(([^)]*)\)", text):
            if "${CMAKE_CURRENT_SOURCE_DIR}" in call:
                folders.append(os.path.dirname(path))
    return folders


def resolve(name, folders, files):
    """The tracked file an include names through the include path, or None."""
    for folder in folders:
        candidate = os.path.normpath(os.path.join(folder, name)).replace(os.sep, "/")
        if candidate in files:
            return candidate
    return None


def beside(path, name, files):
    """The tracked file an include names beside the including file, or None."""
    candidate = os.path.normpath(os.path.join(os.path.dirname(path), name)).replace(os.sep, "/")
    return candidate if candidate in files else None


def check_layers(root, files):
    file_set = set(files)
    folders = include_folders(root, files)
    faults, seen = [], set()
    for path in files:
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        layer = layer_of(path)
        for number, line in enumerate(read_lines(root, path), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, name = match.group(1) == '"', match.group(2)
            where = f"{path}:{number}: {line.strip()}"
            if ".." in name.split("/"):
                faults.append(f"{where}: includes by a relative path; link the library instead")
                continue
            target = resolve(name, folders, file_set)
            if target is None:
                if quoted and beside(path, name, file_set):
                    # A tool that reads includes by path alone would find another file.
                    faults.append(f"{where}: names no folder; write it from src/ or from a "
                                  "folder the build puts on the include path")
                elif quoted:
                    faults.append(f"{where}: names no file of the tree")
                continue
            seen.add((path, target))
            if layer is None:
                faults.append(f"{where}: {os.path.dirname(path)} has no layer in include_rules.py")
            elif layer_of(target) not in MAY_INCLUDE[layer]:
                faults.append(f"{where}: {layer} may not include {layer_of(target) or target}")
    # The scan must see the tree and resolve includes where they are known to be.
    if ("src/frontend/play.cpp", "src/draw/pen.hpp") not in seen:
        faults.append("the scan did not see src/frontend/play.cpp include draw/pen.hpp")
    return faults, f"{len(seen)} includes in {len(files)} files"


def check_kept_library(root, files, rule):
    name, include, build, include_allowed, build_allowed, must_find = KEPT_LIBRARIES[rule]
    faults, found = [], False
    for path in files:
        is_build_file = os.path.basename(path) == "CMakeLists.txt" or path.endswith(".cmake")
        for number, line in enumerate(read_lines(root, path), 1):
            if include.match(line):
                if include_allowed.match(path):
                    found |= path == must_find
                else:
                    faults.append(f"{path}:{number}: includes {name} outside the platform")
            if is_build_file and build.search(line.split("#")[0]) and path not in build_allowed:
                faults.append(f"{path}:{number}: finds or links {name} outside the platform")
    if not found:
        faults.append(f"the scan did not find {name} in {must_find}")
    return faults, f"{len(files)} files"


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ["layers", *KEPT_LIBRARIES]:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root, what = sys.argv[1], sys.argv[2]
    files = tracked_files(root)
    if len(files) < 50:
        print(f"only {len(files)} files found under {root}", file=sys.stderr)
        return 1
    if what == "layers":
        faults, scanned = check_layers(root, files)
    else:
        faults, scanned = check_kept_library(root, files, what)
    return report(faults, f"{what}: the rules hold ({scanned})")


if __name__ == "__main__":
    sys.exit(main())
