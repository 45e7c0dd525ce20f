#!/usr/bin/env python3
"""Checks the include rules over every tracked file of the source tree.

  include_rules.py ROOT layers   a file includes only headers of its own layer or those below
  include_rules.py ROOT sdl      SDL is included, found and linked only inside src/platform

The files are those git tracks (and new ones it does not ignore); outside a git checkout,
such as an unpacked tarball, every file under ROOT but build folders and dot folders
(tests/support/tracked_files.py).
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from tracked_files import tracked_files  # noqa: E402

# What each folder may include, by folder prefix; the longest prefix that matches a file is its
# layer. src/ is platform <- board <- draw, puzzle <- frontend: draw and puzzle stand side by
# side and include neither each other nor anything above them.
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


def resolve(root, path, quoted, name, folders, files):
    """The tracked file an include names, or None for a header from outside the tree."""
    candidates = [os.path.join(os.path.dirname(path), name)] if quoted else []
    candidates += [os.path.join(folder, name) for folder in folders]
    for candidate in candidates:
        candidate = os.path.normpath(candidate).replace(os.sep, "/")
        if candidate in files:
            return candidate
    return None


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
            target = resolve(root, path, quoted, name, folders, file_set)
            if target is None:
                if quoted:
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


def check_sdl(root, files):
    faults, found = [], False
    for path in files:
        is_build_file = os.path.basename(path) == "CMakeLists.txt" or path.endswith(".cmake")
        for number, line in enumerate(read_lines(root, path), 1):
            if SDL_INCLUDE.match(line):
                if SDL_INCLUDE_ALLOWED.match(path):
                    found |= path == "src/platform/sdl_backend.cpp"
                else:
                    faults.append(f"{path}:{number}: includes SDL outside the platform")
            if is_build_file and SDL_BUILD.search(line.split("#")[0]) and path not in SDL_BUILD_ALLOWED:
                faults.append(f"{path}:{number}: finds or links SDL outside the platform")
    if not found:
        faults.append("the scan did not find SDL in src/platform/sdl_backend.cpp")
    return faults, f"{len(files)} files"


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("layers", "sdl"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root, what = sys.argv[1], sys.argv[2]
    files = tracked_files(root)
    if len(files) < 50:
        print(f"only {len(files)} files found under {root}", file=sys.stderr)
        return 1
    faults, scanned = (check_layers if what == "layers" else check_sdl)(root, files)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{what}: the rules hold ({scanned})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
