"""The tailor's designer shop (level 7): "designerShop.csb" with its story timeline "ani1" to
"ani12", the timeline files "popUp_tailor.csb" ("popAni", run on "popUp1") and "machineBtn.csb"
("btnAni", still at frame 20, run on "machineBtn"), the bubble texts "designerShop/text1.png" to
"text3.png" and the six stones "designerShop/stones/1.png" to "6.png".

The shop: the fabric shelf at the top (the lilac roll "selectedCloth" at (357, 590), where the
first hint points), the cutting table in the middle (the sheet lands at (489, 350)), the tailor
("girl2") behind the sewing table in the lower right, where the cut dress is carried to
(774.79, 121.55), the tool rings "btns" / "ring1" .. "ring3" down the left edge (the level pushes
them 300 points off to the left and brings "ring3" back), and a hook for the finished dress on
the right wall. The girl ("mainGirl") walks in to (196, 358.22), steps up to the table at
(336, 358.22) and, while she is measured, stands next to the tailor at (650, 358.22), where the
fitting hint (732, 566) points at her; the level walks her back to the table afterwards.

The girls' skeletons carry a box of BOX points centred on their node (so the node's position is
the middle of the girl and the box is what a tap on her hits); the builder's tree hangs below
the bone "standBone", so "centreBone" / "faceBone" / "lensBone" / "lens" is found as usual and
"mainGirl.csb" (the main menu's file) runs on her unchanged. The tailor's "eyes" is her closed
lids at opacity 0: the level's blink fades it in for a moment every few seconds.

The root timeline is a story: every animation starts from the state the one before it left
(including the level's own moves of the girl), so playing any of them, or parking the timeline
on frame 981 (the pose after the measuring, before "ani9"), never makes a part jump. The level
moves "selectedCloth", "cloth4Stitch", the rings and the girl and shows or hides "tickBtn",
"grid", the stones, "stoneOnDress", "dressHanging" and "ring2"; the timeline never writes those
properties of those nodes (it moves the girl only while the level does not). The dress that
flies from the hook to the girl during the fitting is a stand-in, "flyingDress".

"btnsIn.csb" comes from the news level; its tracks must name nodes below "btns" here."""

from lib import scene as s
from lib.story import Story
from lib import svg, ui
from lib.characters import girl, Look, MAIN_GIRL, EYE_Y, EYE_DX
from lib.palette import (OUTLINE, WHITE, PINK, PINK_DARK, LILAC, LILAC_DARK, MINT, MINT_DARK, SKY,
                         SKY_DARK, BUTTER, BUTTER_DARK, CORAL, CORAL_DARK, CREAM, GOLD, SKIN_DEEP,
                         HAIR_BLACK, TRUNK)

P = "designerShop/"
TAILOR = Look(SKIN_DEEP, HAIR_BLACK, "bob", CORAL, CORAL_DARK, CREAM, SKY_DARK, MINT)
CLOTH, CLOTH_DARK = LILAC, LILAC_DARK

BOX = (260, 500)              # a girl's tap box in skeleton units, centred on her node
FOOT = 10                     # her feet above the box's bottom edge
GIRL_SCALE = 0.85
GIRL_START = (-150, 358.22)   # off the left edge until the intro walks her in
GIRL_IN = (196, 358.22)
GIRL_TABLE = (336, 358.22)
GIRL_MEASURE = (650, 358.22)
TAILOR_AT = (790, 380)

ROLL_AT = (357, 590)          # the lilac roll on the shelf
SHEET_AT = (489, 350)         # where the cloth lands on the cutting table
SHEET = (190, 100)            # the sheet's picture
CHALK_HOME = (606, 322)
SCISSOR_HOME = (650, 346)
MACHINE_CLOTH = (774.79, 121.55)
MACHINE_BTN = (900, 218)
RINGS = [(62, 440), (62, 340), (62, 240)]
HOOK = (905, 470)             # dressHanging: where its hanger hangs
GRID_AT = (560, 470)
STONE_SLOTS = [(470, 515), (560, 515), (650, 515), (470, 425), (560, 425), (650, 425)]
TICK_AT = (560, 318)
POP_GIRL = (360, 515)         # the girl's bubble, right of her head
POP_TAILOR = (600, 565)       # the tailor's bubble, left of her head

STONES = [  # (fill, shine, shape)
    ("#ff5f8a", "#ffc2d4", "round"), (CORAL, "#ffd2c8", "heart"), (GOLD, "#fff2b8", "star"),
    (SKY, "#e2f5ff", "diamond"), (MINT_DARK, "#c8f7e8", "oval"), (LILAC_DARK, "#eadcff", "flower"),
]

# The dress piece on the sheet, in the sheet picture's SVG coordinates (190 x 100).
DRESS_PATH = ("M80,10 L110,10 L114,30 L108,44 L132,90 L58,90 L82,44 L76,30 Z")
DRESS_BOX = (56, 8, 78, 84)   # x, y, w, h around it (SVG coordinates of the sheet)


def _y(y, h=640):
    return h - y


def hold_move(frm, to, a, b, ease="sineInOut"):
    """Hold frm until frame a, then move to `to` by frame b."""
    return [(a, frm, ease), (b, to)]


# ---------------------------------------------------------------------------------------------
# Characters

def standing(ctx, gid, look, name, position, scale=GIRL_SCALE, z=None):
    """A girl whose node is the middle of her tap box (see the notes at the top)."""
    sk = girl(ctx, gid, look, name=name)
    bone = s.bone("standBone", position=(BOX[0] / 2, FOOT), children=sk["children"])
    return s.skeleton(name, position=position, size=BOX, anchor=(0.5, 0.5), scale=scale, z=z,
                      children=[bone])


