"""The installed program: `cmake --install` into a scratch DESTDIR puts exactly the program and
its desktop files in place, each passes its validator, the icons are the window icon, the
program runs from its installed place and finds the engine through PATH, and the Debian package
holds the same files and depends on an SDL 1.2 library."""
import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngread import read_rgba  # noqa: E402
from setup_e2e import SetupRun  # noqa: E402
from xharness import XServer  # noqa: E402

ARGS = None
PREFIX = "/opt/quelix"  # not the default, so that a rule ignoring the prefix shows

# Every file an installation holds, relative to its prefix.
INSTALLED = {
    "bin/quelix-setup",
    "share/applications/quelix-setup.desktop",
    "share/icons/hicolor/32x32/apps/quelix-setup.png",
    "share/icons/hicolor/64x64/apps/quelix-setup.png",
    "share/icons/hicolor/128x128/apps/quelix-setup.png",
    "share/metainfo/org.quelix.setup.metainfo.xml",
    "share/man/man6/quelix-setup.6",
    "bin/quelix-config",
    "share/man/man6/quelix-config.6",
    "share/bash-completion/completions/quelix-config",
}

# sdl12-compat's shim package stands in for the real SDL 1.2 library by providing
# libsdl1.2debian at this version; a dependency it does not satisfy shuts it out.
SDL12_COMPAT_PROVIDES = "1.2.15-1"


