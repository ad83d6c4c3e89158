"""quelix-config as a user runs it: from a shell with no display and no terminal, on homes of its
own; its output read back (lines and JSON), its exit statuses, its failures that write nothing,
its bash completion, and files byte for byte equal to those the real setup program writes under
Xvfb after the same changes made in its dialogs."""
import fcntl
import json
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import threading
import time
import types
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from setup_e2e import SetupRun, parse_config  # noqa: E402
from fixtures import SharedXServer, golden  # noqa: E402
import xharness  # noqa: E402
from users import NOBODY  # noqa: E402

ARGS = None
# The main menu's hidden sequence, which applies a preset of settings, and the face it shows.
CHEAT = ["F2", "F2", "F3", "F3", "Home", "End", "Home", "End", "z", "x", "Tab"]
PRESET_FACE = "    \x01    "
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Home:
    """A fresh HOME, with the configuration folder and its files when given."""

    def __init__(self, main=None, extra=None):
        self.tmp = tempfile.mkdtemp(prefix="quelix-config-")
        os.chmod(self.tmp, 0o755)
        self.path = os.path.join(self.tmp, "home")
        os.mkdir(self.path)
        self.config = os.path.join(self.path, ".quelix")
        if main is not None or extra is not None:
            os.mkdir(self.config)
            for name, data in (("default.cfg", main), ("qlx-brask.cfg", extra)):
                if data is not None:
                    with open(os.path.join(self.config, name), "wb") as f:
                        f.write(data)

    def file(self, name):
        return os.path.join(self.config, name)

    def read(self, name):
        with open(self.file(name), "rb") as f:
            return f.read()

    def chown_all(self, uid):
        for root, dirs, files in os.walk(self.path):
            os.chown(root, uid, uid)
            for name in files:
                os.chown(os.path.join(root, name), uid, uid)

    def remove(self):
        for root, dirs, files in os.walk(self.tmp):
            os.chmod(root, 0o755)
        shutil.rmtree(self.tmp, ignore_errors=True)


def config_tool(home, *args, uid=None, env=None, preload=None):
    """Runs build/quelix-config as a program of a shell with no display and no terminal: no
    DISPLAY, standard input from /dev/null, detached from any controlling terminal (setsid).
    As another user (uid), a copy of it that user can reach."""
    full_env = {"PATH": "/usr/bin:/bin", "HOME": home.path, "USER": "player"}
    full_env.update(env or {})
    if preload:
        full_env["LD_PRELOAD"] = preload

    def drop():
        if uid is not None:
            os.setgid(uid)
            os.setuid(uid)

    program = os.path.join(ARGS.build_dir, "quelix-config")
    if uid is not None:
        program = xharness.copy_for_other_users(program)
    return subprocess.run([program, *args], env=full_env,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=30,
                          start_new_session=True, preexec_fn=drop)


def with_lines(data, values):
    """The file `data` with the lines of `values` (key -> value text) replaced."""
    lines = data.decode().splitlines()
    for i, line in enumerate(lines):
        key = line.split(" ", 1)[0]
        if key in values:
            lines[i] = "%-30s%s" % (key, values[key])
    return ("\n".join(lines) + "\n").encode()


def file_keys(name):
    """The keys of the file `name` (default.cfg or qlx-brask.cfg) in their order."""
    return [line.split(" ", 1)[0] for line in golden(name + ".golden").decode().splitlines()]


def is_whole(text, name):
    """Whether `text` is a whole file `name`: all its keys in order, one a line, and a final line feed."""
    return [line.split(" ", 1)[0] for line in text.decode(errors="replace").split("\n")] == file_keys(name) + [""]


def config_command(home):
    """The command line and environment of quelix-config on `home`, for subprocess.Popen."""
    return ([os.path.join(ARGS.build_dir, "quelix-config")],
            {"PATH": "/usr/bin:/bin", "HOME": home.path, "USER": "player"})


