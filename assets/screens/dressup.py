"""Level 2, dress-up and the gym: "dressUp1.csb" and the timeline files run on its children
("dressUpGirl.csb" on "girl", "girlBtns.csb" on "girlBtns", "GymGirl.csb" on "gymBg",
"clock.csb" on "gymBg/bg/clock", "exerciseBtn.csb" on "gymBg/bg/exerciseBtn", "popUp_0.csb"
on "popUp"), the four item families (small grid pictures and the pictures put on the girl,
1 to 6 each) and the gym's speech bubble "exercise/gym.png".

The dressed girl stands with her node at GIRL_AT; her clothes are drawn for that place, so a
selector sprite that lands on TOP_AT, BOTTOM_AT or SHOES_AT shows the picture exactly where the
girl's "shirt", "pent" or "shoes" will show it. Each clothes canvas is described by a Box in
design coordinates (y up); the drawings use the box's SVG coordinates (y down)."""
import math

from lib import scene as s
from lib import svg, ui
from lib.characters import girl, MAIN_GIRL
from lib.palette import (OUTLINE, WHITE, PINK, PINK_DARK, LILAC, LILAC_DARK, MINT, MINT_DARK, SKY,
                         SKY_DARK, BUTTER, BUTTER_DARK, CORAL, CORAL_DARK, CREAM, GOLD, SKIN_LIGHT,
                         GRASS_DARK, TRUNK)

GIRL_AT = (440, 358)          # where the intro moves the dressed girl
GIRL_START = (-190, 358)      # off the left edge before the intro
SLOTS = [(740, 432), (740, 293), (740, 153)]     # grid slots, top to bottom
TOP_AT, BOTTOM_AT, SHOES_AT = (441, 371), (441, 181), (446, 34)    # selector targets
CAT_BTNS = [(112, 462), (112, 350), (112, 238), (112, 126)]        # hair bands, tops, bottoms, shoes
TICK_AT = (893, 110)
GRID_AT = (740, 292)
UP_AT, DOWN_AT = (740, 545), (740, 40)
GYM_GIRL_AT, GYM_GIRL_SCALE = (400, 369), 0.85
CLOCK_AT, EXERCISE_AT = (860, 520), (790, 190)
POPUP_AT = (640, 520)
EXERCISE_AREA = ((580, 270), (560, 460))        # centre and size of "dummy"

# The girl's skeleton (girl space: origin at her node, design points, y up).
CENTRE = (0, -60)             # "centreBone", the hips
FACE = (0, 112)               # "faceBone" below "centreBone": the chin
HAIR_BAND = (0, 150)          # "hairBone" below "faceBone"
SHOULDER_DX, SHOULDER_Y = 50, 98
THIGH = (24, -8)              # "leftThaiBone" below "centreBone" (her left leg, on our right)
KNEE, ANKLE = (0, -125), (0, -125)
SKIN = MAIN_GIRL.skin
PFX = "dressUp/"
FAMILY_DIRS = ("hairBands", "upperDress", "lowerDress", "shoes")


def _on_girl(p):
    """Design point of a girl-space point when she stands at GIRL_AT."""
    return (GIRL_AT[0] + p[0], GIRL_AT[1] + p[1])


class Box:
    """A picture's canvas: centre and size in design points (y up)."""

    def __init__(self, cx, cy, w, h):
        self.cx, self.cy, self.w, self.h = cx, cy, w, h
        self.left, self.top = cx - w / 2, cy + h / 2

    def pt(self, x, y):
        """SVG coordinates of a design point."""
        return (x - self.left, self.top - y)


# Canvases of the swapped layers, placed where they sit on the girl at rest.
SHIRT_BOX = Box(TOP_AT[0], TOP_AT[1], 210, 200)
PENT_BOX = Box(BOTTOM_AT[0], BOTTOM_AT[1], 220, 250)
SHOES_BOX = Box(SHOES_AT[0], SHOES_AT[1], 150, 68)
TORSO_BOX = Box(440, 350, 130, 130)
LEGS_BOX = Box(446, 155, 100, 310)
BAND_W, BAND_H = 220, 130      # hair band canvas, centred on "hairBone"


def sorted_by_z(children):
    """The engine keeps children sorted by z (then by order of addition) and looks names up in
    that order; writing them the same way keeps the file's order the lookup order."""
    kids = [c for c in children if c is not None]
    return [c for _, c in sorted(enumerate(kids), key=lambda kv: (kv[1].get("z", 0), kv[0]))]


def nested(body, viewbox, x, y, w, h):
    return (f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="{viewbox}">'
            f'{"".join(body)}</svg>')


# ---------------------------------------------------------------- the girl's own layers

def torso_picture():
    """Neck, shoulders and a cream camisole from the chin to the hips."""
    b = TORSO_BOX
    return svg.doc(b.w, b.h, [
        svg.rect(54, 0, 22, 26, 8, SKIN),
        svg.path("M16,24 C16,16 30,14 52,16 L78,16 C100,14 114,16 114,24 C114,34 112,44 106,52 "
                 "L104,118 L108,128 L22,128 L26,118 L24,52 C18,44 16,34 16,24 Z", SKIN),
        svg.path("M28,42 Q65,56 102,42 L104,118 L108,128 L22,128 L26,118 Z", CREAM),
        svg.line(36, 42, 40, 20, OUTLINE, 3), svg.line(94, 42, 90, 20, OUTLINE, 3),
        svg.heart(65, 62, 5, PINK, OUTLINE, 1.5),
    ])


def arm_picture():
    """A bare arm, 30 x 150, shoulder pivot 10 points from the top."""
    return svg.doc(30, 150, [svg.rect(5, 4, 20, 134, 10, SKIN), svg.circle(15, 136, 11, SKIN)])


def legs_picture():
    """Both legs from the hips to the soles, in little white socks."""
    body = []
    for cx, toe in ((32, -1), (68, 1)):
        body.append(svg.rect(cx - 12, 0, 24, 276, 11, SKIN))
        body.append(svg.ellipse(cx + toe * 6, 294, 17, 10, SKIN))
        body.append(svg.path(f"M{cx - 12},262 L{cx + 12},262 L{cx + 12},284 "
                             f"C{cx + 4},290 {cx - 4},290 {cx - 12},284 Z", WHITE))
    return svg.doc(LEGS_BOX.w, LEGS_BOX.h, body)


