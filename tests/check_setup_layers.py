"""The layers of the setup program, as its sources include each other: every header a file of
setup/ includes by name lies in its own folder or in a folder below it, no include names a path
(which would reach past the include path the build gives each folder), and nothing below the
dialogs includes a header of SDL, X11 or curses.

Run: check_setup_layers.py SOURCE_DIR. Prints each offending include and fails, or prints
nothing and passes."""
import os
import re
import sys

# Each folder of setup/, and the folders it may include from: its own and those below it. The
# toolkit's txt_keys.h (the key codes) and txt_signals.h are named on their own.
LAYERS = {
    "settings": {"settings", "txt_keys.h"},
    "store": {"store", "settings", "txt_keys.h"},
    "launcher": {"launcher", "store", "settings", "txt_keys.h", "txt_signals.h"},
    "tool": {"tool", "store", "settings", "txt_keys.h"},
    "dialogs": {"dialogs", "dialogs/bindings", "launcher", "store", "settings", "textscreen"},
}
WINDOW_LIBRARIES = re.compile(r"^(SDL|X11/|curses|ncurses|term\.h|pulse/|caca)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def headers(source_dir):
    """Header name -> the folders (relative to the source folder) that hold one of that name."""
    found = {}
    for top in ("setup", "textscreen"):
        for folder, _, names in os.walk(os.path.join(source_dir, top)):
            rel = os.path.relpath(folder, source_dir)
            if rel.startswith("textscreen/platform"):
                continue  # the back ends' headers are on no include path of the program
            for name in names:
                if name.endswith(".h"):
                    found.setdefault(name, set()).add(rel)
    return found


def layer_of(rel_folder):
    parts = rel_folder.split(os.sep)
    return parts[1] if len(parts) > 1 and parts[0] == "setup" else None


def problems(source_dir):
    known = headers(source_dir)
    found = []
    for folder, _, names in os.walk(os.path.join(source_dir, "setup")):
        rel = os.path.relpath(folder, source_dir)
        layer = layer_of(rel)
        if layer is None:
            continue
        allowed = LAYERS[layer]
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for kind, header in INCLUDE.findall(text):
                where = "%s: #include %s%s%s" % (os.path.join(rel, name), kind, header, ">" if kind == "<" else '"')
                if kind == "<":
                    if layer != "dialogs" and WINDOW_LIBRARIES.match(header):
                        found.append(where + ": a window or terminal library below the dialogs")
                    continue
                if "/" in header:
                    found.append(where + ": a header is included by its name alone")
                    continue
                homes = known.get(header, set())
                if not homes:
                    found.append(where + ": no such header in the program or the toolkit")
                    continue
                ok = any(home in allowed or home[len("setup/"):] in allowed or
                         (home == "textscreen" and header in allowed) for home in homes)
                if not ok:
                    found.append(where + ": %s is above %s" % (" or ".join(sorted(homes)), rel))
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_setup_layers.py SOURCE_DIR")
    found = problems(sys.argv[1])
    for line in found:
        print(line)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
