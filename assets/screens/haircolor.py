"""Hair colour (level 5): "hairColor.csb" and the timeline files run on its children.

A hair salon in candy pink and lilac. The girl sits in the middle in a salon cape, her head
close up ("face", a skeleton: "faceBone" with "lensBone" / "lens", "hairBone" with the first
brown hair, the dyed pieces, the straight pieces, the foam layers and the worn band, and
"hairBone1" with the four curly locks). The tool cabinet "shelf_0" on the left holds the style
book button, the scissors, the comb and the dye bowl (the mixed bowl and the brush appear on its
top board); the window with three flowers comes up on the right, with the shower button above
it; the straightener, the curler and the band button wait on the counter at the bottom right,
where the band menu ("grid") opens above them.

Design points, origin bottom-left. The head is drawn at its final size in the space of
"faceBone" (the chin at (0, 0), the face's middle at (0, 150)), which sits at FACE_POS.

How the hair reads in every state:
- the first "hair" (brown) frames the face and falls to the shoulders; it covers the curls of
  "hairBone1", which lie under it from the start; the scissors carry the long brown tips over
  its ends ("cutTipL", "cutTipR"), which fall away in "animation2": the cut;
- the dye fades in "colorHair" (crown and fringe), "colorHair1" and "colorHair2" (the wavy
  sides) while the brown hair fades out, so the curls "hair1" to "hair4" show at the tips;
- "straightHairL" / "straightHairR" are the long straight sides that replace a side and its
  curls.

"curtain.csb", "showerBtn.csb", "shower.csb" and "brush.csb" are made by spa.py; this file holds
the same subtrees (their tracks name only nodes below the running node) at its own places.
"""
import copy

from lib import scene as s
from lib import svg
from lib.palette import (OUTLINE, WHITE, PINK, PINK_DARK, LILAC, LILAC_DARK, MINT, MINT_DARK, SKY,
                         SKY_DARK, BUTTER, BUTTER_DARK, CORAL, CORAL_DARK, CREAM, GOLD, SKIN_LIGHT,
                         CHEEK, HAIR_BROWN, PUPIL)
from screens import spa

P = "hairColor/"
STILL = 20                       # button timelines rest at this frame

FACE_POS = (480, 215)            # the chin, in the root
DYE = "#e46fc0"                  # the new colour: the three flowers mixed
DYE_DARK = "#c24f9e"
BROWN_DARK = "#6e3a2a"

# Where things stand (root space).
CABINET = (10, 40, 320, 500)     # left, bottom, right, top
BOARDS = (190, 350)
BOOK_BTN = (90, 250)
SCISSOR = (235, 250)
COMB = (90, 105)
BOWL_PIC_START = (240, 100)      # the bowl on the bottom board
BOWL_PIC_END = (470, 150)        # in front of the girl, where the flowers go
BOWL_END = (-411, -399)          # the bowl node's place after its move
BOWL2_END = (78, 395)            # the mixed bowl's place on the top board
BRUSH_AT = (222, 422)
BOOK_IN = (138, 59)              # the open book's place (bottom-left corner)
BOOK_OUT = (-760, 59)
BOOK_SIZE = (680, 470)
WINDOW = (780, 370)
FLOWERS = [(730, 318), (790, 318), (850, 318)]
SHOWER_BTN = (872, 505)
STRAIGHTENER = (700, 130)
CURLER = (790, 130)
BAND_BTN = (885, 112)
GRID = (800, 380)
SMALL_BANDS = [(800, 480), (800, 390), (800, 300)]
PAGE_NEXT = (870, 238)
PAGE_BACK = (730, 238)
HOME = (60, 585)
NEXT = (900, 585)
CAPTURE = (820, 585)

BANDS = [  # (band colour, decoration colour, decoration)
    (PINK, WHITE, "dots"), (SKY, BUTTER, "stars"), (MINT, PINK, "flower"),
    (LILAC, WHITE, "hearts"), (GOLD, CORAL, "bow"), (CORAL, MINT, "gems")]


# ---------------------------------------------------------------------------------------------
# Drawing helpers: shapes written in y-up coordinates of a box (x0, y0) - (x1, y1)


def up_doc(x0, y0, x1, y1, body):
    """A picture of the box, the body drawn with y pointing up (the scene's own axes)."""
    w, h = x1 - x0, y1 - y0
    return w, h, svg.doc(w, h, svg.group(body if isinstance(body, list) else [body],
                                         f"translate({-x0},{y1}) scale(1,-1)"))


def pic_up(ctx, name, box, body):
    """Adds the picture and returns (name, bottom-left corner) for a sprite with anchor (0, 0)."""
    x0, y0, x1, y1 = box
    w, h, doc = up_doc(x0, y0, x1, y1, body)
    ctx.picture(name, w, h, doc)
    return name, (x0, y0)


def sprite_up(ctx, name, picture, box, body, **kw):
    pname, corner = pic_up(ctx, picture, box, body)
    return s.sprite(name, pname, position=corner, anchor=(0, 0), **kw)


def pts(points):
    return " ".join(f"{x},{y}" for x, y in points)


# ---------------------------------------------------------------------------------------------
# The head (faceBone space)


def head_shapes():
    return [svg.rect(-24, -50, 48, 70, 14, SKIN_LIGHT),
            svg.ellipse(0, 150, 130, 124, SKIN_LIGHT),
            svg.highlight(-55, 205, 40, 16, 0.35)]


def eye_shapes():
    out = []
    for cx in (-50, 50):
        out.append(svg.ellipse(cx, 0, 30, 37, WHITE))
        out.append(svg.path(f"M{cx - 29},12 Q{cx},52 {cx + 29},12", "none", OUTLINE, 5))
        side = -1 if cx < 0 else 1
        out.append(svg.path(f"M{cx + side * 24},28 Q{cx + side * 32},34 {cx + side * 38},42", "none", OUTLINE, 4))
    return out


def pupil_shapes():
    return [svg.ellipse(0, 0, 16, 19, PUPIL, None), svg.circle(6, 7, 5.5, WHITE, None),
            svg.circle(-6, -7, 2.6, WHITE, None, opacity=0.8)]


def lid_shapes():
    out = []
    for cx in (-50, 50):
        out.append(svg.ellipse(cx, 0, 32, 39, SKIN_LIGHT, None))
        out.append(svg.path(f"M{cx - 26},-2 Q{cx},-22 {cx + 26},-2", "none", OUTLINE, 4))
    return out