def base_pent_picture():
    """The plain cream shorts she wears before any bottoms are chosen."""
    return svg.doc(PENT_BOX.w, PENT_BOX.h, [
        svg.path("M70,6 L150,6 L156,44 L156,92 L118,96 L113,76 L108,96 L66,92 L64,44 Z", LILAC),
        svg.rect(68, 4, 84, 12, 5, LILAC_DARK),
    ])


# ---------------------------------------------------------------- tops (shirt canvas)

TEE = ("M84,64 Q104,84 124,64 L154,70 Q168,86 180,114 L158,124 Q152,112 148,104 L146,172 "
       "Q104,182 62,172 L60,104 Q56,112 50,124 L28,114 Q40,86 54,70 Z")


def top_body(n, sw=3.0):
    p = lambda d, fill, **kw: svg.path(d, fill, sw=sw, **kw)    # noqa: E731
    if n == 1:      # pink tee with a big heart
        return [p(TEE, PINK), svg.heart(104, 124, 20, WHITE, OUTLINE, sw),
                svg.highlight(80, 92, 12, 6, 0.4)]
    if n == 2:      # sky tee with white stripes and a long hem
        d = ("M80,66 Q104,74 128,66 L154,70 Q168,86 180,114 L158,124 Q152,112 148,104 L150,186 "
             "Q104,194 58,186 L60,104 Q56,112 50,124 L28,114 Q40,86 54,70 Z")
        stripes = "".join(svg.rect(0, y, 210, 11, 0, WHITE, None) for y in range(90, 200, 24))
        return ['<defs><clipPath id="tee2"><path d="' + d + '"/></clipPath></defs>',
                p(d, SKY), f'<g clip-path="url(#tee2)">{stripes}</g>', p(d, "none")]
    if n == 3:      # mint tank top with a pocket and a star
        d = ("M74,66 L84,66 Q104,88 124,66 L134,66 L146,102 L146,174 Q104,184 62,174 L62,102 Z")
        return [p(d, MINT), svg.rect(112, 118, 26, 24, 5, MINT_DARK, OUTLINE, sw),
                svg.star(86, 128, 14, 6, BUTTER, OUTLINE, sw * 0.8)]
    if n == 4:      # butter blouse with puff sleeves, a round collar and buttons
        d = ("M82,66 Q104,80 126,66 L150,72 L146,172 Q104,182 62,172 L58,72 Z")
        return [svg.ellipse(46, 92, 22, 24, BUTTER, OUTLINE, sw), svg.ellipse(162, 92, 22, 24, BUTTER, OUTLINE, sw),
                p(d, BUTTER),
                p("M80,64 Q72,92 102,84 L104,74 Z", WHITE), p("M128,64 Q136,92 106,84 L104,74 Z", WHITE),
                svg.circle(104, 110, 4, CORAL, OUTLINE, sw * 0.6), svg.circle(104, 132, 4, CORAL, OUTLINE, sw * 0.6),
                svg.circle(104, 154, 4, CORAL, OUTLINE, sw * 0.6)]
    if n == 5:      # lilac off-shoulder top with a ruffled hem and golden stars
        d = ("M48,80 Q104,96 160,80 L164,100 Q158,106 150,108 L148,150 Q104,158 60,150 L58,108 "
             "Q50,106 44,100 Z")
        ruffle = "M58,148 " + " ".join(f"Q{x + 7},{170} {x + 14},{150}" for x in range(58, 148, 15))
        return [p(d, LILAC), p(ruffle + " Z", LILAC_DARK),
                svg.star(82, 120, 10, 4, GOLD, OUTLINE, sw * 0.7), svg.star(124, 116, 12, 5, GOLD, OUTLINE, sw * 0.7),
                svg.star(104, 138, 7, 3, GOLD, OUTLINE, sw * 0.6)]
    # 6: coral sailor top with a white square collar and a sky tie
    return [p(TEE, CORAL),
            p("M84,64 L104,104 L124,64 L150,72 L146,100 L104,118 L62,100 L58,72 Z", WHITE),
            p("M96,104 L112,104 L120,136 L104,128 L88,136 Z", SKY),
            svg.line(64, 94, 100, 112, SKY, sw), svg.line(144, 94, 108, 112, SKY, sw),
            p("M32,112 L50,122 L54,114 L36,104 Z", WHITE), p("M176,112 L158,122 L154,114 L172,104 Z", WHITE)]


# ---------------------------------------------------------------- bottoms (pent canvas)

TROUSERS = "M70,6 L150,6 L156,44 L150,244 L118,244 L113,82 L108,244 L78,244 L64,44 Z"


