"""The levels' data files: assets/levels/<class>.json, one per level, written by hand and copied
into OUT/levels/ by the build after this check.

Each file is a JSON object. "frame" holds the frame's values of the level (below); every
other key is the level's own tuning (durations in seconds, points [x, y], sound names), read by
the level's code by name. A sound, picture or particle name anywhere in the file must be an
asset the build makes (checked with the scene files' references)."""
import json
import os

MAX_BYTES = 1 << 20
MAX_DEPTH = 32
ASSET_SUFFIXES = (".png", ".csb", ".plist", ".mp3")

NUMBER, INTEGER, FLAG, TEXT, POINT = "a number", "a whole number", "true or false", "a text", "a point [x, y]"
TEXT_OR_NONE, NUMBER_OR_NONE, INTEGER_OR_NONE = "a text or null", "a number or null", "a whole number or null"

# The frame's keys and what each must be.
FRAME = {
    "buttons": TEXT, "home": TEXT, "next": TEXT_OR_NONE, "camera": TEXT_OR_NONE, "soundButton": POINT,
    "music": TEXT, "burstFile": TEXT, "trailFile": TEXT, "click": TEXT, "cameraSound": TEXT,
    "exitZ": INTEGER, "eyesFollow": FLAG, "hintHand": FLAG, "introAfter": NUMBER, "introVoice": TEXT,
    "popupDelay": NUMBER_OR_NONE, "nextLevel": INTEGER_OR_NONE,
    "cutClickOnHome": FLAG, "cutClickOnNext": FLAG, "cameraOnce": FLAG, "cameraReset": FLAG,
}


def _is(kind, v):
    number = isinstance(v, (int, float)) and not isinstance(v, bool)
    whole = isinstance(v, int) and not isinstance(v, bool)
    return {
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


def read(path):
    """(document, faults) of one level data file."""
    name = os.path.basename(path)
    if os.path.getsize(path) > MAX_BYTES:
        return None, [f"levels/{name}: larger than {MAX_BYTES} bytes"]
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except ValueError as e:
        return None, [f"levels/{name}: not JSON ({e})"]
    faults = []
    if not isinstance(doc, dict):
        return None, [f"levels/{name}: the top level must be an object"]
    if _depth(doc) > MAX_DEPTH:
        faults.append(f"levels/{name}: nested deeper than {MAX_DEPTH} levels")
    frame = doc.get("frame")
    if not isinstance(frame, dict):
        faults.append(f"levels/{name}: \"frame\" must be an object")
        return doc, faults
    for key, kind in FRAME.items():
        if key not in frame:
            faults.append(f"levels/{name}: \"frame.{key}\" is missing")
        elif not _is(kind, frame[key]):
            faults.append(f"levels/{name}: \"frame.{key}\" should be {kind}")
    for key in frame:
        if key not in FRAME:
            faults.append(f"levels/{name}: \"frame.{key}\" is no key of the frame")
    if frame.get("buttons") not in (None, "sceneChildren", "sprites"):
        faults.append(f"levels/{name}: \"frame.buttons\" should be \"sceneChildren\" or \"sprites\"")
    return doc, faults
