"""Builders for scene files in the "lumisette-scene" format (docs/scene-format.md).

Nodes are plain dicts; the builders only write members that differ from the format's
defaults, so the files stay small and readable. `scene()` assembles a file and `validate()`
checks it against the format's rules before it is written."""

NODE_TYPES = ("node", "sprite", "skeleton", "bone", "particles", "button")
TRACK_PROPS = ("position", "scale", "rotation", "opacity", "color", "visible", "picture")
EASES = ("linear", "sineIn", "sineOut", "sineInOut", "backOut", "step")


def _num(v):
    return round(float(v), 3) if isinstance(v, float) else v


def _common(d, position=None, anchor=None, size=None, scale=None, rotation=None, opacity=None,
            color=None, visible=None, z=None, children=None):
    if position is not None:
        d["position"] = [_num(position[0]), _num(position[1])]
    if anchor is not None:
        d["anchor"] = [_num(anchor[0]), _num(anchor[1])]
    if size is not None:
        d["size"] = [_num(size[0]), _num(size[1])]
    if scale is not None and scale != 1:
        d["scale"] = [_num(scale[0]), _num(scale[1])] if isinstance(scale, (list, tuple)) else _num(scale)
    if rotation:
        d["rotation"] = _num(rotation)
    if opacity is not None and opacity != 255:
        d["opacity"] = int(opacity)
    if color is not None:
        d["color"] = list(color)
    if visible is False:
        d["visible"] = False
    if z:
        d["z"] = int(z)
    if children:
        d["children"] = [c for c in children if c is not None]
    return d


def node(name, position=None, size=None, children=None, **kw):
    """A plain node; with a size it is an invisible hit area."""
    return _common({"name": name, "type": "node"}, position=position, size=size,
                   children=children, **kw)


def hit(name, position, size, anchor=(0.5, 0.5), **kw):
    """An invisible hit area centred on position (anchor 0.5, 0.5 by default)."""
    return node(name, position=position, size=size, anchor=anchor, **kw)


def sprite(name, picture, position=None, children=None, **kw):
    return _common({"name": name, "type": "sprite", "picture": picture}, position=position,
                   children=children, **kw)


def skeleton(name, position=None, children=None, **kw):
    return _common({"name": name, "type": "skeleton"}, position=position, children=children, **kw)


def bone(name, position=None, children=None, **kw):
    return _common({"name": name, "type": "bone"}, position=position, children=children, **kw)


def button(name, normal, position=None, pressed=None, disabled=None, children=None, **kw):
    d = {"name": name, "type": "button", "normal": normal}
    if pressed:
        d["pressed"] = pressed
    if disabled:
        d["disabled"] = disabled
    return _common(d, position=position, children=children, **kw)


def particles(name, file, position=None, **kw):
    return _common({"name": name, "type": "particles", "file": file}, position=position, **kw)


def anim(name, start, end):
    return {"name": name, "start": int(start), "end": int(end)}


def key(frame, value, ease=None):
    k = {"frame": int(frame), "value": _val(value)}
    if ease and ease != "linear":
        k["ease"] = ease
    return k


def _val(v):
    if isinstance(v, (list, tuple)):
        return [_num(x) for x in v]
    return _num(v)


def track(node_name, prop, keys):
    """keys: a list of key() dicts or (frame, value[, ease]) tuples."""
    ks = [k if isinstance(k, dict) else key(*k) for k in keys]
    ks.sort(key=lambda k: k["frame"])
    return {"node": node_name, "property": prop, "keys": ks}


def scene(root, animations=(), tracks=(), fps=60):
    d = {"format": "lumisette-scene", "version": 1}
    if fps != 60:
        d["fps"] = fps
    d["root"] = root
    if animations:
        d["animations"] = list(animations)
    if tracks:
        d["tracks"] = list(tracks)
    return d