def bottom_body(n, sw=3.0):
    p = lambda d, fill, **kw: svg.path(d, fill, sw=sw, **kw)    # noqa: E731
    band = lambda c: svg.rect(68, 2, 84, 14, 6, c, OUTLINE, sw)  # noqa: E731
    if n == 1:      # pink tutu in two fluffy layers
        back = "M64,14 " + " ".join(f"Q{x + 11},{118} {x + 22},{92}" for x in range(20, 196, 22)) + " L156,14 Z"
        front = "M66,14 " + " ".join(f"Q{x + 10},{96} {x + 20},{76}" for x in range(36, 180, 20)) + " L154,14 Z"
        return [p(back.replace("M64,14 ", "M64,14 L20,92 ", 1), "#ffb3da"),
                p(front.replace("M66,14 ", "M66,14 L36,76 ", 1), PINK), band(PINK_DARK),
                svg.highlight(90, 40, 16, 6, 0.45)]
    if n == 2:      # blue jeans with turn-ups and stitching
        return [p(TROUSERS, SKY_DARK), band("#4a94c9"),
                svg.rect(76, 226, 34, 18, 4, SKY, OUTLINE, sw), svg.rect(116, 226, 36, 18, 4, SKY, OUTLINE, sw),
                svg.path("M78,24 Q88,44 98,24", "none", WHITE, sw * 0.7, extra=' stroke-dasharray="4 4"'),
                svg.path("M124,24 Q134,44 144,24", "none", WHITE, sw * 0.7, extra=' stroke-dasharray="4 4"'),
                svg.circle(110, 10, 3, GOLD, None)]
    if n == 3:      # mint pleated skirt to the knees
        d = "M68,10 L152,10 L184,140 Q110,152 36,140 Z"
        pleats = "".join(svg.line(110 + k * 18, 16, 110 + k * 30, 142, MINT_DARK, sw * 0.8) for k in range(-2, 3))
        return [p(d, MINT), pleats, p(d, "none"), band(MINT_DARK)]
    if n == 4:      # lilac bell-bottoms
        d = "M70,6 L150,6 L156,44 L154,170 L170,244 L118,244 L116,170 L113,82 L106,170 L104,244 L56,244 L70,170 L64,44 Z"
        return [p(d, LILAC), band(LILAC_DARK),
                svg.heart(92, 208, 9, PINK, OUTLINE, sw * 0.7), svg.heart(140, 208, 9, PINK, OUTLINE, sw * 0.7)]
    if n == 5:      # butter shorts with dots and turn-ups
        d = "M70,6 L150,6 L158,44 L160,96 L118,100 L113,76 L108,100 L62,96 L64,44 Z"
        dots = "".join(svg.circle(x, y, 5, WHITE, None) for x, y in
                       ((84, 34), (110, 48), (138, 32), (80, 70), (144, 68), (98, 84), (128, 86)))
        return [p(d, BUTTER), dots, p(d, "none"), band(BUTTER_DARK),
                svg.rect(60, 86, 50, 14, 5, BUTTER_DARK, OUTLINE, sw), svg.rect(114, 88, 48, 14, 5, BUTTER_DARK, OUTLINE, sw)]
    # 6: coral maxi skirt with flowers
    d = "M68,10 L152,10 C170,80 190,160 196,226 Q110,242 24,226 C30,160 50,80 68,10 Z"
    flowers = ""
    for x, y, c in ((70, 190, BUTTER), (112, 150, WHITE), (152, 196, BUTTER), (94, 100, WHITE), (136, 80, BUTTER)):
        flowers += "".join(svg.circle(x + 7 * math.cos(a), y + 7 * math.sin(a), 5, c, OUTLINE, sw * 0.5)
                           for a in (0, 1.26, 2.51, 3.77, 5.03))
        flowers += svg.circle(x, y, 4, PINK, None)
    return [p(d, CORAL), flowers, band(CORAL_DARK)]


# ---------------------------------------------------------------- shoes (shoes canvas)

FEET = ((51, -1), (99, 1))      # foot centres in the shoes canvas and the way the toes point


def shoe_body(n, sw=3.0):
    out = []
    for cx, d in FEET:
        toe = cx + d * 18                  # toe tip x
        heel = cx - d * 16
        if n == 1:      # pink ballet flats with a bow
            out += [svg.path(f"M{heel},50 Q{cx},42 {toe},52 Q{toe + d * 2},62 {cx},63 Q{heel - d * 4},62 {heel},50 Z",
                             PINK, sw=sw),
                    svg.circle(cx + d * 6, 47, 4, PINK_DARK, OUTLINE, sw * 0.6)]
        elif n == 2:    # sky sneakers with laces and a white sole
            out += [svg.path(f"M{heel - d * 2},34 L{cx + d * 4},34 Q{toe},44 {toe + d * 2},56 L{heel - d * 3},56 Z",
                             SKY, sw=sw),
                    svg.rect(min(heel, toe) - 4, 55, 44, 9, 4, WHITE, OUTLINE, sw),
                    svg.line(cx - 2, 40, cx + 6, 40, WHITE, sw * 0.8), svg.line(cx, 46, cx + 8, 46, WHITE, sw * 0.8)]
        elif n == 3:    # lilac ankle boots
            out += [svg.path(f"M{heel - d * 2},14 L{cx + d * 8},14 L{cx + d * 8},44 Q{toe + d * 2},48 {toe + d * 2},62 "
                             f"L{heel - d * 3},62 Z", LILAC, sw=sw),
                    svg.rect(min(heel - d * 2, cx + d * 8) - 2, 10, 26, 9, 4, WHITE, OUTLINE, sw)]
        elif n == 4:    # round coral clogs with a white flower
            out += [svg.path(f"M{heel + d * 2},34 Q{toe - d * 4},30 {toe + d * 2},52 L{toe + d * 2},63 "
                             f"L{heel - d * 2},63 Z", CORAL, sw=sw),
                    svg.rect(min(heel, toe) - 3, 58, 42, 7, 3, CORAL_DARK, OUTLINE, sw),
                    *[svg.circle(cx - d * 2 + 5 * math.cos(a), 44 + 5 * math.sin(a), 3.5, WHITE, OUTLINE, sw * 0.4)
                      for a in (0, 1.26, 2.51, 3.77, 5.03)],
                    svg.circle(cx - d * 2, 44, 2.5, BUTTER, None)]
        elif n == 5:    # butter sandals with a flower
            out += [svg.rect(min(heel, toe) - 4, 56, 44, 7, 3, BUTTER_DARK, OUTLINE, sw),
                    svg.line(cx - 12, 48, cx + 12, 48, BUTTER, sw * 2.2),
                    svg.line(cx - 4, 38, cx - 4, 56, BUTTER, sw * 2.0),
                    svg.circle(cx + d * 8, 48, 5, PINK, OUTLINE, sw * 0.6)]
        else:           # gold princess slippers with a gem
            out += [svg.path(f"M{heel},50 Q{cx},40 {toe + d * 4},44 Q{toe},62 {cx},63 Q{heel - d * 4},62 {heel},50 Z",
                             GOLD, sw=sw),
                    svg.path(f"M{cx + d * 4},42 l4,6 l-4,6 l-4,-6 Z", SKY, sw=sw * 0.6)]
    return out


# ---------------------------------------------------------------- hair bands (band canvas)

ARC = ((31, 112), (26, 70), (54, 36), (110, 34), (166, 36), (194, 70), (189, 112))
ARC_D = "M31,112 C26,70 54,36 110,34 C166,36 194,70 189,112"


