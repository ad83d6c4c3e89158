"""Starting games from the real quelix-setup on an X server, with the stand-in engine beside it:
the level warp, the network game and the join dialog, each ended by its launch, and the
multiplayer settings ended through the quit dialog. Every launch is checked by the whole
response file the stand-in received and by the configuration files saved with it."""
import os
import re
import shutil
import signal
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xharness  # noqa: E402

ARGS = None
CAPTION = "^quelix Setup"
# Arguments of the setup program itself, which every launch passes on after its own lines.
OWN_ARGS = ["-nomusic", "my demo"]
OWN_LINES = '-nomusic\n"my demo"\n'
FINDIWADS = "-findiwads\n"  # every dialog asks the engine for the installed IWADs first
MENU_ROW = {"Start a Network Game": 7, "Join a Network Game": 8, "Multiplayer Configuration": 9}
VALUE_COLUMN = 12  # the game options' values start 12 cells after their labels
ENGINE_MISSING_TITLE = "The engine cannot be started"


def screen_text(shot):
    return [shot.text(0, row, 80) for row in range(25)]


def flat(text):
    """Text without white space or window frames: a message as its window wraps it, or not."""
    return re.sub(r"[\s\u00b3\u00b1]", "", text)


def find(shot, text):
    """The cell where text begins on the screen, searching row by row, or None."""
    for row, line in enumerate(screen_text(shot)):
        col = line.find(text)
        if col >= 0:
            return col, row
    return None


