"""The keyboard and mouse dialogs of the real program: bindings made with real keys and clicks
reach the saved files as scan codes and button numbers, conflicting bindings are cleared, the
key prompt holds the input grabbed only while it is open, and "Test" hands the unsaved bindings
to the stand-in engine without touching the user's files, showing its "Starting Brask" window
while the engine runs."""
import ctypes
import ctypes.util
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from setup_e2e import SetupRun, parse_config  # noqa: E402
from fixtures import SharedXServer  # noqa: E402
import xharness  # noqa: E402
from xharness import wait_until  # noqa: E402

ARGS = None


def pointer_grabbed_elsewhere(display_name):
    """Whether some other client holds the pointer grabbed: a grab of our own is refused then."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong,
                                  ctypes.c_ulong]
    xlib.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError("cannot open the X display")
    try:
        root = xlib.XDefaultRootWindow(display)
        result = xlib.XGrabPointer(display, root, 0, 0, 1, 1, 0, 0, 0)  # async modes, CurrentTime
        if result == 0:  # GrabSuccess
            xlib.XUngrabPointer(display, 0)
        return result == 1  # AlreadyGrabbed
    finally:
        xlib.XCloseDisplay(display)


class ControlBindings(SharedXServer):
    @staticmethod
    def binding_cell(run, label, shown):
        """The cell where the binding right of `label` shows `shown`."""
        col, row = run.wait_text(label)
        line = run.rows()[row]
        at = line.find(shown, col + len(label))
        if at < 0:
            raise AssertionError("%r does not show %r: %r" % (label, shown, line))
        return at, row

    def open_entry(self, run, entry, title):
        col, row = run.wait_text(entry)
        run.click_cell(col, row)
        run.wait_text(title)

    def test_bindings_made_with_keys_and_clicks_are_saved_as_the_store_writes_them(self):
        with SetupRun(self.x, ARGS.build_dir) as run:
            run.wait_text("Main Menu")
            self.open_entry(run, "Configure Keyboard", " Keyboard configuration ")

            # "Move Forward" is selected first: Enter opens its prompt, which holds the input.
            self.assertFalse(pointer_grabbed_elsewhere(self.x.display))
            run.key("Return")
            run.wait_text("Press the new key...")
            wait_until(lambda: pointer_grabbed_elsewhere(self.x.display), 5, "the grab")
            run.key("w")
            run.app.wait_screen(lambda s: run.find_text("Press the new key...", s) is None,
                                what="the prompt closed")
            self.binding_cell(run, "Move Forward", "W")
            self.assertFalse(pointer_grabbed_elsewhere(self.x.display))

            # "Fire/Attack" takes the same key with a click and the key: "Move Forward" loses it.
            run.click_cell(*self.binding_cell(run, "Fire/Attack", "CTRL"))
            run.wait_text("Press the new key...")
            run.key("w")
            run.app.wait_screen(lambda s: run.find_text("Fire/Attack", s) and
                                "(none)" in run.rows(s)[run.find_text("Move Forward", s)[1]],
                                what="Move Forward cleared")

            # Escape in a prompt binds nothing and releases the grab.
            run.click_cell(*self.binding_cell(run, " Use", "SPACE"))
            run.wait_text("Press the new key...")
            run.key("Escape")
            run.app.wait_screen(lambda s: run.find_text("Press the new key...", s) is None,
                                what="the prompt closed")
            self.assertFalse(pointer_grabbed_elsewhere(self.x.display))

            run.key("Escape")  # back to the main menu
            self.open_entry(run, "Configure Mouse", " Mouse configuration ")
            run.click_cell(*self.binding_cell(run, "Fire weapon", "LEFT"))
            run.wait_text("Press the new mouse button...")
            run.click_cell(3, 23, button=3)  # a right click on the desktop
            run.app.wait_screen(lambda s: run.find_text("Press the new mouse button...", s) is None,
                                what="the prompt closed")
            self.binding_cell(run, "Fire weapon", "RIGHT")
            self.binding_cell(run, "Move forward", "(none)")

            run.key("Escape")
            run.wait_text("Main Menu")
            run.key("Escape")
            run.wait_text("Save settings?")
            run.key("Return")  # "Yes"
            self.assertEqual(run.wait_exit(), 0)

            expected = self.golden("default.cfg.golden").decode()
            for key, old, new in [("key_up", "72", "0"), ("key_fire", "29", "17"),
                                  ("mouseb_fire", "0", "1"), ("mouseb_forward", "1", "-1")]:
                line = "%-30s" % key
                self.assertIn("\n%s%s\n" % (line, old), expected)
                expected = expected.replace("\n%s%s\n" % (line, old), "\n%s%s\n" % (line, new))
            self.assertEqual(run.read_bytes(run.main_file()).decode(), expected)
            self.assertEqual(run.read_bytes(run.extra_file()), self.golden("qlx-brask.cfg.golden"))

    def test_test_from_the_keyboard_dialog_runs_the_engine_on_the_unsaved_bindings(self):
        run = SetupRun(self.x, ARGS.build_dir)
        config_dir = os.path.join(run.home, ".quelix")
        os.mkdir(config_dir)
        user_files = {"default.cfg": b"key_fire 29\nkey_use 57\n", "qlx-brask.cfg": b"key_pause 69\n"}
        for name, data in user_files.items():
            with open(os.path.join(config_dir, name), "wb") as f:
                f.write(data)
        with run:
            run.wait_text("Main Menu")
            self.open_entry(run, "Configure Keyboard", " Keyboard configuration ")
            run.click_cell(*self.binding_cell(run, "Fire/Attack", "CTRL"))
            run.wait_text("Press the new key...")
            run.key("g")
            run.app.wait_screen(lambda s: run.find_text("Press the new key...", s) is None,
                                what="the prompt closed")
            run.key("t")
            log = wait_until(lambda: "extratmp.cfg:\n" in run.log() and run.log(), 15,
                             "the stand-in's report")
            self.assertTrue(log.startswith("-testcontrols\n-config "), log)
            main_name = log.splitlines()[1][len("-config "):-1]
            extra_name = log.split("-extraconfig ")[1].splitlines()[0][:-1]
            self.assertNotEqual(os.path.dirname(main_name), config_dir)
            self.assertEqual(os.path.basename(main_name), "tmp.cfg")
            self.assertEqual(os.path.basename(extra_name), "extratmp.cfg")
            # Once the engine has ended, the program removes both files; the report is whole then.
            wait_until(lambda: not os.path.exists(main_name) and not os.path.exists(extra_name), 15,
                       "the temporary files removed")
            main_part, extra_part = run.log().split("-extraconfig ")
            self.assertEqual(parse_config(main_part)["key_fire"], "34")  # the edited binding
            self.assertEqual(parse_config(extra_part)["key_pause"], "69")  # read from the user's file

            run.wait_text(" Keyboard configuration ")
            self.assertIsNone(run.app.proc.poll())
            for name, data in user_files.items():
                self.assertEqual(run.read_bytes(os.path.join(config_dir, name)), data)

    def test_test_shows_its_starting_window_while_the_engine_runs(self):
        # An engine that takes a few seconds, beside a link to the program (which starts the
        # engine from its own folder); it notes when it starts and when it ends.
        folder = tempfile.mkdtemp(prefix="slow-engine-e2e-")
        self.addCleanup(shutil.rmtree, folder, True)
        started, ended = os.path.join(folder, "started"), os.path.join(folder, "ended")
        engine = os.path.join(folder, "quelix")
        with open(engine, "w") as f:
            f.write(f'#!/bin/sh\n: > "{started}"\nsleep 4\n: > "{ended}"\n')
        os.chmod(engine, 0o755)
        program = os.path.join(folder, "quelix-setup")
        os.symlink(os.path.realpath(os.path.join(ARGS.build_dir, "quelix-setup")), program)
        for entry, title in (("Configure Keyboard", " Keyboard configuration "),
                             ("Configure Mouse", " Mouse configuration ")):
            with self.subTest(entry):
                for path in (started, ended):
                    if os.path.exists(path):
                        os.remove(path)
                run = SetupRun(self.x, ARGS.build_dir)
                run.argv[0] = program
                with run:
                    run.wait_text("Main Menu")
                    self.open_entry(run, entry, title)
                    run.key("t")
                    wait_until(lambda: os.path.exists(started), 10, "the engine to start")
                    run.wait_text("Starting Brask", timeout=3)
                    self.assertFalse(os.path.exists(ended), "the window came only after the engine")
                    wait_until(lambda: os.path.exists(ended), 10, "the engine to end")
                    run.app.wait_screen(lambda s: run.find_text("Starting Brask", s) is None,
                                        what="the starting window closed")
                    run.wait_text(title)


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