def add_to(tree, name, *children):
    n = s.find(tree, name)
    n.setdefault("children", []).extend(children)


def new_dress_picture():
    # drawn on the girl's body canvas (160 x 175) and a little over it: 200 x 190, same middle
    return svg.doc(200, 190, [
        svg.path("M72,22 C84,18 116,18 128,22 L132,64 L124,90 L176,172 C178,184 166,186 150,186 "
                 "L50,186 C34,186 22,184 24,172 L76,90 L68,64 Z", CLOTH),
        svg.path("M40,170 Q100,150 160,170", "none", WHITE, 4, opacity=0.7),
        svg.path("M60,150 Q100,136 140,150", "none", GOLD, 4),
        svg.rect(70, 86, 60, 13, 6, GOLD),
        svg.path("M80,22 Q100,40 120,22", CLOTH_DARK),
        svg.highlight(86, 50, 10, 18, 0.3),
        "".join(svg.star(x, y, 6, 2.6, WHITE, None) for x, y in ((62, 160), (100, 140), (138, 160), (100, 172))),
    ])


def tailor_tape_picture():
    # a yellow tape measure around the neck, on the body canvas (160 x 175)
    ticks = "".join(svg.line(x, 32, x, 38, OUTLINE, 1.5) for x in range(60, 104, 6))
    return svg.doc(160, 175, [
        svg.path("M56,18 C54,40 58,70 54,104 L64,104 C68,70 64,40 66,22 Z", BUTTER),
        svg.path("M104,18 C106,40 102,80 106,118 L96,118 C92,80 96,40 94,22 Z", BUTTER),
        svg.path("M56,18 Q80,40 104,18 L94,26 Q80,42 66,26 Z", BUTTER),
        ticks,
    ])


def specs_picture():
    w, h = 2 * EYE_DX + 56, 52
    c = w / 2
    return svg.doc(w, h, [
        svg.circle(c - EYE_DX, 26, 22, "none", OUTLINE, 3.5),
        svg.circle(c + EYE_DX, 26, 22, "none", OUTLINE, 3.5),
        svg.path(f"M{c - EYE_DX + 22},24 Q{c},16 {c + EYE_DX - 22},24", "none", OUTLINE, 3.5),
    ])


def main_girl(ctx, position=GIRL_START):
    ctx.picture(P + "newDress.png", 200, 190, new_dress_picture())
    tree = standing(ctx, "mainGirl", MAIN_GIRL, "mainGirl", position, z=6)
    add_to(tree, "body",
           s.sprite("newDress", P + "newDress.png", position=(80, 87.5), opacity=0, children=[
               s.sprite("stoneOnDress", P + "stones/1.png", position=(100, 128), scale=0.45,
                        visible=False)]))
    return tree


def tailor(ctx):
    ctx.picture(P + "tailorTape.png", 160, 175, tailor_tape_picture())
    ctx.picture(P + "specs.png", 2 * EYE_DX + 56, 52, specs_picture())
    tree = standing(ctx, "tailor", TAILOR, "girl2", TAILOR_AT, z=2)
    s.find(tree, "eyes")["name"] = "eyeWhites"
    lids = s.find(tree, "lids")
    lids["name"] = "eyes"
    lids.pop("visible", None)
    lids["opacity"] = 0
    add_to(tree, "body", s.sprite("tailorTape", P + "tailorTape.png", position=(80, 87.5)))
    add_to(tree, "faceBone", s.sprite("specs", P + "specs.png", position=(0, EYE_Y), z=5))
    return tree


# ---------------------------------------------------------------------------------------------
# Pictures

def background():
    w, h = 960, 640
    stripes = "".join(svg.rect(x, 0, 40, 470, 0, "#ffe2d6", None) for x in range(0, 960, 80))
    bunting = []
    for i in range(13):
        x = 20 + i * 76
        col = (PINK, BUTTER, MINT, SKY, LILAC)[i % 5]
        bunting.append(svg.path(f"M{x},18 L{x + 48},18 L{x + 24},56 Z", col, sw=2.5))
    planks = "".join(svg.line(0, y, 960, y, "#e7b96a", 2.5) for y in (520, 570, 615))
    return svg.doc(w, h, [
        svg.rect(0, 0, w, 470, 0, CREAM, None),
        stripes,
        svg.path("M0,14 Q480,40 960,14", "none", OUTLINE, 2.5),
        "".join(bunting),
        # the fabric shelf: board and two more rolls
        svg.rect(196, _y(556), 330, 14, 6, TRUNK),
        svg.path("M210,96 L224,112 M512,96 L498,112", "none", OUTLINE, 3),
        roll_shape(250, _y(585), CORAL, CORAL_DARK),
        roll_shape(462, _y(585), MINT, MINT_DARK),
        # a mirror and a plant for the shop's cosiness
        svg.ellipse(205, 300, 52, 80, "#dff3ff", OUTLINE, 6),
        svg.path("M185,260 L220,235 M188,290 L212,272", "none", WHITE, 5, opacity=0.8),
        # the hook for the finished dress
        # (a short peg with a knob, clear of the tailor's hair beside it)
        svg.rect(HOOK[0] - 18, _y(HOOK[1] + 14), 36, 12, 6, TRUNK),
        svg.circle(HOOK[0], _y(HOOK[1] + 8), 7, GOLD),
        # the floor
        svg.rect(0, 470, w, 170, 0, BUTTER, None),
        svg.line(0, 470, 960, 470, OUTLINE, 3),
        planks,
    ])


