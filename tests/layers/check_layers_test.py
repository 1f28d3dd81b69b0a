#!/usr/bin/env python3
"""The layer check on small source trees: what it lets through, what it stops, and how it says so."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(SOURCE_DIR, "scripts", "check-layers.py")
TABLE = os.path.join(SOURCE_DIR, "docs", "layers.md")


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="layers-")
        os.makedirs(os.path.join(self.root, "docs"))
        shutil.copy(TABLE, os.path.join(self.root, "docs", "layers.md"))

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, rel, *includes):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("#pragma once\n")
            for inc in includes:
                f.write(inc + "\n")

    def run_check(self):
        done = subprocess.run([sys.executable, SCRIPT, "--root", self.root],
                              capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout

    def test_downward_sideways_and_allowed_upward_includes_pass(self):
        self.write("core/vocabulary/Rec.h", '#include "core/vocabulary/Enums.h"', '#include "platform/math/Math.h"')
        self.write("core/Timer.h", '#include "core/vocabulary/Rec.h"')
        self.write("core/MainStartup.cpp", '#include "ui/UI.h"', '#include "expeditions/AirPlane.h"')
        self.write("persistence/SavingManager.h", '#include "craft/ItemImprovement.h"')
        self.write("producers/Heap.cpp", '#include "survivors/HumanCollector.h"', '#include "persistence/SaveRecords.h"')
        self.write("ui/TapPanel.cpp", '#include "ads/AdsHandler.h"', '#include "navigation/FootStepPath.h"')
        self.write("content/Dump.cpp", '#include "ui/UI.h"')
        self.write("app/main.cpp", '#include "content/Runner.h"')
        self.write("tests/x/Any.cpp", '#include "app/Commands.h"')
        # unchecked forms: system includes, the file's own folder, commented-out lines
        self.write("platform/scene/Scene.h", '#include <economy/Nothing.h>', '#include "Local.h"',
                   '// #include "core/Main.h"')
        # build trees are not sources
        self.write("build/core/Gen.cpp", '#include "app/Commands.h"')
        code, out = self.run_check()
        self.assertEqual((code, out), (0, ""))

    def test_wrong_way_includes_fail_with_file_line_and_rule(self):
        cases = [
            # (file, include, the rule named in the message)
            ("core/vocabulary/IScriptableObjectData.h", "economy/CraftParameters.h", "`core/vocabulary/`"),
            ("core/Main.h", "persistence/SavingManager.h", "`core/`"),
            ("core/vocabulary/Rec.h", "core/Main.h", "`core/vocabulary/`"),
            ("producers/ClickablesContainersHandler.cpp", "ui/BigLootContainerUI.h", "`producers/`"),
            ("craft/CraftNavigation.cpp", "navigation/GeometryHelperForNavMeshUpdater.h", "`craft/`"),
            ("platform/scene/Scene.h", "core/Main.h", "`platform/`"),
            ("ui/UI.cpp", "content/Dump.h", "`ui/`"),
            ("content/Runner.cpp", "app/Commands.h", "`content/`"),
        ]
        for rel, target, _ in cases:
            self.write(rel, '#include "platform/math/Math.h"', f'  #  include "{target}"')
        code, out = self.run_check()
        self.assertEqual(code, 1)
        lines = out.splitlines()
        self.assertEqual(len(lines), len(cases), out)
        for rel, target, rule in cases:
            expected = f'{rel}:3: includes "{target}"; rows {rule} may include only '
            self.assertTrue(any(l.startswith(expected) for l in lines), f"{expected!r} not in\n{out}")

    def test_a_file_pattern_beats_its_folder(self):
        # Main's .cpp files may reach up, Main.h may not
        self.write("core/MainCraft.cpp", '#include "craft/ItemImprovement.h"')
        self.write("core/Main.h", '#include "craft/ItemImprovement.h"')
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines(), [
            'core/Main.h:2: includes "craft/ItemImprovement.h"; rows `core/` may include only core/ platform/'])

    def test_a_folder_without_a_row_fails(self):
        self.write("taps/Handler.cpp", '#include "core/Main.h"')
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn("taps/Handler.cpp:1: no row of the layer table covers this file", out)

    def test_an_unreadable_table_is_an_error_of_its_own(self):
        with open(os.path.join(self.root, "docs", "layers.md"), "w") as f:
            f.write("# Layers\n\nno table here\n")
        self.write("core/Timer.h")
        done = subprocess.run([sys.executable, SCRIPT, "--root", self.root],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 2)
        self.assertIn("layers.md", done.stderr)


if __name__ == "__main__":
    unittest.main()
