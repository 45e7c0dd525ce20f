"""The files of the source tree that the checks read: those git tracks, and new ones it does not
ignore; outside a git checkout, such as an unpacked tarball, every file under the root but
build folders, dot folders and node_modules."""

import os
import subprocess


def tracked_files(root):
    try:
        listing = subprocess.run(
            ["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard", "-z"],
            check=True, capture_output=True).stdout.decode()
        files = [f for f in listing.split("\0") if f]
        # git answers for the enclosing checkout; the root must be its top for the paths to hold.
        top = subprocess.run(["git", "-C", root, "rev-parse", "--show-toplevel"], check=True,
                             capture_output=True, text=True).stdout.strip()
        if os.path.realpath(top) == os.path.realpath(root):
            return sorted(f for f in files if os.path.isfile(os.path.join(root, f)))
    except (OSError, subprocess.CalledProcessError):
        pass
    files = []
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = [d for d in subfolders
                         if not d.startswith((".", "build")) and d != "node_modules"]
        files += [os.path.relpath(os.path.join(folder, n), root) for n in names]
    return sorted(f.replace(os.sep, "/") for f in files)
