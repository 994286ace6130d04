#!/usr/bin/env python3
"""Checks that the built assets hold everything the game asks for.

    python3 assets/check.py --out BUILD/assets --src SRCDIR [--expected assets/expected.json]
                            [--levels assets/levels]

1. Every quoted asset name in the C++ sources under SRCDIR (a string literal ending in .png,
   .csb, .plist or .mp3) must resolve through the default root and the search paths. Names
   the game builds at run time are listed as numbered families in FAMILIES instead; their
   members are checked when the family's prefix appears in the sources. The levels' data
   files (--levels) are read the same way: the names they hold must resolve too.
2. expected.json names, per scene file, the children (a path "a/b" means b somewhere below a)
   and the animations the game looks up, and the timeline files run on a child of another
   file, whose tracks must all name nodes below that child.

Prints one line per missing thing and exits with 1 when anything is missing."""
import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lib.context import candidates      # noqa: E402

NAME_RE = re.compile(r'"((?:[^"\\\n]|\\.)*\.(?:png|csb|plist|mp3))"')
SOURCE_EXT = (".cpp", ".cc", ".h", ".hpp")

# Names the game writes itself at run time, not assets.
NOT_ASSETS = {"GalleryImageName.png"}

# Numbered families: (prefix as quoted in the code, suffix, first, last).
# One line per family; level modules add theirs here.
FAMILIES = [
    ("levelupNumebrs/", ".png", 1, 10),
    ("sounds/ex_", ".mp3", 0, 1),
    ("dress-up/speaking/", ".mp3", 0, 3),
    ("dressUp/hairBands/", ".png", 1, 6),
    ("dressUp/smallHairBands/", ".png", 1, 6),
    ("dressUp/upperDress/", ".png", 1, 6),
    ("dressUp/smallUpperDress/", ".png", 1, 6),
    ("dressUp/lowerDress/", ".png", 1, 6),
    ("dressUp/smallLowerDress/", ".png", 1, 6),
    ("dressUp/shoes/", ".png", 1, 6),
    ("dressUp/smallShoes/", ".png", 1, 6),
    ("makeUp/smallEyeShadow/", ".png", 1, 12),
    ("makeUp/smallBlushOn/", ".png", 1, 12),
    ("makeUp/smallEyeLashes/", ".png", 1, 12),
    ("makeUp/smallLipstick/", ".png", 1, 12),
    ("makeUp/eyeShadow/", ".png", 1, 12),
    ("makeUp/blushOn/", ".png", 1, 12),
    ("makeUp/eyeLashes/", ".png", 1, 12),
    ("makeUp/lipStick/", ".png", 1, 12),
    ("photoShooting/pictures/", ".png", 2, 4),
    ("fashion/", ".png", 1, 2),
    ("designerShop/stones/", ".png", 1, 6),
    ("Shopping/item", ".png", 1, 4),
    ("Shopping/1/", ".png", 1, 4),
    ("Shopping/2/", ".png", 1, 4),
    ("Shopping/3/", ".png", 1, 4),
    ("hairColor/HairBands/", ".png", 1, 6),
    ("parentalGate/words/", ".png", 1, 9),
    ("parentalGate/numbers/", ".png", 1, 21),
]


def resolve(out, name, folder=None):
    for c in candidates(name, folder):
        if os.path.isfile(os.path.join(out, c)):
            return c
    return None


def source_names(src):
    names, text = {}, []
    for root, _dirs, files in os.walk(src):
        for fn in sorted(files):
            if not fn.endswith(SOURCE_EXT):
                continue
            path = os.path.join(root, fn)
            with open(path, encoding="utf-8", errors="replace") as f:
                body = f.read()
            text.append(body)
            for no, line in enumerate(body.splitlines(), 1):
                for m in NAME_RE.finditer(line):
                    name = m.group(1)
                    base = name.rsplit("/", 1)[-1]
                    if base.startswith(".") or "%" in name:      # a suffix or a format: built at run time
                        continue
                    names.setdefault(name, f"{os.path.relpath(path, src)}:{no}")
    return names, "\n".join(text)


