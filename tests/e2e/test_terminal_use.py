"""End-to-end: using quelix-setup in a terminal (tmux). Dialogs and bindings from the keyboard,
clicks in both mouse protocols, the wheel, Home and End whatever TERM says, the same files as
the window writes, launches that hand the terminal over, the terminal restored after signals,
and how the back end is chosen."""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import xharness
from fixtures import InATerminal
from terminal_e2e import TerminalRun
from xharness import wait_until

ARGS = None

# An engine that answers the IWAD detection at once and, for a game, tells its process id and
# runs until it is released, so that the program can be signalled while it waits for a game.
WAITING_ENGINE = """#!/bin/sh
exec >/dev/null 2>&1
grep -q -- -findiwads "${1#@}" && exit 0
echo $$ > "$ENGINE_PID"
while [ ! -e "$ENGINE_RELEASE" ]; do sleep 0.05; done
"""

CHEAT = ["F2", "F2", "F3", "F3", "Home", "End", "Home", "End", "z", "x", "Tab"]


def open_keyboard_dialog(run):
    """From the main menu as the program starts, by keys: the third entry."""
    run.wait_text("Main Menu")
    run.keys("Down", "Down", "Enter")
    run.wait_text("Keyboard configuration")


class TerminalUse(InATerminal):
    def start_test_run(self, run):
        """The keyboard dialog's "Test" action, until the stand-in engine has run."""
        open_keyboard_dialog(run)
        run.keys("t")
        wait_until(lambda: run.log().startswith("-testcontrols\n"), 15, "the Test run")

    def quit_saving(self, run):
        run.keys("Escape")
        self.answer_yes(run)

    def answer_yes(self, run):
        """Answers the quit dialog's "Save settings?" with its first button, "Yes"."""
        run.wait_text("Save settings?")
        run.keys("Enter")  # "Yes" is selected first
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.pane.modes(), "001")

    def test_quitting_with_yes_writes_the_files_the_window_writes(self):
        run = self.run_setup()
        run.wait_text("Main Menu")
        self.quit_saving(run)
        self.assertEqual(run.read_bytes(run.main_file()), self.golden("default.cfg.golden"))
        self.assertEqual(run.read_bytes(run.extra_file()), self.golden("qlx-brask.cfg.golden"))

    def test_every_dialog_of_the_main_menu_opens_and_closes_from_the_keyboard(self):
        run = self.run_setup()
        run.wait_text("Main Menu")
        # Each dialog by a text of its own (some titles are also the entries' names).
        entries = [(0, "Display Configuration"), (1, "Joystick configuration"),
                   (2, "Keyboard configuration"), (3, "Mouse configuration"),
                   (4, "Sound configuration"), (5, "Vanilla savegame limit"),
                   (7, "Start multiplayer game"), (8, "Join multiplayer game"),
                   (9, "Player name:")]
        at = 0
        for index, marker in entries:
            with self.subTest(marker):
                run.keys(*(["Down"] * (index - at)))
                at = index
                run.keys("Enter")
                run.wait_text(marker)
                if marker == "Display Configuration":
                    # No video information in a terminal: no full-screen modes, the window
                    # sizes as for any display.
                    run.keys("Space")
                    run.wait_text("640x480")
                    run.keys("Space")
                run.keys("Escape")
                run.wait_gone(marker)
        run.keys("F1")
        run.wait_text("Level Warp")
        run.keys("Escape")
        run.wait_gone("Level Warp")
        self.assertEqual(run.pane.modes(), "110")

    def test_a_dialog_and_a_binding_from_the_keyboard(self):
        run = self.run_setup()
        open_keyboard_dialog(run)
        # "Move Forward" is selected first: Enter opens its prompt, a key binds it.
        run.keys("Enter")
        run.wait_text("Press the new key...")
        run.type("w")
        run.wait_gone("Press the new key...")
        col, row = run.find_text("Move Forward")
        self.assertEqual(run.rows()[row][col + 15:col + 17], "W ")
        # Escape in a prompt binds nothing; Escape closes the dialog within the delay.
        run.keys("Down", "Enter")
        run.wait_text("Press the new key...")
        run.keys("Escape")
        run.wait_gone("Press the new key...")
        run.keys("Escape")
        run.wait_gone("Keyboard configuration")
        self.quit_saving(run)
        expected = self.golden("default.cfg.golden").decode()
        line = "%-30s" % "key_up"
        self.assertIn("\n%s72\n" % line, expected)
        expected = expected.replace("\n%s72\n" % line, "\n%s17\n" % line)
        self.assertEqual(run.read_bytes(run.main_file()).decode(), expected)

    def test_key_sequences_leave_no_text_in_an_input_box(self):
        run = self.run_setup()
        run.wait_text("Main Menu")
        col, row = run.find_text("Multiplayer Configuration")
        run.click_cell(col, row)
        run.wait_text("Player name:")
        run.keys("Enter")  # edit the name
        run.wait_text("player_")
        run.keys("C-Left", "S-F1", "F12", "C-Up", "PPage", "IC")
        run.send_bytes(b"\x1b[99;5~\x1b[1;5P\x1b[?62;c\x1bO5Z")  # not keys of the toolkit
        run.type("ab")
        col, row = run.wait_text("playerab_")
        # The editing cursor blinks: by SGR 5, which keeps its meaning in tmux.
        self.assertTrue(run.pane.cells()[row][col + 8].blink)
        run.keys("Enter")
        run.wait_text("playerab ")

    def test_on_the_linux_console_the_caret_is_steady_and_an_idle_edit_writes_nothing(self):
        run = self.run_setup(term="linux")
        run.wait_text("Main Menu")
        col, row = run.find_text("Multiplayer Configuration")
        run.click_cell(col, row)
        run.wait_text("Player name:")
        run.keys("Enter")
        col, row = run.wait_text("player_")
        caret = lambda: run.pane.cells()[row][col + 6]  # noqa: E731
        # The console shows SGR 5 as a bright background: the caret is shown steady there, with
        # the terminal's own cursor on it, and nothing is redrawn for a blink.
        x, y, shown = run.pane.display("#{cursor_x},#{cursor_y},#{cursor_flag}").split(",")
        self.assertEqual((int(x), int(y), shown), (col + 6, row, "1"))
        log = os.path.join(run.tmp, "idle-bytes")
        run.pane.start_log(log)
        wait_until(lambda: os.path.exists(log), 10, "the log")
        # Nothing is awaited here but time itself: four phases of the old 250 ms blink.
        time.sleep(1.1)
        self.assertEqual(os.path.getsize(log), 0, "bytes written by an idle edit")
        self.assertEqual(caret().ch, "_")
        self.assertFalse(caret().blink)
        run.type("x")
        run.wait_text("playerx_")
        wait_until(lambda: os.path.getsize(log) > 0, 10, "the typed letter in the log")

    def test_clicks_in_both_mouse_protocols_and_the_wheel(self):
        run = self.run_setup()
        run.wait_text("Main Menu")
        for protocol, entry, title in [("sgr", "Configure Mouse", "Mouse configuration"),
                                       ("x10", "Configure Sound", "Sound configuration")]:
            with self.subTest(protocol):
                col, row = run.find_text(entry)
                run.click_cell(col + 3, row, protocol=protocol)
                run.wait_text(title)
                run.keys("Escape")
                run.wait_gone(title)

        col, row = run.find_text("Configure Keyboard")
        run.click_cell(col, row)
        run.wait_text("Keyboard configuration")
        col, row = run.find_text("Other keys...")
        run.click_cell(col + 2, row, protocol="x10")
        run.wait_text("- Weapons -")
        top = run.find_text("Weapon 1")
        run.wheel(top[0], top[1])
        run.wheel(top[0], top[1])
        run.wait_text("- Menu navigation -")
        self.assertIsNone(run.find_text("- Weapons -"))
        run.wheel(top[0], top[1], down=False)
        run.wheel(top[0], top[1], down=False)
        run.wait_text("- Weapons -")

    def test_home_and_end_whatever_term_says(self):
        for term in ("tmux-256color", "xterm-256color"):
            with self.subTest(term):
                run = self.run_setup(term=term)
                run.wait_text("Main Menu")
                run.keys(*CHEAT)  # the hidden preset sequence holds Home and End twice
                run.wait_text("\u263a")
                run.keys("Escape")
                run.wait_gone("\u263a")
                self.quit_saving(run)
                saved = run.read_config(run.main_file())
                self.assertEqual(saved["key_up"], "17")  # 'w' from the preset

    def test_a_launch_hands_the_terminal_to_the_engine(self):
        run = self.run_setup(args=["-nomonsters"])
        run.wait_text("Main Menu")
        col, row = run.find_text("Save parameters and launch BRASK")
        run.click_cell(col + 1, row)
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.pane.modes(), "001")
        # The stand-in printed its arguments on the terminal's ordinary screen.
        self.assertIsNotNone(run.find_text("-nomonsters"))
        self.assertEqual(run.log(), "-nomonsters\n")

    def test_a_test_run_gives_the_terminal_back_and_repaints(self):
        run = self.run_setup()
        self.start_test_run(run)
        run.wait_text("Keyboard configuration")
        run.wait_text("Move Forward")
        # The screen taken back: the alternate screen, mouse reporting, no cursor.
        self.assertEqual(run.pane.modes(), "110")
        run.keys("Escape")
        run.wait_gone("Keyboard configuration")
        run.keys("Escape")
        run.wait_text("Save settings?")
        run.keys("Down", "Enter")  # "No"
        self.assertEqual(run.wait_exit(), 0)
        # What the engine printed stayed on the ordinary screen.
        self.assertIn("-testcontrols", run.pane.history().splitlines())
        self.assertEqual(os.listdir(run.config_dir()), [])

    def test_signals_restore_the_terminal(self):
        cases = [("SIGHUP", signal.SIGHUP), ("SIGINT", signal.SIGINT),
                 ("SIGSEGV", signal.SIGSEGV), ("SIGABRT", signal.SIGABRT)]
        for name, signum in cases:
            with self.subTest(name):
                run = self.run_setup()
                run.wait_text("Main Menu")
                run.keys("Down", "Enter")  # the state is changed, not saved
                run.wait_text("Joystick configuration")
                self.assertEqual(run.pane.modes()[0], "1")
                run.pane.signal(signum)
                self.assertEqual(run.wait_exit(), 128 + signum)
                self.assertEqual(run.pane.modes(), "001")
                self.assertEqual(os.listdir(run.config_dir()), [])

    def test_a_suspend_gives_the_terminal_back_and_a_resume_repaints(self):
        # An interactive shell with job control, as a user has: Ctrl-Z, then fg.
        shell = self.tmux.start(["bash", "--norc", "--noprofile", "-i"],
                                {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "PS1": "$ ",
                                 "TERM": "tmux-256color", "LANG": "C.UTF-8",
                                 "HOME": tempfile.mkdtemp(prefix="quelix-e2e-")})
        shell.wait_text("$")
        shell.type("TEXTSCREEN_BACKEND=terminal %s" % os.path.abspath(
            os.path.join(ARGS.build_dir, "quelix-setup")))
        shell.keys("Enter")
        shell.wait_text("Main Menu")
        shell.keys("Down")
        shell.keys("C-z")
        shell.wait_text("Stopped")
        self.assertEqual(shell.modes(), "001")
        shell.type("fg")
        shell.keys("Enter")
        shell.wait_text("Main Menu")
        self.assertEqual(shell.modes(), "110")
        shell.keys("Enter")  # the selection moved before the stop: the joystick dialog
        shell.wait_text("Joystick configuration")
        shell.keys("C-c")
        wait_until(lambda: shell.modes() == "001", 10, "the terminal restored")
        shell.wait_gone("Joystick configuration")

    def test_after_a_test_run_signals_still_restore_and_clean_up(self):
        tmpdir = tempfile.mkdtemp(prefix="quelix-e2e-tmp-")
        run = self.run_setup(env={"TMPDIR": tmpdir})
        self.start_test_run(run)
        self.assertEqual(len(os.listdir(tmpdir)), 1)  # the program's temporary folder
        # SIGTERM is still the window's quit event: Escape, which closes the dialog.
        run.pane.signal(signal.SIGTERM)
        run.wait_gone("Keyboard configuration")
        run.pane.signal(signal.SIGHUP)
        self.assertEqual(run.wait_exit(), 128 + signal.SIGHUP)
        self.assertEqual(run.pane.modes(), "001")
        self.assertEqual(os.listdir(tmpdir), [])
        self.assertEqual(os.listdir(run.config_dir()), [])

    def test_while_a_game_runs_the_ending_signals_are_still_handled(self):
        """After a launch from the main menu the screen is shut down, and its handlers with it;
        the handler of the ending signals stays, so SIGHUP still removes the temporary folder."""
        folder = tempfile.mkdtemp(prefix="quelix-e2e-programs-")
        self.addCleanup(shutil.rmtree, folder, True)
        os.symlink(os.path.abspath(os.path.join(ARGS.build_dir, "quelix-setup")), os.path.join(folder, "quelix-setup"))
        with open(os.path.join(folder, "quelix"), "w") as f:
            f.write(WAITING_ENGINE)
        os.chmod(os.path.join(folder, "quelix"), 0o755)
        tmpdir = os.path.join(folder, "tmp")
        os.mkdir(tmpdir)
        env = {"TMPDIR": tmpdir, "ENGINE_PID": os.path.join(folder, "engine-pid"),
               "ENGINE_RELEASE": os.path.join(folder, "engine-release")}
        self.addCleanup(lambda: open(env["ENGINE_RELEASE"], "w").close())
        run = TerminalRun(self.tmux, folder, env=env)
        self.addCleanup(run.stop)
        run.start()
        run.wait_text("Main Menu")
        program = run.pane.pid
        col, row = run.find_text("Save parameters and launch BRASK")
        run.click_cell(col + 1, row)
        wait_until(lambda: os.path.exists(env["ENGINE_PID"]) and os.path.getsize(env["ENGINE_PID"]) > 0, 20,
                   "the game to start")
        with open("/proc/%d/status" % program) as f:
            caught = int(next(line for line in f if line.startswith("SigCgt:")).split()[1], 16)
        for signum in (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGTERM):
            self.assertTrue(caught & (1 << (signum - 1)), signal.Signals(signum).name)
        self.assertEqual(len(os.listdir(tmpdir)), 1)
        os.kill(program, signal.SIGHUP)
        self.assertEqual(run.wait_exit(), 128 + signal.SIGHUP)
        self.assertEqual(os.listdir(tmpdir), [])
        self.assertEqual(run.pane.modes(), "001")

    def test_sigterm_asks_to_quit_as_the_window_close_does(self):
        run = self.run_setup()
        run.wait_text("Main Menu")
        run.pane.signal(signal.SIGTERM)
        # The dialog is open: an Escape now would close it again.
        self.answer_yes(run)

    def test_without_a_display_the_terminal_is_used_and_said_so(self):
        run = self.run_setup(env={"TEXTSCREEN_BACKEND": None})
        run.wait_text("Main Menu")
        self.quit_saving(run)
        self.assertIsNotNone(run.find_text("No window could be opened"))

    def test_the_back_end_choice_outside_a_terminal(self):
        home = tempfile.mkdtemp(prefix="quelix-e2e-")
        program = os.path.join(ARGS.build_dir, "quelix-setup")
        base = {"HOME": home, "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
        cases = [
            ("unknown value", {"TEXTSCREEN_BACKEND": "curses"},
             "TEXTSCREEN_BACKEND must be \"sdl\" or \"terminal\"\n"),
            ("empty value", {"TEXTSCREEN_BACKEND": ""},
             "TEXTSCREEN_BACKEND must be \"sdl\" or \"terminal\"\n"),
            # No display and no terminal: no text-art driver either; SDL says why for each
            # driver of a real display it was asked for.
            ("no display", {}, re.compile(r"\AFailed to initialize GUI\nx11: [^\n]+; fbcon: [^\n]+\n\Z")),
            ("terminal asked for, none there", {"TEXTSCREEN_BACKEND": "terminal"},
             "Failed to initialize GUI\n"),
        ]
        for name, env, message in cases:
            with self.subTest(name):
                result = subprocess.run([program], env=dict(base, **env), stdin=subprocess.DEVNULL,
                                        capture_output=True, timeout=30)
                self.assertEqual(result.returncode, 255)
                if isinstance(message, re.Pattern):
                    self.assertRegex(result.stderr.decode(), message)
                else:
                    self.assertEqual(result.stderr.decode(), message)
                self.assertEqual(result.stdout, b"")


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
