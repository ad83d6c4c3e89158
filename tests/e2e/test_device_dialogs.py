"""The display, sound, compatibility and joystick dialogs of the real program on an X server,
driven with real keys: what the user changes reaches the saved files, and nothing else does."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from setup_e2e import SetupRun  # noqa: E402
from fixtures import SharedXServer  # noqa: E402
import xharness  # noqa: E402

ARGS = None

# The main menu's entries, top first; the menu starts on the first.
MENU = ["Configure Display", "Configure Joystick", "Configure Keyboard", "Configure Mouse",
        "Configure Sound", "Compatibility"]


def with_values(golden, changes):
    """The golden file's bytes with the values of some keys replaced, keeping the layout."""
    out = []
    for line in golden.decode().splitlines(keepends=True):
        m = re.match(r"^(\S+)(\s+)", line)
        if m and m.group(1) in changes:
            line = m.group(1) + m.group(2) + str(changes.pop(m.group(1))) + "\n"
        out.append(line)
    assert not changes, "keys not in the file: %r" % changes
    return "".join(out).encode()


class DeviceDialogs(SharedXServer):
    def open_from_menu(self, run, entry, current, title):
        """Moves the menu's selection from entry `current` to `entry` and opens it."""
        steps = MENU.index(entry) - MENU.index(current)
        keys = (["Down"] * steps if steps > 0 else ["Up"] * -steps) + ["Return"]
        run.key(*keys)
        run.wait_text(title)

    def wait_closed(self, run, text):
        run.app.wait_screen(lambda s: run.find_text(text, s) is None, what="%r gone" % text)

    def marked(self, run, label):
        """Whether the check box or radio button labelled `label` shows its mark."""
        shot = run.app.screenshot()
        cell = run.find_text(") " + label, shot)
        return cell is not None and shot.cell(cell[0] - 1, cell[1])[0] == 0x07

    def quit_saving(self, run):
        run.key("Escape")
        run.wait_text("Save settings?")
        run.key("Return")  # "Yes"
        self.assertEqual(run.wait_exit(), 0)

    def test_changes_made_with_keys_reach_the_files(self):
        with SetupRun(self.x, ARGS.build_dir) as run:
            run.wait_text("Main Menu")

            # Display: the X server offers its own size in full screen, at 32 bits alone; in a
            # window the sizes come from the table, and 640x480 is picked. sdl12-compat offers
            # the usual sizes up to the screen's at every depth instead (docs/sdl12-compat.md):
            # 640x480 is then the mode nearest the configured 320x200, the configured 8 bits
            # are offered and kept, and the depths take a row of their own.
            if xharness.UNDER_SDL12_COMPAT:
                nearest_mode, depth_rows, saved_bpp = "640x480", 1, 8
            else:
                nearest_mode, depth_rows, saved_bpp = "1024x768", 0, 32
            self.open_from_menu(run, "Configure Display", "Configure Display", "Display Configuration")
            run.wait_text(" Screen mode ")
            self.assertTrue(self.marked(run, nearest_mode))
            self.assertEqual(run.find_text("Color depth") is not None, depth_rows > 0)
            run.key("space")  # "Full screen" off
            run.wait_text(" Window size ")
            run.app.wait_screen(lambda s: self.marked(run, "320x240"), what="320x240 marked")
            run.key(*["Down"] * (2 + depth_rows), "space")
            run.app.wait_screen(lambda s: self.marked(run, "640x480"), what="640x480 marked")
            run.key("Escape")
            self.wait_closed(run, "Display Configuration")

            # Sound: PC speaker effects, OPL music, one step more of music volume.
            self.open_from_menu(run, "Configure Sound", "Configure Display", "Sound configuration")
            run.key("Return")
            run.wait_text("PC speaker")
            run.key("Up", "Return")
            self.wait_closed(run, "Digital")
            run.key("Down", "Down", "Down", "Return")
            run.wait_text("OPL (Adlib/SB)")
            run.key("Up", "Return")
            self.wait_closed(run, "Native MIDI")
            run.key("Down", "Right")
            run.key("Escape")
            self.wait_closed(run, "Sound configuration")

            # Compatibility: the demo limit off.
            self.open_from_menu(run, "Compatibility", "Configure Sound", "Vanilla demo limit")
            run.key("Down", "space")
            run.app.wait_screen(lambda s: not self.marked(run, "Vanilla demo limit"), what="unmarked")
            run.key("Escape")
            self.wait_closed(run, "Vanilla demo limit")

            self.quit_saving(run)
            self.assertEqual(run.read_bytes(run.main_file()), with_values(
                self.golden("default.cfg.golden"),
                {"snd_sfxdevice": 1, "snd_musicdevice": 3, "music_volume": 9}))
            # The depth follows the display's (32 bits here) where 8 bits is not offered.
            self.assertEqual(run.read_bytes(run.extra_file()), with_values(
                self.golden("qlx-brask.cfg.golden"),
                {"fullscreen": 0, "screen_width": 640, "screen_height": 480, "screen_bpp": saved_bpp,
                 "vanilla_demo_limit": 0}))

    def test_the_joystick_dialog_without_a_joystick(self):
        with SetupRun(self.x, ARGS.build_dir) as run:
            run.wait_text("Main Menu")
            self.open_from_menu(run, "Configure Joystick", "Configure Display", "Joystick configuration")
            run.wait_text("None set")
            run.key("space")  # "Enable joystick"
            run.app.wait_screen(lambda s: self.marked(run, "Enable joystick"), what="marked")
            run.key("Down", "Return")  # "Current joystick": calibration
            run.wait_text("No joysticks could be opened.")
            run.wait_text("Try configuring your joystick from within")
            run.key("Escape")
            self.wait_closed(run, "No joysticks could be opened.")
            run.key("Escape")
            self.wait_closed(run, "Joystick configuration")
            self.quit_saving(run)
            self.assertEqual(run.read_bytes(run.main_file()), with_values(
                self.golden("default.cfg.golden"), {"use_joystick": 1}))
            self.assertEqual(run.read_bytes(run.extra_file()), self.golden("qlx-brask.cfg.golden"))


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