def arc_point(t):
    """A point on the band's centre line, t from 0 (her right ear) to 1 (her left ear)."""
    seg, u = (0, t * 2) if t < 0.5 else (3, t * 2 - 1)
    p0, p1, p2, p3 = ARC[seg:seg + 4]
    a, b, c, d = (1 - u) ** 3, 3 * u * (1 - u) ** 2, 3 * u * u * (1 - u), u ** 3
    return (a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1])


def band_line(colour, sw=3.0, width=14):
    return (svg.path(ARC_D, "none", OUTLINE, width + 2 * sw) + svg.path(ARC_D, "none", colour, width))


def band_body(n, sw=3.0):
    if n == 1:      # pink band with a big bow
        x, y = arc_point(0.2)
        return [band_line(PINK, sw),
                svg.path(f"M{x},{y} L{x - 30},{y - 20} C{x - 38},{y - 4} {x - 36},{y + 14} {x - 28},{y + 20} Z", PINK, sw=sw),
                svg.path(f"M{x},{y} L{x + 30},{y - 24} C{x + 38},{y - 8} {x + 36},{y + 10} {x + 28},{y + 16} Z", PINK, sw=sw),
                svg.circle(x, y, 8, PINK_DARK, OUTLINE, sw)]
    if n == 2:      # flower crown
        out = [band_line(GRASS_DARK, sw, 8)]
        for t, c in ((0.1, CORAL), (0.3, BUTTER), (0.5, PINK), (0.7, SKY), (0.9, LILAC)):
            x, y = arc_point(t)
            out += [svg.circle(x + 9 * math.cos(a), y + 9 * math.sin(a), 7, c, OUTLINE, sw * 0.7)
                    for a in (0, 1.26, 2.51, 3.77, 5.03)]
            out.append(svg.circle(x, y, 5, BUTTER if c != BUTTER else CORAL, None))
        return out
    if n == 3:      # golden tiara with gems
        return [band_line(GOLD, sw, 10),
                svg.path("M70,44 L80,12 L94,32 L110,2 L126,32 L140,12 L150,44 Q110,30 70,44 Z", GOLD, sw=sw),
                svg.circle(110, 24, 6, PINK, OUTLINE, sw * 0.7), svg.circle(84, 30, 4, SKY, OUTLINE, sw * 0.6),
                svg.circle(136, 30, 4, SKY, OUTLINE, sw * 0.6)]
    if n == 4:      # sky band with a big star
        x, y = arc_point(0.72)
        return [band_line(SKY, sw), svg.star(x, y - 6, 28, 13, BUTTER, OUTLINE, sw),
                svg.highlight(x - 6, y - 14, 6, 3, 0.6)]
    if n == 5:      # coral dotted band with a heart on top
        dots = "".join(svg.circle(*arc_point(t), 3, WHITE, None) for t in (0.08, 0.2, 0.32, 0.68, 0.8, 0.92))
        return [band_line(CORAL, sw, 16), dots, svg.heart(110, 26, 20, PINK_DARK, OUTLINE, sw)]
    # 6: lilac band with kitten ears
    out = [band_line(LILAC, sw)]
    for t in (0.28, 0.72):
        x, y = arc_point(t)
        out += [svg.path(f"M{x - 20},{y + 6} L{x},{y - 34} L{x + 20},{y + 6} Z", LILAC, sw=sw),
                svg.path(f"M{x - 10},{y} L{x},{y - 20} L{x + 10},{y} Z", "#ffb3da", None)]
    return out


# ---------------------------------------------------------------- families

# family dir: (small dir, drawing, applied canvas (w, h), content view box for the small picture)
FAMILIES = {
    "hairBands": ("smallHairBands", band_body, (BAND_W, BAND_H), (0, -20, 220, 150)),
    "upperDress": ("smallUpperDress", top_body, (SHIRT_BOX.w, SHIRT_BOX.h), (19, 40, 170, 165)),
    "lowerDress": ("smallLowerDress", bottom_body, (PENT_BOX.w, PENT_BOX.h), (-15, 0, 250, 250)),
    "shoes": ("smallShoes", shoe_body, (SHOES_BOX.w, SHOES_BOX.h), (24, 0, 102, 68)),
}
# Short bottoms are framed closer in the grid so they do not look lost in their slot.
SMALL_VIEW = {("lowerDress", 1): (10, -25, 200, 170), ("lowerDress", 3): (20, -10, 180, 165),
              ("lowerDress", 5): (40, -20, 140, 140)}
SMALL = 110


def family_pictures(ctx):
    for fam, (small, draw, (w, h), vb) in FAMILIES.items():
        for n in range(1, 7):
            vb = SMALL_VIEW.get((fam, n), FAMILIES[fam][3])
            k = (SMALL - 12) / max(vb[2], vb[3])
            ctx.picture(f"{PFX}{fam}/{n}.png", w, h, svg.doc(w, h, draw(n)))
            ctx.picture(f"{PFX}{small}/{n}.png", SMALL, SMALL, svg.doc(SMALL, SMALL, [
                nested(draw(n, sw=2.6 / k), " ".join(str(v) for v in vb), 6, 6, SMALL - 12, SMALL - 12)]))


# ---------------------------------------------------------------- the girls

def _replace(n, name, new):
    kids = n.get("children", [])
    for i, c in enumerate(kids):
        if c.get("name") == name:
            kids[i] = new
            return True
        if _replace(c, name, new):
            return True
    return False


def _remove(n, name):
    kids = n.get("children", [])
    for i, c in enumerate(kids):
        if c.get("name") == name:
            del kids[i]
            return True
        if _remove(c, name):
            return True
    return False