def level_data_names(folder):
    """Asset names in the levels' data files (FOLDER/*.json), and their texts."""
    names, text = {}, []
    for fn in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not fn.endswith(".json"):
            continue
        with open(os.path.join(folder, fn), encoding="utf-8") as f:
            body = f.read()
        text.append(body)
        for no, line in enumerate(body.splitlines(), 1):
            for m in NAME_RE.finditer(line):
                names.setdefault(m.group(1), f"levels/{fn}:{no}")
    return names, "\n".join(text)


def find(n, name):
    if n.get("name") == name:
        return n
    for c in n.get("children", []):
        r = find(c, name)
        if r is not None:
            return r
    return None


def find_path(root, path):
    n = root
    for part in path.split("/"):
        n = find(n, part) if n is not None else None
    return n


def load_scene(out, name, problems):
    p = resolve(out, name)
    if p is None:
        problems.append(f"missing scene file {name}")
        return None
    try:
        with open(os.path.join(out, p), encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        problems.append(f"unreadable scene file {name}: {e}")
        return None


def check_expected(out, expected, problems):
    for fname, want in expected.get("scenes", {}).items():
        sc = load_scene(out, fname, problems)
        if sc is None:
            continue
        for child in want.get("children", []):
            if find_path(sc["root"], child) is None:
                problems.append(f"{fname}: missing child {child}")
        for child, typ in want.get("types", {}).items():
            n = find_path(sc["root"], child)
            if n is not None and n.get("type", "node") != typ:
                problems.append(f"{fname}: child {child} is a {n.get('type', 'node')}, not a {typ}")
        have = {a["name"] for a in sc.get("animations", [])}
        for a in want.get("animations", []):
            if a not in have:
                problems.append(f"{fname}: missing animation {a}")
        top = max([a["end"] for a in sc.get("animations", [])] +
                  [k["frame"] for t in sc.get("tracks", []) for k in t["keys"]] + [0])
        for fr in want.get("frames", []):
            if fr > top:
                problems.append(f"{fname}: frame {fr} is past the timeline's last frame {top}")
    for tl in expected.get("timelines", []):
        host = load_scene(out, tl["on"], problems)
        timeline = load_scene(out, tl["file"], problems)
        if host is None or timeline is None:
            continue
        node = find_path(host["root"], tl["node"])
        if node is None:
            problems.append(f"{tl['on']}: missing child {tl['node']} that runs {tl['file']}")
            continue
        for t in timeline.get("tracks", []):
            if find(node, t["node"]) is None:
                problems.append(f"{tl['file']}: track node {t['node']} is not below {tl['node']} in {tl['on']}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("--src", required=True)
    ap.add_argument("--expected")
    ap.add_argument("--levels", help="the levels' data files (assets/levels)")
    a = ap.parse_args()
    problems = []
    names, text = source_names(a.src)
    # The levels' data files name sounds and pictures the code plays by key.
    data, data_text = level_data_names(a.levels) if a.levels else ({}, "")
    for name, where in data.items():
        names.setdefault(name, where)
    text += data_text
    for name, where in sorted(names.items()):
        if name not in NOT_ASSETS and resolve(a.out, name) is None:
            problems.append(f"{where}: missing asset {name}")
    for prefix, suffix, first, last in FAMILIES:
        if f'"{prefix}"' not in text:
            continue
        for n in range(first, last + 1):
            name = f"{prefix}{n}{suffix}"
            if resolve(a.out, name) is None:
                problems.append(f"missing asset {name} (numbered family {prefix}N{suffix})")
    if a.expected:
        # expected.json and, beside it, one expected.<screen>.json per level module.
        folder = os.path.dirname(os.path.abspath(a.expected))
        extra = sorted(f for f in os.listdir(folder) if f.startswith("expected.") and f.endswith(".json")
                       and f != os.path.basename(a.expected))
        for fname in [a.expected] + [os.path.join(folder, f) for f in extra]:
            with open(fname, encoding="utf-8") as f:
                check_expected(a.out, json.load(f), problems)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
