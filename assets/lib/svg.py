"""Small SVG writers. Coordinates are SVG's (origin top-left, y down); every shape gets the
plum outline unless told otherwise."""
import math
from xml.sax.saxutils import escape

from .palette import OUTLINE, OUTLINE_W

FONT = "DejaVu Sans"


def doc(w, h, body):
    """A complete SVG document of w x h points."""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{"".join(body) if isinstance(body, (list, tuple)) else body}</svg>')


def _style(fill, stroke, sw, opacity=None, extra=""):
    s = f'fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"'
    if opacity is not None:
        s += f' opacity="{opacity}"'
    return s + extra


def rect(x, y, w, h, r=0, fill="#fff", stroke=OUTLINE, sw=OUTLINE_W, opacity=None):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" {_style(fill, stroke, sw, opacity)}/>'


def rounded_rect_d(x, y, w, h, r):
    """The path data of a rounded rectangle, for shapes with holes (fill-rule evenodd)."""
    return (f"M{x + r},{y} H{x + w - r} A{r},{r} 0 0 1 {x + w},{y + r} V{y + h - r} "
            f"A{r},{r} 0 0 1 {x + w - r},{y + h} H{x + r} A{r},{r} 0 0 1 {x},{y + h - r} V{y + r} "
            f"A{r},{r} 0 0 1 {x + r},{y} Z")


def circle(cx, cy, r, fill="#fff", stroke=OUTLINE, sw=OUTLINE_W, opacity=None):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" {_style(fill, stroke, sw, opacity)}/>'


def ellipse(cx, cy, rx, ry, fill="#fff", stroke=OUTLINE, sw=OUTLINE_W, opacity=None, rot=0):
    t = f' transform="rotate({rot} {cx} {cy})"' if rot else ""
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" {_style(fill, stroke, sw, opacity)}{t}/>'


def path(d, fill="#fff", stroke=OUTLINE, sw=OUTLINE_W, opacity=None, extra=""):
    return f'<path d="{d}" {_style(fill, stroke, sw, opacity, extra)}/>'


def line(x1, y1, x2, y2, stroke=OUTLINE, sw=OUTLINE_W):
    return (f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{stroke}" stroke-width="{sw}" '
            f'stroke-linecap="round"/>')


def group(body, transform=None, opacity=None):
    attrs = ""
    if transform:
        attrs += f' transform="{transform}"'
    if opacity is not None:
        attrs += f' opacity="{opacity}"'
    return f'<g{attrs}>{"".join(body)}</g>'


def highlight(cx, cy, rx, ry, opacity=0.45):
    """The one soft highlight a shape may carry."""
    return ellipse(cx, cy, rx, ry, fill="#ffffff", stroke=None, opacity=opacity)


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, ro, ri=None, fill="#ffe38a", stroke=OUTLINE, sw=OUTLINE_W, n=5):
    """A star with slightly rounded joins."""
    ri = ri if ri is not None else ro * 0.5
    pts = star_points(cx, cy, ro, ri, n)
    d = "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in pts) + " Z"
    return path(d, fill, stroke, sw)


def heart(cx, cy, s, fill="#ff8fc7", stroke=OUTLINE, sw=OUTLINE_W):
    """A heart about 2s wide centred on (cx, cy)."""
    d = (f"M{cx},{cy + s * 0.9} C{cx - s * 1.5},{cy - s * 0.1} {cx - s * 0.9},{cy - s * 1.2} {cx},{cy - s * 0.45} "
         f"C{cx + s * 0.9},{cy - s * 1.2} {cx + s * 1.5},{cy - s * 0.1} {cx},{cy + s * 0.9} Z")
    return path(d, fill, stroke, sw)


def text(x, y, s, size, fill="#fff", stroke=OUTLINE, sw=None, anchor="middle", weight="bold"):
    """Text in DejaVu Sans Bold; y is the baseline. The outline is drawn under the fill."""
    sw = sw if sw is not None else max(1.5, size * 0.07)
    s = escape(s)
    base = (f'x="{x}" y="{y}" font-family="{FONT}" font-weight="{weight}" font-size="{size}" '
            f'text-anchor="{anchor}"')
    out = ""
    if stroke:
        out += (f'<text {base} fill="{stroke}" stroke="{stroke}" stroke-width="{sw * 2}" '
                f'stroke-linejoin="round">{s}</text>')
    out += f'<text {base} fill="{fill}">{s}</text>'
    return out


def text_lines(cx, y0, lines, size, fill="#fff", stroke=OUTLINE, gap=1.2):
    return "".join(text(cx, y0 + i * size * gap, l, size, fill, stroke) for i, l in enumerate(lines))