class Shell(unittest.TestCase):
    def setUp(self):
        self.homes = []

    def tearDown(self):
        for home in self.homes:
            home.remove()

    def home(self, **files):
        home = Home(**files)
        self.homes.append(home)
        return home

    def test_set_then_get_by_name_with_no_display_and_no_terminal(self):
        home = self.home()
        result = config_tool(home, "set", "player_name", "Ann", "key_up", "w")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        result = config_tool(home, "get", "--names", "key_up")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "W\n", ""))
        result = config_tool(home, "get", "key_up", "player_name", "mouse_acceleration", "opl_io_port")
        self.assertEqual(result.stdout, "17\nAnn\n2.000000\n0x388\n")
        self.assertEqual(home.read("default.cfg"), with_lines(golden("default.cfg.golden"), {"key_up": "17"}))
        self.assertEqual(home.read("qlx-brask.cfg"),
                         with_lines(golden("qlx-brask.cfg.golden"), {"player_name": '"Ann"'}))

    def test_no_part_of_sdl_is_started(self):
        trap = os.path.join(ARGS.build_dir, "libsdl_init_trap.so")
        # The trap works: the setup program, which opens a window, is stopped by it.
        setup = subprocess.run([os.path.join(ARGS.build_dir, "quelix-setup")], capture_output=True, text=True,
                               env={"HOME": tempfile.gettempdir(), "LD_PRELOAD": trap, "PATH": "/usr/bin:/bin"},
                               stdin=subprocess.DEVNULL, timeout=30)
        self.assertEqual(setup.returncode, 86, setup.stderr)
        home = self.home()
        for args in (["set", "key_fire", "CTRL", "player_name", "Bo"], ["list"], ["get", "key_fire"],
                     ["diff", "--json"], ["reset"], ["path"]):
            result = config_tool(home, *args, preload=trap)
            self.assertEqual(result.returncode, 0, (args, result.stderr))
            self.assertNotIn("SDL trap", result.stderr)

    def test_list_shows_every_setting_as_the_files_hold_it_and_json_reads_back(self):
        home = self.home(main=b"key_up 17\n", extra=b'mouse_acceleration 2.5\nplayer_name "A \\"B\\""\n')
        listed = config_tool(home, "list")
        self.assertEqual(listed.returncode, 0)
        lines = listed.stdout.splitlines()
        self.assertEqual(len(lines), 43 + 89)
        main_lines = [line[6:] for line in lines if line.startswith("main  ")]
        extra_lines = [line[6:] for line in lines if line.startswith("extra ")]
        self.assertEqual(len(main_lines) + len(extra_lines), len(lines))
        # The lines are those the store writes: a save changes nothing in them.
        self.assertEqual(config_tool(home, "set", "sfx_volume", "8").returncode, 0)
        self.assertEqual("\n".join(main_lines) + "\n", home.read("default.cfg").decode())
        self.assertEqual("\n".join(extra_lines) + "\n", home.read("qlx-brask.cfg").decode())

        parsed = json.loads(config_tool(home, "list", "--json").stdout)
        self.assertEqual(list(parsed), [line.split()[1] for line in lines])
        file_values = {**parse_config("\n".join(main_lines)), **parse_config("\n".join(extra_lines))}
        for key, member in parsed.items():
            self.assertEqual(member["file"], "main" if key in parse_config("\n".join(main_lines)) else "extra")
            text = file_values[key]
            if text.startswith('"'):
                self.assertEqual(member["value"], text[1:-1])
            elif text.startswith("0x"):
                self.assertEqual(member["value"], int(text, 16))
            elif "." in text:
                self.assertIsInstance(member["value"], float)
                self.assertEqual(member["value"], float(text))
            else:
                self.assertIsInstance(member["value"], int)
                self.assertEqual(member["value"], int(text))
        self.assertEqual(parsed["player_name"]["value"], 'A \\"B\\"')
        self.assertEqual(parsed["mouse_acceleration"]["value"], 2.5)

        changed = json.loads(config_tool(home, "list", "--changed", "--json").stdout)
        self.assertEqual(changed, {"key_up": {"file": "main", "value": 17},
                                   "mouse_acceleration": {"file": "extra", "value": 2.5},
                                   "player_name": {"file": "extra", "value": 'A \\"B\\"'}})
        diff = json.loads(config_tool(home, "diff", "--json").stdout)
        self.assertEqual(diff["key_up"], {"file": "main", "builtin": 72, "value": 17})
        self.assertEqual(diff["player_name"]["builtin"], "player")
        self.assertEqual(config_tool(home, "diff").stdout.splitlines()[0],
                         "main  key_up                        72 -> 17")
        got = json.loads(config_tool(home, "get", "--json", "--names", "key_up", "key_fire", "sfx_volume").stdout)
        self.assertEqual(got, {"key_up": "W", "key_fire": "CTRL", "sfx_volume": 8})

        # Whatever bytes a file holds, the output is JSON: UTF-8 stays, other bytes are escaped.
        odd = self.home(extra=b'player_name "Zo\xc3\xab\xff\x01!"\nmouse_acceleration 1e39\n')
        result = subprocess.run([os.path.join(ARGS.build_dir, "quelix-config"), "get", "--json", "player_name",
                                 "mouse_acceleration"], env={"HOME": odd.path}, capture_output=True, timeout=30)
        self.assertEqual(json.loads(result.stdout.decode("utf-8")),
                         {"player_name": "Zo\u00eb\u00ff\u0001!", "mouse_acceleration": "inf"})

    def test_names_given_back_to_set_bind_the_same_keys(self):
        home = self.home()
        keys = ["key_fire", "key_weapon1", "key_map_zoomin", "key_menu_back", "key_map_toggle", "key_prevweapon",
                "key_strafeleft", "key_menu_help"]
        names = config_tool(home, "get", "--names", *keys).stdout.split()
        self.assertEqual(names, ["CTRL", "'1'", "EQUALS", "BKSP", "TAB", "none", ",", "F1"])
        other = self.home()
        self.assertEqual(config_tool(other, "set", *[w for pair in zip(keys, names) for w in pair]).returncode, 0)
        self.assertEqual(other.read("default.cfg"), golden("default.cfg.golden"))
        self.assertEqual(other.read("qlx-brask.cfg"), golden("qlx-brask.cfg.golden"))

    def test_read_only_home_for_list_and_get(self):
        home = self.home(main=b"key_up 17\n", extra=b'player_name "Ann"\n')
        home.chown_all(NOBODY)
        for root, dirs, files in os.walk(home.path):
            os.chmod(root, 0o555)
            for name in files:
                os.chmod(os.path.join(root, name), 0o444)
        for args, out in ((["get", "--names", "key_up", "player_name"], "W\nAnn\n"), (["list", "--changed"], None)):
            result = config_tool(home, *args, uid=NOBODY)
            self.assertEqual((result.returncode, result.stderr), (0, ""))
            if out:
                self.assertEqual(result.stdout, out)
        # A home without the folder, read-only: the folder cannot be made, and nothing is missed.
        bare = self.home()
        os.chown(bare.path, NOBODY, NOBODY)
        os.chmod(bare.path, 0o555)
        result = config_tool(bare, "get", "player_name", uid=NOBODY)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "player\n", ""))

    def test_a_failed_save_leaves_both_files_as_they_were(self):
        main, extra = b"key_up 17\n", b'player_name "Ann"\n'
        home = self.home(main=main, extra=extra)
        home.chown_all(NOBODY)
        for name in ("default.cfg", "qlx-brask.cfg"):
            os.chmod(home.file(name), 0o444)  # nor can the files be written in place
        os.chmod(home.config, 0o555)  # the folder cannot take the new files
        result = config_tool(home, "set", "player_name", "Bo", "key_up", "s", uid=NOBODY)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "Failed to save %s: Permission denied (neither the folder %s nor the file %s "
                         "is writable)\n" % (home.file("default.cfg"), home.config, home.file("default.cfg")))
        self.assertEqual((home.read("default.cfg"), home.read("qlx-brask.cfg")), (main, extra))

        # The extra file fails after the main file was written: the main file is put back.
        home2 = self.home(main=main, extra=extra)
        missing = os.path.join(home2.tmp, "no-such-folder", "extra.cfg")
        result = config_tool(home2, "-extraconfig", missing, "set", "key_up", "s")
        self.assertEqual(result.returncode, 1)
        self.assertIn("Failed to save %s" % missing, result.stderr)
        self.assertEqual(home2.read("default.cfg"), main)
        self.assertEqual(sorted(os.listdir(home2.config)), ["default.cfg", "qlx-brask.cfg"])

    def test_writable_files_in_a_folder_that_is_not_are_written_in_place(self):
        home = self.home(main=b"key_up 17\n", extra=b'player_name "Ann"\n')
        home.chown_all(NOBODY)
        os.chmod(home.config, 0o555)
        inodes = [os.stat(home.file(name)).st_ino for name in ("default.cfg", "qlx-brask.cfg")]
        result = config_tool(home, "set", "player_name", "Bo", "key_up", "s", uid=NOBODY)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(home.read("default.cfg"), with_lines(golden("default.cfg.golden"), {"key_up": "31"}))
        self.assertEqual(home.read("qlx-brask.cfg"), with_lines(golden("qlx-brask.cfg.golden"), {"player_name": '"Bo"'}))
        self.assertEqual([os.stat(home.file(name)).st_ino for name in ("default.cfg", "qlx-brask.cfg")], inodes)
        self.assertEqual(sorted(os.listdir(home.config)), ["default.cfg", "qlx-brask.cfg"])

    def test_a_failed_set_keeps_a_dangling_link_and_makes_no_target(self):
        home = self.home(extra=b'player_name "Ann"\n')
        target = os.path.join(home.tmp, "elsewhere", "default.cfg")
        os.mkdir(os.path.dirname(target))
        os.symlink(target, home.file("default.cfg"))
        missing = os.path.join(home.tmp, "no-such-folder", "extra.cfg")
        result = config_tool(home, "-extraconfig", missing, "set", "key_up", "s")
        self.assertEqual(result.returncode, 1)
        self.assertIn("Failed to save %s" % missing, result.stderr)
        self.assertTrue(os.path.islink(home.file("default.cfg")))
        self.assertEqual(os.readlink(home.file("default.cfg")), target)
        self.assertFalse(os.path.exists(target))

    def test_root_follows_no_link_to_another_users_file_planted_by_the_folders_owner(self):
        if os.geteuid() != 0:
            self.skipTest("a second user needs root")
        home = self.home(main=b"key_up 17\n", extra=b'player_name "Ann"\n')
        home.chown_all(NOBODY)
        secret = os.path.join(home.tmp, "secret")
        with open(secret, "wb") as f:
            f.write(b"root only\n")
        os.chmod(secret, 0o600)
        theirs = os.path.join(home.path, "elsewhere.cfg")
        with open(theirs, "wb") as f:
            f.write(b"key_up 17\n")
        os.chown(theirs, NOBODY, NOBODY)
        link = home.file("default.cfg")
        os.remove(link)
        for target in (secret, theirs):
            # The folder's owner plants the link, as themselves; root then saves the file.
            subprocess.run(["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups",
                            "ln", "-sfn", target, link], check=True, timeout=30)
            self.assertEqual(os.lstat(link).st_uid, NOBODY)
            result = config_tool(home, "set", "sfx_volume", "3")
            if target == secret:
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr, "Failed to save %s: Permission denied (not following the symbolic "
                                 "link %s, which leads to a file of another user than its folder's owner)\n"
                                 % (link, link))
                with open(secret, "rb") as f:
                    self.assertEqual(f.read(), b"root only\n")
            else:
                # A link of theirs to a file of theirs is followed; the file stays theirs.
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                with open(theirs, "rb") as f:
                    self.assertIn(b"sfx_volume                    3\n", f.read())
                self.assertEqual(os.stat(theirs).st_uid, NOBODY)
            self.assertTrue(os.path.islink(link))

    def test_two_sets_at_once_of_a_hard_linked_file_leave_it_whole(self):
        # A hard link makes the file one that is written in place; two writers take turns.
        home = self.home(main=golden("default.cfg.golden"), extra=golden("qlx-brask.cfg.golden"))
        os.link(home.file("default.cfg"), os.path.join(home.tmp, "second-name.cfg"))
        keys = [line.split(" ", 1)[0] for line in golden("default.cfg.golden").decode().splitlines()]
        command = [os.path.join(ARGS.build_dir, "quelix-config")]
        env = {"PATH": "/usr/bin:/bin", "HOME": home.path, "USER": "player"}
        broken = []
        for round_ in range(200):
            # Texts of different lengths, so that a write cut by the other's shows.
            values = (("mouse_sensitivity", str(1 + round_ % 9)), ("mouse_sensitivity", str(100 + round_ % 100)))
            runs = [subprocess.Popen(command + ["set", key, value], env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE) for key, value in values]
            for run in runs:
                _, err = run.communicate(timeout=30)
                self.assertEqual((run.returncode, err), (0, b""))
            text = home.read("default.cfg")
            if [line.split(" ", 1)[0] for line in text.decode(errors="replace").split("\n")] != keys + [""]:
                broken.append(round_)
        self.assertEqual(broken, [])
        self.assertEqual(sorted(os.listdir(home.config)), ["default.cfg", "qlx-brask.cfg"])

    def test_two_sets_at_once_of_different_keys_keep_both_changes(self):
        # Each changes a setting of each file. The second to come waits for the first's save and
        # reads what it wrote: no change is lost, in place (a second name of each file) or by rename.
        for way in ("renamed", "in place"):
            with self.subTest(way):
                home = self.home(main=golden("default.cfg.golden"), extra=golden("qlx-brask.cfg.golden"))
                names = ("default.cfg", "qlx-brask.cfg")
                if way == "in place":
                    for name in names:
                        os.link(home.file(name), os.path.join(home.tmp, "second-name-of-" + name))
                inodes = [os.stat(home.file(name)).st_ino for name in names]
                command, env = config_command(home)
                lost, broken = [], []
                for round_ in range(150):
                    changes = [("mouse_sensitivity", str(1 + round_ % 9), "player_name", "P%d" % round_),
                               ("sfx_volume", str(round_ % 16), "snd_samplerate", str(8000 + round_))]
                    runs = [subprocess.Popen(command + ["set", *change], env=env, stdin=subprocess.DEVNULL,
                                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE) for change in changes]
                    for run in runs:
                        _, err = run.communicate(timeout=30)
                        self.assertEqual((run.returncode, err), (0, b""))
                    texts = [home.read(name) for name in names]
                    if not all(is_whole(text, name) for text, name in zip(texts, names)):
                        broken.append(round_)
                        continue
                    values = parse_config(texts[0].decode())
                    values.update(parse_config(texts[1].decode()))
                    wanted = {"mouse_sensitivity": changes[0][1], "player_name": '"%s"' % changes[0][3],
                              "sfx_volume": changes[1][1], "snd_samplerate": changes[1][3]}
                    if any(values[key] != value for key, value in wanted.items()):
                        lost.append(round_)
                self.assertEqual((broken, lost), ([], []))
                self.assertEqual([os.stat(home.file(name)).st_ino == inode for name, inode in zip(names, inodes)],
                                 [way == "in place"] * 2)
                if way == "in place":
                    for name in names:
                        with open(os.path.join(home.tmp, "second-name-of-" + name), "rb") as f:
                            self.assertEqual(f.read(), home.read(name))
                self.assertEqual(sorted(os.listdir(home.config)), list(names))

    def test_a_reader_waits_for_a_save_two_seconds_at_most_and_a_change_ten(self):
        home = self.home(main=b"sfx_volume 2\n", extra=b'player_name "Ann"\n')
        lock_path = home.file("default.cfg.lock")
        # Another program saving, which does not end: it holds the main file's lock.
        holder = os.open(lock_path, os.O_RDWR | os.O_CREAT, 0o600)
        fcntl.flock(holder, fcntl.LOCK_EX)
        try:
            started = time.monotonic()
            result = config_tool(home, "get", "sfx_volume")
            took = time.monotonic() - started
            self.assertEqual((result.returncode, result.stdout), (1, ""))
            self.assertEqual(result.stderr, "quelix-config: another program kept %s locked for 2 s while saving "
                             "the files; nothing was read, try again\n" % lock_path)
            self.assertGreaterEqual(took, 2)
            self.assertLess(took, 6)
            # A change waits for the save to end, and then reads what it left.
            releaser = threading.Timer(1.0, os.close, (holder,))
            releaser.start()
            started = time.monotonic()
            result = config_tool(home, "set", "player_name", "Bo")
            releaser.join()
            holder = None
            self.assertEqual((result.returncode, result.stderr), (0, ""))
            self.assertGreaterEqual(time.monotonic() - started, 1)
            self.assertIn(b"sfx_volume                    2\n", home.read("default.cfg"))
            self.assertIn(b'player_name                   "Bo"\n', home.read("qlx-brask.cfg"))
        finally:
            if holder is not None:
                os.close(holder)
        # The lock file went with the last program to hold it.
        self.assertEqual(sorted(os.listdir(home.config)), ["default.cfg", "qlx-brask.cfg"])

    def test_a_file_that_cannot_be_read_is_never_replaced_by_set(self):
        home = self.home(main=b"key_up 17\n", extra=b'player_name "Ann"\n')
        home.chown_all(NOBODY)
        os.chmod(home.file("default.cfg"), 0o200)  # writable, not readable
        for args in (["set", "sfx_volume", "3"], ["reset", "key_down"]):
            result = config_tool(home, *args, uid=NOBODY)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertIn("cannot read %s: Permission denied" % home.file("default.cfg"), result.stderr)
            self.assertEqual(home.read("default.cfg"), b"key_up 17\n")
        result = config_tool(home, "get", "key_up", uid=NOBODY)
        self.assertEqual((result.returncode, result.stdout), (1, "72\n"))
        # reset alone starts afresh.
        self.assertEqual(config_tool(home, "reset", uid=NOBODY).returncode, 0)
        self.assertEqual(home.read("default.cfg"), golden("default.cfg.golden"))

    def test_all_or_nothing_when_the_third_pair_is_bad(self):
        home = self.home(main=b"key_up 17\n", extra=b'player_name "Ann"\n')
        result = config_tool(home, "set", "player_name", "Bo", "mouse_sensitivity", "9", "mouse_threshold", "33")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.splitlines()[0][:35], "quelix-config: mouse_threshold: 33 ")
        self.assertEqual((home.read("default.cfg"), home.read("qlx-brask.cfg")),
                         (b"key_up 17\n", b'player_name "Ann"\n'))

    def test_usage_errors_and_unknown_keys(self):
        home = self.home()
        for args in ([], ["frob"], ["set", "key_up"], ["get"], ["list", "key_up"], ["list", "--force"],
                     ["--bogus", "list"], ["list", "-config"], ["get", "--changed", "key_up"]):
            result = config_tool(home, *args)
            self.assertEqual((result.returncode, result.stdout), (2, ""), args)
            self.assertEqual(len(result.stderr.splitlines()), 1, (args, result.stderr))
        self.assertFalse(os.path.exists(home.config) and os.listdir(home.config))
        result = config_tool(home, "get", "key_upp")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr,
                         'quelix-config: unknown setting "key_upp"; did you mean key_up, key_use, key_spy?\n')
        self.assertIn("did you mean player_name", config_tool(home, "set", "playername", "x").stderr)
        self.assertIn("did you mean mouse_sensitivity", config_tool(home, "get", "mouse_sensitivty").stderr)
        # What the terminal is shown of a key holds no control character: each is escaped, and
        # UTF-8 stays.
        result = config_tool(home, "get", "key\x1b[2J_up\n\tz\u009b\u00e9")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, 'quelix-config: unknown setting "key\\x1b[2J_up\\n\\tz\\xc2\\x9b\u00e9" '
                                        '(quelix-config list shows every setting)\n')
        # A key far longer than any setting's name is near none.
        result = config_tool(home, "set", "key_up" + "p" * 100000, "w")
        self.assertEqual(result.returncode, 1)
        self.assertTrue(result.stderr.startswith('quelix-config: unknown setting "key_uppp'), result.stderr[:80])
        self.assertTrue(result.stderr.endswith('" (quelix-config list shows every setting)\n'
                                               'quelix-config: nothing was written\n'), result.stderr[-120:])
        # A value may begin with a dash; "--" lets it begin with two.
        self.assertEqual(config_tool(home, "set", "mouseb_use", "-1", "--", "chatmacro2", "--hi--").returncode, 0)
        self.assertEqual(config_tool(home, "get", "chatmacro2").stdout, "--hi--\n")

    def test_help_version_and_path(self):
        home = self.home()
        result = config_tool(home, "--help")
        self.assertEqual(result.returncode, 0)
        self.assertIn("set [--force] KEY VALUE", result.stdout)
        self.assertEqual(config_tool(home, "--version").stdout, "quelix-config %s\n" % project_version())
        self.assertEqual(config_tool(home, "path").stdout,
                         "%s/.quelix/default.cfg\n%s/.quelix/qlx-brask.cfg\n" % (home.path, home.path))
        result = config_tool(home, "-CONFIG", "/x/a.cfg", "path", "-extraconfig", "/x/b.cfg")
        self.assertEqual(result.stdout, "/x/a.cfg\n/x/b.cfg\n")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, "")  # the files named are not named back
        # After "--", "-config" is a value like any other.
        result = config_tool(home, "set", "--", "chatmacro5", "-config", "chatmacro6", "x")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(config_tool(home, "get", "chatmacro5", "chatmacro6").stdout, "-config\nx\n")

    def test_commands_that_only_read_make_nothing_and_print_only_what_was_asked(self):
        home = self.home()  # no configuration folder
        other = os.path.join(home.tmp, "elsewhere")
        commands = (["list"], ["list", "--json"], ["list", "--changed"], ["get", "key_up"],
                    ["get", "--names", "--json", "key_up"], ["diff"], ["diff", "--json"], ["path"],
                    ["-config", os.path.join(other, "a.cfg"), "-extraconfig", os.path.join(other, "b.cfg"),
                     "get", "key_up"])
        for args in commands:
            with self.subTest(args):
                result = config_tool(home, *args)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                if args not in (["list", "--changed"], ["diff"]):  # nothing differs from the built-in values
                    self.assertNotEqual(result.stdout, "")
                self.assertEqual(os.listdir(home.path), [])
                self.assertFalse(os.path.exists(other))
        # The completion of keys runs the program's list.
        script = ('source /usr/share/bash-completion/bash_completion\nsource "$1"\n'
                  'COMP_WORDS=(quelix-config get key_u); COMP_CWORD=2; COMP_LINE="quelix-config get key_u"\n'
                  'COMP_POINT=${#COMP_LINE}; _quelix_config; printf "%s\\n" "${COMPREPLY[@]}"\n')
        completion = os.path.join(SOURCE_DIR, "dist", "quelix-config.bash-completion")
        result = subprocess.run(["bash", "-c", script, "bash", completion], capture_output=True, text=True,
                                timeout=30, stdin=subprocess.DEVNULL,
                                env={"PATH": ARGS.build_dir + ":/usr/bin:/bin", "HOME": home.path})
        self.assertEqual(sorted(result.stdout.split()), ["key_up", "key_use"])
        self.assertEqual(os.listdir(home.path), [])
        # The commands that write make the folder, as the setup program does.
        self.assertEqual(config_tool(home, "set", "sfx_volume", "3").returncode, 0)
        self.assertEqual(sorted(os.listdir(home.config)), ["default.cfg", "qlx-brask.cfg"])

    def test_set_and_reset_keep_bindings_free_of_conflicts_and_say_which_they_cleared(self):
        home = self.home()
        result = config_tool(home, "set", "key_down", "UP")
        self.assertEqual((result.returncode, result.stderr), (0, "quelix-config: key_up: cleared, as the "
                                                                 "Keyboard configuration dialog does: UP is key_down's now\n"))
        result = config_tool(home, "reset", "key_up")
        self.assertEqual((result.returncode, result.stderr), (0, "quelix-config: key_down: cleared, as the "
                                                                 "Keyboard configuration dialog does: UP is key_up's now\n"))
        self.assertEqual(config_tool(home, "get", "--names", "key_up", "key_down").stdout, "UP\nnone\n")
        # Both named: each takes its own built-in key back, and nothing is cleared.
        self.assertEqual(config_tool(home, "set", "key_down", "UP").returncode, 0)
        result = config_tool(home, "reset", "key_down", "key_up")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(home.read("default.cfg"), golden("default.cfg.golden"))
        # A button, as the mouse dialog takes it.
        result = config_tool(home, "set", "mouseb_fire", "1")
        self.assertEqual(result.stderr, "quelix-config: mouseb_forward: cleared, as the Mouse configuration "
                                        "dialog does: 1 is mouseb_fire's now\n")
        result = config_tool(home, "reset", "mouseb_forward")
        self.assertEqual(result.stderr, "quelix-config: mouseb_fire: cleared, as the Mouse configuration "
                                        "dialog does: 1 is mouseb_forward's now\n")
        self.assertEqual(config_tool(home, "get", "mouseb_fire", "mouseb_forward").stdout, "-1\n1\n")

    def test_a_letter_is_printed_as_the_dialog_shows_it_and_set_takes_either_case(self):
        homes = {case: self.home() for case in ("W", "w")}
        for case, home in homes.items():
            result = config_tool(home, "set", "key_fire", case, "key_use", "'E'")
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(config_tool(home, "get", "--names", "key_fire", "key_use").stdout, "W\nE\n")
        self.assertEqual(homes["W"].read("default.cfg"), homes["w"].read("default.cfg"))
        self.assertEqual(parse_config(homes["W"].read("default.cfg").decode())["key_fire"], "17")

    def test_the_readmes_copy_example_copies_the_changed_settings(self):
        source = self.home()
        self.assertEqual(config_tool(source, "set", "player_name", "O'Neil \"X\"", "chatmacro4", "a  b",
                                     "key_up", "w", "snd_sfxdevice", "1").returncode, 0)
        other = self.home()
        # An ssh that runs its command line, joined as ssh joins it, in the other home.
        fake_ssh = os.path.join(other.tmp, "bin", "ssh")
        os.mkdir(os.path.dirname(fake_ssh))
        with open(fake_ssh, "w") as f:
            f.write('#!/bin/bash\nshift\nHOME="$OTHER_HOME" exec bash -c "$*"\n')
        os.chmod(fake_ssh, 0o755)
        with open(os.path.join(SOURCE_DIR, "README.md")) as f:
            readme = f.read()
        script = re.search(r"Copy the settings to another machine:\n\n((?:    .*\n)+)", readme).group(1)
        script = "\n".join(line[4:] for line in script.splitlines())
        self.assertIn("ssh other quelix-config set", script)
        result = subprocess.run(["bash", "-c", script], capture_output=True, text=True, timeout=30,
                                env={"PATH": "%s:%s:/usr/bin:/bin" % (os.path.dirname(fake_ssh),
                                                                     os.path.abspath(ARGS.build_dir)),
                                     "HOME": source.path, "OTHER_HOME": other.path, "USER": "player"},
                                stdin=subprocess.DEVNULL)
        self.assertEqual(result.returncode, 0, result.stderr)
        for name in ("default.cfg", "qlx-brask.cfg"):
            self.assertEqual(other.read(name), source.read(name))

    def test_bash_completion_of_commands_options_and_keys(self):
        script = ('source /usr/share/bash-completion/bash_completion\n'
                  'source "$1"; shift\n'
                  'COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n'
                  'COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}\n'
                  '_quelix_config; printf "%s\\n" "${COMPREPLY[@]}"\n')
        completion = os.path.join(SOURCE_DIR, "dist", "quelix-config.bash-completion")
        home = self.home()

        def complete(*words):
            result = subprocess.run(["bash", "-c", script, "bash", completion, *words], capture_output=True,
                                    text=True, timeout=30, stdin=subprocess.DEVNULL,
                                    env={"PATH": ARGS.build_dir + ":/usr/bin:/bin", "HOME": home.path})
            return sorted(w for w in result.stdout.split("\n") if w)

        self.assertEqual(complete("quelix-config", "r"), ["reset"])
        self.assertEqual(complete("quelix-config", "set", "key_u"), ["key_up", "key_use"])
        self.assertEqual(complete("quelix-config", "set", "key_up", "w", "player_"), ["player_name"])
        self.assertEqual(complete("quelix-config", "set", "key_up", ""), [])
        self.assertEqual(complete("quelix-config", "get", "--"), ["--json", "--names"])
        self.assertEqual(complete("quelix-config", "-config", "x.cfg", "get", "mouseb_f"),
                         ["mouseb_fire", "mouseb_forward"])


    def test_describe_and_list_describe_tell_every_setting_alike(self):
        home = self.home(main=b"mouse_sensitivity 20\nkey_fire 30\n")
        keys = [line.split()[1] for line in config_tool(home, "list").stdout.splitlines()]
        self.assertEqual(len(keys), 132)
        trap = os.path.join(ARGS.build_dir, "libsdl_init_trap.so")
        described = config_tool(home, "describe", *keys, preload=trap)
        self.assertEqual((described.returncode, described.stderr), (0, ""))
        blocks = {}
        for block in described.stdout.split("\n\n"):
            fields = dict(line.split(": ", 1) for line in block.strip("\n").split("\n"))
            self.assertEqual(list(fields), ["Key", "Label", "Dialog", "Description", "File", "Built-in", "Values",
                                            "Now"])
            blocks[fields["Key"]] = fields
        self.assertEqual(list(blocks), keys)
        self.assertEqual(blocks["mouse_sensitivity"]["Now"], "20")
        self.assertEqual(blocks["key_fire"]["Now"], "A")
        self.assertEqual(blocks["key_fire"]["File"], home.file("default.cfg"))
        # The same descriptions in list's lines, after a tab, and in its JSON.
        lines = config_tool(home, "list", "--describe").stdout.splitlines()
        self.assertEqual([line.split("\t")[1] for line in lines], [blocks[k]["Description"] for k in keys])
        listed = json.loads(config_tool(home, "list", "--describe", "--json").stdout)
        self.assertEqual(list(listed), keys)
        for key in keys:
            self.assertEqual(listed[key]["description"], blocks[key]["Description"])
        self.assertEqual(listed["mouse_sensitivity"]["value"], 20)
        # An unknown key: refused as get refuses it, nothing printed.
        get = config_tool(home, "get", "key_fier")
        refused = config_tool(home, "describe", "key_fire", "key_fier")
        self.assertEqual((refused.returncode, refused.stdout, refused.stderr), (1, "", get.stderr))
        # The completion offers the command and the keys after it.
        script = ('source /usr/share/bash-completion/bash_completion\n'
                  'source "$1"; shift\n'
                  'COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n'
                  'COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}\n'
                  '_quelix_config; printf "%s\\n" "${COMPREPLY[@]}"\n')
        completion = os.path.join(SOURCE_DIR, "dist", "quelix-config.bash-completion")
        for words, want in ((["quelix-config", "des"], "describe\n"),
                            (["quelix-config", "describe", "key_fire", "mouse_sens"], "mouse_sensitivity\n"),
                            (["quelix-config", "list", "--d"], "--describe\n")):
            result = subprocess.run(["bash", "-c", script, "bash", completion, *words], capture_output=True,
                                    text=True, timeout=30, stdin=subprocess.DEVNULL,
                                    env={"PATH": ARGS.build_dir + ":/usr/bin:/bin", "HOME": home.path})
            self.assertEqual(result.stdout, want, words)


