"""A headless Wayland compositor for end-to-end tests: sway with its headless back end, no
Xwayland, a private runtime folder, one output. Keys go in with wtype, screenshots come out of
grim and are read into text cells as the X harness reads an xwd capture.

    with Sway() as sway:
        app = subprocess.Popen([program], env=sway.client_env(HOME=home))
        shot = sway.wait_screen(app.pid, lambda s: ..., what="the main menu")
        sway.key("Escape")

sway refuses to run as root: as root, it is started as the user nobody, who owns its runtime
folder (root's clients reach its sockets all the same). It is ended by its process id."""
import json
import os
import shutil
import subprocess
import tempfile

import xharness
from pngread import read_rgb
from users import NOBODY, as_user

CONFIG = """output HEADLESS-1 resolution 1280x800
seat seat0 fallback true
xwayland disable
default_border none
default_floating_border none
for_window [title=".*"] floating enable
"""


class Sway:
    def __init__(self):
        self.dir = None
        self.proc = None
        self.runtime = None
        self.display = None

    def start(self, timeout=20):
        self.dir = tempfile.mkdtemp(prefix="quelix-sway-")
        self.runtime = os.path.join(self.dir, "run")
        os.mkdir(self.runtime, 0o700)
        config = os.path.join(self.dir, "config")
        with open(config, "w") as f:
            f.write(CONFIG)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.dir,
               "XDG_RUNTIME_DIR": self.runtime, "WLR_BACKENDS": "headless",
               "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        argv = ["sway", "-c", config]
        if os.geteuid() == 0:
            for path in (self.dir, self.runtime, config):
                os.chown(path, NOBODY, NOBODY)
            argv = as_user(NOBODY, argv)
        self.log = open(os.path.join(self.dir, "sway.log"), "wb")
        self.proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=self.log,
                                     stderr=subprocess.STDOUT)

        def ready():
            if self.proc.poll() is not None:
                raise RuntimeError("sway ended: " + open(self.log.name, errors="replace").read()[-2000:])
            names = os.listdir(self.runtime)
            display = next((n for n in names if n.startswith("wayland-") and not n.endswith(".lock")), None)
            ipc = next((n for n in names if n.startswith("sway-ipc.")), None)
            return (display, ipc) if display and ipc else None
        self.display, ipc = xharness.wait_until(ready, timeout, "sway's sockets")
        self.ipc = os.path.join(self.runtime, ipc)
        return self

    def stop(self):
        if self.proc is not None:
            xharness._end(self.proc)
            self.proc = None
            self.log.close()
        if self.dir is not None:
            shutil.rmtree(self.dir, ignore_errors=True)
            self.dir = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def client_env(self, **extra):
        """An environment for a client of this compositor and of no X server."""
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY")}
        env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.display, MESA_SHADER_CACHE_DISABLE="true")
        env.update(extra)
        return env

    def _run(self, *argv, timeout=15):
        env = dict(self.client_env(), SWAYSOCK=self.ipc)
        result = subprocess.run(list(argv), env=env, capture_output=True, timeout=timeout)
        if result.returncode != 0:
            raise RuntimeError(f"{argv[0]} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout

    def window_rect(self, pid):
        """(x, y, width, height) of the window of that process on the output, or None."""
        def find(node):
            if node.get("pid") == pid:
                r = node["rect"]
                return (r["x"], r["y"], r["width"], r["height"])
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = find(child)
                if found:
                    return found
            return None
        return find(json.loads(self._run("swaymsg", "-t", "get_tree")))

    def key(self, *names):
        """Presses and releases each named key (xkb names: Escape, Return, Down). wtype's
        virtual keyboard appears with it: the pauses let the client take the keyboard first."""
        args = []
        for name in names:
            args += ["-k", name, "-s", "60"]
        self._run("wtype", "-s", "400", *args, "-s", "200")

    def screenshot(self, pid, scale=1):
        """The window of that process, read into text cells."""
        rect = self.window_rect(pid)
        if rect is None:
            raise RuntimeError(f"no window of process {pid}")
        x, y, w, h = rect
        path = os.path.join(self.dir, "shot.png")
        self._run("grim", path)
        with open(path, "rb") as f:
            rows = read_rgb(f.read())
        return xharness.Screenshot.from_pixels([row[x:x + w] for row in rows[y:y + h]], scale=scale)

    def wait_screen(self, pid, predicate, timeout=20, what="the screen"):
        def shot():
            try:
                s = self.screenshot(pid)
            except RuntimeError:
                return None
            return s if predicate(s) else None
        return xharness.wait_until(shot, timeout, what, interval=0.1)