def dress_girl(ctx, name, position, outfit, scale=None, z=None):
    """The girl of the girl builder, re-rigged for dressing: her head, eyes and lens path come
    from the builder; the body gets "hairBone" / "hairBand", "dressBone" / "shirt" and "pent",
    and "leftThaiBone" / "leftLegBone" / "leftFootBone" / "shoes". outfit: pictures and
    visibility of the four dress nodes, {node: (picture, visible)}."""
    g = girl(ctx, "dressUpGirl", MAIN_GIRL, name=name, position=position, scale=scale, z=z)
    centre = s.find(g, "centreBone")
    face = s.find(g, "faceBone")
    centre["position"] = list(CENTRE)
    face["position"] = list(FACE)
    face["z"] = 4
    _remove(face, "bow")
    face["children"].append(s.bone("hairBone", position=HAIR_BAND, z=5, children=[
        s.sprite("hairBand", outfit["hairBand"][0], visible=outfit["hairBand"][1])]))
    s.find(g, "hairBack")["position"] = [0, FACE[1] - 95]
    s.find(g, "hairBack")["z"] = -3
    cx, cy = _on_girl(CENTRE)
    _replace(g, "body", s.sprite("body", PFX + "girl/torso.png", anchor=(0, 0),
                                 position=(TORSO_BOX.left - cx, TORSO_BOX.top - TORSO_BOX.h - cy)))
    _replace(g, "legs", s.sprite("legs", PFX + "girl/legs.png", anchor=(0, 0), z=-2,
                                 position=(LEGS_BOX.left - cx, LEGS_BOX.top - LEGS_BOX.h - cy)))
    for side, dx, rot in (("L", -SHOULDER_DX, 8), ("R", SHOULDER_DX, -8)):
        _replace(g, f"arm{side}Bone", s.bone(f"arm{side}Bone", position=(dx, SHOULDER_Y), z=-1, children=[
            s.sprite(f"arm{side}", PFX + "girl/arm.png", anchor=(0.5, 140 / 150), rotation=rot)]))
    foot = (THIGH[0] + KNEE[0] + ANKLE[0], THIGH[1] + KNEE[1] + ANKLE[1])      # below centreBone
    centre["children"] += [
        s.bone("dressBone", z=2, children=[
            s.sprite("pent", outfit["pent"][0], visible=outfit["pent"][1],
                     position=(BOTTOM_AT[0] - cx, BOTTOM_AT[1] - cy)),
            s.sprite("shirt", outfit["shirt"][0], visible=outfit["shirt"][1], z=1,
                     position=(TOP_AT[0] - cx, TOP_AT[1] - cy)),
        ]),
        s.bone("leftThaiBone", position=THIGH, z=3, children=[
            s.bone("leftLegBone", position=KNEE, children=[
                s.bone("leftFootBone", position=ANKLE, children=[
                    s.sprite("shoes", outfit["shoes"][0], visible=outfit["shoes"][1],
                             position=(SHOES_AT[0] - cx - foot[0], SHOES_AT[1] - cy - foot[1]))])])]),
    ]
    centre["children"] = sorted_by_z(centre["children"])
    face["children"] = sorted_by_z(face["children"])
    return g


DRESSING = {"hairBand": (PFX + "hairBands/1.png", False), "shirt": (PFX + "upperDress/1.png", False),
            "pent": (PFX + "girl/basePent.png", True), "shoes": (PFX + "shoes/1.png", False)}
SPORTY = {"hairBand": (PFX + "gym/band.png", True), "shirt": (PFX + "gym/shirt.png", True),
          "pent": (PFX + "gym/pent.png", True), "shoes": (PFX + "gym/shoes.png", True)}


def gym_pictures(ctx):
    sw = 3.0
    ctx.picture(PFX + "gym/band.png", BAND_W, BAND_H, svg.doc(BAND_W, BAND_H, [
        svg.path("M40,96 C36,70 60,52 110,50 C160,52 184,70 180,96", "none", OUTLINE, 26),
        svg.path("M40,96 C36,70 60,52 110,50 C160,52 184,70 180,96", "none", MINT, 20),
        svg.path("M44,90 C42,72 64,60 110,58 C156,60 178,72 176,90", "none", WHITE, 4)]))
    tank = "M74,66 L86,66 Q104,90 122,66 L134,66 L146,102 L146,172 Q104,182 62,172 L62,102 Z"
    ctx.picture(PFX + "gym/shirt.png", SHIRT_BOX.w, SHIRT_BOX.h, svg.doc(SHIRT_BOX.w, SHIRT_BOX.h, [
        svg.path(tank, CORAL, sw=sw), svg.line(66, 140, 142, 140, WHITE, 6), svg.line(66, 152, 142, 152, WHITE, 6),
        svg.path(tank, "none", sw=sw), svg.star(104, 112, 12, 5, BUTTER, OUTLINE, 2)]))
    ctx.picture(PFX + "gym/pent.png", PENT_BOX.w, PENT_BOX.h, svg.doc(PENT_BOX.w, PENT_BOX.h, [
        svg.path(TROUSERS, SKY_DARK, sw=sw), svg.line(68, 48, 80, 236, WHITE, 5), svg.line(152, 48, 148, 236, WHITE, 5),
        svg.path(TROUSERS, "none", sw=sw), svg.rect(68, 2, 84, 14, 6, MINT, OUTLINE, sw)]))
    ctx.picture(PFX + "gym/shoes.png", SHOES_BOX.w, SHOES_BOX.h, svg.doc(SHOES_BOX.w, SHOES_BOX.h, shoe_body(2)))


# ---------------------------------------------------------------- timelines of the girls

REST = {"armL": 8, "armR": -8, "faceBone": 0, "centreBone": list(CENTRE)}
STILL = 500