def roll_shape(cx, cy, fill, dark, w=100, hh=56):
    """A roll of fabric lying on its side, centred on (cx, cy) in SVG coordinates."""
    x0, y0 = cx - w / 2, cy - hh / 2
    return (svg.rect(x0, y0, w - 14, hh, hh / 2.6, fill) +
            svg.path(f"M{x0 + 12},{y0 + 14} L{x0 + w - 26},{y0 + 14}", "none", WHITE, 3, opacity=0.5) +
            svg.ellipse(x0 + w - 16, cy, 14, hh / 2, dark) +
            svg.ellipse(x0 + w - 16, cy, 5, 9, fill) +
            svg.path(f"M{x0 + 20},{y0 + hh} Q{x0 + 10},{y0 + hh + 10} {x0 + 2},{y0 + hh + 6}", "none", OUTLINE, 3))


def roll_picture():
    return svg.doc(110, 70, [roll_shape(55, 33, CLOTH, CLOTH_DARK)])


def cutting_table():
    # 310 x 240; the top from y 8 to 100, the front edge to 118, legs down to the floor
    return svg.doc(310, 240, [
        svg.rect(30, 110, 20, 126, 6, TRUNK), svg.rect(260, 110, 20, 126, 6, TRUNK),
        svg.path("M30,8 L280,8 L306,98 L4,98 Z", "#ffd9a8"),
        svg.rect(4, 98, 302, 20, 6, TRUNK),
        "".join(svg.line(x, 100, x, 116, "#8a5a3a", 2) for x in range(30, 300, 24)),
        svg.highlight(150, 30, 90, 8, 0.4),
    ])


def sheet_pieces():
    """The cloth on the table as three pieces on one canvas: the dress piece and the two scraps
    the scissors cut away; together they make one sheet."""
    w, h = SHEET
    full = "M6,6 L184,6 L188,94 L2,94 Z"
    left = "M6,6 L80,6 L82,44 L58,94 L2,94 Z"
    right = "M80,6 L184,6 L188,94 L132,94 L108,44 L110,6 Z"
    dots = "".join(svg.circle(x, y, 3, WHITE, None, opacity=0.6) for x in range(20, 180, 22) for y in (22, 50, 78))
    clip_l = f'<clipPath id="l"><path d="{left}"/></clipPath>'
    return {
        "scrapL": svg.doc(w, h, [clip_l, svg.path(left, CLOTH),
                                 f'<g clip-path="url(#l)">{dots}</g>']),
        "scrapR": svg.doc(w, h, [f'<clipPath id="r"><path d="{right}"/></clipPath>', svg.path(right, CLOTH),
                                 f'<g clip-path="url(#r)">{dots}</g>']),
        "clothDress": svg.doc(w, h, [f'<clipPath id="d"><path d="{DRESS_PATH}"/></clipPath>',
                                     svg.path(DRESS_PATH, CLOTH, None), f'<g clip-path="url(#d)">{dots}</g>']),
        "sheetEdge": svg.doc(w, h, [svg.path(full, "none")]),
        "pattern": svg.doc(w, h, [svg.path(DRESS_PATH, "none", "#ffffff", 3.5, extra=' stroke-dasharray="7 5"')]),
        "chalkMarks": svg.doc(w, h, ["".join(
            svg.line(x - 5, y - 5, x + 5, y + 5, WHITE, 3) + svg.line(x + 5, y - 5, x - 5, y + 5, WHITE, 3)
            for x, y in ((78, 20), (112, 20), (70, 88), (120, 88)))]),
    }


def cloth_piece_picture(stitched):
    x, y, w, h = DRESS_BOX
    body = [svg.group([svg.path(DRESS_PATH, CLOTH)], f"translate({-x},{-y})")]
    if stitched:
        body = [svg.group([svg.path(DRESS_PATH, "none", GOLD, 3, extra=' stroke-dasharray="5 4"'),
                           svg.path("M84,46 L106,46", "none", GOLD, 3, extra=' stroke-dasharray="5 4"')],
                          f"translate({-x},{-y}) translate(95,50) scale(0.82) translate(-95,-50)")]
    return svg.doc(w, h, body)


def pencil_picture():
    return svg.doc(70, 70, [svg.group([
        svg.rect(26, 2, 18, 50, 4, BUTTER), svg.rect(26, 2, 18, 10, 4, PINK),
        svg.path("M26,52 L44,52 L35,68 Z", "#ffd9a8"), svg.path("M32,62 L38,62 L35,68 Z", OUTLINE)],
        "rotate(30 35 35)")])


def chalk_picture():
    return svg.doc(80, 56, [svg.path("M10,44 L70,44 L40,8 Z", "#f4f0ff"),
                            svg.path("M22,44 L58,44 L52,36 L28,36 Z", LILAC, None),
                            svg.highlight(36, 24, 5, 8, 0.6)])


def scissor_pictures():
    blade = svg.doc(90, 70, [svg.path("M45,36 L86,14 L88,20 Z", "#e8eef5"),
                             svg.circle(30, 52, 13, PINK), svg.circle(30, 52, 6, WHITE),
                             svg.path("M37,46 L45,36", "none", OUTLINE, 5)])
    other = svg.doc(90, 70, [svg.path("M45,36 L86,56 L88,50 Z", "#dfe6ee"),
                             svg.circle(30, 20, 13, PINK), svg.circle(30, 20, 6, WHITE),
                             svg.path("M37,26 L45,36", "none", OUTLINE, 5), svg.circle(45, 36, 4, GOLD)])
    return blade, other


