"""quelix-config against git config, side by side in one run: the same work on files of the same
size (the two configuration files, about 4.4 KB together, and one file in git's format holding
the same 132 settings). Each command runs 50 times, the two programs alternating, and the
medians are compared; the goal is quelix-config within 1.5 times git config's time.

    /usr/bin/python3 bench/config_tool_vs_git.py BUILD_DIR [RUNS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GOAL = 1.5


def timed(argv, env):
    start = time.perf_counter()
    subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=True)
    return time.perf_counter() - start


def git_file(home, env, tool):
    """The same settings in git's format: [main] and [extra], each key with '-' for '_'."""
    listed = subprocess.run([tool, "list"], env=env, capture_output=True, text=True, check=True).stdout
    sections = {"main": [], "extra": []}
    for line in listed.splitlines():
        file, key, value = line.split(None, 2)
        # The value in column 31, as the engine's files have it, so that both files are of a size.
        name = key.replace("_", "-")
        sections[file].append("\t%s = %s\n" % (name.ljust(26), value.replace("\\", "\\\\").replace('"', '\\"')))
    path = os.path.join(home, "settings.gitconfig")
    with open(path, "w") as f:
        for name, lines in sections.items():
            f.write("[%s]\n" % name)
            f.writelines(lines)
    return path


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    tool = os.path.abspath(os.path.join(build_dir, "quelix-config"))
    git = shutil.which("git")
    if git is None or not os.access(tool, os.X_OK):
        print("git or %s is missing: no figures" % tool)
        return
    home = tempfile.mkdtemp(prefix="quelix-bench-config-")
    try:
        env = dict(os.environ, HOME=home, USER="player", LC_ALL="C")
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        subprocess.run([tool, "reset"], env=env, check=True)
        gitconfig = git_file(home, env, tool)
        sizes = sum(os.path.getsize(os.path.join(home, ".quelix", n)) for n in ("default.cfg", "qlx-brask.cfg"))
        print("files: quelix-config %d bytes in two files, git config %d bytes; %d runs each, alternating"
              % (sizes, os.path.getsize(gitconfig), runs))
        work = [
            ("get", lambda i: [tool, "get", "player_name"],
             lambda i: [git, "config", "--file", gitconfig, "--get", "extra.player-name"]),
            ("list", lambda i: [tool, "list"],
             lambda i: [git, "config", "--file", gitconfig, "--list"]),
            ("set", lambda i: [tool, "set", "player_name", "p%d" % (i % 2)],
             lambda i: [git, "config", "--file", gitconfig, "extra.player-name", "p%d" % (i % 2)]),
        ]
        print("%-5s %12s %12s %7s  %s" % ("", "quelix-config", "git config", "ratio", "goal: at most %.1f" % GOAL))
        for name, ours, theirs in work:
            mine, git_times = [], []
            for i in range(runs):
                # Alternating which goes first, so that neither gains from the other's warm caches.
                if i % 2 == 0:
                    mine.append(timed(ours(i), env))
                    git_times.append(timed(theirs(i), env))
                else:
                    git_times.append(timed(theirs(i), env))
                    mine.append(timed(ours(i), env))
            a, b = statistics.median(mine) * 1000, statistics.median(git_times) * 1000
            print("%-5s %10.2f ms %9.2f ms %7.2f  %s" % (name, a, b, a / b, "met" if a / b <= GOAL else "NOT met"))
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