class AgainstTheSetupProgram(SharedXServer):
    """The same changes made in the setup program's dialogs under Xvfb and quit with "Yes"."""

    def open_entry(self, run, entry, title):
        col, row = run.wait_text(entry)
        run.click_cell(col, row)
        run.wait_text(title)

    def quit_saving(self, run):
        run.key("Escape")
        run.wait_text("Main Menu")
        run.key("Escape")
        run.wait_text("Save settings?")
        run.key("Return")  # "Yes"
        self.assertEqual(run.wait_exit(), 0)

    def bind_key(self, run, label, shown, key):
        col, row = run.wait_text(label)
        at = run.rows()[row].find(shown, col + len(label))
        self.assertGreaterEqual(at, 0, run.rows()[row])
        run.click_cell(at, row)
        run.wait_text("Press the new key...")
        run.key(key)
        run.app.wait_screen(lambda s: run.find_text("Press the new key...", s) is None, what="the prompt closed")

    def compare(self, run, start, args):
        home = Home(*start)
        try:
            result = config_tool(home, "set", *args)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(home.read("default.cfg"), run.read_bytes(run.main_file()))
            self.assertEqual(home.read("qlx-brask.cfg"), run.read_bytes(run.extra_file()))
        finally:
            home.remove()

    @staticmethod
    def put_files(run, main, extra):
        os.makedirs(run.config_dir(), exist_ok=True)
        for path, data in ((run.main_file(), main), (run.extra_file(), extra)):
            if data is not None:
                with open(path, "wb") as f:
                    f.write(data)

    def test_player_name_and_a_key(self):
        run = SetupRun(self.x, ARGS.build_dir)
        with run:
            run.wait_text("Main Menu")
            self.open_entry(run, "Multiplayer Configuration", "Player name:")
            col, row = run.find_text("Player name:")
            run.click_cell(col + 14, row)
            run.key(*["BackSpace"] * 6)
            run.type("Ann")
            run.key("Return")
            run.wait_text("Player name:  Ann")
            run.key("Escape")
            self.open_entry(run, "Configure Keyboard", " Keyboard configuration ")
            self.bind_key(run, "Move Forward", "UP", "w")
            self.quit_saving(run)
            self.compare(run, (None, None), ["player_name", "Ann", "key_up", "w"])

    def test_a_key_taken_from_another_binding_and_a_sound_mode(self):
        start = (b"key_up 17\nsnd_musicdevice 5\n", b"key_menu_decscreen 74\n")
        run = SetupRun(self.x, ARGS.build_dir)
        self.put_files(run, *start)
        with run:
            run.wait_text("Main Menu")
            self.open_entry(run, "Configure Keyboard", " Keyboard configuration ")
            self.bind_key(run, "Fire/Attack", "CTRL", "w")
            run.app.wait_screen(lambda s: "(none)" in run.rows(s)[run.find_text("Move Forward", s)[1]],
                                what="Move Forward cleared")
            run.key("Escape")
            self.open_entry(run, "Configure Sound", " Sound configuration ")
            run.key("Return")  # the sound effects list, on "Digital"
            run.wait_text("PC speaker")
            run.key("Up", "Return")
            run.app.wait_screen(lambda s: run.find_text("Native MIDI", s) is None and
                                run.find_text("PC speaker", s) is not None, what="PC speaker chosen")
            self.quit_saving(run)
            self.assertEqual(parse_config(run.read_bytes(run.main_file()).decode())["snd_musicdevice"], "0")
            self.compare(run, start, ["key_fire", "w", "snd_sfxdevice", "PC speaker"])

    def set_player_name(self, run, name):
        self.open_entry(run, "Multiplayer Configuration", "Player name:")
        col, row = run.find_text("Player name:")
        run.click_cell(col + 14, row)
        run.key(*["BackSpace"] * 6)
        run.type(name)
        run.key("Return")
        run.wait_text("Player name:  " + name)

    def test_a_change_made_with_quelix_config_while_the_program_is_open_survives_its_save(self):
        run = SetupRun(self.x, ARGS.build_dir)
        self.put_files(run, golden("default.cfg.golden"), golden("qlx-brask.cfg.golden"))
        with run:
            run.wait_text("Main Menu")
            self.set_player_name(run, "Ann")
            # From a shell, while the program is open: a setting the player leaves alone.
            result = config_tool(types.SimpleNamespace(path=run.home), "set", "key_up", "w", "fullscreen", "0")
            self.assertEqual((result.returncode, result.stderr), (0, ""))
            self.quit_saving(run)
            # As if both changes had been made with quelix-config (a window mode has the
            # nearest window size with it).
            self.compare(run, (golden("default.cfg.golden"), golden("qlx-brask.cfg.golden")),
                         ["key_up", "w", "fullscreen", "0", "player_name", "Ann"])
            self.assertIn(b"key_up                        17\n", run.read_bytes(run.main_file()))

    def test_the_setup_program_starts_while_another_program_keeps_the_files_locked(self):
        run = SetupRun(self.x, ARGS.build_dir)
        self.put_files(run, golden("default.cfg.golden"), golden("qlx-brask.cfg.golden"))
        lock_path = os.path.join(run.config_dir(), "default.cfg.lock")
        holder = os.open(lock_path, os.O_RDWR | os.O_CREAT, 0o600)
        fcntl.flock(holder, fcntl.LOCK_EX)
        try:
            with run:
                # It waits 2 s, then reads the files all the same.
                run.wait_text("Main Menu")
                os.close(holder)
                holder = None
                self.set_player_name(run, "Ann")
                self.quit_saving(run)
                self.assertEqual(run.app.stderr.decode(), "The settings were read without waiting longer: another "
                                 "program kept %s locked for 2 s\n" % lock_path)
                self.assertEqual(run.read_bytes(run.extra_file()),
                                 with_lines(golden("qlx-brask.cfg.golden"), {"player_name": '"Ann"'}))
                self.assertEqual(sorted(os.listdir(run.config_dir())), ["default.cfg", "qlx-brask.cfg"])
        finally:
            if holder is not None:
                os.close(holder)

    def test_the_setup_program_and_quelix_config_saving_at_once_keep_both_changes(self):
        # The setup program changes the preset's settings; quelix-config, at the very
        # moment of its "Yes", others of both files. Whichever saves first, the other keeps its
        # changes, in place (a second name of each file) and by rename.
        preset = {"key_up": "17", "key_down": "31", "mouseb_prevweapon": "4", "novert": "1"}
        names = ("default.cfg", "qlx-brask.cfg")
        for way in ("renamed", "in place"):
            for round_ in range(5):
                with self.subTest(way=way, round=round_):
                    run = SetupRun(self.x, ARGS.build_dir)
                    self.put_files(run, golden("default.cfg.golden"), golden("qlx-brask.cfg.golden"))
                    if way == "in place":
                        for path in (run.main_file(), run.extra_file()):
                            os.link(path, os.path.join(run.tmp, "second-name-of-" + os.path.basename(path)))
                    with run:
                        run.wait_text("Main Menu")
                        run.key(*CHEAT)
                        run.wait_text(PRESET_FACE)
                        run.key("Escape")
                        run.app.wait_screen(lambda s: run.find_text(PRESET_FACE, s) is None, what="the face closed")
                        run.key("Escape")
                        run.wait_text("Save settings?")
                        command, env = config_command(types.SimpleNamespace(path=run.home))
                        changes = {"sfx_volume": str(round_ % 16), "snd_samplerate": str(8000 + round_)}
                        tool = subprocess.Popen(command + ["set", *[w for kv in changes.items() for w in kv]], env=env,
                                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                                stderr=subprocess.PIPE)
                        run.key("Return")  # "Yes"
                        _, err = tool.communicate(timeout=30)
                        self.assertEqual((tool.returncode, err), (0, b""))
                        self.assertEqual(run.wait_exit(), 0)
                        texts = [run.read_bytes(path) for path in (run.main_file(), run.extra_file())]
                        self.assertEqual([is_whole(text, name) for text, name in zip(texts, names)], [True, True])
                        values = parse_config(texts[0].decode())
                        values.update(parse_config(texts[1].decode()))
                        for key, value in list(preset.items()) + list(changes.items()):
                            self.assertEqual(values[key], value, key)
                        self.assertEqual(sorted(os.listdir(run.config_dir())), list(names))

    def test_the_setup_program_shows_what_quelix_config_set(self):
        run = SetupRun(self.x, ARGS.build_dir)
        home = Home()
        try:
            self.assertEqual(config_tool(home, "set", "player_name", "Ann", "key_up", "w").returncode, 0)
            self.put_files(run, home.read("default.cfg"), home.read("qlx-brask.cfg"))
        finally:
            home.remove()
        with run:
            run.wait_text("Main Menu")
            self.open_entry(run, "Multiplayer Configuration", "Player name:")
            run.wait_text("Player name:  Ann")
            run.key("Escape")
            self.open_entry(run, "Configure Keyboard", " Keyboard configuration ")
            col, row = run.wait_text("Move Forward")
            self.assertEqual(run.rows()[row][col + 15:col + 19].strip(), "W")
            shots = os.environ.get("QUELIX_CONFIG_SHOT")
            if shots:
                run.app.save_screenshot(shots)


def project_version():
    with open(os.path.join(SOURCE_DIR, "CMakeLists.txt")) as f:
        return re.search(r"project\(quelix-setup VERSION ([0-9.]+)", f.read()).group(1)


if __name__ == "__main__":
    xharness.test_main(sys.modules[__name__])