def walk(n):
    """Every node of a tree, depth-first, the node itself first."""
    yield n
    for c in n.get("children", []):
        yield from walk(c)


def find(n, name):
    for m in walk(n):
        if m.get("name") == name:
            return m
    return None


def pictures_of(sc):
    """Every picture name a scene file refers to (nodes and picture tracks)."""
    out = set()
    for n in walk(sc["root"]):
        for k in ("picture", "normal", "pressed", "disabled"):
            if k in n:
                out.add(n[k])
    for t in sc.get("tracks", []):
        if t["property"] == "picture":
            out.update(k["value"] for k in t["keys"])
    return out


def particle_files_of(sc):
    return {n["file"] for n in walk(sc["root"]) if n.get("type") == "particles"}


def _vec(v, n=2):
    return isinstance(v, list) and len(v) == n and all(isinstance(x, (int, float)) and not isinstance(x, bool) for x in v)


def validate(sc, fname):
    """Raise ValueError naming the file and the fault when sc breaks the format's rules."""
    def fail(msg):
        raise ValueError(f"{fname}: {msg}")
    if sc.get("format") != "lumisette-scene":
        fail("format must be lumisette-scene")
    if sc.get("version") != 1:
        fail("version must be 1")
    if "fps" in sc and not (isinstance(sc["fps"], (int, float)) and sc["fps"] > 0):
        fail("fps must be > 0")
    root = sc.get("root")
    if not isinstance(root, dict):
        fail("root is required")
    for n in walk(root):
        t = n.get("type", "node")
        nm = n.get("name", "")
        if t not in NODE_TYPES:
            fail(f"node '{nm}': unknown type {t}")
        for k in ("position", "anchor", "size"):
            if k in n and not _vec(n[k]):
                fail(f"node '{nm}': {k} must be [x, y]")
        if "scale" in n and not (_vec(n["scale"]) or isinstance(n["scale"], (int, float))):
            fail(f"node '{nm}': bad scale")
        if "opacity" in n and not (isinstance(n["opacity"], int) and 0 <= n["opacity"] <= 255):
            fail(f"node '{nm}': opacity must be 0-255")
        if "color" in n and not (_vec(n["color"], 3) and all(0 <= c <= 255 for c in n["color"])):
            fail(f"node '{nm}': colour must be [r, g, b]")
        if t == "sprite" and not n.get("picture"):
            fail(f"sprite '{nm}' has no picture")
        if t == "button" and not n.get("normal"):
            fail(f"button '{nm}' has no normal picture")
        if t == "particles" and not n.get("file"):
            fail(f"particles '{nm}' has no file")
    names = set()
    for a in sc.get("animations", []):
        if a["name"] in names:
            fail(f"animation '{a['name']}' twice")
        names.add(a["name"])
        if not (isinstance(a["start"], int) and isinstance(a["end"], int) and 0 <= a["start"] <= a["end"]):
            fail(f"animation '{a['name']}': need 0 <= start <= end")
    node_names = {n.get("name", "") for n in walk(root)}
    for t in sc.get("tracks", []):
        if t["node"] not in node_names:
            fail(f"track names unknown node '{t['node']}'")
        if t["property"] not in TRACK_PROPS:
            fail(f"track on '{t['node']}': unknown property {t['property']}")
        ks = t["keys"]
        if not ks:
            fail(f"track on '{t['node']}' has no keys")
        frames = [k["frame"] for k in ks]
        if frames != sorted(frames):
            fail(f"track on '{t['node']}': keys not sorted")
        for k in ks:
            if k.get("ease", "linear") not in EASES:
                fail(f"track on '{t['node']}': unknown ease {k['ease']}")


def summary(sc):
    """Node names with types and the animation names, for the manifest."""
    return {
        "nodes": [{"name": n.get("name", ""), "type": n.get("type", "node")} for n in walk(sc["root"])],
        "animations": [a["name"] for a in sc.get("animations", [])],
    }