def cheek_shapes():
    return [svg.ellipse(-86, 0, 28, 16, CHEEK, None, opacity=0.7),
            svg.ellipse(86, 0, 28, 16, CHEEK, None, opacity=0.7)]


def mouth_shapes(open_=False):
    if open_:
        return [svg.path("M-30,10 Q0,-40 30,10 Z", "#c2415f"), svg.ellipse(0, -10, 12, 7, "#ff9fb0", None)]
    return [svg.path("M-28,8 Q0,-26 28,8 Q0,-2 -28,8 Z", "#ff6f8e")]


# The hair: an upside-down U around the face; the inner edges at x = +-INNER, the fringe's
# scallops across the forehead, the tips at `bottom`.
INNER = 124


def fringe_edge():
    return (f"L{INNER},176 C118,236 86,252 56,226 C40,254 8,258 -12,230 C-40,256 -86,252 -104,222 "
            f"C-112,210 -120,196 -{INNER},176")


def hair_u(bottom, tips=True):
    """The full hair (crown, fringe and both sides down to `bottom`), with a wavy tip line."""
    b = bottom
    wave_r = f"C190,{b + 10} 176,{b - 12} 160,{b} C148,{b - 10} 134,{b + 2} {INNER},{b + 6}" if tips else \
        f"L{INNER},{b}"
    wave_l = f"C-134,{b + 2} -148,{b - 10} -160,{b} C-176,{b - 12} -190,{b + 10} -190,{b + 30}" if tips else \
        f"L-190,{b}"
    return (f"M-190,{b + 30} C-196,120 -176,300 -60,330 C-20,340 20,340 60,330 C176,300 196,120 190,{b + 30} "
            f"{wave_r} L{INNER},{b + 6} {fringe_edge()} L-{INNER},{b + 6} {wave_l} Z")


def crown_shape():
    """Crown and fringe only; the sides stop at the ears (y 70), under the side pieces."""
    return (f"M-186,70 C-196,150 -176,300 -60,330 C-20,340 20,340 60,330 C176,300 196,150 186,70 "
            f"L{INNER},70 {fringe_edge()} L-{INNER},70 Z")


def side_wavy(sign):
    """A wavy side piece from the temple down to y -52, where the curls hang."""
    def X(x):
        return sign * x
    return (f"M{X(122)},190 C{X(150)},196 {X(186)},170 {X(192)},120 C{X(200)},70 {X(176)},30 {X(192)},-10 "
            f"C{X(200)},-34 {X(184)},-52 {X(164)},-52 C{X(150)},-48 {X(134)},-56 {X(122)},-44 "
            f"C{X(130)},-10 {X(118)},30 {X(126)},70 C{X(132)},110 {X(118)},150 {X(122)},190 Z")


def side_straight(sign):
    """A long straight side piece from the temple down to y -150."""
    def X(x):
        return sign * x
    return (f"M{X(120)},200 C{X(160)},206 {X(188)},180 {X(190)},130 L{X(192)},-140 "
            f"L{X(178)},-152 L{X(164)},-144 L{X(150)},-154 L{X(136)},-144 L{X(120)},-150 "
            f"L{X(124)},60 C{X(126)},120 {X(116)},170 {X(120)},200 Z")


def strand_lines(colour, lines):
    return [svg.path(d, "none", colour, 3) for d in lines]


def curl_shapes(cx, cy, r, fill, dark):
    """A spiral lock hanging at (cx, cy)."""
    return [svg.circle(cx, cy, r, fill),
            svg.path(f"M{cx - r * 0.55},{cy} A{r * 0.55},{r * 0.55} 0 1 1 {cx + r * 0.3},{cy - r * 0.4} "
                     f"A{r * 0.3},{r * 0.3} 0 1 1 {cx - r * 0.1},{cy + r * 0.15}", "none", dark, 3),
            svg.highlight(cx - r * 0.35, cy + r * 0.45, r * 0.3, r * 0.15, 0.4)]


CURLS = {  # name: (centre, radius); hair2 on the left, hair1, hair3, hair4 on the right
    "hair2": [((-176, -52), 24), ((-140, -66), 22)],
    "hair1": [((172, -50), 23)],
    "hair3": [((142, -70), 20)],
    "hair4": [((190, -82), 17)],
}


def foam_layers():
    # Kept at opacity 0 in this level; the spa's foam clouds, placed on the crown and the sides.
    return [s.sprite(f"foam{k}", f"spa/foam{k}.png", position=xy, opacity=0, z=8)
            for k, xy in ((1, (0, 300)), (2, (-170, 150)), (3, (170, 150)))]


