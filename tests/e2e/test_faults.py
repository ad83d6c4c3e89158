"""quelix-setup run as a user runs it, with configuration paths that are not plain files and a
temporary folder that must be left nowhere: each way the program ends, with the folder for
temporary files listed afterwards, and a TMPDIR that does not exist."""
import os
import shutil
import signal
import stat
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xharness  # noqa: E402
from fixtures import WindowWithTmpdir  # noqa: E402
from setup_e2e import SetupRun  # noqa: E402

ARGS = None

# An engine that answers the IWAD detection at once and, for a game, tells its process id and
# runs until it is released, so that the program can be ended while it waits for a game. It
# lets go of the program's output at once, so that the output ends with the program.
WAITING_ENGINE = """#!/bin/sh
exec >/dev/null 2>&1
echo "$1" >> "$ENGINE_CALLS"
grep -q -- -findiwads "${1#@}" && exit 0
echo $$ > "$ENGINE_PID"
while [ ! -e "$ENGINE_RELEASE" ]; do sleep 0.05; done
"""


class Faults(WindowWithTmpdir):
    scratch_prefix = "quelix-faults-e2e-"

    def program_with_engine(self, script):
        """A folder holding the program (a link to it) and an engine that runs `script`."""
        folder = self.path("programs")
        os.mkdir(folder)
        os.symlink(os.path.abspath(os.path.join(ARGS.build_dir, "quelix-setup")), os.path.join(folder, "quelix-setup"))
        engine = os.path.join(folder, "quelix")
        with open(engine, "w") as f:
            f.write(script)
        os.chmod(engine, 0o755)
        return folder

    def waiting_engine_env(self):
        env = {"ENGINE_CALLS": self.path("engine-calls"), "ENGINE_PID": self.path("engine-pid"),
               "ENGINE_RELEASE": self.path("engine-release")}
        self.addCleanup(self.release_engine, env)
        return env

    def release_engine(self, env):
        open(env["ENGINE_RELEASE"], "w").close()
        if os.path.exists(env["ENGINE_PID"]):
            with open(env["ENGINE_PID"]) as f:
                pid = int(f.read())
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def start_waiting_game(self, env, programs):
        """quelix-setup with the waiting engine, a game started from the level warp and running;
        the temporary folder is there."""
        run = self.run_setup(env=env, program_dir=programs).start()
        run.wait_text("Main Menu")
        self.open_level_warp(run)
        run.key("F10")
        xharness.wait_until(lambda: os.path.exists(env["ENGINE_PID"]) and
                            os.path.getsize(env["ENGINE_PID"]) > 0, 20, "the game to start")
        self.assertEqual(len(self.temp_listing()), 1)
        return run

    def empty_tmpdir(self):
        """TMPDIR emptied between cases, so that a case that failed does not fail the next."""
        shutil.rmtree(self.tmpdir, ignore_errors=True)
        os.makedirs(self.tmpdir, exist_ok=True)

    def temp_listing(self):
        return sorted(os.listdir(self.tmpdir))

    def quit(self, run, answer="Return"):
        """Escape on the main menu, then "Yes" (Return) or "No" (Down, Return)."""
        run.key("Escape")
        run.wait_text("Save settings?")
        if answer == "No":
            run.key("Down", "Return")
        else:
            run.key("Return")
        return run.wait_exit()

    # Configuration paths that are not plain files.

    def test_paths_that_are_not_plain_files_neither_stop_nor_hang_the_program(self):
        fifo = self.path("fifo")
        os.mkfifo(fifo)
        folder = self.path("a folder")
        os.mkdir(folder)
        null_copy = self.path("null")
        cases = [("a directory", ["-config", folder], "Yes", [folder]),
                 ("a FIFO nobody writes", ["-extraconfig", fifo], "Yes", [fifo]),
                 ("an endless device", ["-config", "/dev/zero"], "No", [])]
        if os.geteuid() == 0:
            os.mknod(null_copy, stat.S_IFCHR | 0o666, os.makedev(1, 3))
            cases.append(("a copy of /dev/null", ["-config", null_copy], "Yes", []))
        for name, args, answer, unsaved in cases:
            with self.subTest(name):
                run = self.run_setup(args=args).start()
                run.wait_text("Main Menu")
                if unsaved:
                    # A failed save is shown in a window and the program stays open: the
                    # message closes, and "No" then quits.
                    run.key("Escape")
                    run.wait_text("Save settings?")
                    run.key("Return")
                    run.wait_text("Settings not saved")
                    run.key("Escape")
                    run.wait_text("Save settings?")
                    run.key("Down", "Return")
                    self.assertEqual(run.wait_exit(), 0)
                else:
                    self.assertEqual(self.quit(run, answer), 0)
                err = run.app.stderr.decode()
                for path in unsaved:
                    self.assertIn("Failed to save %s: " % path, err)
                self.assertEqual(err.count("\n"), len(unsaved), err)
                run.stop()
        self.assertTrue(os.path.isdir(folder))
        self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))
        if os.geteuid() == 0:
            self.assertTrue(stat.S_ISCHR(os.lstat(null_copy).st_mode))
            self.assertEqual(os.lstat(null_copy).st_rdev, os.makedev(1, 3))

    # Two instances saving the same files at once.

    def test_two_instances_quitting_at_once_both_save_whole_files(self):
        second_x = xharness.XServer().start()
        self.addCleanup(second_x.stop)
        main, extra = self.path("default.cfg"), self.path("qlx-brask.cfg")
        args = ["-config", main, "-extraconfig", extra]
        for attempt in range(6):
            with self.subTest(attempt=attempt):
                runs = [SetupRun(x, ARGS.build_dir, args=args, env={"TMPDIR": self.tmpdir}).start()
                        for x in (self.x, second_x)]
                for run in runs:
                    self.addCleanup(run.stop)
                    run.wait_text("Main Menu")
                    run.key("Escape")
                    run.wait_text("Save settings?")
                # "Yes" in both at the same moment.
                keys = [threading.Thread(target=run.key, args=("Return",)) for run in runs]
                for key in keys:
                    key.start()
                for key in keys:
                    key.join()
                for run in runs:
                    self.assertEqual(run.wait_exit(), 0)
                    self.assertNotIn("Failed to save", run.app.stderr.decode())
                    run.stop()
                for path, lines in ((main, 43), (extra, 89)):
                    with open(path, "rb") as f:
                        self.assertEqual(f.read().count(b"\n"), lines)
                self.assertEqual(sorted(os.listdir(self.dir)), sorted(["default.cfg", "qlx-brask.cfg", "tmp"]))

    # A string setting with a line break in it.

    def test_a_user_name_with_a_line_break_stays_one_setting(self):
        run = self.run_setup(env={"USER": "alice\nfullscreen 0\r\nscreen_width 17"}).start()
        run.wait_text("Main Menu")
        self.assertEqual(self.quit(run, "Return"), 0)
        text = run.read_bytes(run.extra_file())
        self.assertEqual(text.count(b"\n"), 89, text)
        # The line feeds became spaces; the carriage return ends no value and stays.
        self.assertIn(b'"alice fullscreen 0\r screen_width 17"\n', text)
        # Lines end at line feeds alone, as the engine reads them.
        values = dict(line.split(" ", 1) for line in text.decode().split("\n") if line)
        values = {key: value.lstrip(" ") for key, value in values.items()}
        self.assertEqual(values["player_name"], '"alice fullscreen 0\r screen_width 17"')
        self.assertEqual(values["fullscreen"], "1")
        self.assertEqual(values["screen_width"], "320")
        run.stop()

    # The temporary folder.

    def open_level_warp(self, run):
        """The level warp asks the engine for the IWADs: the temporary folder is needed now."""
        run.key("F1")
        run.wait_text("Level Warp")

    def close_level_warp(self, run):
        run.key("Escape")
        run.app.wait_screen(lambda s: run.find_text("Level Warp", s) is None, what="the level warp closed")

    def test_the_temporary_folder_is_made_when_needed_and_gone_after_every_ending(self):
        def quit_yes(run):
            self.close_level_warp(run)
            return self.quit(run, "Return")

        def quit_no(run):
            self.close_level_warp(run)
            return self.quit(run, "No")

        def warp_start(run):
            run.key("F10")
            return run.wait_exit()

        def main_menu_launch(run):
            self.close_level_warp(run)
            col, row = run.wait_text("Save parameters and launch BRASK")
            run.click_cell(col, row)
            return run.wait_exit()

        def hang_up(run):
            run.app.proc.send_signal(signal.SIGHUP)
            return run.wait_exit()

        cases = [("quit dialog, Yes", quit_yes, 0), ("quit dialog, No", quit_no, 0),
                 ("level warp started", warp_start, 0), ("main menu launch", main_menu_launch, 0),
                 ("SIGHUP", hang_up, -signal.SIGHUP)]
        for name, end, status in cases:
            with self.subTest(name):
                run = self.run_setup().start()
                run.wait_text("Main Menu")
                self.assertEqual(self.temp_listing(), [])  # not made before it is needed
                self.open_level_warp(run)
                self.assertEqual(len(self.temp_listing()), 1)
                self.assertEqual(end(run), status)
                self.assertEqual(self.temp_listing(), [])
                run.stop()
            # A case that failed must not fail the next one.
            self.empty_tmpdir()

    def test_sigterm_in_the_window_asks_to_quit_as_the_close_button_does(self):
        run = self.run_setup().start()
        run.wait_text("Main Menu")
        self.open_level_warp(run)
        run.app.proc.send_signal(signal.SIGTERM)  # closes the top window, as Escape
        run.app.wait_screen(lambda s: run.find_text("Level Warp", s) is None, what="the level warp closed")
        run.app.proc.send_signal(signal.SIGINT)
        run.wait_text("Save settings?")
        self.assertEqual(len(self.temp_listing()), 1)
        run.key("Return")
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(self.temp_listing(), [])

    def test_a_signal_while_a_game_runs_ends_the_program_and_leaves_nothing(self):
        programs = self.program_with_engine(WAITING_ENGINE)
        env = self.waiting_engine_env()
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal.Signals(sig).name):
                for name in ("ENGINE_PID", "ENGINE_RELEASE"):
                    if os.path.exists(env[name]):
                        os.remove(env[name])
                run = self.start_waiting_game(env, programs)
                run.app.proc.send_signal(sig)
                self.assertEqual(run.wait_exit(), -sig)
                self.assertEqual(self.temp_listing(), [])
                run.stop()
            self.release_engine(env)
            self.empty_tmpdir()

    def test_what_sigkill_left_is_removed_by_the_next_start(self):
        run = self.run_setup().start()
        run.wait_text("Main Menu")
        self.open_level_warp(run)
        left = self.temp_listing()
        self.assertEqual(len(left), 1)
        run.app.proc.send_signal(signal.SIGKILL)
        self.assertEqual(run.wait_exit(), -signal.SIGKILL)
        self.assertEqual(self.temp_listing(), left)  # nothing can run on SIGKILL
        run.stop()
        again = self.run_setup().start()
        again.wait_text("Main Menu")
        self.assertEqual(self.temp_listing(), [])
        self.assertEqual(self.quit(again, "No"), 0)

    def test_sigquit_asks_to_quit_in_the_window_and_ends_a_game_leaving_nothing(self):
        run = self.run_setup().start()
        run.wait_text("Main Menu")
        run.app.proc.send_signal(signal.SIGQUIT)
        run.wait_text("Save settings?")
        run.key("Down", "Return")
        self.assertEqual(run.wait_exit(), 0)
        run.stop()
        programs = self.program_with_engine(WAITING_ENGINE)
        env = self.waiting_engine_env()
        run = self.start_waiting_game(env, programs)
        run.app.proc.send_signal(signal.SIGQUIT)
        self.assertEqual(run.wait_exit(), -signal.SIGQUIT)
        self.assertEqual(self.temp_listing(), [])

    def game_from_the_level_warp(self, env, programs):
        """A game started from the level warp and ended: the run, and the temporary folder the
        game's response file was in, which must be one in /tmp."""
        run = self.run_setup(env=env, program_dir=programs).start()
        run.wait_text("Main Menu")
        self.open_level_warp(run)
        run.key("F10")
        self.assertEqual(run.wait_exit(), 0)
        with open(env["ENGINE_CALLS"]) as f:
            calls = f.read().splitlines()
        self.assertEqual(len(calls), 2)  # the IWAD detection and the game
        folder = os.path.dirname(calls[-1][1:])
        self.assertEqual(os.path.dirname(folder), "/tmp")
        return run, folder

    def test_a_tmpdir_that_does_not_exist_falls_back_to_tmp(self):
        programs = self.program_with_engine(WAITING_ENGINE)
        env = self.waiting_engine_env()
        open(env["ENGINE_RELEASE"], "w").close()  # games end at once
        env["TMPDIR"] = self.path("missing")
        run, folder = self.game_from_the_level_warp(env, programs)
        self.assertTrue(os.path.basename(folder).startswith("quelix-setup-"), folder)
        self.assertFalse(os.path.exists(folder))
        self.assertFalse(os.path.exists(env["TMPDIR"]))

    def test_a_tmpdir_through_another_users_link_falls_back_to_tmp(self):
        if os.geteuid() != 0:
            self.skipTest("a second user needs root")
        os.chmod(self.dir, 0o755)
        own = self.path("own")  # the user's, open to them alone
        os.mkdir(own, 0o700)
        sticky = self.path("sticky")  # everybody's, as /tmp is
        os.mkdir(sticky)
        os.chmod(sticky, 0o1777)
        link = os.path.join(sticky, "tmpdir")
        # The other user makes the link as themselves: it leads to the user's own folder now,
        # and wherever its owner likes later.
        subprocess.run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "ln", "-s", own, link],
                       check=True, timeout=30)
        programs = self.program_with_engine(WAITING_ENGINE)
        env = self.waiting_engine_env()
        open(env["ENGINE_RELEASE"], "w").close()  # games end at once
        env["TMPDIR"] = link
        run, folder = self.game_from_the_level_warp(env, programs)
        self.assertIn("TMPDIR %s is not safe (another user may change where it leads): using /tmp\n" % link,
                      run.app.stderr.decode())
        self.assertEqual(os.listdir(own), [])


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