def dress_girl_timeline():
    """"animation1" (30-150, idle sway and a blink), "animation2" (160-300, a happy hop and
    wave, 2.33 s), "still" (500); every part is at rest at frame 20 and outside the
    animations."""
    anims = [s.anim("animation1", 30, 150), s.anim("animation2", 160, 300), s.anim("still", STILL, STILL)]
    cx, cy = CENTRE
    mouth = "characters/dressUpGirl/mouth.png"
    t = s.track
    tracks = [
        t("faceBone", "rotation", [(0, 0), (30, 0), (60, 4, "sineInOut"), (110, -4, "sineInOut"),
                                   (150, 0, "sineInOut"), (160, 0), (190, 8, "sineInOut"),
                                   (240, -6, "sineInOut"), (290, 0, "sineInOut"), (STILL, 0)]),
        t("armL", "rotation", [(0, 8), (30, 8), (90, 14, "sineInOut"), (150, 8, "sineInOut"), (160, 8),
                               (180, 40, "sineOut"), (200, 8, "sineIn"), (220, 40, "sineOut"),
                               (240, 8, "sineIn"), (STILL, 8)]),
        t("armR", "rotation", [(0, -8), (30, -8), (90, -14, "sineInOut"), (150, -8, "sineInOut"),
                               (160, -8), (176, -150, "sineOut"), (196, -120, "sineInOut"),
                               (216, -155, "sineInOut"), (236, -120, "sineInOut"),
                               (256, -150, "sineInOut"), (285, -8, "sineIn"), (STILL, -8)]),
        t("centreBone", "position", [(0, [cx, cy]), (160, [cx, cy]), (172, [cx, cy + 24], "sineOut"),
                                     (184, [cx, cy], "sineIn"), (196, [cx, cy + 24], "sineOut"),
                                     (208, [cx, cy], "sineIn"), (STILL, [cx, cy])]),
        t("lids", "visible", [(0, False), (120, True), (126, False), (260, True), (266, False),
                              (STILL, False)]),
        t("cheeks", "scale", [(0, 1), (160, 1), (180, 1.2, "sineInOut"), (270, 1.2), (290, 1, "sineInOut"),
                              (STILL, 1)]),
        t("mouth", "picture", [(0, mouth), (166, "characters/dressUpGirl/mouthOpen.png"), (280, mouth),
                               (STILL, mouth)]),
    ]
    return anims, tracks


def gym_girl_timeline():
    """"animation1" (30-90): two star jumps a second; frame 20 and the rest of the timeline at
    rest."""
    cx, cy = CENTRE
    t = s.track
    up = lambda f: (f, [cx, cy + 26], "sineIn")    # noqa: E731
    tracks = [
        t("centreBone", "position", [(0, [cx, cy]), (30, [cx, cy], "sineOut"), up(45), (60, [cx, cy], "sineOut"),
                                     up(75), (90, [cx, cy]), (STILL, [cx, cy])]),
        t("armL", "rotation", [(0, 8), (30, 8, "sineOut"), (45, 165, "sineIn"), (60, 8, "sineOut"),
                               (75, 165, "sineIn"), (90, 8), (STILL, 8)]),
        t("armR", "rotation", [(0, -8), (30, -8, "sineOut"), (45, -165, "sineIn"), (60, -8, "sineOut"),
                               (75, -165, "sineIn"), (90, -8), (STILL, -8)]),
        t("faceBone", "rotation", [(0, 0), (30, 0), (45, -4), (60, 0), (75, 4), (90, 0), (STILL, 0)]),
        t("mouth", "picture", [(0, "characters/dressUpGirl/mouth.png"),
                               (30, "characters/dressUpGirl/mouthOpen.png"),
                               (90, "characters/dressUpGirl/mouth.png")]),
    ]
    return [s.anim("animation1", 30, 90), s.anim("still", STILL, STILL)], tracks


# ---------------------------------------------------------------- grid, buttons, tick

def category_icon(i):
    """A 96 x 96 round tile showing one item of the category."""
    fam = FAMILIES[FAMILY_DIRS[i]]
    draw, vb = fam[1], fam[3]
    rim = (PINK, SKY, MINT, BUTTER)[i]
    return svg.doc(96, 96, [
        svg.circle(48, 50, 44, OUTLINE, None), svg.circle(48, 47, 44, rim), svg.circle(48, 47, 35, WHITE),
        nested(draw((1, 2, 3, 2)[i], sw=4), " ".join(str(v) for v in vb), 18, 17, 60, 60),
        svg.highlight(34, 22, 12, 5, 0.6),
    ])


def grid_picture():
    w, h = 200, 430
    top = GRID_AT[1] + h / 2
    slots = "".join(svg.circle(100, top - y, 60, WHITE, PINK, 3) for _x, y in SLOTS)
    return svg.doc(w, h, [svg.rect(3, 3, w - 6, h - 6, 34, PINK), svg.rect(14, 14, w - 28, h - 28, 26, CREAM, None),
                          slots, svg.highlight(70, 24, 40, 6, 0.5)])


def arrow_picture(up):
    tip, base = (8, 54) if up else (56, 10)
    return svg.doc(90, 64, [svg.path(f"M45,{tip} L84,{base} L6,{base} Z", LILAC),
                            svg.path(f"M45,{tip + (14 if up else -14)} L68,{base - (8 if up else -8)} "
                                     f"L22,{base - (8 if up else -8)} Z", WHITE, None, opacity=0.5)])


def tick_picture():
    return svg.doc(120, 120, [svg.circle(60, 64, 54, OUTLINE, None), svg.circle(60, 60, 54, MINT),
                              svg.circle(60, 60, 44, "none", WHITE, 3),
                              svg.path("M32,62 L52,82 L90,40", "none", OUTLINE, 20),
                              svg.path("M32,62 L52,82 L90,40", "none", WHITE, 12),
                              svg.highlight(42, 30, 16, 7, 0.5)])


def cue_picture():
    return svg.doc(180, 180, [svg.circle(90, 90, 80, "none", BUTTER, 10, opacity=0.9),
                              svg.star(90, 90, 46, 20, BUTTER), svg.star(150, 40, 14, 6, WHITE),
                              svg.star(34, 146, 12, 5, WHITE)])


def girl_btns():
    kids = []
    for i, (x, y) in enumerate(CAT_BTNS):
        kids.append(s.node(f"btn{i}", position=(x, y), size=(96, 96), anchor=(0.5, 0.5), children=[
            s.sprite(f"catPic{i}", f"{PFX}category/{i}.png", position=(48, 48))]))
    return s.node("girlBtns", z=3, children=kids)


def girl_btns_timeline():
    """"girlsBtnAnimation" (0-80): the four buttons bob in turn; frame 90: all at rest."""
    tracks = []
    for i in range(4):
        a = i * 14
        tracks.append(s.track(f"catPic{i}", "scale", [(0, 1), (a, 1), (a + 10, 1.15, "sineOut"),
                                                      (a + 22, 1, "sineIn"), (80, 1), (90, 1)]))
        tracks.append(s.track(f"catPic{i}", "rotation", [(0, 0), (a, 0), (a + 8, -8, "sineInOut"),
                                                         (a + 16, 8, "sineInOut"), (a + 24, 0, "sineInOut"),
                                                         (80, 0), (90, 0)]))
    return [s.anim("girlsBtnAnimation", 0, 80)], tracks