def sewing_table():
    # 260 x 200 over the lower right corner: the top from y 10 to 100, the front below
    return svg.doc(260, 200, [
        svg.path("M22,10 L260,10 L260,100 L0,100 Z", "#ffd9a8"),
        svg.rect(0, 100, 262, 100, 8, MINT),
        svg.rect(24, 122, 90, 56, 10, "#a8efd6"), svg.rect(140, 122, 90, 56, 10, "#a8efd6"),
        svg.circle(69, 150, 6, BUTTER), svg.circle(185, 150, 6, BUTTER),
        svg.highlight(130, 26, 90, 7, 0.4),
    ])


def machine_picture():
    # 200 x 170 standing on the table; the needle at x 45
    return svg.doc(200, 170, [
        svg.rect(6, 140, 188, 24, 8, PINK_DARK),
        svg.path("M150,142 L150,40 C150,22 140,14 122,14 L40,14 C26,14 22,24 22,34 L22,62 L66,62 L66,46 "
                 "L120,46 L120,142 Z", PINK),
        svg.rect(30, 24, 90, 8, 4, WHITE, None, opacity=0.6),
        svg.circle(184, 60, 6, OUTLINE, None),
        svg.rect(36, 62, 20, 16, 4, "#ffd0e6"),
    ])


def needle_picture():
    return svg.doc(20, 50, [svg.rect(7, 0, 6, 38, 3, "#dfe6ee"), svg.path("M8,38 L12,38 L10,50 Z", "#dfe6ee")])


def wheel_picture():
    return svg.doc(56, 56, [svg.circle(28, 28, 24, BUTTER), svg.circle(28, 28, 8, PINK),
                            svg.line(28, 6, 28, 50), svg.line(6, 28, 50, 28)])


def tape_picture():
    ticks = "".join(svg.line(x, 6, x, 14, OUTLINE, 1.5) for x in range(14, 170, 10))
    return svg.doc(180, 24, [svg.rect(4, 4, 172, 16, 6, BUTTER), ticks])


def hanging_dress_picture():
    # 110 x 200: the hanger's hook at the top middle, the dress below it
    return svg.doc(110, 200, [
        svg.path("M55,22 C55,8 66,6 66,14", "none", OUTLINE, 3.5),
        svg.path("M8,44 L55,22 L102,44 Z", "none", TRUNK, 5),
        svg.group([svg.path("M38,40 C46,36 64,36 72,40 L76,80 L70,100 L104,176 C104,186 96,190 86,190 "
                            "L24,190 C14,190 6,186 6,176 L40,100 L34,80 Z", CLOTH),
                   svg.rect(38, 96, 34, 10, 5, GOLD),
                   svg.path("M16,172 Q55,156 94,172", "none", GOLD, 3.5),
                   svg.highlight(46, 60, 6, 12, 0.35)]),
    ])


def stone_picture(fill, shine, shape):
    c = 40
    if shape == "round":
        body = svg.circle(c, c, 30, fill)
    elif shape == "heart":
        body = svg.heart(c, c + 2, 24, fill)
    elif shape == "star":
        body = svg.star(c, c + 2, 34, 16, fill)
    elif shape == "diamond":
        body = svg.path("M14,30 L28,12 L52,12 L66,30 L40,70 Z", fill) + svg.path("M14,30 L66,30 M28,12 L40,30 L52,12 M40,30 L40,70", "none", OUTLINE, 2)
    elif shape == "oval":
        body = svg.ellipse(c, c, 22, 32, fill)
    else:
        body = "".join(svg.circle(c + 18 * dx, c + 18 * dy, 13, fill) for dx, dy in
                       ((0, -1), (0.95, -0.31), (0.59, 0.81), (-0.59, 0.81), (-0.95, -0.31))) + svg.circle(c, c, 11, GOLD)
    return svg.doc(80, 80, [body, svg.ellipse(c - 9, c - 12, 7, 4, shine, None, opacity=0.9),
                            svg.circle(c + 10, c + 10, 2.5, WHITE, None, opacity=0.8)])


def grid_picture():
    return svg.doc(310, 210, [svg.rect(3, 3, 304, 204, 30, PINK), svg.rect(15, 15, 280, 180, 22, CREAM),
                              "".join(svg.circle(x, y, 40, "#ffe6f2", None) for x in (65, 155, 245) for y in (60, 150))])


def tick_picture():
    return ui.round_button(svg.path("M18,34 L29,46 L49,22", "none", WHITE, 8), MINT, 88)


def machine_btn_picture():
    # a spool of thread
    icon = (svg.rect(20, 14, 26, 7, 3, WHITE) + svg.rect(20, 45, 26, 7, 3, WHITE) +
            svg.rect(24, 21, 18, 24, 2, PINK) + svg.path("M26,27 L40,31 M26,33 L40,37 M26,39 L40,43", "none", WHITE, 2) +
            svg.path("M42,40 Q52,44 50,54", "none", PINK, 3))
    return ui.round_button(icon, SKY, 84)


def ring_icons():
    pencil = (svg.path("M20,46 L40,18 L48,24 L28,52 Z", BUTTER) + svg.path("M20,46 L28,52 L18,56 Z", WHITE))
    scissors = (svg.circle(22, 44, 7, WHITE) + svg.circle(22, 24, 7, WHITE) +
                svg.path("M28,40 L50,22 M28,28 L50,46", "none", WHITE, 5))
    gem = (svg.path("M16,28 L24,18 L42,18 L50,28 L33,50 Z", WHITE) +
           svg.path("M16,28 L50,28 M33,28 L33,50", "none", OUTLINE, 2))
    return [(pencil, CORAL), (scissors, SKY), (gem, LILAC)]


