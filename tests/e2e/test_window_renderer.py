"""How the window draws on each library, under X: on sdl12-compat through SDL 2's software
renderer straight into the X window (no OpenGL library is loaded) unless the user chose a
renderer; and the engine started from the window never inherits the hints the window opened
with, while a hint the user set reaches it as set. On the original SDL 1.2 nothing is set."""
import os
import shutil
import stat
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xharness  # noqa: E402
from setup_e2e import SetupRun  # noqa: E402
from xharness import XServer  # noqa: E402

ARGS = None
HINTS = ("SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION")
# An engine that writes down the environment it was started with.
ENGINE = """#!/bin/sh
env > "$QUELIX_ENGINE_ENV"
"""


def opengl_libraries(pid):
    """The OpenGL and Mesa driver libraries the process has mapped."""
    found = set()
    with open(f"/proc/{pid}/maps", encoding="utf-8", errors="replace") as f:
        for line in f:
            fields = line.split(None, 5)
            name = os.path.basename(fields[5].strip()) if len(fields) == 6 else ""
            if name.startswith(("libGL", "libEGL", "libgallium")) or name.endswith("_dri.so"):
                found.add(name)
    return found


class WindowRenderer(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="quelix-renderer-e2e-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        # The program finds the engine in its own folder: a copy of it beside this engine.
        self.program = os.path.join(self.dir, "quelix-setup")
        shutil.copy2(os.path.join(ARGS.build_dir, "quelix-setup"), self.program)
        engine = os.path.join(self.dir, "quelix")
        with open(engine, "w") as f:
            f.write(ENGINE)
        os.chmod(engine, stat.S_IRWXU)
        self.x = XServer().start()
        self.addCleanup(self.x.stop)

    def launch(self, env):
        """Starts the program, notes the OpenGL libraries it loaded once the main menu shows,
        launches the game, and answers them with the engine's environment."""
        engine_env = os.path.join(self.dir, "engine-env")
        run = SetupRun(self.x, ARGS.build_dir, env=dict(env, QUELIX_ENGINE_ENV=engine_env))
        run.argv = [self.program]
        with run:
            col, row = run.wait_text("Save parameters and launch BRASK")
            loaded = opengl_libraries(run.app.proc.pid)
            run.click_cell(col + 2, row)
            self.assertEqual(run.wait_exit(), 0)
        with open(engine_env) as f:
            inherited = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
        os.remove(engine_env)
        return loaded, inherited

    def test_the_renderer_the_window_takes_and_what_the_engine_inherits(self):
        loaded, inherited = self.launch({})
        for hint in HINTS:
            self.assertIsNone(inherited.get(hint), hint)
        if not xharness.UNDER_SDL12_COMPAT:
            return
        self.assertEqual(loaded, set(), "the window draws through OpenGL")
        # The user's choice is taken as it is, and the engine gets it as well.
        loaded, inherited = self.launch({"SDL_RENDER_DRIVER": "opengl"})
        self.assertNotEqual(loaded, set(), "SDL_RENDER_DRIVER=opengl was not taken")
        self.assertEqual(inherited.get("SDL_RENDER_DRIVER"), "opengl")
        self.assertIsNone(inherited.get("SDL_FRAMEBUFFER_ACCELERATION"))


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