# ---------------------------------------------------------------- popup, clock, exercise button

def popup_node(position=None, z=None, text=None):
    """The speech popup: "popUp" / "popBg" / "text", stored in its out pose (scale 0)."""
    return s.node("popUp", position=position, z=z, children=[
        s.node("popBg", scale=0, opacity=0, children=[
            s.sprite("text", text) if text else s.node("text")])])


def popup_timeline():
    """"popAni" (0-300): pops in, stays about 4.3 s and pops out again."""
    return [s.anim("popAni", 0, 300)], [
        s.track("popBg", "scale", [(0, 0, "backOut"), (20, 1), (272, 1, "sineIn"), (290, 0), (300, 0)]),
        s.track("popBg", "opacity", [(0, 0), (8, 255), (280, 255), (290, 0), (300, 0)]),
    ]


def clock_picture():
    return svg.doc(110, 110, [svg.circle(55, 55, 50, CORAL), svg.circle(55, 55, 40, WHITE),
                              *[svg.circle(55 + 32 * math.cos(a * math.pi / 6), 55 + 32 * math.sin(a * math.pi / 6),
                                           3, OUTLINE, None) for a in range(12)],
                              svg.highlight(38, 26, 14, 6, 0.5)])


def hand_picture(length, width, colour):
    return svg.doc(width + 6, length + 6, [svg.rect(3, 3, width, length, width / 2, colour, OUTLINE, 2)])


def clock_node():
    return s.sprite("clock", PFX + "gym/clock.png", position=CLOCK_AT, children=[
        s.sprite("clockHour", PFX + "gym/hourHand.png", position=(55, 55), anchor=(0.5, 0.1), rotation=300),
        s.sprite("clockMin", PFX + "gym/minuteHand.png", position=(55, 55), anchor=(0.5, 0.08)),
        s.sprite("clockPin", PFX + "gym/pin.png", position=(55, 55)),
    ])


def clock_timeline():
    """"clockAni" (0-240): the minute hand goes round once, the hour hand a twelfth."""
    return [s.anim("clockAni", 0, 240)], [
        s.track("clockMin", "rotation", [(0, 0), (240, 360)]),
        s.track("clockHour", "rotation", [(0, 300), (240, 330)]),
    ]


def exercise_picture():
    return svg.doc(140, 140, [
        svg.circle(70, 75, 64, OUTLINE, None), svg.circle(70, 70, 64, CORAL), svg.circle(70, 70, 52, "none", WHITE, 3),
        svg.rect(40, 64, 60, 12, 5, WHITE),
        svg.rect(26, 46, 16, 48, 6, SKY), svg.rect(98, 46, 16, 48, 6, SKY),
        svg.rect(16, 54, 12, 32, 5, SKY_DARK), svg.rect(112, 54, 12, 32, 5, SKY_DARK),
        svg.highlight(50, 30, 20, 8, 0.5),
    ])


def exercise_node():
    return s.node("exerciseBtn", position=EXERCISE_AT, size=(140, 140), anchor=(0.5, 0.5), children=[
        s.sprite("eBtnPic", PFX + "gym/exercise.png", position=(70, 70))])


def exercise_timeline():
    """"eBtnAni" (30-90): the button breathes; frame 20 is its pressed pose (smaller, dimmer)."""
    white, dim = [255, 255, 255], [205, 195, 220]
    return [s.anim("eBtnAni", 30, 90)], [
        s.track("eBtnPic", "scale", [(0, 1), (10, 1), (20, 0.88), (29, 0.88), (30, 1), (45, 1.12, "sineInOut"),
                                     (60, 1, "sineInOut"), (75, 1.08, "sineInOut"), (90, 1), (STILL, 1)]),
        s.track("eBtnPic", "color", [(0, white), (10, white), (20, dim), (29, dim), (30, white), (STILL, white)]),
    ]


# ---------------------------------------------------------------- backgrounds

def _y(y):
    return 640 - y


def room_picture():
    stripes = "".join(svg.rect(x, 0, 26, 500, 0, "#ffc4e2", None) for x in range(10, 960, 64))
    flags = ""
    cols = (PINK, BUTTER, MINT, SKY, LILAC, CORAL)
    for i, x in enumerate(range(300, 960, 60)):
        flags += svg.path(f"M{x},{28 + (i % 2) * 4} L{x + 48},{30 + ((i + 1) % 2) * 4} L{x + 24},{70} Z", cols[i % 6])
    hearts = "".join(svg.heart(x, y, 9, WHITE, None) for x, y in ((260, 120), (580, 90), (900, 200), (560, 250)))
    return svg.doc(960, 640, [
        svg.rect(0, 0, 960, 640, 0, "#ffd9ec", None), stripes, hearts,
        svg.path("M280,30 Q620,60 960,28", "none", OUTLINE, 3), flags,
        # the floor and the round rug she stands on
        svg.rect(-4, 500, 968, 144, 0, "#f3d2ff"),
        *[svg.line(x, 500, x - 40, 640, "#e1b9f5", 3) for x in range(60, 1000, 110)],
        svg.ellipse(446, _y(18), 160, 34, PINK), svg.ellipse(446, _y(20), 130, 22, "#ffb3da", None),
        # the wardrobe the category buttons hang on
        svg.rect(28, _y(540), 168, 470, 22, LILAC), svg.rect(42, _y(526), 140, 442, 14, "#dcc2ff", None),
        # a lamp in the corner and a mirror frame behind the grid
        svg.line(900, 0, 900, 60), svg.path("M870,60 L930,60 L950,110 L850,110 Z", BUTTER),
        svg.ellipse(740, _y(300), 120, 230, "#fff0f8", LILAC, 6),
        svg.star(610, _y(560), 14, 6, BUTTER, None), svg.star(880, _y(420), 12, 5, WHITE, None),
    ])


