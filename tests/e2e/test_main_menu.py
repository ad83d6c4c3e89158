"""The main menu of the real program: quitting with and without saving, the hidden key
sequence's preset, the launch entry, and the start-up failure without a display."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from setup_e2e import SetupRun, parse_config  # noqa: E402
from fixtures import SharedXServer  # noqa: E402
import xharness  # noqa: E402

ARGS = None


class MainMenu(SharedXServer):
    def test_quit_without_saving_writes_nothing(self):
        with SetupRun(self.x, ARGS.build_dir) as run:
            run.wait_text("Main Menu")
            run.key("Escape")
            run.wait_text("Save settings?")
            run.key("Down", "Return")  # "No"
            self.assertEqual(run.wait_exit(), 0)
            self.assertEqual(os.listdir(run.config_dir()), [])

    def test_quit_with_saving_writes_both_files_as_the_golden_ones(self):
        with SetupRun(self.x, ARGS.build_dir) as run:
            run.wait_text("Main Menu")
            run.key("Escape")
            run.wait_text("Save settings?")
            run.key("Return")  # "Yes" is selected first
            self.assertEqual(run.wait_exit(), 0)
            self.assertEqual(run.read_bytes(run.main_file()), self.golden("default.cfg.golden"))
            self.assertEqual(run.read_bytes(run.extra_file()), self.golden("qlx-brask.cfg.golden"))

    def test_the_hidden_sequence_preset_is_saved_with_the_other_settings(self):
        with SetupRun(self.x, ARGS.build_dir) as run:
            run.wait_text("Main Menu")
            run.key("F2", "F2", "F3", "F3", "Home", "End", "Home", "End", "z", "x", "Tab")
            run.wait_text("    \x01    ")
            run.key("Escape")  # the small window goes; the menu is back
            run.app.wait_screen(lambda s: run.find_text("    \x01    ", s) is None, what="the face closed")
            self.assertEqual(os.listdir(run.config_dir()), [])  # nothing written yet
            run.key("Escape")
            run.wait_text("Save settings?")
            run.key("Return")  # "Yes"
            self.assertEqual(run.wait_exit(), 0)
            main = run.read_config(run.main_file())
            extra = run.read_config(run.extra_file())
        # Key bindings are stored as scan codes: w 17, s 31, a 30, d 32.
        want_main = {"key_up": "17", "key_down": "31", "key_strafeleft": "30", "key_straferight": "32",
                     "snd_musicdevice": "3", "joyb_speed": "29"}
        want_extra = {"mouseb_prevweapon": "4", "mouseb_nextweapon": "3", "vanilla_savegame_limit": "0",
                      "vanilla_keyboard_mapping": "0", "vanilla_demo_limit": "0", "show_enbrask": "0",
                      "dclick_use": "0", "novert": "1"}
        for saved, golden, want in ((main, "default.cfg.golden", want_main),
                                    (extra, "qlx-brask.cfg.golden", want_extra)):
            expected = parse_config(self.golden(golden).decode())
            expected.update(want)
            self.assertEqual(saved, expected)

    def test_escape_in_the_quit_dialog_goes_back_to_the_menu(self):
        with SetupRun(self.x, ARGS.build_dir) as run:
            run.wait_text("Main Menu")
            run.key("Escape")
            run.wait_text("Save settings?")
            run.key("Escape")
            run.app.wait_screen(lambda s: run.find_text("Save settings?", s) is None, what="the dialog closed")
            self.assertIsNone(run.app.proc.poll())
            self.assertEqual(os.listdir(run.config_dir()), [])

    def test_the_launch_entry_saves_and_passes_the_programs_own_arguments(self):
        args = ["-nomonsters", "my file.wad", "", "-skill"]
        tmpdir = tempfile.mkdtemp(prefix="quelix-e2e-tmpdir-")
        self.addCleanup(lambda: os.path.isdir(tmpdir) and os.rmdir(tmpdir))
        with SetupRun(self.x, ARGS.build_dir, args=args, env={"TMPDIR": tmpdir}) as run:
            col, row = run.wait_text("Save parameters and launch BRASK")
            run.click_cell(col + 2, row)
            self.assertEqual(run.wait_exit(), 0)
            self.assertEqual(run.responses(), '-nomonsters\n"my file.wad"\n\n-skill\n')
            self.assertEqual(run.log(), "-nomonsters\nmy file.wad\n-skill\n")
            self.assertEqual(run.read_bytes(run.main_file()), self.golden("default.cfg.golden"))
            self.assertEqual(run.read_bytes(run.extra_file()), self.golden("qlx-brask.cfg.golden"))
            # The response file and its private folder are gone once the program has ended.
            self.assertEqual(os.listdir(tmpdir), [])

    def test_a_tmpdir_that_does_not_exist_gives_way_to_tmp(self):
        with SetupRun(self.x, ARGS.build_dir, args=["-nosound"],
                      env={"TMPDIR": "/nonexistent/folder"}) as run:
            col, row = run.wait_text("Save parameters and launch BRASK")
            run.click_cell(col + 2, row)
            self.assertEqual(run.wait_exit(), 0)
            run.app.stop()
            self.assertEqual(run.app.stderr, b"")
            self.assertEqual(sorted(os.listdir(run.config_dir())), ["default.cfg", "qlx-brask.cfg"])
            self.assertEqual(run.responses(), "-nosound\n")
            self.assertFalse(os.path.exists("/nonexistent/folder"))

    def write_extra_file(self, home, text):
        os.makedirs(os.path.join(home, ".quelix"), exist_ok=True)
        with open(os.path.join(home, ".quelix", "qlx-brask.cfg"), "w") as f:
            f.write(text)

    def test_the_video_driver_setting_is_used_unless_the_environment_names_one(self):
        # The setting names a driver SDL does not have: the program cannot open its window.
        home = tempfile.mkdtemp(prefix="quelix-e2e-")
        self.write_extra_file(home, 'video_driver "none-such"\n')
        env = {k: v for k, v in os.environ.items() if k != "SDL_VIDEODRIVER"}
        env.update(HOME=home, DISPLAY=self.x.display)
        result = subprocess.run([os.path.join(ARGS.build_dir, "quelix-setup")], env=env,
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 255)
        # The message, then SDL's reason (the driver it does not have).
        self.assertRegex(result.stderr, r"\AFailed to initialize GUI\n[^\n]+\n\Z")

        # The user's environment wins: the window opens on X all the same.
        run = SetupRun(self.x, ARGS.build_dir, env={"SDL_VIDEODRIVER": "x11"})
        self.write_extra_file(run.home, 'video_driver "none-such"\n')
        with run:
            run.wait_text("Main Menu")

    def test_no_display_fails_with_a_message_and_status_255(self):
        home = tempfile.mkdtemp(prefix="quelix-e2e-")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "SDL_VIDEODRIVER")}
        env.update(HOME=home, DISPLAY=":65000", SDL_VIDEODRIVER="x11")
        result = subprocess.run([os.path.join(ARGS.build_dir, "quelix-setup")], env=env,
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 255)
        # The message, then SDL's reason (the display it could not open).
        self.assertRegex(result.stderr, r"\AFailed to initialize GUI\n[^\n]+\n\Z")
        self.assertEqual(os.listdir(os.path.join(home, ".quelix")), [])


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