def band_shapes(n, box_w=260):
    """Worn band n: an arch over the crown (faceBone space, centred on (0, 300))."""
    colour, deco, kind = BANDS[n - 1]
    d = "M-150,250 C-140,330 -60,360 0,360 C60,360 140,330 150,250 L126,246 C116,312 56,336 0,336 C-56,336 -116,312 -126,246 Z"
    out = [svg.path(d, colour)]
    along = [(-118, 290), (-78, 322), (-26, 340), (26, 340), (78, 322), (118, 290)]
    if kind == "dots":
        out += [svg.circle(x, y - 2, 5, deco, None) for x, y in along]
    elif kind == "stars":
        out += [svg.star(x, y, 9, 4, deco, OUTLINE, 1.5) for x, y in along[::2]]
    elif kind == "hearts":
        out += [svg.heart(x, y, 6, deco, OUTLINE, 1.5) for x, y in along[1::2]]
    elif kind == "gems":
        out += [svg.circle(x, y - 2, 6, deco, OUTLINE, 1.5) for x, y in along]
    elif kind == "flower":
        out += [svg.circle(70 + 16 * dx, 330 + 16 * dy, 13, deco) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
        out.append(svg.circle(70, 330, 9, BUTTER))
    elif kind == "bow":
        out += [svg.path("M-60,340 L-110,370 C-120,350 -120,325 -110,310 Z", deco),
                svg.path("M-60,340 L-10,370 C0,350 0,325 -10,310 Z", deco), svg.circle(-60, 340, 12, deco)]
    out.append(svg.highlight(-40, 342, 30, 4, 0.5))
    return out


BAND_BOX = (-160, 240, 160, 380)


def head_tree(ctx):
    """The "face" skeleton with its bones and every hair piece."""
    hb = P + "girl/"
    spr = lambda name, box, body, **kw: sprite_up(ctx, name, hb + name + ".png", box, body, **kw)  # noqa: E731
    pupil = pic_up(ctx, hb + "pupil.png", (-18, -21, 18, 21), pupil_shapes())[0]
    lens = s.bone("lens", position=(0, 0), children=[
        s.sprite("lensL", pupil, position=(-50, 0)), s.sprite("lensR", pupil, position=(50, 0))])
    curls = []
    for name, locks in CURLS.items():
        xs = [c[0] - r - 4 for c, r in locks] + [c[0] + r + 4 for c, r in locks]
        ys = [c[1] - r - 4 for c, r in locks] + [c[1] + r + 4 for c, r in locks]
        box = (int(min(xs)), int(min(ys)), int(max(xs)) + 1, int(max(ys)) + 1)
        body = [sh for c, r in locks for sh in curl_shapes(c[0], c[1], r, DYE, DYE_DARK)]
        curls.append(spr(name, box, body))
    hair_lines = ["M-60,318 C-110,290 -150,200 -160,60", "M60,318 C110,290 150,200 160,60",
                  "M-10,330 C-40,320 -70,300 -90,270"]
    face_bone = s.bone("faceBone", position=(0, 0), children=[
        spr("head", (-140, -54, 140, 278), head_shapes()),
        sprite_up(ctx, "eyes", hb + "eyes.png", (-84, 110, 84, 192), [svg.group(eye_shapes(), "translate(0,150)")],
                  z=1),
        s.bone("lensBone", position=(0, 150), z=2, children=[lens]),
        sprite_up(ctx, "lids", hb + "lids.png", (-86, 108, 86, 194), [svg.group(lid_shapes(), "translate(0,150)")],
                  z=3, visible=False),
        sprite_up(ctx, "cheeks", hb + "cheeks.png", (-118, 82, 118, 118), [svg.group(cheek_shapes(), "translate(0,100)")],
                  z=1),
        sprite_up(ctx, "mouth", hb + "mouth.png", (-34, 46, 34, 82), [svg.group(mouth_shapes(), "translate(0,66)")],
                  z=1),
        s.bone("hairBone1", position=(0, 0), z=4, children=curls),
        s.bone("hairBone", position=(0, 0), z=5, children=[
            spr("hair", (-200, -140, 200, 345),
                [svg.path(hair_u(-120), HAIR_BROWN)] + strand_lines(BROWN_DARK, hair_lines)
                + [svg.highlight(-50, 300, 40, 10, 0.3)], z=1),
            spr("colorHair", (-200, 60, 200, 345),
                [svg.path(crown_shape(), DYE)] + strand_lines(DYE_DARK, hair_lines[2:])
                + [svg.highlight(-50, 300, 40, 10, 0.35)], z=3),
            spr("colorHair1", (-204, -60, -110, 200),
                [svg.path(side_wavy(-1), DYE), svg.path("M-160,150 C-176,100 -156,40 -170,0", "none", DYE_DARK, 3)],
                z=2),
            spr("colorHair2", (110, -60, 204, 200),
                [svg.path(side_wavy(1), DYE), svg.path("M160,150 C176,100 156,40 170,0", "none", DYE_DARK, 3)],
                z=2),
            spr("straightHairL", (-200, -160, -110, 212),
                [svg.path(side_straight(-1), DYE)] + strand_lines(DYE_DARK, ["M-156,170 L-158,-130",
                                                                             "M-138,120 L-140,-130"]), z=2),
            spr("straightHairR", (110, -160, 200, 212),
                [svg.path(side_straight(1), DYE)] + strand_lines(DYE_DARK, ["M156,170 L158,-130",
                                                                            "M138,120 L140,-130"]), z=2),
            *foam_layers(),
            sprite_up(ctx, "hairBand", P + "HairBands/1.png", BAND_BOX, band_shapes(1), z=7),
        ]),
    ])
    return s.skeleton("face", position=FACE_POS, children=[face_bone])


def girl_timeline():
    """"animation1": she blinks, tilts her head and smiles while she waits (0-240)."""
    t = s.track
    return [s.anim("animation1", 0, 240)], [
        t("faceBone", "rotation", [(0, 0), (60, -2.5, "sineInOut"), (180, 2.5, "sineInOut"), (240, 0, "sineInOut")]),
        t("lids", "visible", [(0, False), (70, True), (76, False), (190, True), (196, False), (240, False)]),
        t("cheeks", "scale", [(0, 1), (120, 1.12, "sineInOut"), (240, 1, "sineInOut")]),
        t("mouth", "picture", [(0, P + "girl/mouth.png"), (100, P + "girl/mouthOpen.png"),
                               (140, P + "girl/mouth.png"), (240, P + "girl/mouth.png")]),
    ]


# ---------------------------------------------------------------------------------------------
# The room


def background():
    w, h = 960, 640
    stripes = [svg.rect(x, 0, 40, 470, 0, "#ffe3f1", None) for x in range(0, 960, 80)]
    sparkles = [svg.star(x, y, 10, 4, WHITE, None) for x, y in ((400, 60), (560, 90), (480, 30), (650, 50))]
    return svg.doc(w, h, [
        svg.rect(0, 0, w, h, 0, "#ffd0e8", None), *stripes,
        # the big salon mirror behind the girl
        svg.rect(300, 20, 360, 420, 180, LILAC, OUTLINE, 4), svg.rect(322, 42, 316, 376, 158, "#eef7ff", None),
        svg.highlight(400, 120, 50, 26, 0.6),
        *[svg.circle(300 + 360 * (i % 2), 120 + 100 * (i // 2), 10, BUTTER, OUTLINE, 2.5) for i in range(6)],
        *sparkles,
        # the floor and the counter on the right
        svg.rect(-4, 470, 968, 174, 0, "#f7c3e0"),
        *[svg.line(x, 474, x - 50, 640, "#eeaad0", 3) for x in range(60, 1060, 120)],
        svg.rect(640, 462, 330, 40, 10, CREAM), svg.rect(650, 500, 310, 140, 6, PINK),
        svg.rect(668, 520, 130, 100, 10, "#ffb3da"), svg.rect(812, 520, 130, 100, 10, "#ffb3da"),
        svg.circle(733, 570, 6, BUTTER), svg.circle(877, 570, 6, BUTTER),
    ])


def cabinet_picture():
    x0, y0, x1, y1 = CABINET
    w, h = x1 - x0, y1 - y0
    body = [svg.rect(2, 2, w - 4, h - 4, 18, "#e6a06f"), svg.rect(16, 16, w - 32, h - 32, 10, "#f6c79a", None)]
    for b in BOARDS:
        body.append(svg.rect(8, (y1 - b) - 9, w - 16, 18, 6, "#d48a58"))
    body += [svg.rect(8, h - 22, w - 16, 18, 6, "#d48a58"), svg.highlight(60, 30, 40, 6, 0.4)]
    return svg.doc(w, h, body)


def window_picture():
    w, h = 220, 200
    return svg.doc(w, h, [
        svg.rect(12, 4, w - 24, h - 40, 16, WHITE), svg.rect(24, 16, w - 48, h - 64, 10, "#bfe8ff", None),
        svg.path("M30,120 C60,90 100,100 120,118 C140,96 180,98 190,120 L190,140 L30,140 Z", WHITE, None),
        svg.circle(160, 50, 18, BUTTER, None),
        svg.line(w / 2, 16, w / 2, h - 48, WHITE, 7), svg.line(24, 80, w - 24, 80, WHITE, 7),
        svg.rect(12, 4, w - 24, h - 40, 16, "none"),
        svg.rect(0, h - 40, w, 24, 10, CORAL), svg.highlight(60, h - 32, 40, 4, 0.5),
    ])


def flower_picture(k):
    petal = (PINK, LILAC, CORAL)[k - 1]
    centre = (BUTTER, WHITE, BUTTER)[k - 1]
    w, h = 60, 120
    if k == 1:      # a round daisy
        head = [svg.circle(30 + 14 * dx, 30 + 14 * dy, 12, petal) for dx, dy in
                ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7))]
    elif k == 2:    # a tulip
        head = [svg.path("M12,18 C14,44 22,54 30,54 C38,54 46,44 48,18 L40,28 L30,10 L20,28 Z", petal)]
        centre = None
    else:           # a five-petal blossom
        head = [svg.ellipse(30 + 14 * dx, 30 + 14 * dy, 11, 13, petal) for dx, dy in
                ((0, -1), (0.95, -0.3), (0.6, 0.8), (-0.6, 0.8), (-0.95, -0.3))]
    body = [svg.path("M30,54 C28,80 32,96 30,116", "none", MINT_DARK, 6),
            svg.ellipse(40, 86, 11, 6, MINT, rot=-30), svg.ellipse(20, 98, 11, 6, MINT, rot=30)] + head
    if centre:
        body.append(svg.circle(30, 30, 9, centre))
    return svg.doc(w, h, body)


def bowl_picture(filled):
    w, h = 130, 80
    body = [svg.ellipse(65, 20, 58, 14, "#fff0f8" if not filled else DYE)]
    if filled:
        body += [svg.path("M30,18 C46,10 60,28 76,16 C88,8 98,20 104,18", "none", DYE_DARK, 3),
                 svg.circle(50, 16, 4, WHITE, None, opacity=0.7), svg.star(88, 16, 6, 3, WHITE, None)]
    body += [svg.path("M7,20 C9,56 36,76 65,76 C94,76 121,56 123,20 C110,34 20,34 7,20 Z", SKY),
             svg.path("M16,40 C40,54 90,54 114,40", "none", WHITE, 4), svg.highlight(36, 52, 10, 5, 0.5)]
    return svg.doc(w, h, body)


def bowl_front_picture():
    """The bowl's front half, drawn over the flowers' stems."""
    w, h = 130, 80
    return svg.doc(w, h, [svg.path("M7,20 C9,56 36,76 65,76 C94,76 121,56 123,20 C110,34 20,34 7,20 Z", SKY),
                          svg.path("M16,40 C40,54 90,54 114,40", "none", WHITE, 4),
                          svg.highlight(36, 52, 10, 5, 0.5)])


def book_btn_picture():
    return svg.doc(90, 90, [
        svg.rect(12, 10, 66, 72, 8, LILAC), svg.rect(20, 10, 58, 64, 6, WHITE),
        svg.rect(12, 10, 16, 72, 6, LILAC_DARK),
        svg.circle(52, 36, 14, HAIR_BROWN), svg.circle(52, 38, 9, SKIN_LIGHT, None),
        svg.path("M38,36 C40,20 64,20 66,36 C60,28 44,28 38,36 Z", DYE),
        svg.star(66, 62, 8, 4, GOLD), svg.highlight(30, 20, 4, 10, 0.5),
    ])


def mini_head(cx, cy, hair, style):
    """A little portrait for a page of the style book."""
    out = []
    if style == "long":
        out.append(svg.path(f"M{cx - 52},{cy + 70} C{cx - 64},{cy - 30} {cx - 40},{cy - 70} {cx},{cy - 70} "
                            f"C{cx + 40},{cy - 70} {cx + 64},{cy - 30} {cx + 52},{cy + 70} Z", hair))
    elif style == "curly":
        out += [svg.circle(cx + dx, cy + dy, 20, hair) for dx, dy in
                ((-50, -30), (-56, 10), (-50, 50), (50, -30), (56, 10), (50, 50), (-30, -60), (0, -70), (30, -60))]
    elif style == "short":
        out.append(svg.path(f"M{cx - 50},{cy + 20} C{cx - 60},{cy - 40} {cx - 36},{cy - 70} {cx},{cy - 70} "
                            f"C{cx + 36},{cy - 70} {cx + 60},{cy - 40} {cx + 50},{cy + 20} Z", hair))
    else:  # bun
        out += [svg.circle(cx, cy - 82, 24, hair),
                svg.path(f"M{cx - 48},{cy} C{cx - 56},{cy - 50} {cx - 30},{cy - 68} {cx},{cy - 68} "
                         f"C{cx + 30},{cy - 68} {cx + 56},{cy - 50} {cx + 48},{cy} Z", hair)]
    out += [svg.ellipse(cx, cy, 40, 44, SKIN_LIGHT),
            svg.path(f"M{cx - 40},{cy - 14} C{cx - 30},{cy - 50} {cx + 30},{cy - 50} {cx + 40},{cy - 14} "
                     f"C{cx + 20},{cy - 26} {cx - 20},{cy - 26} {cx - 40},{cy - 14} Z", hair),
            svg.circle(cx - 14, cy, 5, PUPIL, None), svg.circle(cx + 14, cy, 5, PUPIL, None),
            svg.path(f"M{cx - 10},{cy + 18} Q{cx},{cy + 26} {cx + 10},{cy + 18}", "none", "#ff6f8e", 3),
            svg.ellipse(cx - 24, cy + 12, 7, 4, CHEEK, None), svg.ellipse(cx + 24, cy + 12, 7, 4, CHEEK, None)]
    return out


PAGES = [("long", DYE), ("curly", "#a77de8"), ("short", HAIR_BROWN), ("bun", "#ffb347")]


def page_picture(k):
    w, h = 320, 430
    style, hair = PAGES[k]
    return svg.doc(w, h, [
        svg.rect(2, 2, w - 6, h - 6, 14, CREAM), svg.rect(20, 24, w - 42, 270, 12, ("#ffe3f1", "#eaf6ff",
                                                                                   "#eafff6", "#fff6d6")[k], None),
        *mini_head(w / 2, 170, hair, style),
        svg.rect(40, 320, w - 82, 20, 8, PINK_DARK if k % 2 else LILAC, None),
        svg.rect(60, 356, w - 122, 14, 6, "#f3d9c8", None), svg.rect(60, 382, w - 152, 14, 6, "#f3d9c8", None),
        *[svg.star(52 + 36 * i, 50, 9, 4, GOLD, OUTLINE, 1.5) for i in range(k + 1)],
    ])


def book_cover_picture():
    w, h = BOOK_SIZE
    return svg.doc(w, h, [
        svg.rect(4, 10, w - 8, h - 14, 22, LILAC_DARK),
        svg.rect(20, 16, w / 2 - 24, h - 36, 14, CREAM), svg.rect(w / 2 + 4, 16, w / 2 - 24, h - 36, 14, CREAM),
        svg.rect(w / 2 - 8, 10, 16, h - 14, 6, LILAC),
        # the left page: a title and a few little styles
        svg.text(w / 4 + 2, 84, "Style Book", 38, PINK_DARK, OUTLINE, 2),
        *mini_head(w / 4 - 70, 260, DYE, "long"), *mini_head(w / 4 + 74, 300, "#a77de8", "curly"),
        svg.heart(w / 4, 400, 14, PINK),
        # the page under the last one: the chosen look
        svg.text(3 * w / 4, 90, "Let's go!", 40, DYE, OUTLINE, 2),
        *mini_head(3 * w / 4, 270, DYE, "long"),
        svg.star(3 * w / 4 - 90, 380, 16, 7, GOLD), svg.star(3 * w / 4 + 90, 380, 16, 7, GOLD),
    ])


def scissor_picture():
    return svg.doc(90, 90, [
        svg.path("M44,44 L82,10 L86,16 Z", "#d9e4ee"), svg.path("M44,44 L84,26 L82,34 Z", "#d9e4ee"),
        svg.circle(26, 58, 14, PINK), svg.circle(26, 58, 6, CREAM, None),
        svg.circle(46, 72, 14, PINK), svg.circle(46, 72, 6, CREAM, None),
        svg.circle(44, 44, 5, GOLD), svg.highlight(70, 20, 8, 3, 0.6),
    ])


def tip_picture():
    """A long brown tip of the first hair, below where the scissors cut."""
    return svg.doc(80, 80, [svg.path("M6,4 L74,4 C70,30 76,50 60,76 C54,60 46,70 40,78 C34,64 26,72 20,76 "
                                     "C6,52 12,28 6,4 Z", HAIR_BROWN),
                            svg.path("M40,8 C36,36 42,56 40,72", "none", BROWN_DARK, 3)])


def comb_picture():
    teeth = "".join(svg.rect(14 + 9 * i, 40, 5, 34, 2.5, SKY_DARK, OUTLINE, 2) for i in range(8))
    return svg.doc(100, 90, [teeth, svg.rect(8, 16, 84, 30, 12, SKY), svg.highlight(36, 24, 18, 4, 0.5),
                             svg.circle(80, 31, 5, WHITE, None)])


def brush2_picture():
    """The dye brush: the spa's brush with the new colour on its bristles."""
    return svg.doc(50, 140, [svg.group([
        svg.rect(18, 4, 14, 78, 7, "#e6b07a"), svg.circle(25, 12, 3, OUTLINE, None),
        svg.rect(12, 78, 26, 16, 4, "#d9e4ee"),
        svg.path("M12,92 L38,92 C42,110 36,128 25,136 C14,128 8,110 12,92 Z", CREAM),
        svg.path("M12,108 C20,116 30,116 38,108 C36,126 30,132 25,136 C20,132 14,126 12,108 Z", DYE),
    ], "translate(0,140) scale(1,-1)")])


def straightener_picture():
    return svg.doc(70, 180, [
        svg.rect(14, 4, 18, 120, 8, LILAC), svg.rect(38, 4, 18, 120, 8, LILAC),
        svg.rect(16, 8, 14, 80, 6, "#d9e4ee", None), svg.rect(40, 8, 14, 80, 6, "#d9e4ee", None),
        svg.rect(16, 116, 38, 58, 14, LILAC_DARK), svg.circle(35, 140, 6, PINK, None),
        svg.path("M35,174 C35,178 30,180 26,178", "none", OUTLINE, 3), svg.highlight(22, 40, 3, 20, 0.5),
    ])


def curler_picture():
    return svg.doc(70, 180, [
        svg.rect(20, 6, 30, 110, 15, PINK),
        *[svg.path(f"M20,{20 + 18 * i} C30,{14 + 18 * i} 40,{26 + 18 * i} 50,{20 + 18 * i}", "none", PINK_DARK, 3)
          for i in range(5)],
        svg.rect(18, 112, 34, 62, 12, MINT), svg.circle(35, 140, 6, WHITE, None), svg.highlight(28, 30, 3, 16, 0.5),
    ])


def band_btn_picture():
    return svg.doc(90, 90, [svg.circle(45, 45, 41, BUTTER),
                            svg.path("M14,56 C14,22 76,22 76,56 L66,56 C64,34 26,34 24,56 Z", PINK),
                            svg.path("M45,32 L28,20 C24,26 24,34 28,40 Z", LILAC),
                            svg.path("M45,32 L62,20 C66,26 66,34 62,40 Z", LILAC), svg.circle(45, 30, 6, LILAC),
                            svg.highlight(30, 20, 10, 5, 0.5)])


def grid_picture():
    w, h = 250, 350
    return svg.doc(w, h, [svg.rect(4, 4, w - 8, h - 8, 24, CREAM, PINK_DARK, 5),
                          svg.rect(18, 18, w - 36, 34, 12, PINK, None),
                          svg.text(w / 2, 44, "Hair bands", 22, WHITE, OUTLINE, 1.5)])


def small_band_picture(n):
    """Band n on a round tile of the menu, 150 x 80."""
    w, h = 150, 80
    band = svg.group(band_shapes(n), "translate(75,164) scale(0.4,-0.4)")
    return svg.doc(w, h, [svg.rect(3, 3, w - 6, h - 6, 18, "#ffe3f1", LILAC, 3),
                          svg.group([band], "translate(0,0)"),
                          svg.text(20, 30, str(n), 20, PINK_DARK, None)])


def arrow_picture(direction):
    d = "M22,14 L48,33 L22,52 Z" if direction > 0 else "M44,14 L18,33 L44,52 Z"
    return svg.doc(66, 66, [svg.circle(33, 33, 30, SKY), svg.path(d, WHITE), svg.highlight(22, 18, 8, 4, 0.5)])


def cape_picture():
    w, h = 520, 230
    return svg.doc(w, h, [
        svg.path("M20,230 C24,150 90,96 190,80 C220,70 240,52 260,52 C280,52 300,70 330,80 "
                 "C430,96 496,150 500,230 Z", PINK),
        svg.path("M208,82 C230,110 290,110 312,82", "none", WHITE, 5),
        *[svg.circle(x, y, 6, WHITE, None, opacity=0.7) for x, y in
          ((110, 170), (170, 140), (260, 150), (350, 140), (410, 170), (200, 200), (320, 200))],
        svg.highlight(140, 120, 30, 8, 0.35),
    ])


# ---------------------------------------------------------------------------------------------
# Nodes that run their own timeline file


def _bump(name, prop, rest, peak, start=STILL, length=60):
    half = length // 2
    return s.track(name, prop, [(0, rest), (start, rest), (start + half, peak, "sineInOut"),
                                (start + length, rest, "sineInOut")])


def pic_node(name, pic, at, size, child):
    w, h = size
    return s.node(name, position=at, size=size, anchor=(0.5, 0.5), children=[
        s.sprite(child, pic, position=(w / 2, h / 2))])


def book_btn_node(ctx):
    ctx.picture(P + "bookBtn.png", 90, 90, book_btn_picture())
    return pic_node("bookBtn", P + "bookBtn.png", BOOK_BTN, (90, 90), "bookBtnPic")


def book_btn_timeline():
    return [s.anim("bookBtnAni", 0, 80)], [_bump("bookBtnPic", "scale", 1, 1.15),
                                           _bump("bookBtnPic", "rotation", 0, -8)]


def book_node(ctx):
    w, h = BOOK_SIZE
    ctx.picture(P + "bookCover.png", w, h, book_cover_picture())
    kids = [s.sprite("bookCover", P + "bookCover.png", position=(w / 2, h / 2))]
    for k in range(4):
        ctx.picture(f"{P}page{k}.png", 320, 430, page_picture(k))
        # the pages lie on the right half, page 0 on top; each turns about the spine
        kids.append(s.sprite(f"page{k}", f"{P}page{k}.png", position=(w / 2 + 2, 18), anchor=(0, 0), z=4 - k))
    return s.node("book", position=BOOK_OUT, size=BOOK_SIZE, anchor=(0, 0), children=kids)


def book_timeline():
    """"pageNTurning": page N folds over the spine (0.5 s) and is gone, showing page N+1."""
    anims, tracks = [], []
    for k in range(4):
        a = 100 * k
        anims.append(s.anim(f"page{k}Turning", a, a + 40))
        keys = [(0, [1, 1])] + ([(a, [1, 1])] if a else []) + [(a + 30, [0.02, 1], "sineIn"), (a + 31, [1, 1]),
                                                                (400, [1, 1])]
        tracks.append(s.track(f"page{k}", "scale", keys))
        vis = [(0, True)] + ([(a, True)] if a else []) + [(a + 30, False), (400, False)]
        tracks.append(s.track(f"page{k}", "visible", vis))
    return anims, tracks


def scissor_local(x, y):
    """A root point in the scissors' own space (the node is 90 x 90, anchor in the middle)."""
    return [x - (SCISSOR[0] - 45), y - (SCISSOR[1] - 45)]


# The long brown tips hang under the first hair's ends (faceBone y -120), left and right.
TIPS = {"cutTipL": scissor_local(FACE_POS[0] - 156, FACE_POS[1] - 150),
        "cutTipR": scissor_local(FACE_POS[0] + 156, FACE_POS[1] - 150)}


def scissor_node(ctx):
    ctx.picture(P + "scissor.png", 90, 90, scissor_picture())
    ctx.picture(P + "cutTip.png", 80, 80, tip_picture())
    return s.node("scissor", position=SCISSOR, size=(90, 90), anchor=(0.5, 0.5), children=[
        s.sprite("scissorPic", P + "scissor.png", position=(45, 45), z=2),
        s.sprite("cutTipL", P + "cutTip.png", position=TIPS["cutTipL"]),
        s.sprite("cutTipR", P + "cutTip.png", position=TIPS["cutTipR"], scale=[-1, 1])])


def scissor_timeline():
    """"animation1" (0-80) wiggles the scissors on the shelf; "animation2" (100-440) flies them
    to the hair, snips left and right while the long tips fall away, and brings them back."""
    home = [45, 45]
    left = scissor_local(FACE_POS[0] - 150, FACE_POS[1] - 112)
    right = scissor_local(FACE_POS[0] + 150, FACE_POS[1] - 112)
    snips = [(f, 0 if i % 2 else -25, "sineInOut") for i, f in enumerate(range(150, 390, 20))]
    tracks = [
        s.track("scissorPic", "position", [(0, home), (100, home), (140, left, "sineOut"), (240, left),
                                           (280, right, "sineInOut"), (380, right), (420, home, "sineIn"),
                                           (440, home)]),
        s.track("scissorPic", "rotation", [(0, 0), (STILL, 0), (40, -12, "sineInOut"), (60, 12, "sineInOut"),
                                           (80, 0, "sineInOut"), (140, 0)] + snips + [(400, 0), (440, 0)]),
    ]
    for name, start, turn in (("cutTipL", 200, -30), ("cutTipR", 330, 30)):
        x, y = TIPS[name]
        tracks += [s.track(name, "position", [(0, [x, y]), (start, [x, y]), (start + 50, [x, y - 120], "sineIn"),
                                              (440, [x, y - 120])]),
                   s.track(name, "opacity", [(0, 255), (start, 255), (start + 50, 0), (440, 0)]),
                   s.track(name, "rotation", [(0, 0), (start, 0), (start + 50, turn), (440, turn)])]
    return [s.anim("animation1", 0, 80), s.anim("animation2", 100, 440)], tracks


def comb_node(ctx):
    ctx.picture(P + "comb.png", 100, 90, comb_picture())
    return pic_node("comb", P + "comb.png", COMB, (100, 90), "combPic")


def comb_timeline():
    """"combAni1" (0-80) bobs the comb; "combAni2" (100-540) combs the hair from the crown down,
    left and right in turn, and goes back."""
    home = [50, 45]

    def at(x, y):
        return [FACE_POS[0] + x - (COMB[0] - 50), FACE_POS[1] + y - (COMB[1] - 45)]
    top = {-1: at(-150, 250), 1: at(150, 250)}
    low = {-1: at(-170, -60), 1: at(170, -60)}
    keys = [(0, home), (100, home), (150, top[-1], "sineOut")]
    f = 150
    for side in (-1, 1, -1, 1):
        keys += [(f + 40, low[side], "sineInOut"), (f + 55, top[side], "sineInOut"), (f + 95, low[side], "sineInOut")]
        f += 95
        if f < 500:
            keys.append((f + 0, low[side]))
    keys = [k for k in keys if k[0] <= 510] + [(540, home, "sineIn")]
    keys = sorted({k[0]: k for k in keys}.values())
    return [s.anim("combAni1", 0, 80), s.anim("combAni2", 100, 540)], [
        s.track("combPic", "position", keys),
        _bump("combPic", "rotation", 0, 10),
    ]


def bowl_node(ctx):
    ctx.picture(P + "bowl.png", 130, 80, bowl_picture(False))
    w, h = 130, 80
    off = (BOWL_PIC_END[0] - BOWL_END[0], BOWL_PIC_END[1] - BOWL_END[1])
    start = (BOWL_PIC_START[0] - off[0], BOWL_PIC_START[1] - off[1])
    # The node's box lies `off` away from its position, so that the move to BOWL_END brings the
    # bowl in front of the girl.
    anchor = (-(off[0] - w / 2) / w, -(off[1] - h / 2) / h)
    return s.node("bowl", position=start, size=(w, h), anchor=anchor, children=[
        s.sprite("bowlPic", P + "bowl.png", position=(w / 2, h / 2))])


def bowl_timeline():
    return [s.anim("bowlAni", 0, 80)], [_bump("bowlPic", "scale", 1, 1.12),
                                        _bump("bowlPic", "position", [65, 40], [65, 50])]


def brush2_node(ctx):
    ctx.picture(P + "brush2.png", 50, 140, brush2_picture())
    return s.node("brush2", position=BRUSH_AT, size=(50, 140), anchor=(0.5, 0.5), children=[
        s.sprite("brush2Pic", P + "brush2.png", position=(25, 70))])


def brush2_timeline():
    """"brushAni1" (0-350, 5.83 s): the dye brush paints the hair, crown, sides, and back."""
    home = [25, 70]
    x0, y0 = BRUSH_AT[0] - 25, BRUSH_AT[1] - 70

    def at(x, y):
        return [FACE_POS[0] + x - x0, FACE_POS[1] + y - y0]
    path = [(0, home), (30, at(-120, 330), "sineOut"), (70, at(0, 370), "sineInOut"), (110, at(120, 330), "sineInOut"),
            (150, at(170, 160), "sineInOut"), (190, at(175, 20), "sineInOut"), (220, at(150, 200), "sineInOut"),
            (250, at(-170, 160), "sineInOut"), (290, at(-175, 20), "sineInOut"), (320, at(-60, 360), "sineInOut"),
            (350, home, "sineIn")]
    return [s.anim("brushAni1", 0, 350)], [
        s.track("brush2Pic", "position", path),
        s.track("brush2Pic", "rotation", [(0, 0), (30, -30, "sineOut"), (110, 30, "sineInOut"), (190, 10),
                                          (250, -20), (320, -10), (350, 0)]),
    ]


def stroke_tool(at, stroke_frames, total, side_order):
    """A styling tool's strokes: from its place to each side of the hair in turn, down it, back."""
    home = [35, 90]
    x0, y0 = at[0] - 35, at[1] - 90

    def hair(x, y):
        return [FACE_POS[0] + x - x0, FACE_POS[1] + y - y0]
    keys = [(0, home), (100, home)]
    f = 100
    for side, length in zip(side_order, stroke_frames):
        keys += [(f + 20, hair(side * 160, 220), "sineOut"), (f + length - 10, hair(side * 165, -70), "sineInOut")]
        f += length
    keys.append((100 + total, home, "sineIn"))
    return keys


def tool_node(ctx, name, pic, at, picture_svg):
    ctx.picture(pic, 70, 180, picture_svg)
    return s.node(name, position=at, size=(70, 180), anchor=(0.5, 0.5), children=[
        s.sprite(name + "Pic", pic, position=(35, 90))])


def straightener_timeline():
    """"animation1" (0-80) wobbles it on the counter; "animation2" (100-328, 3.8 s) irons the
    left side, then the right, and puts it back."""
    keys = stroke_tool(STRAIGHTENER, (100, 80), 228, (-1, 1))
    return [s.anim("animation1", 0, 80), s.anim("animation2", 100, 328)], [
        s.track("straightnerPic", "position", keys),
        _bump("straightnerPic", "rotation", 0, -10),
    ]


def curler_timeline():
    """"curlerAni" (0-80) wobbles it; "curlerAni1" (100-390, 4.83 s) rolls the right side, then
    the left, and puts it back."""
    keys = stroke_tool(CURLER, (110, 132), 290, (1, -1))
    rolls = [(f, 1.08 if (f // 20) % 2 else 1) for f in range(120, 380, 20)]
    return [s.anim("curlerAni", 0, 80), s.anim("curlerAni1", 100, 390)], [
        s.track("curlerPic", "position", keys),
        s.track("curlerPic", "rotation", [(0, 0), (STILL, 0), (40, 10, "sineInOut"), (60, -10, "sineInOut"),
                                          (80, 0, "sineInOut"), (390, 0)]),
        s.track("curlerPic", "scale", [(0, 1), (100, 1)] + rolls + [(390, 1)]),
    ]


def band_btn_node(ctx):
    ctx.picture(P + "hairBandBtn.png", 90, 90, band_btn_picture())
    return pic_node("hairBand", P + "hairBandBtn.png", BAND_BTN, (90, 90), "hairBandBtnPic")


def band_btn_timeline():
    return [s.anim("hBAni", 0, 80)], [_bump("hairBandBtnPic", "scale", 1, 1.15),
                                      _bump("hairBandBtnPic", "rotation", 0, 10)]


def root_timeline():
    """"animation1" on the root (0-60): the tools on the cabinet pop one after another."""
    out = []
    for i, n in enumerate(("bookBtn", "comb", "straightner", "curler", "hairBand")):
        f = i * 10
        out.append(s.track(n, "scale", [(0, 1), (f, 1), (f + 10, 1.25, "sineOut"), (f + 22, 1, "backOut"), (60, 1)]))
    return [s.anim("animation1", 0, 60)], out


# ---------------------------------------------------------------------------------------------
# The level's scene file


def timeline_file(ctx, name, node, timeline):
    anims, tracks = timeline
    ctx.scene(name, s.scene(node, anims, tracks))
    return node


def build(ctx):
    pic = ctx.picture
    pic(P + "bg.png", 960, 640, background())
    x0, y0, x1, y1 = CABINET
    pic(P + "cabinet.png", x1 - x0, y1 - y0, cabinet_picture())
    pic(P + "window.png", 220, 200, window_picture())
    for k in (1, 2, 3):
        pic(f"{P}flower{k}.png", 60, 120, flower_picture(k))
    pic(P + "bowl2.png", 130, 80, bowl_picture(True))
    pic(P + "bowlPart.png", 130, 80, bowl_front_picture())
    pic(P + "cape.png", 520, 230, cape_picture())
    pic(P + "grid.png", 250, 350, grid_picture())
    pic(P + "pageNext.png", 66, 66, arrow_picture(1))
    pic(P + "pageBack.png", 66, 66, arrow_picture(-1))
    for n in range(1, 7):
        up_w, up_h, doc = up_doc(*BAND_BOX, band_shapes(n))
        pic(f"{P}HairBands/{n}.png", up_w, up_h, doc)
        pic(f"{P}smallHairBands/{n}.png", 150, 80, small_band_picture(n))
    # the girl's open mouth, for her idle timeline
    pic(P + "girl/mouthOpen.png", 68, 36,
        up_doc(-34, 46, 34, 82, [svg.group(mouth_shapes(True), "translate(0,66)")])[2])

    face = head_tree(ctx)
    ctx.scene("hairColorGirl.csb", s.scene(copy.deepcopy(face), *girl_timeline()))

    own = [
        ("bookBtn.csb", book_btn_node(ctx), book_btn_timeline()),
        ("bookAnimation.csb", book_node(ctx), book_timeline()),
        ("scissor.csb", scissor_node(ctx), scissor_timeline()),
        ("comb.csb", comb_node(ctx), comb_timeline()),
        ("bowl.csb", bowl_node(ctx), bowl_timeline()),
        ("brushColor.csb", brush2_node(ctx), brush2_timeline()),
        ("straightner.csb", tool_node(ctx, "straightner", P + "straightner.png", STRAIGHTENER,
                                      straightener_picture()), straightener_timeline()),
        ("curler.csb", tool_node(ctx, "curler", P + "curler.png", CURLER, curler_picture()), curler_timeline()),
        ("hairBandBtn.csb", band_btn_node(ctx), band_btn_timeline()),
    ]
    nodes = {name: timeline_file(ctx, name, node, tl) for name, node, tl in own}

    # The spa's files: the same subtrees, placed for this room.
    shower_btn = spa.shower_btn_node(ctx)
    shower_btn["position"] = list(SHOWER_BTN)
    shower = spa.shower_node(ctx)
    shower["position"] = [FACE_POS[0] - spa.SHOWER_AT[0], -40]
    curtain = spa.curtain_node(ctx)
    brush = spa.brush_node(ctx, BRUSH_AT)

    def host(name, **kw):
        n = copy.deepcopy(nodes[name])
        if "z" in kw:
            n["z"] = kw["z"]
        if kw.get("visible") is False:
            n["visible"] = False
        return n

    def plain(n, **kw):
        if "z" in kw:
            n["z"] = kw["z"]
        if kw.get("visible") is False:
            n["visible"] = False
        return n

    fx, fy = FACE_POS
    root = s.node("root", size=(960, 640), children=[
        s.sprite("bg", P + "bg.png", position=(480, 320), z=-6),
        plain(curtain, z=-5),
        s.sprite("window", P + "window.png", position=WINDOW, z=-4),
        s.sprite("shelf_0", P + "cabinet.png", position=(x0, y0), anchor=(0, 0), z=-3),
        s.sprite("cape", P + "cape.png", position=(fx, 0), anchor=(0.5, 0), z=-2),
        # the band button comes before the girl (and at her z-order), so a search by name finds it
        # before her worn band
        host("hairBandBtn.csb", z=-1),
        plain(face, z=-1),
        s.hit("dummy", (fx, fy + 160), (380, 360)),
        host("bookBtn.csb"),
        host("scissor.csb", z=1),
        host("comb.csb"),
        host("bowl.csb"),
        *[s.sprite(f"flower{k}", f"{P}flower{k}.png", position=FLOWERS[k - 1], anchor=(0.5, 0.25))
          for k in (1, 2, 3)],
        s.sprite("bowlPart", P + "bowlPart.png", position=BOWL_PIC_END),
        s.sprite("bowl2", P + "bowl2.png", position=BOWL_PIC_END),
        plain(brush),
        host("brushColor.csb"),
        host("straightner.csb"),
        s.hit("straightnerDummy", STRAIGHTENER, (90, 190)),
        host("curler.csb"),
        s.hit("curlerDummy", CURLER, (90, 190)),
        plain(shower_btn),
        plain(shower, z=2),
        s.sprite("grid", P + "grid.png", position=GRID, z=3),
        s.sprite("nextBtn", P + "pageNext.png", position=PAGE_NEXT, z=4),
        s.sprite("backBtn", P + "pageBack.png", position=PAGE_BACK, z=4),
        *[s.sprite(f"smallHairBand{n}", f"{P}smallHairBands/{n}.png", position=SMALL_BANDS[(n - 1) % 3], z=4)
          for n in range(1, 7)],
        host("bookAnimation.csb"),
        s.sprite("home", "home.png", position=HOME, z=5),
        s.sprite("next", "next_btn.png", position=NEXT, z=5),
        s.sprite("capture", "camera.png", position=CAPTURE, z=5),
    ])
    ctx.scene("hairColor.csb", s.scene(root, *root_timeline()))