def gym_picture():
    bars = "".join(svg.line(640, y, 720, y, TRUNK, 7) for y in range(170, 480, 40))
    return svg.doc(960, 640, [
        svg.rect(0, 0, 960, 640, 0, "#c9ecff", None),
        svg.rect(0, 300, 960, 20, 0, SKY, None),
        # window with clouds
        svg.rect(80, _y(480), 190, 170, 16, WHITE), svg.rect(92, _y(468), 166, 146, 10, "#8fd3ff"),
        svg.path("M120,260 C110,240 140,230 150,240 C160,220 196,226 194,248 C214,248 214,262 196,264 L126,264 Z",
                 WHITE, None),
        svg.line(175, _y(480), 175, _y(310)), svg.line(80, _y(395), 270, _y(395)),
        # wall bars
        svg.rect(630, _y(500), 12, 360, 6, TRUNK), svg.rect(718, _y(500), 12, 360, 6, TRUNK), bars,
        # the floor, a mat, dumbbells and a ball
        svg.rect(-4, _y(140), 968, 144, 0, MINT),
        *[svg.line(x, _y(140), x - 30, 640, MINT_DARK, 3) for x in range(40, 1000, 120)],
        svg.rect(260, _y(80), 290, 56, 26, CORAL), svg.rect(276, _y(72), 258, 40, 20, "#ffb8a8", None),
        svg.rect(570, _y(58), 60, 10, 4, OUTLINE, None), svg.circle(572, _y(54), 16, LILAC), svg.circle(628, _y(54), 16, LILAC),
        svg.circle(900, _y(60), 38, BUTTER), svg.path("M866,600 Q900,560 934,600", "none", CORAL, 6),
        svg.heart(380, 200, 12, PINK, None), svg.star(540, 150, 12, 5, WHITE, None),
    ])


# ---------------------------------------------------------------- the level's scene files

def gym_node(ctx, opacity=None):
    g = dress_girl(ctx, "girl", GYM_GIRL_AT, SPORTY, scale=GYM_GIRL_SCALE, z=1)
    return s.sprite("gymBg", PFX + "gym/bg.png", position=(480, 320), z=8, opacity=opacity, children=[
        s.node("bg", children=[g, clock_node(), exercise_node()])])


def pictures(ctx):
    ctx.picture(PFX + "room.png", 960, 640, room_picture())
    ctx.picture(PFX + "gym/bg.png", 960, 640, gym_picture())
    ctx.picture(PFX + "girl/torso.png", TORSO_BOX.w, TORSO_BOX.h, torso_picture())
    ctx.picture(PFX + "girl/arm.png", 30, 150, arm_picture())
    ctx.picture(PFX + "girl/legs.png", LEGS_BOX.w, LEGS_BOX.h, legs_picture())
    ctx.picture(PFX + "girl/basePent.png", PENT_BOX.w, PENT_BOX.h, base_pent_picture())
    family_pictures(ctx)
    gym_pictures(ctx)
    for i in range(4):
        ctx.picture(f"{PFX}category/{i}.png", 96, 96, category_icon(i))
    ctx.picture(PFX + "grid.png", 200, 430, grid_picture())
    ctx.picture(PFX + "up.png", 90, 64, arrow_picture(True))
    ctx.picture(PFX + "down.png", 90, 64, arrow_picture(False))
    ctx.picture(PFX + "tick.png", 120, 120, tick_picture())
    ctx.picture(PFX + "cue.png", 180, 180, cue_picture())
    ctx.picture(PFX + "gym/clock.png", 110, 110, clock_picture())
    ctx.picture(PFX + "gym/minuteHand.png", 14, 46, hand_picture(40, 8, PINK_DARK))
    ctx.picture(PFX + "gym/hourHand.png", 16, 34, hand_picture(28, 10, OUTLINE))
    ctx.picture(PFX + "gym/pin.png", 14, 14, svg.doc(14, 14, [svg.circle(7, 7, 5, BUTTER, OUTLINE, 2)]))
    ctx.picture(PFX + "gym/exercise.png", 140, 140, exercise_picture())
    ctx.picture("exercise/gym.png", 320, 120, ui.bubble_text("Let's work out!", 320, 120, 32))


def build(ctx):
    pictures(ctx)
    (cx, cy), (cw, ch) = EXERCISE_AREA
    root = s.node("root", size=(960, 640), children=sorted_by_z([
        # the two cue nodes come before "girlBtns" so a lookup of "btn0" from the root finds them
        s.sprite("btn0", PFX + "cue.png", position=(196, 462), scale=0.5, visible=False),
        s.sprite("btn1", PFX + "cue.png", position=(196, 238), scale=0.5, visible=False),
        s.sprite("dressRoom", PFX + "room.png", position=(480, 320), z=-1),
        s.sprite("itemsGrid", PFX + "grid.png", position=GRID_AT, z=1, visible=False),
        s.sprite("up", PFX + "up.png", position=UP_AT, z=1, visible=False),
        s.sprite("down", PFX + "down.png", position=DOWN_AT, z=1, visible=False),
        dress_girl(ctx, "girl", GIRL_START, DRESSING, z=2),
        girl_btns(),
        s.sprite("tickBtn", PFX + "tick.png", position=TICK_AT, scale=0.7, z=3),
        # tops fly on "selecLowerDress", bottoms on "selecUpperDress"
        s.sprite("selecLowerDress", PFX + "upperDress/1.png", position=SLOTS[1], z=5, visible=False),
        s.sprite("selecUpperDress", PFX + "lowerDress/1.png", position=SLOTS[1], z=5, visible=False),
        s.sprite("selecShoes", PFX + "shoes/1.png", position=SLOTS[1], z=5, visible=False),
        s.hit("dummy", (cx, cy), (cw, ch), z=0),
        gym_node(ctx, opacity=0),
        popup_node(POPUP_AT, z=9, text="exercise/gym.png"),
    ]))
    ctx.scene("dressUp1.csb", s.scene(root))

    ctx.scene("dressUpGirl.csb", s.scene(dress_girl(ctx, "girl", GIRL_AT, DRESSING), *dress_girl_timeline()))
    ctx.scene("girlBtns.csb", s.scene(girl_btns(), *girl_btns_timeline()))
    ctx.scene("GymGirl.csb", s.scene(gym_node(ctx), *gym_girl_timeline()))
    ctx.scene("clock.csb", s.scene(clock_node(), *clock_timeline()))
    ctx.scene("exerciseBtn.csb", s.scene(exercise_node(), *exercise_timeline()))
    ctx.scene("popUp_0.csb", s.scene(popup_node(), *popup_timeline()))