def stars_picture():
    return svg.doc(300, 300, ["".join(svg.star(150 + 130 * dx, 150 + 130 * dy, 16, 7, (BUTTER, PINK, MINT)[i % 3])
                                      for i, (dx, dy) in enumerate(((0, -1), (0.71, -0.71), (1, 0), (0.71, 0.71),
                                                                    (0, 1), (-0.71, 0.71), (-1, 0), (-0.71, -0.71))))])


def bubble(lines, w=320, h=120, size=28, tail="left", fill=WHITE):
    """A speech bubble with its tail pointing down on the left or the right."""
    if isinstance(lines, str):
        lines = [lines]
    total = size * 1.2 * (len(lines) - 1)
    y0 = (h - 16) / 2 - total / 2 + size * 0.36
    a, b, c = (0.2, 0.16, 0.32) if tail == "left" else (0.8, 0.84, 0.68)
    return svg.doc(w, h, [
        svg.path(f"M{w * a},{h - 22} L{w * b},{h - 2} L{w * c},{h - 22} Z", fill),
        svg.rect(2, 2, w - 4, h - 24, 26, fill),
        svg.rect(w * min(a, c) - 1, h - 26, w * abs(c - a) + 2, 6, 0, fill, None),
        svg.text_lines(w / 2, y0, lines, size, PINK_DARK, None),
    ])


def pictures(ctx):
    pic = ctx.picture
    pic(P + "bg.png", 960, 640, background())
    pic(P + "roll.png", 110, 70, roll_picture())
    pic(P + "cuttingTable.png", 310, 240, cutting_table())
    for name, doc in sheet_pieces().items():
        pic(f"{P}{name}.png", SHEET[0], SHEET[1], doc)
    pic(P + "clothPiece.png", DRESS_BOX[2], DRESS_BOX[3], cloth_piece_picture(False))
    pic(P + "stitches.png", DRESS_BOX[2], DRESS_BOX[3], cloth_piece_picture(True))
    pic(P + "pencil.png", 70, 70, pencil_picture())
    pic(P + "chalk.png", 80, 56, chalk_picture())
    blade, other = scissor_pictures()
    pic(P + "scissorBlade.png", 90, 70, blade)
    pic(P + "scissorBack.png", 90, 70, other)
    pic(P + "sewingTable.png", 260, 200, sewing_table())
    pic(P + "machine.png", 200, 170, machine_picture())
    pic(P + "needle.png", 20, 50, needle_picture())
    pic(P + "wheel.png", 56, 56, wheel_picture())
    pic(P + "tape.png", 180, 24, tape_picture())
    pic(P + "dressHanging.png", 110, 200, hanging_dress_picture())
    for i, st in enumerate(STONES, 1):
        pic(f"{P}stones/{i}.png", 80, 80, stone_picture(*st))
    pic(P + "grid.png", 310, 210, grid_picture())
    pic(P + "tick.png", 88, 88, tick_picture())
    pic(P + "stars.png", 300, 300, stars_picture())
    for i, (icon, colour) in enumerate(ring_icons(), 1):
        pic(f"{P}ring{i}.png", 88, 88, ui.round_button(icon, colour, 88))
    pic(P + "text1.png", 320, 120, bubble(["I need a", "new dress!"], size=28, tail="left"))
    pic(P + "text2.png", 320, 120, bubble(["Now let me", "measure you!"], size=28, tail="right"))
    pic(P + "text3.png", 320, 120, bubble(["Your dress is ready!", "Try it on!"], size=24, tail="right"))


# ---------------------------------------------------------------------------------------------
# Nodes with their own timeline files

def popup_tailor():
    """"popUp1" / "popBg" / "text", stored in its out pose (scale 0)."""
    return s.node("popUp1", z=9, children=[
        s.node("popBg", position=POP_TAILOR, scale=0, opacity=0, children=[
            s.sprite("text", P + "text2.png")])])


def popup_tailor_timeline():
    """"popAni" (0-300): pops in with a little wobble, stays about 4.3 s and pops out."""
    return [s.anim("popAni", 0, 300)], [
        s.track("popBg", "scale", [(0, 0, "backOut"), (22, 1), (272, 1, "sineIn"), (290, 0), (300, 0)]),
        s.track("popBg", "opacity", [(0, 0), (8, 255), (280, 255), (290, 0), (300, 0)]),
        s.track("popBg", "rotation", [(0, 0), (22, 0, "sineInOut"), (34, 4, "sineInOut"), (46, -3, "sineInOut"),
                                      (58, 0), (300, 0)]),
    ]


def machine_btn():
    return s.node("machineBtn", position=MACHINE_BTN, size=(84, 84), anchor=(0.5, 0.5), z=4, children=[
        s.sprite("machineBtnPic", P + "machineBtn.png", position=(42, 42))])


def machine_btn_timeline():
    """"btnAni" (0-80): still until frame 20 (where the level parks it), then a pulse."""
    return [s.anim("btnAni", 0, 80)], [
        s.track("machineBtnPic", "scale", [(0, 1), (20, 1), (50, 1.2, "sineInOut"), (80, 1, "sineInOut")]),
        s.track("machineBtnPic", "rotation", [(0, 0), (20, 0), (35, -8, "sineInOut"), (65, 8, "sineInOut"),
                                              (80, 0)]),
    ]


def btns():
    """The tool panel: three ring buttons down the left edge (pencil, scissors, stones)."""
    # "btnsBar" is the plain holder the shared "btnsIn.csb" timeline pops in with the rings.
    return s.node("btns", z=5, children=[s.node("btnsBar", position=(62, 340), size=(88, 300), anchor=(0.5, 0.5))] + [
        s.node(f"ring{i}", position=RINGS[i - 1], size=(88, 88), anchor=(0.5, 0.5), children=[
            s.sprite(f"ring{i}Icon", f"{P}ring{i}.png", position=(44, 44))]) for i in (1, 2, 3)])