def run(*argv, env=None, check=True, timeout=120):
    result = subprocess.run(list(argv), capture_output=True, text=True, timeout=timeout, env=env)
    if check and result.returncode != 0:
        raise AssertionError(f"{argv[0]} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result


def files_under(root):
    """Every file and link below root, as paths relative to it."""
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def window_icon():
    """The window icon's pixels as the program's source holds them: 32 rows of (r, g, b)."""
    source = read_text(os.path.join(ARGS.source_dir, "setup", "dialogs", "setup_icon.cpp"))
    body = re.search(r"setup_icon_data\[\d+\] = \{(.*?)\};", source, re.S).group(1)
    data = [int(v, 16) for v in re.findall(r"0x[0-9a-fA-F]{2}", body)]
    return [[tuple(data[(y * 32 + x) * 3:(y * 32 + x) * 3 + 3]) for x in range(32)] for y in range(32)]


def variables_the_program_reads():
    """Every environment variable named in a getenv call of the program and its toolkit."""
    names = set()
    # The program's folders of every layer, and the toolkit's own folder.
    sources = [os.path.join(root, name)
               for root, _, files in os.walk(os.path.join(ARGS.source_dir, "setup")) for name in files]
    textscreen = os.path.join(ARGS.source_dir, "textscreen")
    sources += [os.path.join(textscreen, name) for name in os.listdir(textscreen)]
    for path in sources:
        if path.endswith((".cpp", ".h")):
            names.update(re.findall(r'getenv\("([A-Z_][A-Z0-9_]*)"\)', read_text(path)))
    return names


def man_sections(text):
    """A rendered manual page's sections: heading -> the text under it."""
    sections, heading = {}, None
    for line in text.splitlines():
        if re.fullmatch(r"[A-Z][A-Z ]+", line):
            heading = line
            sections[heading] = ""
        elif heading is not None:
            sections[heading] += line + "\n"
    return sections


class Installation(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="quelix-install-")
        cls.destdir = os.path.join(cls.tmp, "stage")
        env = dict(os.environ, DESTDIR=cls.destdir)
        run(ARGS.cmake, "--install", ARGS.build_dir, "--prefix", PREFIX, env=env)
        cls.root = cls.destdir + PREFIX

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def test_exactly_the_program_and_its_desktop_files_are_installed(self):
        self.assertEqual(files_under(self.destdir), {PREFIX.lstrip("/") + "/" + f for f in INSTALLED})
        self.assertTrue(os.access(self.path("bin/quelix-setup"), os.X_OK))

    def test_the_desktop_entry_validates_and_names_the_installed_program_and_icon(self):
        entry = self.path("share/applications/quelix-setup.desktop")
        result = run("desktop-file-validate", entry, check=False)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        keys = dict(line.split("=", 1) for line in read_text(entry).splitlines() if "=" in line)
        self.assertEqual(keys["Exec"].split()[0], "quelix-setup")
        self.assertEqual(keys["Icon"], "quelix-setup")
        self.assertEqual(keys["Terminal"], "false")
        self.assertIn("Game", keys["Categories"].split(";"))

    def test_the_metainfo_validates_and_names_the_desktop_entry_and_the_release(self):
        name = "share/metainfo/org.quelix.setup.metainfo.xml"
        # With no home page set (QUELIX_HOMEPAGE, empty by default), Debian 13's validator warns of
        # its absence and of nothing else; with one, every release's passes it.
        result = run("appstreamcli", "validate", "--no-net", "--no-color", self.path(name), check=False)
        if result.returncode != 0:
            complaints = re.findall(r"^[EWI]: [^:]+:[^:]*: ([a-z-]+)", result.stdout, re.M)
            self.assertEqual(complaints, ["url-homepage-missing"], result.stdout + result.stderr)
        with_homepage = os.path.join(self.tmp, os.path.basename(name))
        with open(with_homepage, "w") as f:
            f.write(read_text(self.path(name)).replace(
                "<launchable", '<url type="homepage">https://quelix.example.org/</url>\n  <launchable'))
        result = run("appstreamcli", "validate", "--no-net", with_homepage, check=False)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        component = ElementTree.parse(self.path(name)).getroot()
        self.assertEqual(component.findtext("id") + ".metainfo.xml", os.path.basename(name))
        self.assertEqual(component.findtext("launchable"), "quelix-setup.desktop")
        self.assertEqual(component.findtext("provides/binary"), "quelix-setup")
        # The newest release is the version and date the program shows in its title.
        title = re.search(r'kSetupTitle = "[^"]* ver (\d{4})\.(\d\d)\.(\d\d)-([0-9.]+)"',
                          read_text(os.path.join(ARGS.source_dir, "setup", "dialogs", "startup.h")))
        release = component.find("releases/release")
        self.assertEqual(release.get("version"), ARGS.version)
        self.assertEqual(release.get("version"), title.group(4))
        self.assertEqual(release.get("date"), "-".join(title.group(1, 2, 3)))

    def test_the_manual_page_renders_without_warnings_and_documents_the_interface(self):
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        # The check can fail: a page with a macro that does not exist draws a warning.
        broken = os.path.join(self.tmp, "broken.6")
        with open(broken, "w") as f:
            f.write(".TH BROKEN 6\n.SH NAME\nbroken \\- a page\n.NOSUCHMACRO x\n")
        self.assertNotEqual(run("man", "--warnings", "-l", broken, env=env, check=False).stderr, "")

        result = run("man", "--warnings", "-l", self.path("share/man/man6/quelix-setup.6"), env=env, check=False)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        sections = man_sections(result.stdout)
        for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "ENVIRONMENT",
                        "FINDING THE ENGINE", "EXIT STATUS"):
            self.assertIn(heading, sections)
        self.assertIn("quelix-setup - ", sections["NAME"])
        for option in ("-config file", "-extraconfig file"):
            self.assertIn(option, sections["SYNOPSIS"])
            self.assertIn(option, sections["OPTIONS"])
        self.assertIn(f"quelix-setup {ARGS.version}", result.stdout.splitlines()[-1])
        self.assertIn("SEE ALSO", sections)
        for option in ("--help", "--version"):
            self.assertIn(option, sections["SYNOPSIS"])
            self.assertIn(option, sections["OPTIONS"])
        # Tab moves nowhere; the exit statuses of an engine that cannot be started are there.
        self.assertNotIn("Tab", sections["DESCRIPTION"])
        for status in ("126", "127", "255"):
            self.assertRegex(sections["EXIT STATUS"], r"(?m)^ {7}%s\b" % status)
        documented = set(re.findall(r"^ {7}([A-Z_]+)(?=[ ,]|$)", sections["ENVIRONMENT"], re.M))
        documented |= set(re.findall(r"^ {7}[A-Z_]+, ([A-Z_]+)(?= |$)", sections["ENVIRONMENT"], re.M))
        wanted = variables_the_program_reads() | {"HOME", "USER", "USERNAME", "SDL_VIDEODRIVER",
                                                  "TEXTSCREEN_FONT", "TMPDIR", "PATH"}
        self.assertEqual(wanted - documented, set())

    def test_quelix_config_its_manual_page_and_its_completion_are_installed_and_work(self):
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        result = run("man", "--warnings", "-l", self.path("share/man/man6/quelix-config.6"), env=env, check=False)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        sections = man_sections(result.stdout)
        for heading in ("NAME", "SYNOPSIS", "COMMANDS", "OPTIONS", "VALUES", "KEY BINDINGS", "FILES",
                        "EXIT STATUS", "EXAMPLES"):
            self.assertIn(heading, sections)
        for word in ("list", "get", "set", "reset", "diff", "path", "--json", "--force", "--names", "--changed"):
            self.assertIn(word, sections["SYNOPSIS"])
        self.assertIn(f"quelix-config {ARGS.version}", result.stdout.splitlines()[-1])

        home = os.path.join(self.tmp, "config-home")
        os.mkdir(home)
        program = self.path("bin/quelix-config")
        env = {"HOME": home, "PATH": "/usr/bin:/bin"}
        self.assertEqual(run(program, "set", "key_up", "w", env=env).returncode, 0)
        self.assertEqual(run(program, "get", "--names", "key_up", env=env).stdout, "W\n")
        # bash-completion finds the completion by the command's name in its folder.
        script = ('source /usr/share/bash-completion/bash_completion\n'
                  'source "$1/quelix-config"\n'
                  'COMP_WORDS=(quelix-config di); COMP_CWORD=1; COMP_LINE="quelix-config di"; COMP_POINT=16\n'
                  '_quelix_config; printf "%s\\n" "${COMPREPLY[@]}"\n')
        result = run("bash", "-c", script, "bash", self.path("share/bash-completion/completions"), env=env)
        self.assertEqual(result.stdout, "diff\n")

    def test_the_manual_lists_every_setting_with_its_description_and_the_main_menu(self):
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        page = run("man", "--warnings", "-l", self.path("share/man/man6/quelix-config.6"), env=env, check=False)
        self.assertEqual((page.returncode, page.stderr), (0, ""))
        sections = man_sections(page.stdout)
        self.assertIn("describe key", sections["SYNOPSIS"])
        self.assertIn("--describe", sections["SYNOPSIS"])
        # Every key the installed program lists, once, as an entry of SETTINGS, with the
        # description describe gives for it (the page wraps it: compared word by word).
        home = os.path.join(self.tmp, "manual-home")
        os.makedirs(home, exist_ok=True)
        program = self.path("bin/quelix-config")
        tool_env = {"HOME": home, "PATH": "/usr/bin:/bin", "USER": "player"}
        keys = [line.split()[1] for line in run(program, "list", env=tool_env).stdout.splitlines()]
        self.assertEqual(len(keys), 132)
        # An entry: the key alone on its line, or a short key with its text beside it.
        entries = [(key, beside + "\n" + below) for key, beside, below in
                   re.findall(r"^ {7}([a-z_0-9]+)(?:\n| +(.*)\n)((?: {14}.*\n)+)", sections["SETTINGS"], re.M)]
        self.assertEqual(sorted(key for key, _ in entries), sorted(keys))
        described = run(program, "describe", *keys, env=tool_env).stdout
        descriptions = dict(re.findall(r"^Key: (.*)\n(?:.*\n)*?Description: (.*)$", described, re.M))
        for key, text in entries:
            with self.subTest(key=key):
                # Undo the page's line breaks and its hyphenation (U+2010) at the ends of lines.
                flat = " ".join(re.sub("\u2010\n\\s+", "", text).split())
                self.assertIn(" ".join(descriptions[key].split()), flat)
        setup_page = run("man", "--warnings", "-l", self.path("share/man/man6/quelix-setup.6"), env=env, check=False)
        self.assertEqual((setup_page.returncode, setup_page.stderr), (0, ""))
        setup_sections = man_sections(setup_page.stdout)
        for entry in ("Configure Display", "Save parameters and launch BRASK", "Warp", "Quit"):
            self.assertRegex(setup_sections["MAIN MENU"], r"(?m)^ {7}%s\b" % re.escape(entry))
        self.assertIn("F1 in any dialog opens a help window", " ".join(setup_sections["DESCRIPTION"].split()))
        self.assertIn("SETTINGS of quelix-config(6)", " ".join(setup_sections["DESCRIPTION"].split()))
        # The completion offers describe, and the keys after it.
        script = ('source /usr/share/bash-completion/bash_completion\n'
                  'source "$1/quelix-config"\n'
                  'complete_words() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; '
                  'COMP_POINT=${#COMP_LINE}; _quelix_config; printf "%s\\n" "${COMPREPLY[@]}"; }\n'
                  'complete_words quelix-config de\n'
                  'complete_words quelix-config describe mouse_s\n'
                  'complete_words quelix-config list --de\n')
        completion_env = dict(tool_env, PATH=self.path("bin") + ":/usr/bin:/bin")
        result = run("bash", "-c", script, "bash", self.path("share/bash-completion/completions"), env=completion_env)
        self.assertEqual(result.stdout, "describe\nmouse_sensitivity\n--describe\n")

    def test_each_icon_is_the_window_icon_enlarged_by_whole_pixels_to_its_folders_size(self):
        icon = window_icon()
        for size in (32, 64, 128):
            with self.subTest(size=size):
                with open(self.path(f"share/icons/hicolor/{size}x{size}/apps/quelix-setup.png"), "rb") as f:
                    width, height, rows = read_rgba(f.read())
                self.assertEqual((width, height), (size, size))
                k = size // 32
                for y in range(size):
                    for x in range(size):
                        rgb = icon[y // k][x // k]
                        want = rgb + ((0,) if rgb == (0, 0, 0) else (255,))
                        if rows[y][x] != want:
                            self.fail(f"pixel ({x}, {y}) is {rows[y][x]}, the icon's is {want}")

    def test_the_installed_program_shows_the_main_menu_and_finds_the_engine_through_path(self):
        engine_dir = os.path.join(self.tmp, "engine")
        os.makedirs(engine_dir, exist_ok=True)
        if not os.path.lexists(os.path.join(engine_dir, "quelix")):
            os.symlink(os.path.join(ARGS.build_dir, "quelix"), os.path.join(engine_dir, "quelix"))
        path = os.pathsep.join([self.path("bin"), engine_dir, os.environ.get("PATH", "/usr/bin:/bin")])
        with XServer() as x:
            setup = SetupRun(x, ARGS.build_dir, args=["-nomonsters"], env={"PATH": path})
            # Started by its name alone, as from the desktop menu: found through PATH, and so is
            # the engine, which is not beside the installed program.
            setup.argv = ["quelix-setup", "-nomonsters"]
            with setup:
                col, row = setup.wait_text("Save parameters and launch BRASK")
                setup.wait_text("Main Menu")
                setup.click_cell(col + 2, row)
                self.assertEqual(setup.wait_exit(), 0)
                self.assertEqual(setup.log(), "-nomonsters\n")
                self.assertTrue(os.path.exists(setup.main_file()))


# What the package holds besides the installed files, below /usr.
PACKAGE_ONLY = {
    "share/doc/quelix-setup/copyright",
    "share/doc/quelix-setup/changelog.Debian.gz",
    "share/lintian/overrides/quelix-setup",
}


def packaged(relative):
    """Where an installed file lies in the package: the setup program in games/ (as Debian's
    games are), quelix-config in bin/ (on root's PATH), the manual page gzipped."""
    if relative == "bin/quelix-setup":
        relative = "games/quelix-setup"
    if relative.startswith("share/man/"):
        relative += ".gz"
    return relative


class DebianPackage(unittest.TestCase):
    """The package as `make deb` builds it (scripts/build-deb, in a tree of its own), judged
    by this release's lintian and AppStream validator."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="quelix-deb-")
        cls.tree = os.path.join(cls.tmp, "tree")
        run(os.path.join(ARGS.source_dir, "scripts", "build-deb"), cls.tree, cls.tmp,
            env=dict(os.environ, JOBS=os.environ.get("JOBS", "4")), timeout=900)
        debs = [n for n in os.listdir(cls.tmp) if n.endswith(".deb")]
        if len(debs) != 1:
            raise AssertionError(f"expected one package, found {debs}")
        cls.deb = os.path.join(cls.tmp, debs[0])
        cls.root = os.path.join(cls.tmp, "root")
        run("dpkg-deb", "-x", cls.deb, cls.root)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def field(self, name):
        return run("dpkg-deb", "-f", self.deb, name).stdout.strip()

    def test_the_package_holds_the_installed_files_where_debian_wants_them(self):
        listing = run("dpkg-deb", "-c", self.deb).stdout.splitlines()
        files = {line.split()[-1] for line in listing if not line.startswith("d")}
        self.assertEqual(files, {"./usr/" + packaged(f) for f in INSTALLED} | {"./usr/" + f for f in PACKAGE_ONLY})
        self.assertTrue(os.access(os.path.join(self.root, "usr/games/quelix-setup"), os.X_OK))
        # The shell tool is where root's and sudo's PATH finds it, which holds no games/ folder.
        tool = os.path.join(self.root, "usr/bin/quelix-config")
        self.assertEqual(run(tool, "--version").stdout, f"quelix-config {ARGS.version}\n")
        with gzip.open(os.path.join(self.root, "usr/share/man/man6/quelix-setup.6.gz"), "rt") as f:
            self.assertIn(".TH QUELIX\\-SETUP 6", f.read())
        with gzip.open(os.path.join(self.root, "usr/share/doc/quelix-setup/changelog.Debian.gz"), "rt") as f:
            self.assertRegex(f.readline(), r"^quelix-setup \(%s-1\) unstable; urgency=medium$" % re.escape(ARGS.version))

    def test_the_copyright_file_names_the_licence_and_keeps_the_fonts_notice(self):
        copyright_file = read_text(os.path.join(self.root, "usr/share/doc/quelix-setup/copyright"))
        self.assertIn("License: GPL-2.0-or-later\n", copyright_file)
        self.assertIn("/usr/share/common-licenses/GPL-2", copyright_file)
        # The font data's own notice, word for word as its source keeps it.
        source = read_text(os.path.join(ARGS.source_dir, "textscreen", "txt_font_data.cpp"))
        notice = re.search(r"//   (Copyright \(c\) 2000.*?from the Dmitry Bolkhovityanov\.)", source, re.S).group(1)
        words = lambda text: re.sub(r"[\s/.]+", " ", text).split()  # noqa: E731
        self.assertIn(" ".join(words(notice)), " ".join(words(copyright_file)))
        self.assertIn("Files: textscreen/txt_font_data.cpp", copyright_file)
        with open(os.path.join(ARGS.source_dir, "COPYING")) as f:
            self.assertIn("GNU GENERAL PUBLIC LICENSE\n                       Version 2, June 1991", f.read())

    def test_the_program_is_built_with_debians_hardening_flags(self):
        program = os.path.join(self.root, "usr/games/quelix-setup")
        dynamic = run("readelf", "-d", program).stdout
        self.assertRegex(dynamic, r"FLAGS_1\)\s+Flags: NOW PIE")  # bindnow, position independent
        self.assertIn("GNU_RELRO", run("readelf", "-lW", program).stdout)
        symbols = run("readelf", "--dyn-syms", "-W", program).stdout
        self.assertIn("__stack_chk_fail", symbols)  # the stack protector
        self.assertRegex(symbols, r"__\w+_chk\b(?<!stack_chk)")  # fortified functions
        self.assertNotIn(".comment", run("readelf", "-S", "-W", program).stdout)

    def test_lintian_reports_nothing(self):
        # --fail-on makes every error and warning a failure; pedantic and info tags are shown so
        # that any new one fails here too.
        result = run("lintian", "--pedantic", "--display-info", "--fail-on", "error,warning,info,pedantic",
                     self.deb, check=False)
        tags = [line for line in result.stdout.splitlines() if re.match(r"^[EWIPX]: ", line)]
        self.assertEqual((result.returncode, tags), (0, []), result.stdout + result.stderr)

    def test_its_fields_come_from_the_project_and_its_dependencies_from_the_binary(self):
        self.assertEqual(self.field("Package"), "quelix-setup")
        self.assertEqual(self.field("Version"), ARGS.version + "-1")
        self.assertEqual(self.field("Section"), "games")
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^<>@]+@[^<>]+>$")
        summary, *long_lines = self.field("Description").splitlines()
        self.assertTrue(summary and long_lines)
        self.assertTrue(all(len(line) < 80 for line in long_lines))

        clauses = [c.strip() for c in self.field("Depends").split(",")]
        sdl = [c for c in clauses if re.match(r"libsdl1\.2debian\b", c)]
        self.assertEqual(len(sdl), 1, clauses)
        self.assertTrue(any(re.match(r"libc6\b", c) for c in clauses), clauses)
        match = re.fullmatch(r"libsdl1\.2debian(?: \((>=|>>|=) ([^)]+)\))?", sdl[0])
        self.assertIsNotNone(match, sdl[0])
        if match.group(1):
            op = {">=": "ge", ">>": "gt", "=": "eq"}[match.group(1)]
            satisfied = run("dpkg", "--compare-versions", SDL12_COMPAT_PROVIDES, op, match.group(2), check=False)
            self.assertEqual(satisfied.returncode, 0, f"{sdl[0]} shuts out sdl12-compat")

    def test_make_uninstall_removes_what_make_install_put_and_nothing_else(self):
        stage = os.path.join(self.tmp, "stage")
        other = os.path.join(self.tmp, "other")
        make = ["make", "-C", ARGS.source_dir, f"BUILD_DIR={self.tree}", f"DESTDIR={stage}"]
        # With the tests and benchmarks on in the tree, as in a developer's build folder: the
        # installation builds what it installs and none of them.
        run(*make, "install", "PREFIX=/usr/local", "BINDIR=games",
            "CMAKE_FLAGS=-DQUELIX_TESTS=ON -DQUELIX_BENCHMARKS=ON", timeout=600)
        installed = files_under(stage)
        self.assertIn("usr/local/games/quelix-setup", installed)
        self.assertIn("usr/local/bin/quelix-config", installed)
        self.assertIn("usr/local/share/man/man6/quelix-setup.6", installed)
        for folder in ("tests", "bench"):
            built = {f for f in files_under(os.path.join(self.tree, folder)) if f.endswith(".o")}
            self.assertEqual(built, set(), f"{folder}/ was built")
        self.assertTrue(os.path.isfile(os.path.join(self.tree, "tests", "CTestTestfile.cmake")),
                        "the tests were not configured, so the check above proves nothing")
        # Another installation from the same tree, as the package's and the tests' are: it
        # rewrites CMake's own list of installed files.
        run(ARGS.cmake, "--install", self.tree, "--prefix", "/usr", env=dict(os.environ, DESTDIR=other))
        self.assertTrue(files_under(other))
        before_other = files_under(other)
        run(*make, "uninstall")
        self.assertEqual(files_under(stage), set())
        self.assertEqual(files_under(other), before_other)
        # Its list is gone with the files: a second uninstall has nothing to remove.
        self.assertNotEqual(run(*make, "uninstall", check=False).returncode, 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--cpack", default="cpack")
    global ARGS
    ARGS, rest = parser.parse_known_args()
    ARGS.build_dir, ARGS.source_dir = os.path.abspath(ARGS.build_dir), os.path.abspath(ARGS.source_dir)
    unittest.main(module=sys.modules[__name__], argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
