"""The layer check itself, on small trees of its own: each kind of fault is found and named,
and a tree that keeps to its layers passes."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_setup_layers  # noqa: E402


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="quelix-layers-")
        self.addCleanup(shutil.rmtree, self.root, True)
        for rel, text in {
            "textscreen/txt_keys.h": "",
            "textscreen/txt_sdl.h": "",
            "textscreen/txt_signals.h": "",
            "textscreen/platform/sdl_scale.h": "",
            "setup/settings/settings_table.h": '#include "txt_keys.h"\n',
            "setup/store/configfile.h": '#include "settings_table.h"\n',
            "setup/launcher/execute.h": '#include "configfile.h"\n#include "txt_signals.h"\n',
            "setup/tool/config_rules.h": '#include "configfile.h"\n#include <string>\n',
            "setup/dialogs/keyboard.h": '#include "txt_sdl.h"\n#include <SDL.h>\n',
            "setup/dialogs/bindings/txt_keyinput.h": '#include "keyboard.h"\n',
        }.items():
            self.write(rel, text)

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def test_a_tree_that_keeps_to_its_layers_passes(self):
        self.assertEqual(check_setup_layers.problems(self.root), [])

    def test_each_kind_of_fault_is_found(self):
        cases = [
            ("setup/store/config_text.cpp", '#include "keyboard.h"\n', "setup/dialogs is above setup/store"),
            ("setup/settings/x.cpp", '#include "configfile.h"\n', "setup/store is above setup/settings"),
            ("setup/store/y.cpp", '#include "execute.h"\n', "setup/launcher is above setup/store"),
            ("setup/tool/z.cpp", '#include "txt_sdl.h"\n', "textscreen is above setup/tool"),
            ("setup/tool/w.cpp", '#include "keyboard.h"\n', "setup/dialogs is above setup/tool"),
            ("setup/store/p.cpp", '#include "../dialogs/keyboard.h"\n', "by its name alone"),
            ("setup/tool/s.cpp", "#include <SDL.h>\n", "window or terminal library"),
            ("setup/settings/c.cpp", "#include <curses.h>\n", "window or terminal library"),
            ("setup/launcher/q.cpp", '#include "sdl_scale.h"\n', "no such header"),
        ]
        for rel, text, named in cases:
            with self.subTest(rel):
                self.write(rel, text)
                found = check_setup_layers.problems(self.root)
                os.remove(os.path.join(self.root, rel))
                self.assertEqual(len(found), 1, found)
                self.assertIn(rel, found[0])
                self.assertIn(named, found[0])


if __name__ == "__main__":
    unittest.main()