# ---------------------------------------------------------------------------------------------
# The story of "designerShop.csb"

def sheet_point(x, y):
    """A point of the sheet picture (SVG coordinates) in design points."""
    return (SHEET_AT[0] - SHEET[0] / 2 + x, SHEET_AT[1] + SHEET[1] / 2 - y)


CLOTH_AT = sheet_point(DRESS_BOX[0] + DRESS_BOX[2] / 2, DRESS_BOX[1] + DRESS_BOX[3] / 2)


def story():
    st = Story()
    r = st.rest
    r("shelfRoll", "visible", True)
    r("sheet", "visible", False)
    r("sheet", "scale", 0.2)
    r("scrapL", "position", [SHEET[0] / 2, SHEET[1] / 2])
    r("scrapL", "opacity", 255)
    r("scrapR", "position", [SHEET[0] / 2, SHEET[1] / 2])
    r("scrapR", "opacity", 255)
    r("clothDress", "opacity", 255)
    r("pattern", "opacity", 0)
    r("chalkMarks", "opacity", 0)
    r("sheetEdge", "opacity", 255)
    r("pencil", "visible", False)
    r("pencil", "position", list(sheet_point(80, 10)))
    r("chalk", "position", list(CHALK_HOME))
    r("chalk", "rotation", 0)
    r("scissor", "position", list(SCISSOR_HOME))
    r("scissor", "rotation", 0)
    r("scissorBlade", "rotation", 0)
    r("cloth4Stitch", "opacity", 0)
    r("stitches", "opacity", 0)
    r("needle", "position", [46, 67])
    r("wheel", "rotation", 0)
    r("mainGirl", "position", list(GIRL_IN))
    r("tape", "visible", False)
    r("tape", "scale", [0.1, 1])
    r("tape", "position", [GIRL_MEASURE[0], 318])
    r("tape", "rotation", 0)
    r("flyingDress", "visible", False)
    r("flyingDress", "position", list(HOOK))
    r("flyingDress", "opacity", 0)
    r("flyingDress", "scale", 1)
    r("dressHanging", "opacity", 0)
    r("dressHanging", "scale", 0.3)
    r("newDress", "opacity", 0)
    r("fitStars", "visible", False)
    r("fitStars", "scale", 0.3)
    r("fitStars", "rotation", 0)
    r("fitStars", "opacity", 255)
    r("fitStars", "position", list(GIRL_MEASURE))

    # ani1: the roll leaves the shelf; the sheet unrolls on the table as the cloth lands
    st.play("ani1", 0, 110, {
        ("shelfRoll", "visible"): [(1, False)],
        ("sheet", "visible"): [(24, True)],
        ("sheet", "scale"): [(24, 0.2, "backOut"), (60, 1.0)],
    })
    st.set("mainGirl", "position", list(GIRL_TABLE))       # the level walks her to the table

    # ani2: the pencil draws the dress on the cloth
    outline = [(80, 10), (110, 10), (114, 30), (108, 44), (132, 90), (58, 90), (82, 44), (76, 30), (80, 10)]
    pen = [(0, list(sheet_point(80, 10)))]
    for i, (x, y) in enumerate(outline[1:], 1):
        pen.append((10 + i * 20, list(sheet_point(x, y))))
    st.set("pencil", "position", pen[0][1])
    st.play("ani2", 120, 190, {
        ("pencil", "visible"): [(0, True), (186, False)],
        ("pencil", "position"): [(k[0], k[1], "sineInOut") for k in pen],
        ("pattern", "opacity"): [(10, 0), (170, 255)],
    })

    # ani3: the chalk marks the corners
    marks = [(78, 20), (112, 20), (120, 88), (70, 88)]
    chalk = [(0, list(CHALK_HOME), "sineInOut")]
    for i, (x, y) in enumerate(marks):
        chalk.append((20 + i * 25, list(sheet_point(x, y - 20)), "sineInOut"))
    chalk.append((140, list(CHALK_HOME)))
    st.play("ani3", 310, 150, {
        ("chalk", "position"): chalk,
        ("chalk", "rotation"): [(0, 0), (20, -20, "sineInOut"), (120, -20, "sineInOut"), (140, 0)],
        ("chalkMarks", "opacity"): [(20, 0), (120, 255)],
    })

    # ani4: the scissors come to the left edge of the dress and snip
    cut_l = list(sheet_point(82, 6))
    snips = [(0, 0)] + [(50 + i * 18 + d, a, "sineInOut") for i in range(4) for d, a in ((0, 0), (9, -22))] + [(130, 0)]
    st.play("ani4", 470, 130, {
        ("scissor", "position"): hold_move(list(SCISSOR_HOME), cut_l, 0, 40),
        ("scissor", "rotation"): hold_move(0, 90, 0, 40),
        ("scissorBlade", "rotation"): snips,
    })

    # ani5: the first cut, down the left side; the left scrap slides away
    path_l = [sheet_point(82, 6), sheet_point(82, 44), sheet_point(58, 94)]
    cut_r = list(sheet_point(110, 6))
    snip5 = [(0, 0)] + [(i * 14 + d, a, "sineInOut") for i in range(8) for d, a in ((0, 0), (7, -22))] + [(120, 0)]
    st.play("ani5", 610, 140, {
        ("scissor", "position"): [(0, list(path_l[0])), (50, list(path_l[1])), (100, list(path_l[2]), "sineInOut"),
                                  (130, cut_r)],
        ("scissor", "rotation"): [(0, 90), (50, 90), (60, 115, "sineInOut"), (100, 115), (130, 90)],
        ("scissorBlade", "rotation"): snip5,
        ("scrapL", "position"): hold_move([95, 50], [55, 40], 100, 130),
        ("scrapL", "opacity"): hold_move(255, 0, 105, 135, "linear"),
        ("sheetEdge", "opacity"): [(100, 255), (104, 0)],
    })

    # ani6: the second cut; the right scrap slides away, the cut piece is the dress to sew
    path_r = [sheet_point(110, 6), sheet_point(108, 44), sheet_point(132, 94)]
    st.play("ani6", 760, 200, {
        ("scissor", "position"): [(0, list(path_r[0])), (50, list(path_r[1])), (100, list(path_r[2]), "sineInOut"),
                                  (150, list(SCISSOR_HOME))],
        ("scissor", "rotation"): [(0, 90), (50, 90), (60, 64, "sineInOut"), (100, 64), (150, 0)],
        ("scissorBlade", "rotation"): snip5,
        ("scrapR", "position"): hold_move([95, 50], [140, 40], 100, 130),
        ("scrapR", "opacity"): hold_move(255, 0, 105, 135, "linear"),
        ("cloth4Stitch", "opacity"): [(130, 0), (150, 255)],
        ("clothDress", "opacity"): [(150, 255), (151, 0)],
        ("pattern", "opacity"): [(150, 255), (151, 0)],
        ("chalkMarks", "opacity"): [(150, 255), (151, 0)],
        ("sheet", "visible"): [(151, False)],
    })
    # (the level carries the piece to the machine)

    # ani7: sewing: the needle bobs, the wheel turns and the stitches appear
    needle = [(0, [46, 67])]
    for i in range(20):
        needle += [(i * 10 + 5, [46, 58], "sineInOut"), (i * 10 + 10, [46, 67], "sineInOut")]
    st.play("ani7", 1500, 220, {
        ("needle", "position"): needle,
        ("wheel", "rotation"): [(0, 0), (200, 1440)],
        ("stitches", "opacity"): [(10, 0), (200, 255)],
    })
    st.set("wheel", "rotation", 0)

    # ani8: the girl steps up to the tailor, who measures her with the tape
    walk = [(0, list(GIRL_TABLE))]
    for i in range(1, 7):
        x = GIRL_TABLE[0] + (GIRL_MEASURE[0] - GIRL_TABLE[0]) * i / 6
        walk += [(i * 20 - 10, [x - 26, GIRL_TABLE[1] + 14], "sineOut"), (i * 20, [x, GIRL_TABLE[1]], "sineIn")]
    st.play("ani8", 1730, 300, {
        ("mainGirl", "position"): walk,
        ("tape", "visible"): [(130, True)],
        ("tape", "scale"): [(130, [0.1, 1], "backOut"), (160, [1, 1])],
        ("tape", "position"): [(160, [GIRL_MEASURE[0], 318], "sineInOut"), (210, [GIRL_MEASURE[0], 395], "sineInOut"),
                               (260, [GIRL_MEASURE[0], 260], "sineInOut"), (300, [GIRL_MEASURE[0], 318])],
    })

    # ani12 (looping): the tape sways while she waits to try the dress
    st.play("ani12", 2040, 60, {
        ("tape", "rotation"): [(0, 0, "sineInOut"), (15, 5, "sineInOut"), (45, -5, "sineInOut"), (60, 0)],
        ("tape", "scale"): [(0, [1, 1], "sineInOut"), (30, [1.06, 1], "sineInOut"), (60, [1, 1])],
    })

    # frame 981: after the measuring, the tape put away; the fitting starts from here
    st.set("tape", "visible", False)
    st.set("tape", "rotation", 0)
    st.set("tape", "scale", [0.1, 1])
    st.set("tape", "position", [GIRL_MEASURE[0], 318])
    st.still(981)

    # ani9: the sewn dress leaves the machine and hangs on the hook (a stand-in: "dressHanging"
    # itself is the level's, shown at the very end)
    st.play("ani9", 990, 110, {
        ("cloth4Stitch", "opacity"): [(0, 255), (30, 0)],
        ("flyingDress", "visible"): [(20, True)],
        ("flyingDress", "opacity"): [(20, 0), (50, 255)],
        ("flyingDress", "scale"): [(20, 0.3, "backOut"), (60, 1.0)],
    })

    # ani10: the dress flies to the girl and she wears it, with a ring of stars
    girl_chest = [GIRL_MEASURE[0], 400]          # the hanger's hook, so the dress lands on her
    st.play("ani10", 1110, 170, {
        ("flyingDress", "position"): hold_move(list(HOOK), girl_chest, 10, 70),
        ("flyingDress", "scale"): hold_move(1.0, 0.6, 10, 70),
        ("flyingDress", "opacity"): hold_move(255, 0, 60, 80, "linear"),
        ("flyingDress", "visible"): [(80, False)],
        ("newDress", "opacity"): hold_move(0, 255, 64, 90, "linear"),
        ("fitStars", "visible"): [(64, True), (170, False)],
        ("fitStars", "scale"): hold_move(0.3, 1.3, 64, 120, "sineOut"),
        ("fitStars", "rotation"): hold_move(0, 120, 64, 170, "linear"),
        ("fitStars", "opacity"): hold_move(255, 0, 120, 170, "linear"),
    })
    st.set("mainGirl", "position", list(GIRL_TABLE))       # the level walks her back
    st.set("fitStars", "position", list(GIRL_TABLE))
    st.set("fitStars", "scale", 0.3)
    st.set("fitStars", "rotation", 0)
    st.set("fitStars", "opacity", 255)

    # ani11: the finish: stars around the girl, and a dress like hers pops onto the hook
    st.play("ani11", 1300, 150, {
        ("fitStars", "visible"): [(0, True), (150, False)],
        ("fitStars", "scale"): [(0, 0.3, "sineOut"), (60, 1.4)],
        ("fitStars", "rotation"): [(0, 0), (150, -180)],
        ("fitStars", "opacity"): [(90, 255), (150, 0)],
        ("dressHanging", "opacity"): [(30, 0), (50, 255)],
        ("dressHanging", "scale"): [(30, 0.3, "backOut"), (70, 1.0)],
    })
    return st


