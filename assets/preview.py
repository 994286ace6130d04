#!/usr/bin/env python3
"""Renders a built scene file to a PNG for looking at the art (not used by the game).

    python3 assets/preview.py --out BUILD/assets main.csb preview.png [--frame N] [--size 960x640]

The scene's tree is turned into one SVG that places the built pictures with the node's
position, anchor, scale, rotation, opacity and visibility (tints are left out), optionally
after setting every track to its value at frame N; rsvg-convert draws it. Hit areas are
outlined in red with --hits."""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lib.context import candidates          # noqa: E402

EASE = {
    "linear": lambda t: t, "step": lambda t: 0.0,
    "sineIn": lambda t: 1 - math.cos(t * math.pi / 2), "sineOut": lambda t: math.sin(t * math.pi / 2),
    "sineInOut": lambda t: -(math.cos(math.pi * t) - 1) / 2,
    "backOut": lambda t: 1 + 2.70158 * (t - 1) ** 3 + 1.70158 * (t - 1) ** 2,
}


def value_at(keys, f):
    if f <= keys[0]["frame"]:
        return keys[0]["value"]
    for a, b in zip(keys, keys[1:]):
        if a["frame"] <= f < b["frame"]:
            va, vb = a["value"], b["value"]
            if isinstance(va, (bool, str)) or a.get("ease") == "step":
                return va
            u = EASE[a.get("ease", "linear")]((f - a["frame"]) / (b["frame"] - a["frame"]))
            if isinstance(va, list):
                vb = vb if isinstance(vb, list) else [vb, vb]
                return [x + (y - x) * u for x, y in zip(va, vb)]
            if isinstance(vb, list):
                va = [va, va]
                return [x + (y - x) * u for x, y in zip(va, vb)]
            return va + (vb - va) * u
    return keys[-1]["value"]


def find(n, name):
    if n.get("name") == name:
        return n
    for c in n.get("children", []):
        r = find(c, name)
        if r:
            return r
    return None


class Renderer:
    def __init__(self, out, hits):
        self.out = out
        self.hits = hits
        self.sizes = {}

    def resolve(self, name):
        for c in candidates(name):
            p = os.path.join(self.out, c)
            if os.path.exists(p):
                return p
        return None

    def size_of(self, path):
        if path not in self.sizes:
            with open(path, "rb") as f:
                head = f.read(24)
            self.sizes[path] = (int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big"))
        return self.sizes[path]

    def node(self, n):
        if n.get("visible", True) is False:
            return ""
        t = n.get("type", "node")
        pic = n.get("picture") if t == "sprite" else n.get("normal") if t == "button" else None
        path = self.resolve(pic) if pic else None
        w, h = n.get("size", self.size_of(path) if path else (0, 0))
        default_anchor = [0.5, 0.5] if t in ("sprite", "button") else [0, 0]
        ax, ay = n.get("anchor", default_anchor)
        x, y = n.get("position", [0, 0])
        sc = n.get("scale", 1)
        sx, sy = (sc, sc) if not isinstance(sc, list) else sc
        r = n.get("rotation", 0)
        op = n.get("opacity", 255) / 255.0
        body = []
        if path:
            body.append(f'<g transform="translate(0,{h}) scale(1,-1)"><image href="file://{path}" '
                        f'width="{w}" height="{h}" preserveAspectRatio="none"/></g>')
        elif pic:
            body.append(f'<rect width="{w}" height="{h}" fill="#888"/>')
        if self.hits and t == "node" and w and h:
            body.append(f'<rect width="{w}" height="{h}" fill="none" stroke="red" stroke-width="2"/>')
        kids = sorted(enumerate(n.get("children", [])), key=lambda kv: (kv[1].get("z", 0), kv[0]))
        body += [self.node(c) for _, c in kids]
        tr = (f"translate({x},{y}) rotate({-r}) scale({sx},{sy}) translate({-ax * w},{-ay * h})")
        return f'<g transform="{tr}" opacity="{op:.3f}">{"".join(body)}</g>'


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("scene")
    ap.add_argument("png")
    ap.add_argument("--frame", type=int)
    ap.add_argument("--hits", action="store_true")
    ap.add_argument("--at", default=None, help="place the root at X,Y (default: centred if sized)")
    a = ap.parse_args()
    out = os.path.abspath(a.out)
    path = None
    for c in candidates(a.scene):
        if os.path.exists(os.path.join(out, c)):
            path = os.path.join(out, c)
            break
    if not path:
        sys.exit(f"no scene file {a.scene}")
    sc = json.load(open(path))
    root = sc["root"]
    if a.frame is not None:
        for t in sc.get("tracks", []):
            n = find(root, t["node"])
            if n:
                n[t["property"]] = value_at(t["keys"], a.frame)
    if a.at:
        root["position"] = [float(v) for v in a.at.split(",")]
    r = Renderer(out, a.hits)
    body = r.node(root)
    svgt = (f'<svg xmlns="http://www.w3.org/2000/svg" width="960" height="640">'
            f'<rect width="960" height="640" fill="#ddd"/>'
            f'<g transform="translate(0,640) scale(1,-1)">{body}</g></svg>')
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svgt)
    subprocess.run(["rsvg-convert", "-o", a.png, f.name], check=True)
    os.unlink(f.name)


if __name__ == "__main__":
    main()
