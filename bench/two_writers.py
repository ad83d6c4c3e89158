#!/usr/bin/env python3
"""Two writers of the configuration files at once, for many rounds: two quelix-config set, a
quelix-setup answering "Yes" while a quelix-config set runs, and two quelix-setup answering "Yes"
together (under Xvfb), each with the files saved by a rename and in place (a second name of each
file makes them so). In every round each writer changes settings of both files that the other
leaves alone; afterwards both files must be whole (every key in order, one a line, a final line
feed) and hold every change of both. It prints, for each pair and way, the rounds, the files
found torn, the changes lost, the failed commands and the time of a round.

The end-to-end tests run a few rounds of each; this runs hundreds.

    /usr/bin/python3 bench/two_writers.py BUILD_DIR [ROUNDS_OF_QUELIX_CONFIG [ROUNDS_WITH_QUELIX_SETUP]]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
from setup_e2e import SetupRun, parse_config  # noqa: E402
import xharness  # noqa: E402

NAMES = ("default.cfg", "qlx-brask.cfg")
CHEAT = ["F2", "F2", "F3", "F3", "Home", "End", "Home", "End", "z", "x", "Tab"]
PRESET_FACE = "    \x01    "
# What the main menu's hidden sequence sets (the setup program's change in a round).
PRESET = {"key_up": "17", "key_down": "31", "mouseb_prevweapon": "4", "novert": "1"}


def golden(name):
    with open(os.path.join(SOURCE, "tests", "data", name + ".golden"), "rb") as f:
        return f.read()


KEYS = {name: [line.split(" ", 1)[0] for line in golden(name).decode().splitlines()] for name in NAMES}


def is_whole(text, name):
    return [line.split(" ", 1)[0] for line in text.decode(errors="replace").split("\n")] == KEYS[name] + [""]


class Tally:
    def __init__(self, what):
        self.what = what
        self.rounds = self.torn = self.lost = self.failed = 0
        self.times = []

    def check(self, folder, wanted):
        """Counts what the files in `folder` show against the values `wanted`."""
        self.rounds += 1
        texts = []
        for name in NAMES:
            with open(os.path.join(folder, name), "rb") as f:
                texts.append(f.read())
        torn = [not is_whole(text, name) for text, name in zip(texts, NAMES)]
        self.torn += sum(torn)
        if any(torn):
            return
        values = parse_config(texts[0].decode())
        values.update(parse_config(texts[1].decode()))
        self.lost += sum(values.get(key) != value for key, value in wanted.items())

    def report(self):
        each = statistics.median(self.times) * 1000 if self.times else 0
        print("%-46s %5d rounds, %d files torn, %d changes lost, %d failed commands (%.1f ms a round)"
              % (self.what + ":", self.rounds, self.torn, self.lost, self.failed, each))


def fresh_files(folder, in_place, second_names):
    os.makedirs(folder, exist_ok=True)
    os.makedirs(second_names, exist_ok=True)
    for name in NAMES:
        path = os.path.join(folder, name)
        for old in (path, os.path.join(second_names, name)):
            if os.path.exists(old):
                os.remove(old)
        with open(path, "wb") as f:
            f.write(golden(name))
        if in_place:
            os.link(path, os.path.join(second_names, name))


def tool_command(build, home):
    return [os.path.join(build, "quelix-config")], {"PATH": "/usr/bin:/bin", "HOME": home, "USER": "player"}


def two_tools(build, rounds, in_place):
    tally = Tally("quelix-config x 2, " + ("in place" if in_place else "by rename"))
    scratch = tempfile.mkdtemp(prefix="quelix-bench-writers-")
    try:
        folder = os.path.join(scratch, ".quelix")
        fresh_files(folder, in_place, os.path.join(scratch, "second-names"))
        command, env = tool_command(build, scratch)
        for round_ in range(rounds):
            changes = [("mouse_sensitivity", str(1 + round_ % 9), "player_name", '"P%d"' % round_),
                       ("sfx_volume", str(round_ % 16), "snd_samplerate", str(8000 + round_))]
            start = time.perf_counter()
            runs = [subprocess.Popen(command + ["set", c[0], c[1], c[2], c[3].strip('"')], env=env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    for c in changes]
            for run in runs:
                tally.failed += run.wait(30) != 0
            tally.times.append(time.perf_counter() - start)
            tally.check(folder, {c[i]: c[i + 1] for c in changes for i in (0, 2)})
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    tally.report()


def to_quit_dialog(run):
    run.wait_text("Main Menu")
    run.key(*CHEAT)
    run.wait_text(PRESET_FACE)
    run.key("Escape")
    run.app.wait_screen(lambda s: run.find_text(PRESET_FACE, s) is None, what="the face closed")
    run.key("Escape")
    run.wait_text("Save settings?")


def setup_and_tool(x, build, rounds, in_place):
    tally = Tally("quelix-setup and quelix-config, " + ("in place" if in_place else "by rename"))
    for round_ in range(rounds):
        run = SetupRun(x, build)
        try:
            fresh_files(run.config_dir(), in_place, os.path.join(run.tmp, "second-names"))
            run.start()
            to_quit_dialog(run)
            command, env = tool_command(build, run.home)
            changes = {"sfx_volume": str(round_ % 16), "snd_samplerate": str(8000 + round_)}
            start = time.perf_counter()
            tool = subprocess.Popen(command + ["set", "sfx_volume", changes["sfx_volume"], "snd_samplerate",
                                               changes["snd_samplerate"]], env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            run.key("Return")
            tally.failed += tool.wait(30) != 0
            tally.failed += run.wait_exit(30) != 0
            tally.times.append(time.perf_counter() - start)
            tally.check(run.config_dir(), {**PRESET, **changes})
        finally:
            run.stop()
    tally.report()


def two_setups(xs, build, rounds, in_place):
    tally = Tally("quelix-setup x 2, " + ("in place" if in_place else "by rename"))
    scratch = tempfile.mkdtemp(prefix="quelix-bench-writers-")
    try:
        folder = os.path.join(scratch, "config")
        main, extra = os.path.join(folder, NAMES[0]), os.path.join(folder, NAMES[1])
        for round_ in range(rounds):
            fresh_files(folder, in_place, os.path.join(scratch, "second-names"))
            # One applies the preset; the other changes nothing, and must not undo the first's.
            runs = [SetupRun(x, build, args=["-config", main, "-extraconfig", extra]) for x in xs]
            try:
                for run in runs:
                    run.start()
                to_quit_dialog(runs[0])
                runs[1].wait_text("Main Menu")
                runs[1].key("Escape")
                runs[1].wait_text("Save settings?")
                start = time.perf_counter()
                keys = [threading.Thread(target=run.key, args=("Return",)) for run in runs]
                for key in keys:
                    key.start()
                for key in keys:
                    key.join()
                for run in runs:
                    tally.failed += run.wait_exit(30) != 0
                tally.times.append(time.perf_counter() - start)
                tally.check(folder, PRESET)
            finally:
                for run in runs:
                    run.stop()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    tally.report()


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    tool_rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    setup_rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    if not os.access(os.path.join(build, "quelix-config"), os.X_OK):
        print("%s/quelix-config is missing: no figures" % build)
        return
    for in_place in (False, True):
        two_tools(build, tool_rounds, in_place)
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        print("Xvfb or xdotool is missing: no figures with quelix-setup")
        return
    xs = [xharness.XServer().start(), xharness.XServer().start()]
    try:
        for in_place in (False, True):
            setup_and_tool(xs[0], build, setup_rounds, in_place)
        for in_place in (False, True):
            two_setups(xs, build, setup_rounds, in_place)
    finally:
        for x in xs:
            x.stop()


if __name__ == "__main__":
    main()