# What the level itself moves, shows, hides or pulses: the story never writes these.
LEVEL_OWNED = ({(n, p) for n in ("selectedCloth", "cloth4Stitch", "ring1", "ring2", "ring3", "btns")
                for p in ("position", "visible")} |
               {(n, "visible") for n in ("tickBtn", "grid", "stoneOnDress", "dressHanging",
                                         *[f"gridStone{i}" for i in range(1, 7)])} |
               {("stoneOnDress", "picture"), ("tickBtn", "scale"), ("chalk", "scale"), ("scissor", "scale"),
                ("popUp", "position"), ("popUp1", "position"), ("text", "picture")})


def build(ctx):
    pictures(ctx)
    ctx.picture(P + "machineBtn.png", 84, 84, machine_btn_picture())
    ctx.scene("popUp_tailor.csb", s.scene(popup_tailor(), *popup_tailor_timeline()))
    ctx.scene("machineBtn.csb", s.scene(machine_btn(), *machine_btn_timeline()))

    sheet = s.node("sheet", position=(SHEET_AT[0] - SHEET[0] / 2, SHEET_AT[1] - SHEET[1] / 2), size=SHEET,
                   visible=False, scale=0.2, z=1, children=[
                       s.sprite(n, f"{P}{n}.png", position=(SHEET[0] / 2, SHEET[1] / 2))
                       for n in ("scrapL", "scrapR", "clothDress", "sheetEdge", "pattern", "chalkMarks")])
    # the sheet node scales about its middle: anchor in the middle of its box
    sheet["anchor"] = [0.5, 0.5]
    sheet["position"] = list(SHEET_AT)

    machine = s.sprite("machine", P + "machine.png", position=(830, 227), z=4, children=[
        s.sprite("needle", P + "needle.png", position=(46, 67), z=-1),
        s.sprite("wheel", P + "wheel.png", position=(160, 95)),
    ])
    root = s.node("root", size=(960, 640), children=[
        s.sprite("shopBg", P + "bg.png", position=(480, 320), z=-5),
        s.sprite("shelfRoll", P + "roll.png", position=ROLL_AT, z=-4),
        s.sprite("cuttingTable", P + "cuttingTable.png", position=(530, 275), z=-3),
        sheet,
        s.sprite("pencil", P + "pencil.png", position=sheet_point(80, 10), anchor=(0.3, 0.1), visible=False, z=3),
        s.sprite("chalk", P + "chalk.png", position=CHALK_HOME, z=2),
        s.sprite("scissor", P + "scissorBack.png", position=SCISSOR_HOME, z=3, children=[
            s.sprite("scissorBlade", P + "scissorBlade.png", position=(45, 35), anchor=(0.5, 0.5))]),
        tailor(ctx),
        s.sprite("sewingTable", P + "sewingTable.png", position=(830, 100), z=3),
        machine,
        machine_btn(),
        s.sprite("cloth4Stitch", P + "clothPiece.png", position=CLOTH_AT, opacity=0, z=5, children=[
            s.sprite("stitches", P + "stitches.png", position=(DRESS_BOX[2] / 2, DRESS_BOX[3] / 2), opacity=0)]),
        s.sprite("dressHanging", P + "dressHanging.png", position=HOOK, anchor=(0.5, 0.9), opacity=0, scale=0.3,
                 z=1, visible=False),
        s.sprite("flyingDress", P + "dressHanging.png", position=HOOK, anchor=(0.5, 0.9), opacity=0, z=8,
                 visible=False),
        main_girl(ctx),
        s.sprite("tape", P + "tape.png", position=(GIRL_MEASURE[0], 318), scale=(0.1, 1), visible=False, z=7),
        s.sprite("fitStars", P + "stars.png", position=GIRL_MEASURE, scale=0.3, visible=False, z=7),
        s.sprite("selectedCloth", P + "roll.png", position=ROLL_AT, z=8, visible=False),
        btns(),
        s.sprite("grid", P + "grid.png", position=GRID_AT, z=10, visible=False),
        *[s.sprite(f"gridStone{i}", f"{P}stones/{i}.png", position=STONE_SLOTS[i - 1], z=11,
                   visible=False) for i in range(1, 7)],
        s.sprite("tickBtn", P + "tick.png", position=TICK_AT, z=11, visible=False),
        s.node("popUp", z=9, children=[
            s.node("popBg", position=POP_GIRL, scale=0, opacity=0, children=[s.sprite("text", P + "text1.png")])]),
        popup_tailor(),
        s.sprite("home", "home.png", position=(50, 590), z=12),
        s.sprite("next", "next_btn.png", position=(120, 590), z=12),
    ])
    st = story()
    clash = LEVEL_OWNED & set(st.keys)
    if clash:
        raise ValueError(f"designerShop.csb: the story writes what the level owns: {sorted(clash)}")
    ctx.scene("designerShop.csb", s.scene(root, st.anims, st.tracks()))
