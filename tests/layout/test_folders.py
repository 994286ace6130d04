"""The layout checker (folders.py) on small planted trees: it passes a tree in order and fails
each kind of fault, naming it."""
import contextlib
import io
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import folders  # noqa: E402

# A tree in order: engine/low below engine/high, the game's folder above both.
IN_ORDER = {
    "engine/low/Low.h": '#pragma once\n// Depends on: none.\n',
    "engine/low/Low.cpp": '#include "engine/low/Low.h"\n',
    "engine/high/High.h": '#pragma once\n// Depends on: low.\n#include "engine/low/Low.h"\n',
    "engine/high/High.cpp": '#include "engine/high/High.h"\n',
    "src/game/Game.cpp": '#include "engine/high/High.h"\n',
    "src/app/App.cpp": '#include "game/Game.h"\n',
}


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        for name, text in tree.items():
            path = Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        out = io.StringIO()
        old = sys.argv
        sys.argv = ["folders.py", root]
        try:
            with contextlib.redirect_stdout(out):
                status = folders.main()
        finally:
            sys.argv = old
        return status, out.getvalue()


class LayoutChecker(unittest.TestCase):
    def test_a_tree_in_order_passes_and_prints_the_order(self):
        status, out = run(IN_ORDER)
        self.assertEqual(status, 0, out)
        self.assertIn("engine folders, lowest first: low < high", out)
        self.assertIn("src folders, lowest first: game < app", out)

    def test_each_planted_fault_fails_and_is_named(self):
        cases = [
            # an include against the order: the lower engine folder includes the higher one
            ("engine/low/Low.cpp", '#include "engine/low/Low.h"\n#include "engine/high/High.h"\n',
             "engine: the folders include one another in a loop: high -> low -> high"),
            # the same in the game
            ("src/game/Game.cpp", '#include "app/App.h"\n', "src: the folders include one another in a loop"),
            # the engine reaching into the game
            ("engine/high/High.cpp", '#include "engine/high/High.h"\n#include "game/Game.h"\n',
             "the engine includes the game: engine/high/High.cpp:2"),
            # a header that does not say what it depends on, or says it wrong
            ("engine/high/High.h", '#pragma once\n#include "engine/low/Low.h"\n',
             'engine/high/High.h: no "// Depends on: low." line'),
            ("engine/high/High.h", '#pragma once\n// Depends on: none.\n#include "engine/low/Low.h"\n',
             "engine/high/High.h: says it depends on none, but it (with its source) includes low"),
            ("engine/low/Low.h", '#pragma once\n// Depends on: high.\n',
             "engine/low/Low.h: says it depends on high, but it (with its source) includes none"),
        ]
        for name, text, said in cases:
            with self.subTest(planted=name, said=said):
                status, out = run({**IN_ORDER, name: text})
                self.assertEqual(status, 1, out)
                self.assertIn(said, out)


if __name__ == "__main__":
    unittest.main()
