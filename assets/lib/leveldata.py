"""The levels' data files: assets/levels/<class>.json, one per level, written by hand and copied
into OUT/levels/ by the build after this check.

Each file is a JSON object. "frame" holds the frame's values of the level; every other key is
the level's own tuning (durations in seconds, points [x, y], sound names). The keys and their
kinds are not written here: they are read from the game's own tables (src/levels), where each
key is declared once for the C++ reading, so a file lacking a key of its table, holding a key of
no table or a value of another kind is a fault of the build. A table opens with the file(s) it
describes, `DataFileKeys NAME{"levels/<class>.json"}` ("levels/*.json" for every file), and holds
one typed key a declaration, `constexpr NumberKey NAME{"group.key", fallback};`. A sound,
picture or particle name anywhere in a file must be an asset the build makes (checked with the
scene files' references)."""
import fnmatch
import json
import os
import re

MAX_BYTES = 1 << 20
MAX_DEPTH = 32
ASSET_SUFFIXES = (".png", ".csb", ".plist", ".mp3")
SRC_LEVELS = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "src", "levels")

NUMBER, INTEGER, FLAG, TEXT, POINT = "a number", "a whole number", "true or false", "a text", "a point [x, y]"
TEXTS, POINTS = "a list of texts", "a list of points"
TEXT_OR_NONE, NUMBER_OR_NONE, INTEGER_OR_NONE = "a text or null", "a number or null", "a whole number or null"

# The C++ kinds of key (src/levels/LevelData.h) and what each must be in a file.
KINDS = {
    "NumberKey": NUMBER, "IntegerKey": INTEGER, "FlagKey": FLAG, "TextKey": TEXT, "PointKey": POINT,
    "TextsKey": TEXTS, "PointsKey": POINTS, "TextOrNoneKey": TEXT_OR_NONE, "NumberOrNoneKey": NUMBER_OR_NONE,
    "IntegerOrNoneKey": INTEGER_OR_NONE,
}
_COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
_FILES = re.compile(r'\bDataFileKeys\s+\w+\s*\{\s*"([^"]+)"\s*\}')
_DECLARED = re.compile(r'\bconstexpr\s+(' + "|".join(KINDS) + r')\b')
_KEY = re.compile(r'\bconstexpr\s+(' + "|".join(KINDS) + r')\s+\w+\s*\{\s*"([^"]+)"')


def tables(folder=SRC_LEVELS):
    """([(file pattern, {key: kind}, source)], faults) of every table in the sources."""
    out, faults = [], []
    if not os.path.isdir(folder):
        return out, [f"{folder}: no tables of the levels' keys"]
    for fn in sorted(os.listdir(folder)):
        if not fn.endswith((".h", ".cpp")):
            continue
        with open(os.path.join(folder, fn), encoding="utf-8") as f:
            text = _COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), f.read())
        patterns = _FILES.findall(text)
        keys = {}
        for m in _DECLARED.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            key = _KEY.match(text, m.start())
            if not key:
                faults.append(f"src/levels/{fn}:{line}: a key the check cannot read (one typed key a declaration)")
            elif not patterns:
                faults.append(f"src/levels/{fn}:{line}: a key outside a table (no DataFileKeys)")
            elif key.group(2) in keys:
                faults.append(f"src/levels/{fn}:{line}: \"{key.group(2)}\" is declared twice")
            else:
                keys[key.group(2)] = KINDS[key.group(1)]
        for pattern in patterns:
            out.append((pattern, keys, f"src/levels/{fn}"))
    return out, faults


def keys_of(name, found=None):
    """{key: kind} of the data file `name` ("levels/<class>.json"): every table that names it."""
    keys = {}
    for pattern, table, _ in (found if found is not None else tables()[0]):
        if fnmatch.fnmatchcase(name, pattern):
            keys.update(table)
    return keys


def _leaves(v, at=""):
    """(dotted key, value) of every value of the file that is not an object."""
    if isinstance(v, dict):
        for k, x in v.items():
            yield from _leaves(x, f"{at}.{k}" if at else k)
    else:
        yield at, v


def _is(kind, v):
    number = isinstance(v, (int, float)) and not isinstance(v, bool)
    whole = isinstance(v, int) and not isinstance(v, bool)
    point = isinstance(v, list) and len(v) == 2 and all(isinstance(x, (int, float)) and not isinstance(x, bool) for x in v)
    return {
        TEXTS: isinstance(v, list) and all(isinstance(x, str) for x in v),
        POINTS: isinstance(v, list) and all(_is(POINT, x) for x in v),
        NUMBER: number, INTEGER: whole, FLAG: isinstance(v, bool), TEXT: isinstance(v, str),
        POINT: isinstance(v, list) and len(v) == 2 and all(isinstance(x, (int, float)) and not isinstance(x, bool) for x in v),
        TEXT_OR_NONE: v is None or isinstance(v, str), NUMBER_OR_NONE: v is None or number,
        INTEGER_OR_NONE: v is None or whole,
    }[kind]


def _depth(v):
    if isinstance(v, dict):
        return 1 + max([_depth(x) for x in v.values()] + [0])
    if isinstance(v, list):
        return 1 + max([_depth(x) for x in v] + [0])
    return 0


def asset_names(v):
    """Every text of the file that names an asset."""
    if isinstance(v, dict):
        for x in v.values():
            yield from asset_names(x)
    elif isinstance(v, list):
        for x in v:
            yield from asset_names(x)
    elif isinstance(v, str) and v.endswith(ASSET_SUFFIXES):
        yield v


def read(path, name=None, found=None):
    """(document, faults) of one level data file, checked against the tables of `name` (by
    default "levels/" and the file's own name)."""
    base = os.path.basename(path)
    name = name or f"levels/{base}"
    if os.path.getsize(path) > MAX_BYTES:
        return None, [f"levels/{base}: larger than {MAX_BYTES} bytes"]
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except ValueError as e:
        return None, [f"levels/{base}: not JSON ({e})"]
    faults = []
    if not isinstance(doc, dict):
        return None, [f"levels/{base}: the top level must be an object"]
    if _depth(doc) > MAX_DEPTH:
        faults.append(f"levels/{base}: nested deeper than {MAX_DEPTH} levels")
    if not isinstance(doc.get("frame"), dict):
        faults.append(f"levels/{base}: \"frame\" must be an object")
        return doc, faults
    if found is None:
        found, table_faults = tables()
        faults.extend(table_faults)
    declared = keys_of(name, found)
    values = dict(_leaves(doc))
    for key, kind in declared.items():
        if key not in values:
            faults.append(f"levels/{base}: \"{key}\" is missing")
        elif not _is(kind, values[key]):
            faults.append(f"levels/{base}: \"{key}\" should be {kind}")
    for key in values:
        if key not in declared:
            faults.append(f"levels/{base}: \"{key}\" is no key of its table")
    if doc["frame"].get("buttons") not in (None, "sceneChildren", "sprites"):
        faults.append(f"levels/{base}: \"frame.buttons\" should be \"sceneChildren\" or \"sprites\"")
    return doc, faults