class StartGame(unittest.TestCase):
    def setUp(self):
        self.x = xharness.XServer().start()
        self.addCleanup(self.x.stop)
        self.dir = tempfile.mkdtemp(prefix="start-game-e2e-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.home = os.path.join(self.dir, "home")
        self.iwads = os.path.join(self.dir, "iwads")
        os.mkdir(self.home)
        os.mkdir(self.iwads)
        self.responses = os.path.join(self.dir, "responses")
        self.log = os.path.join(self.dir, "log")
        self.app = None

    def start(self, *iwads, program=None, env=None):
        for name in iwads:
            open(os.path.join(self.iwads, name), "w").close()
        full_env = {"QUELIX_IWADDIR": self.iwads, "QUELIX_STANDIN_RESPONSES": self.responses,
                    "QUELIX_STANDIN_LOG": self.log, "USER": "player", "TMPDIR": self.dir}
        full_env.update(env or {})
        program = program or os.path.join(ARGS.build_dir, "quelix-setup")
        self.app = xharness.App(self.x, [program, *OWN_ARGS], env=full_env, home=self.home)
        self.addCleanup(self.stop)
        self.app.wait_window(CAPTION)
        self.wait_text("Main Menu")

    def stop(self):
        failed = xharness.test_has_failed(self)
        if failed and self.app.proc.poll() is None:
            os.makedirs(ARGS.artifacts, exist_ok=True)
            path = os.path.join(ARGS.artifacts, f"start_game_{self._testMethodName}.png")
            if self.app.save_screenshot(path):
                print(f"screenshot: {path}", file=sys.stderr)
        self.app.stop()

    # What the user does.

    def wait_text(self, text, timeout=10):
        return self.app.wait_screen(lambda s: find(s, text) is not None, timeout,
                                    what=f"{text!r} on the screen")

    def wait_message(self, text, timeout=10):
        """Waits until the screen shows text, which a message window may have wrapped anywhere."""
        return self.app.wait_screen(lambda s: flat(text) in flat("".join(screen_text(s))), timeout,
                                    what=f"{text!r} on the screen")

    def click_text(self, text, offset=0):
        col, row = find(self.wait_text(text), text)
        self.app.click_cell(col + offset, row)
        # The pointer leaves the dialog, so that nothing stays under it.
        self.app.move(0, 0)

    def open_from_menu(self, entry, title):
        self.app.key(*["Down"] * MENU_ROW[entry], "Return")
        self.wait_text(title)

    def type_into(self, keys_before, text):
        """Moves with keys_before, starts editing, types text and finishes it."""
        self.app.key(*keys_before, "Return")
        # "--" lets the text begin with a dash.
        self.x.run("xdotool", "type", "--delay", "12", "--", text)
        self.app.key("Return")
        self.wait_text(text)

    def launch(self, key="F10"):
        self.app.key(key)
        self.assertEqual(self.app.wait_exit(20), 0)

    # What the test reads.

    def received(self):
        with open(self.responses) as f:
            return f.read()

    def arguments(self):
        with open(self.log) as f:
            return f.read().splitlines()

    def saved(self, name):
        with open(os.path.join(self.home, ".quelix", name)) as f:
            return f.read()

    def golden(self, name):
        with open(os.path.join(ARGS.data_dir, name + ".golden")) as f:
            return f.read()

    def assert_settings_saved_unchanged(self):
        """The launch saved both files, and no per-run choice went into them."""
        self.assertEqual(self.saved("default.cfg"), self.golden("default.cfg"))
        self.assertEqual(self.saved("qlx-brask.cfg"), self.golden("qlx-brask.cfg"))

    # The level warp and the network game.

    def test_level_warp_with_built_in_values(self):
        self.start("brask2.wad")
        self.app.key("F1")
        self.wait_text("Level Warp")
        self.wait_text("MAP01")
        self.launch()
        self.assertEqual(self.received(),
                         FINDIWADS + "-iwad brask2.wad\n-skill 3\n-warp 1\n" + OWN_LINES)
        self.assertEqual(self.arguments()[-2:], ["-nomusic", "my demo"])
        self.assert_settings_saved_unchanged()

    def test_network_game_with_built_in_values(self):
        self.start("brask.wad")
        self.open_from_menu("Start a Network Game", "Start multiplayer game")
        self.launch()
        self.assertEqual(self.received(), FINDIWADS + "-iwad brask.wad\n-skill 3\n-warp 1 1\n"
                         "-server\n-port 2342\n" + OWN_LINES)
        self.assert_settings_saved_unchanged()

    def test_level_warp_with_skill_level_and_monster_options(self):
        self.start("brask.wad", "brask2.wad")
        self.app.key("F1")
        self.wait_text("Level Warp")
        self.click_text("Skill", VALUE_COLUMN)
        self.wait_text("NIGHTMARE!")
        self.app.key("Down", "Return")
        self.wait_text("Ultra-Violence.")
        self.click_text("Level warp", VALUE_COLUMN)
        self.click_text(" E2M5 ")
        self.wait_text("Level warp  E2M5")
        self.click_text("Monsters enabled")
        self.click_text("Respawning monsters")
        self.wait_text("(\x07) Respawning monsters")
        self.launch()
        self.assertEqual(self.received(), FINDIWADS + "-iwad brask.wad\n-skill 4\n-nomonsters\n"
                         "-respawn\n-warp 2 5\n" + OWN_LINES)
        self.assert_settings_saved_unchanged()

    def test_network_game_with_two_wads_one_with_a_space(self):
        self.start("brask2.wad")
        self.open_from_menu("Start a Network Game", "Start multiplayer game")
        self.app.key("w")
        self.wait_text("Add WADs")
        self.type_into([], "first.wad")
        self.type_into(["Down"], "my maps.wad")
        self.app.key("Escape")
        self.wait_text("Start multiplayer game")
        self.launch()
        self.assertEqual(self.received(), FINDIWADS + "-iwad brask2.wad\n-skill 3\n-warp 1\n"
                         '-server\n-port 2342\n-file\n"first.wad"\n-file\n"my maps.wad"\n'
                         + OWN_LINES)
        self.assertIn("my maps.wad", self.arguments())
        self.assert_settings_saved_unchanged()

    def test_extra_parameters_with_several_options_and_a_percent_sign(self):
        self.start("brask2.wad")
        self.app.key("F1")
        self.click_text("Add extra parameters...")
        self.wait_text("Extra command line parameters")
        self.type_into([], "-nosound -deh 100%.deh")
        self.app.key("Escape")
        self.wait_text("Level Warp")
        self.launch()
        self.assertEqual(self.received(), FINDIWADS + "-nosound -deh 100%.deh\n-iwad brask2.wad\n"
                         "-skill 3\n-warp 1\n" + OWN_LINES)
        self.assertEqual(self.arguments()[:3], ["-nosound", "-deh", "100%.deh"])

    def test_without_an_engine_each_dialog_says_why_in_a_window_and_the_program_stays(self):
        # The program copied alone into a folder, with no engine there or on the PATH, as a
        # player has it who installed the package and started it from the desktop.
        folder = os.path.join(self.dir, "bin")
        os.mkdir(folder)
        program = shutil.copy(os.path.join(ARGS.build_dir, "quelix-setup"), folder)
        self.start("brask.wad", program=program, env={"PATH": "/usr/bin:/bin"})
        failure = ("Could not start the engine %s/quelix: No such file or directory (it is taken from the folder "
                   "the setup program was started from)" % folder)

        # The detection, when the dialog opens: once, over the dialog.
        self.app.key("F1")
        self.wait_message(failure)
        self.wait_message("Without it the installed IWAD files cannot be found: the game offered is Brask 2.")
        self.app.key("Return")  # "OK"
        self.wait_text("Game        Brask 2")
        self.wait_text("Level warp  MAP01")
        self.assertIsNone(find(self.app.screenshot(), ENGINE_MISSING_TITLE))

        # The launch: the settings are saved, no game starts, the dialog stays.
        self.app.key("F10")
        self.wait_message(failure)
        self.wait_message("No game was started; the settings are saved.")
        self.assertIsNone(self.app.proc.poll(), "the program ended")
        self.assert_settings_saved_unchanged()
        self.app.key("Escape")
        self.wait_text("Level Warp")
        self.app.key("Escape")
        self.wait_text("Main Menu")

        # "Test" in a control dialog: said at each press, nothing run.
        self.app.key(*["Down"] * 2, "Return")  # Configure Keyboard
        self.wait_text("Keyboard configuration")
        for _ in range(2):
            self.app.key("t")
            self.wait_message(failure)
            self.wait_message("Nothing was tested.")
            self.app.key("Return")
            self.app.wait_screen(lambda s: find(s, ENGINE_MISSING_TITLE) is None, what="the message closed")
            self.wait_text("Keyboard configuration")
        self.assertIsNone(self.app.proc.poll(), "the program ended")
        self.assertFalse(os.path.exists(self.responses))  # no engine ever ran
        self.assertEqual(os.listdir(self.home), [".quelix"])
        self.app.stop()  # collects everything the program wrote
        self.assertEqual(self.app.stderr.decode(), "")

    def test_the_window_stays_as_it_was_while_the_engine_looks_for_the_iwads(self):
        # An engine that waits, when asked for the IWADs, until the test lets it go on as the
        # stand-in, beside a link to the program (which starts the engine from its own folder).
        folder = os.path.join(self.dir, "bin")
        os.mkdir(folder)
        started, release = os.path.join(self.dir, "started"), os.path.join(self.dir, "release")
        stand_in = os.path.abspath(os.path.join(ARGS.build_dir, "quelix"))
        with open(os.path.join(folder, "quelix"), "w") as f:
            f.write(f'#!/bin/sh\n: > "{started}"\nn=0\n'
                    f'while [ ! -e "{release}" ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n + 1)); done\n'
                    f'exec "{stand_in}" "$@"\n')
        os.chmod(os.path.join(folder, "quelix"), 0o755)
        program = os.path.join(folder, "quelix-setup")
        os.symlink(os.path.abspath(os.path.join(ARGS.build_dir, "quelix-setup")), program)
        self.addCleanup(lambda: open(release, "w").close())
        self.start("brask.wad", program=program)
        self.app.move(0, 0)  # the pointer over no button, nor over the covers below
        before = self.app.wait_screen(lambda s: find(s, "Main Menu"), what="the main menu")
        _, _, width, height = self.app.window_geometry()

        def shown_as_before(what):
            self.app.wait_screen(lambda s: s.pixels == before.pixels, what=what)

        # A window uncovered just before the key that opens the dialog: the program, stopped
        # meanwhile, reads both at once, and the engine runs before the next frame is drawn.
        os.kill(self.app.proc.pid, signal.SIGSTOP)
        try:
            self.app.cover_and_uncover(width // 8, height // 8, width // 2, height // 2)
            self.app.key("F1")
        finally:
            os.kill(self.app.proc.pid, signal.SIGCONT)
        xharness.wait_until(lambda: os.path.exists(started), 10, "the engine to be asked for the IWADs")
        shown_as_before("the main menu whole before the engine runs")
        # Uncovered while the engine runs.
        self.app.cover_and_uncover(width // 4, height // 3, width // 2, height // 2, rgb=0xff00ff)
        shown_as_before("the main menu whole while the engine runs")
        self.assertFalse(os.path.exists(release))
        self.assertIsNone(self.app.proc.poll())
        open(release, "w").close()
        self.wait_text("Level Warp")
        self.wait_text("Game        Brask")

    # Joining.

    def test_join_at_an_address(self):
        self.start("brask.wad")
        self.open_from_menu("Join a Network Game", "Join multiplayer game")
        self.type_into([], "10.0.0.2")  # the dialog opens on the address
        self.launch()
        self.assertEqual(self.received(),
                         FINDIWADS + "-connect 10.0.0.2\n-iwad brask.wad\n" + OWN_LINES)
        self.assert_settings_saved_unchanged()

    def test_auto_join(self):
        self.start("brask.wad", "tumble.wad")
        self.open_from_menu("Join a Network Game", "Join multiplayer game")
        self.click_text("Auto-join LAN game")
        self.wait_text("(\x07) Auto-join LAN game")
        self.launch()
        self.assertEqual(self.received(), FINDIWADS + "-autojoin\n-iwad brask.wad\n" + OWN_LINES)
        self.assert_settings_saved_unchanged()

    def test_connect_without_an_address_keeps_the_dialog(self):
        self.start("brask.wad")
        self.open_from_menu("Join a Network Game", "Join multiplayer game")
        self.app.key("F10")
        self.wait_text("Please type the address of the server")
        self.app.key("Return")
        self.app.wait_screen(lambda s: find(s, "Please type") is None, what="the message to go")
        self.type_into([], "10.0.0.3")
        self.launch()
        self.assertEqual(self.received(),
                         FINDIWADS + "-connect 10.0.0.3\n-iwad brask.wad\n" + OWN_LINES)

    # The multiplayer settings.

    def test_player_name_and_chat_macro_are_saved_on_quit(self):
        self.start("brask.wad")
        self.open_from_menu("Multiplayer Configuration", "Multiplayer Configuration")
        self.click_text("Player name:", 14)  # the box; editing appends to the name
        self.app.key(*["BackSpace"] * 6)
        self.app.type("Vale")
        self.app.key("Return")
        self.wait_text("Player name:  Vale")
        self.click_text("#10 ", 5)
        self.app.key(*["BackSpace"] * 30)
        self.app.type("Hold the door!")
        self.app.key("Return")
        self.wait_text("#10 Hold the door!")
        self.app.key("Escape")
        self.wait_text("Main Menu")
        self.app.key("Escape")
        self.wait_text("Save settings?")
        self.app.key("Return")  # "Yes"
        self.assertEqual(self.app.wait_exit(10), 0)

        main = self.golden("default.cfg").replace(
            'chatmacro0                    "I\'m ready to kick butt!"',
            'chatmacro0                    "Hold the door!"')
        extra = self.golden("qlx-brask.cfg").replace(
            'player_name                   "player"', 'player_name                   "Vale"')
        self.assertEqual(self.saved("default.cfg"), main)
        self.assertEqual(self.saved("qlx-brask.cfg"), extra)
        self.assertFalse(os.path.exists(self.log))  # the engine was never started to play


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
