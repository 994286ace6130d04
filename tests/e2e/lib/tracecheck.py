"""Reading what a scripted run leaves behind: its trace, its node dumps and its screenshots.

The scripted runs in this folder check these with small Python programs; this module holds what
they share. Standard library only. A script uses it with

    PYTHONPATH="$e2e" PYTHONDONTWRITEBYTECODE=1 python3 - <<'PY'
    from tracecheck import load, no_missing, ...
    PY

where $e2e is this folder.
"""
import json
import math
import struct
import zlib

FRAME = 1 / 30


# ---------------------------------------------------------------- the trace
def load(name):
    """The trace's events, one JSON object a line."""
    with open(name) as f:
        return [json.loads(line) for line in f.read().splitlines()]


def no_missing(trace):
    """No lookup of a node, a picture or a sound failed during the run."""
    missing = [e for e in trace if e["ev"] == "missing"]
    assert not missing, missing


def near(a, b, frames=1.0):
    """Within `frames` frames, the trace's times being rounded to milliseconds."""
    return abs(a - b) <= frames * FRAME + 0.0015


def times(trace, ev, **fields):
    """The times of the events of kind `ev` whose fields have the given values."""
    return [e["t"] for e in trace if e["ev"] == ev and all(e.get(k) == v for k, v in fields.items())]


def scene_times(trace, name, phase):
    """The times of every `phase` ("show", "ready", "exit") of the scene `name`, in order."""
    return [e["t"] for e in trace if e["ev"] == "scene" and e["name"] == name and e["phase"] == phase]


def scene_time(trace, name, phase, visit=0):
    """The time of the `phase` of the scene `name` on its visit numbered `visit` (from 0)."""
    return scene_times(trace, name, phase)[visit]


def level_times(trace, name, visit=0):
    """The times the scene `name` is shown, ready and exits on its visit numbered `visit`."""
    return tuple(scene_time(trace, name, phase, visit) for phase in ("show", "ready", "exit"))


def shows(trace):
    """The names of the scenes shown, in order."""
    return [e["name"] for e in trace if e["ev"] == "scene" and e["phase"] == "show"]


def effect_events(trace, since=-math.inf, until=math.inf):
    """The "effect" events from `since` to `until` (both included)."""
    return [e for e in trace if e["ev"] == "effect" and since <= e["t"] <= until]


def effects(trace, since=-math.inf, until=math.inf):
    """The sound effects played from `since` to `until` (both included), as (time, file)."""
    return [(e["t"], e["file"]) for e in effect_events(trace, since, until)]


def _time_and_file(effect):
    return (effect["t"], effect["file"]) if isinstance(effect, dict) else effect


def first(fx, file, after=0.0):
    """The time `file` is first played at or after `after`, in a list of effects (events or
    (time, file) pairs); an assertion fails when it never is."""
    for t, f in map(_time_and_file, fx):
        if f == file and t >= after:
            return t
    raise AssertionError(f"{file} never played after {after}: {[_time_and_file(e)[1] for e in fx]}")


def played_in_order(fx, order):
    """Each file of `order` is played no earlier than the one before it. Returns the time of the
    last."""
    at = 0.0
    for f in order:
        at = first(fx, f, at)
    return at


def in_sequence(files, wanted):
    """`wanted` stands in the list of played `files` in its order, each at a later place than the
    one before it (other files may come between)."""
    at = 0
    for name in wanted:
        while at < len(files) and files[at] != name:
            at += 1
        assert at < len(files), f"{name} missing or out of order in {files}"
        at += 1


def bridge(trace, direction, since=-math.inf, until=math.inf):
    """The bridge messages going `direction` ("out" to the host, "in" from it) from `since` to
    `until`, as (time, method name)."""
    return [(e["t"], json.loads(e["json"])["calling_method_name"]) for e in trace
            if e["ev"] == "bridge" and e["dir"] == direction and since <= e["t"] <= until]


def sent(trace, since=-math.inf, until=math.inf):
    """The names of the bridge messages sent to the host from `since` to `until`, in order."""
    return [n for _, n in bridge(trace, "out", since, until)]


def captures(trace):
    """The "capture" events, one a screen capture asked for."""
    return [e for e in trace if e["ev"] == "capture"]


# ---------------------------------------------------------------- the node dumps
def dump_root(path):
    """The root node of a node dump."""
    with open(path) as f:
        return json.load(f)["root"]


def find(node, name):
    """The first node named `name` in the tree under `node` (itself included), depth first."""
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        got = find(c, name)
        if got:
            return got
    return None


def nodes(path):
    """Every node of a dump, depth first."""
    out = []

    def walk(n):
        out.append(n)
        for c in n.get("children", []):
            walk(c)
    walk(dump_root(path))
    return out


def nodes_by_name(path):
    """The nodes of a dump by name, the first of each name depth first."""
    out = {}
    for n in nodes(path):
        out.setdefault(n.get("name"), n)
    return out


# ---------------------------------------------------------------- the screenshots
def png(name):
    """The pixels of an 8-bit RGB or RGBA PNG without interlacing, as (width, height, bytes a
    pixel, rows of bytes from the top)."""
    with open(name, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", name
    pos, idat = 8, []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and not interlace, (name, depth, colour)
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    raw, stride = zlib.decompress(b"".join(idat)), w * bpp
    rows, prev = [], bytes(stride)
    for y in range(h):
        start = y * (stride + 1) + 1
        f, line = raw[start - 1], bytearray(raw[start:start + stride])
        if f == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif f == 3:
            for i in range(stride):
                line[i] = (line[i] + ((line[i - bpp] if i >= bpp else 0) + prev[i]) // 2) & 255
        elif f == 4:
            for i in range(stride):
                b = prev[i]
                if i >= bpp:
                    a, c = line[i - bpp], prev[i - bpp]
                else:
                    a = c = 0
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        else:
            assert f == 0, (name, y, f)
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


_DECODED = {}


def picture(name):
    """`png(name)`, decoded once a run."""
    if name not in _DECODED:
        _DECODED[name] = png(name)
    return _DECODED[name]


def changes(before, after):
    """The pixels whose colour differs between two shots, as (x, y) in design points, origin at
    the bottom left."""
    w, h, bpp, a = picture(before)
    _, _, _, b = picture(after)
    out = []
    for y in range(h):
        if a[y] != b[y]:
            for x in range(w):
                if a[y][x * bpp:x * bpp + 3] != b[y][x * bpp:x * bpp + 3]:
                    out.append((x, h - 1 - y))
    return out


def inside(p, box, slack=2):
    """The point `p` lies in a dump box (x, y, width, height), give or take `slack` points."""
    x, y, w, h = box
    return x - slack <= p[0] <= x + w + slack and y - slack <= p[1] <= y + h + slack


def count(shot, box, test):
    """Pixels inside a dump box (design points, origin bottom left) whose colour passes
    `test(r, g, b)`."""
    w, h, bpp, rows = picture(shot)
    x0, y0, bw, bh = box
    n = 0
    for y in range(max(0, int(y0)), min(h, int(y0 + bh))):
        row = rows[h - 1 - y]
        for x in range(max(0, int(x0)), min(w, int(x0 + bw))):
            n += test(row[x * bpp], row[x * bpp + 1], row[x * bpp + 2])
    return n
