"""The spa (level 3): "spa.csb" and the timeline files run on its children.

The girl reclines on a mint spa lounger: her head ("face", a skeleton whose "faceBone" carries
"lensBone" / "lens" and "hairBone" with the foam, water and mask layers) sits right of the
middle, her towel-wrapped body runs down to the left and her bare leg rests on the footrest in
the lower left, where the wax layers and strips go. Tools wait on a tray in the lower right
(shampoo and sponge, then the mask bowl and brush, the wax pot, the strip stack, each sliding in
from the right edge when its turn comes), the folded towel on the shelf on the right wall, the
shower button above it and the rose bowl on the left wall.

Timeline files ("spaGirl.csb", "curtain.csb", "roseBtn.csb", "movingRose.csb", "shampoo.csb",
"showerBtn.csb", "shower.csb", "towelBtn.csb", "brush.csb", "wax.csb", "handIndication.csb",
"strip.csb") hold the same subtree as the node of "spa.csb" they run on; button timelines rest
at frame 20, so stopping them there leaves the button still. "spa.csb" itself carries
"shelfAni", run on its root.

Design points, origin bottom-left. Layers drawn on the girl's head are in the unscaled space of
"faceBone" (the chin at (0, 0), the face's middle at (0, 70)); the head is scaled by HEAD_SCALE.
"""
import copy
import math

from lib import scene as s
from lib import svg
from lib.characters import girl, MAIN_GIRL
from lib.palette import (OUTLINE, WHITE, PINK, PINK_DARK, LILAC, LILAC_DARK, MINT, MINT_DARK, SKY,
                         SKY_DARK, BUTTER, BUTTER_DARK, CORAL, CORAL_DARK, CREAM, GOLD, SKIN_LIGHT,
                         CHEEK)

P = "spa/"

# Where the head sits: faceBone at FACE_POS, scaled, so the hair is around (640, 530) and the
# face's middle around (635, 400), where the sponge, towel and brush hints point.
FACE_POS = (635, 309)
HEAD_SCALE = 1.3
DUMMY = ((635, 455), (250, 270))          # head target of sponge, towel and brush

SPONGE_HOME = (812.39, 78.98)
SHAMPOO_POS = (892, 122)
BRUSH_HOME = (762.69, 119.3)             # on screen; starts 300 further right
BOWL_POS = (858, 84)                      # on screen; starts 300 further right
TOWEL_HOME = (863, 391)
SHOWER_BTN_POS = (872, 500)
ROSE_BTN_POS = (318, 536)
WAX_POS = (890, 116)                      # on screen; starts 129 further right, off the edge
STRIP_POS = (842, 116)                    # stack on screen; starts 300 further right

# The three wax spots on the leg, where strip1 is laid (the level moves it there).
SPOTS = [(137, 152), (44, 175), (46, 130)]
# stripRemove sits above-left of a spot: the level moves it to (37, 237) and (41, 151) for
# spots 2 and 3; its picture's flat part lies STRIP_REMOVE_OFF below the node's position.
STRIP_REMOVE_START = (131, 193)
STRIP_REMOVE_OFF = (6, -41)
HAND_IND_POS = (-33.99, 38.85)            # where the level puts handIndication back
HAND_IND_PIC = (150, 118)                 # its picture inside it, over the leg: (116, 157)
DUMMY1 = ((98, 160), (230, 170))          # leg target of the wax hand

STILL = 20                                # button timelines rest at this frame


def _y(y, h=640):
    return h - y


# ---------------------------------------------------------------------------------------------
# Background, lounger, body


def background():
    w, h = 960, 640
    tiles = []
    for row in range(0, 9):
        y = 40 + row * 46
        tiles.append(svg.line(0, y, 960, y, "#c4e9f7", 2))
    for col in range(0, 21):
        x = col * 48 + (0 if col % 2 else 0)
        tiles.append(svg.line(x, 0, x, 430, "#c4e9f7", 2))
    bubbles = "".join(svg.circle(x, y, r, "#ffffff", "#ffffff", 2, opacity=0.55) for x, y, r in
                      ((430, 70, 12), (470, 120, 7), (760, 60, 10), (560, 40, 6), (250, 150, 9),
                       (900, 250, 8), (520, 180, 5)))
    return svg.doc(w, h, [
        svg.rect(0, 0, w, h, 0, "#e4f6ff", None),
        *tiles,
        # a round window with a view of the sky
        svg.circle(560, 150, 92, WHITE), svg.circle(560, 150, 78, "#bfe8ff"),
        svg.path("M490,190 C520,170 560,176 590,196 C610,170 650,176 640,205 L490,205 Z", WHITE, None),
        svg.line(560, 72, 560, 228, WHITE, 8), svg.line(482, 150, 638, 150, WHITE, 8),
        svg.circle(560, 150, 78, "none", OUTLINE, 3),
        svg.highlight(520, 100, 22, 10, 0.5),
        bubbles,
        # a mint wainscot and the floor
        svg.rect(-4, 430, 968, 40, 0, MINT),
        svg.rect(-4, 466, 968, 178, 0, "#c9f2e3"),
        *[svg.line(x, 470, x - 60, 640, "#aee6d2", 3) for x in range(40, 1040, 110)],
        # a leafy plant in the corner
        svg.path("M780,430 C760,380 770,330 800,300 C800,350 795,390 800,430 Z", MINT_DARK),
        svg.path("M800,430 C810,370 840,330 880,320 C860,360 830,400 815,430 Z", MINT_DARK),
        svg.path("M792,430 C770,400 730,380 700,384 C722,404 750,420 776,432 Z", MINT_DARK),
        svg.rect(770, 420, 56, 60, 12, CORAL),
        svg.highlight(786, 436, 8, 12, 0.4),
    ])


def lounger():
    """The spa lounger under the girl, 760 x 340 placed with its bottom-left at (0, 20)."""
    w, h = 760, 340

    def Y(y):
        return h - (y - 20)
    return svg.doc(w, h, [
        # headrest behind the head
        svg.rect(520, Y(470), 230, 190, 70, SKY),
        svg.rect(536, Y(456), 198, 160, 60, "#b4e4ff", None),
        # backrest and seat
        svg.path(f"M420,{Y(330)} C480,{Y(360)} 600,{Y(350)} 740,{Y(300)} L740,{Y(180)} "
                 f"L380,{Y(170)} Z", SKY),
        svg.path(f"M20,{Y(95)} C20,{Y(115)} 40,{Y(122)} 60,{Y(122)} L700,{Y(130)} C720,{Y(130)} "
                 f"740,{Y(120)} 740,{Y(100)} L740,{Y(80)} L20,{Y(78)} Z", MINT),
        svg.highlight(380, Y(112), 240, 5, 0.45),
        # legs of the lounger
        svg.rect(60, Y(80), 26, 58, 8, MINT_DARK), svg.rect(680, Y(80), 26, 58, 8, MINT_DARK),
        svg.rect(360, Y(80), 26, 58, 8, MINT_DARK),
    ])


def body():
    """The girl's towel-wrapped body and her bare leg, 760 x 330 with its bottom-left at (0, 20).
    The neck meets the chin at FACE_POS; the leg lies along the footrest with the knee near
    x 340 and the foot up at the left edge; the wax spots (SPOTS) sit on the shin and the ankle."""
    w, h = 760, 330

    def Y(y):
        return h - (y - 20)
    skin = SKIN_LIGHT
    leg = (f"M350,{Y(206)} C250,{Y(200)} 140,{Y(204)} 78,{Y(200)} C60,{Y(214)} 52,{Y(238)} 40,{Y(254)} "
           f"C30,{Y(268)} 8,{Y(266)} 6,{Y(248)} L4,{Y(132)} C4,{Y(112)} 18,{Y(104)} 40,{Y(106)} "
           f"C120,{Y(110)} 230,{Y(108)} 350,{Y(112)} Z")
    toes = "".join(svg.circle(x, Y(y), 7, skin) for x, y in ((12, 262), (25, 266), (38, 258)))
    neck = svg.rect(616, Y(318), 38, 70, 12, skin)
    shoulders = svg.path(f"M560,{Y(240)} C566,{Y(266)} 600,{Y(276)} 635,{Y(276)} C670,{Y(276)} 704,{Y(266)} "
                         f"710,{Y(240)} L706,{Y(220)} L566,{Y(220)} Z", skin)
    towel = (f"M712,{Y(236)} C716,{Y(210)} 706,{Y(170)} 680,{Y(150)} C600,{Y(110)} 480,{Y(96)} 330,{Y(100)} "
             f"C300,{Y(120)} 296,{Y(186)} 330,{Y(214)} C420,{Y(214)} 500,{Y(228)} 556,{Y(252)} "
             f"C600,{Y(246)} 670,{Y(246)} 712,{Y(236)} Z")
    stripes = "".join(svg.path(f"M{x},{Y(y0)} C{x + 16},{Y(y0 + 40)} {x + 20},{Y(y0 + 80)} {x + 22},{Y(y0 + 112)}",
                               "none", WHITE, 7) for x, y0 in ((390, 102), (470, 104), (550, 112)))
    hem = svg.path(f"M556,{Y(252)} C600,{Y(248)} 670,{Y(248)} 712,{Y(236)}", "none", PINK_DARK, 8)
    arm = (f"M572,{Y(262)} C556,{Y(250)} 530,{Y(214)} 500,{Y(186)} L484,{Y(170)} C500,{Y(160)} 522,{Y(170)} "
           f"540,{Y(196)} C556,{Y(218)} 580,{Y(236)} 596,{Y(246)} Z")
    hand = svg.ellipse(486, Y(172), 17, 14, skin, rot=-30)
    return svg.doc(w, h, [
        svg.path(leg, skin),
        svg.path(f"M66,{Y(204)} C62,{Y(190)} 62,{Y(170)} 66,{Y(150)}", "none", CHEEK, 3),
        toes,
        svg.highlight(200, Y(180), 90, 6, 0.35),
        neck, shoulders,
        svg.path(towel, PINK), stripes, hem,
        svg.path(arm, skin), hand,
        svg.highlight(610, Y(262), 20, 5, 0.4),
    ])


def hair_back_picture(hair):
    """Her hair fanned out on the headrest, 240 x 200 with its bottom at 20 below the chin
    (faceBone space); the head's middle is at (120, 110)."""
    d = ("M120,8 C186,8 226,56 224,118 C224,146 232,168 226,186 C212,196 198,184 186,192 "
         "C172,198 162,186 150,190 L90,190 C78,186 68,198 54,192 C42,184 28,196 14,186 "
         "C8,168 16,146 16,118 C14,56 54,8 120,8 Z")
    return svg.doc(240, 200, [svg.path(d, hair),
                              svg.path("M30,150 C36,170 44,178 56,182", "none", OUTLINE, 2.5),
                              svg.path("M210,150 C204,170 196,178 184,182", "none", OUTLINE, 2.5)])


def curtain_picture():
    w, h = 150, 640
    folds = "".join(svg.path(f"M{x},20 C{x + 8},200 {x - 10},420 {x + 4},600", "none", PINK_DARK, 4)
                    for x in (34, 70, 106))
    return svg.doc(w, h, [
        svg.path("M0,0 L140,0 C150,120 120,260 96,330 C80,380 110,470 130,640 L0,640 Z", PINK),
        folds,
        svg.rect(-10, 0, 170, 26, 10, BUTTER),
        svg.path("M60,340 C80,330 110,330 120,350 C110,372 80,372 60,360 Z", LILAC),
        svg.highlight(40, 120, 10, 60, 0.35),
    ])


def shelf_picture():
    return svg.doc(200, 40, [svg.rect(4, 4, 192, 18, 8, CORAL), svg.rect(18, 20, 16, 16, 4, CORAL_DARK),
                             svg.rect(166, 20, 16, 16, 4, CORAL_DARK), svg.highlight(90, 10, 60, 3, 0.5)])


def jar_picture(fill, lid):
    return svg.doc(44, 60, [svg.rect(4, 14, 36, 42, 12, fill), svg.rect(8, 4, 28, 12, 4, lid),
                            svg.highlight(14, 28, 5, 10, 0.5)])


def candle_picture():
    return svg.doc(40, 60, [svg.path("M20,2 C28,12 26,22 20,24 C14,22 12,12 20,2 Z", BUTTER_DARK),
                            svg.rect(8, 26, 24, 30, 8, LILAC), svg.highlight(15, 36, 3, 7, 0.5)])


# ---------------------------------------------------------------------------------------------
# The girl's head and the layers on it


def foam_picture(kind):
    """Three foam clouds, each sized for its place on the hair (faceBone space)."""
    if kind == 1:      # the crown: 200 x 90, bottom-left at (-100, 140)
        w, h, dots = 200, 90, ((30, 62, 22), (62, 44, 28), (100, 36, 32), (140, 44, 28), (172, 62, 22),
                               (82, 66, 20), (122, 66, 20))
    elif kind == 2:    # the left side: 80 x 130, bottom-left at (-122, 40)
        w, h, dots = 80, 130, ((40, 24, 22), (30, 58, 24), (46, 92, 22), (36, 114, 14), (58, 60, 14))
    else:              # the right side: 80 x 130, bottom-left at (42, 40)
        w, h, dots = 80, 130, ((40, 24, 22), (50, 58, 24), (34, 92, 22), (44, 114, 14), (22, 60, 14))
    body = [svg.circle(x, y, r, WHITE, OUTLINE, 2.5) for x, y, r in dots]
    body += [svg.circle(x, y, r - 3, WHITE, None) for x, y, r in dots]
    tint = ("#ffd6ec", "#d4f1ff", "#e6dcff")[kind - 1]
    body += [svg.circle(x - r * 0.25, y + r * 0.2, r * 0.45, tint, None, opacity=0.9) for x, y, r in dots[::2]]
    body += [svg.circle(x - r * 0.4, y - r * 0.4, r * 0.18, WHITE, "#b8e4ff", 1.5) for x, y, r in dots[1::2]]
    return svg.doc(w, h, body)


FOAM = {1: ((-100, 140), (200, 90)), 2: ((-122, 40), (80, 130)), 3: ((42, 40), (80, 130))}


def drop(x, y, s, fill=SKY):
    return (svg.path(f"M{x},{y - 1.6 * s} C{x + s},{y - 0.4 * s} {x + s},{y + s} {x},{y + s} "
                     f"C{x - s},{y + s} {x - s},{y - 0.4 * s} {x},{y - 1.6 * s} Z", fill, OUTLINE, 2) +
            svg.circle(x - s * 0.35, y + s * 0.1, s * 0.25, WHITE, None))


def water_picture():
    """240 x 240, bottom-left at (-120, -20): drops over the hair, the forehead and the cheeks,
    clear of the eyes, with a wet sheen on the hair."""
    w, h = 240, 240

    def at(x, y):        # faceBone space -> picture
        return x + 120, h - (y + 20)
    body = []
    for x0 in (-70, -20, 30):
        ax, ay = at(x0, 190)
        bx, by = at(x0 + 30, 170)
        body.append(svg.path(f"M{ax},{ay} Q{ax + 20},{ay - 8} {bx},{by}", "none", WHITE, 4))
    for x, y, sz in ((-80, 170, 8), (-40, 196, 7), (10, 182, 9), (60, 192, 7), (88, 160, 8),
                     (-100, 120, 9), (104, 110, 8), (-96, 64, 7), (100, 52, 8),
                     (-58, 100, 6), (62, 104, 6), (-20, 120, 5), (24, 126, 6),
                     (-52, 30, 6), (54, 34, 6), (0, 0, 6), (-108, 10, 7), (112, -4, 7)):
        px, py = at(x, y)
        body.append(drop(px, py, sz))
    return svg.doc(w, h, body)


def mask_picture():
    """The face mask, 160 x 110 with its bottom-left at (-80, 0): the face below the fringe,
    with holes round the eyes (room for the pupils) and the mouth."""
    w, h = 160, 110

    def at(x, y):
        return x + 80, h - y
    cx, cy = at(0, 60)
    outer = (f"M{at(-70, 70)[0]},{at(-70, 70)[1]} C{at(-74, 30)[0]},{at(-74, 30)[1]} "
             f"{at(-40, 4)[0]},{at(-40, 4)[1]} {at(0, 4)[0]},{at(0, 4)[1]} "
             f"C{at(40, 4)[0]},{at(40, 4)[1]} {at(74, 30)[0]},{at(74, 30)[1]} {at(70, 70)[0]},{at(70, 70)[1]} "
             f"C{at(66, 92)[0]},{at(66, 92)[1]} {at(40, 100)[0]},{at(40, 100)[1]} {at(0, 100)[0]},{at(0, 100)[1]} "
             f"C{at(-40, 100)[0]},{at(-40, 100)[1]} {at(-66, 92)[0]},{at(-66, 92)[1]} "
             f"{at(-70, 70)[0]},{at(-70, 70)[1]} Z")

    def hole(x, y, rx, ry):
        px, py = at(x, y)
        return (f" M{px - rx},{py} A{rx},{ry} 0 1 0 {px + rx},{py} A{rx},{ry} 0 1 0 {px - rx},{py} Z")
    d = outer + hole(-28, 60, 22, 26) + hole(28, 60, 22, 26) + hole(0, 22, 18, 11)
    dots = "".join(svg.circle(*at(x, y), 2.6, "#c8f5d8", None) for x, y in
                   ((-50, 30), (-36, 88), (0, 88), (36, 88), (50, 30), (-58, 56), (58, 56), (-20, 40), (20, 40)))
    cucumber = "".join(svg.circle(*at(x, 34), 9, "#c9f29a", MINT_DARK, 2) + svg.circle(*at(x, 34), 4, "#eaffd0", None)
                       for x in (-52, 52))
    return svg.doc(w, h, [svg.path(d, "#8fe0a8", OUTLINE, 2.5, extra=' fill-rule="evenodd"'), dots, cucumber])


def head_tree(ctx):
    """The "face" skeleton: faceBone straight below it with lensBone / lens and hairBone (foam,
    water and mask layers). Built from the girl builder's face; her hair's back piece, fanned out
    on the headrest, hangs on the face bone so the head tilts as one."""
    full = girl(ctx, "spaGirl", MAIN_GIRL)
    face = copy.deepcopy(s.find(full, "faceBone"))
    hair_back = s.sprite("hairBack", ctx.picture(P + "hairBack.png", 240, 200, hair_back_picture(MAIN_GIRL.hair)),
                         position=(0, -20), anchor=(0.5, 0), z=-2)
    face["position"] = [0, 0]
    face.pop("z", None)
    layers = [s.sprite(f"foam{k}", ctx.picture(f"{P}foam{k}.png", wh[0], wh[1], foam_picture(k)),
                       position=xy, anchor=(0, 0), opacity=0, z=2)
              for k, (xy, wh) in FOAM.items()]
    layers.append(s.sprite("waterDrops", ctx.picture(f"{P}waterDrops.png", 240, 240, water_picture()),
                           position=(-120, -20), anchor=(0, 0), opacity=0, z=3))
    layers.append(s.sprite("mask", ctx.picture(f"{P}mask.png", 160, 110, mask_picture()),
                           position=(-80, 0), anchor=(0, 0), opacity=0, z=1))
    face["children"] = [hair_back] + face["children"] + [s.bone("hairBone", position=(0, 0), z=6,
                                                                  children=layers)]
    return s.skeleton("face", position=FACE_POS, scale=HEAD_SCALE, children=[face])


def girl_timeline():
    """"animation1": she blinks, tilts her head and smiles while she relaxes; a still pose
    at 500 like every girl timeline."""
    t = s.track
    p = "characters/spaGirl/"
    anims = [s.anim("animation1", 0, 180), s.anim("still", 500, 500)]
    tracks = [
        t("faceBone", "rotation", [(0, 0), (45, -4, "sineInOut"), (135, 4, "sineInOut"), (180, 0, "sineInOut"),
                                   (500, 0)]),
        t("lids", "visible", [(0, False), (60, True), (66, False), (150, True), (156, False), (500, False)]),
        t("cheeks", "scale", [(0, 1), (90, 1.15, "sineInOut"), (180, 1, "sineInOut"), (500, 1)]),
        t("mouth", "picture", [(0, p + "mouth.png"), (80, p + "mouthOpen.png"), (110, p + "mouth.png"),
                               (500, p + "mouth.png")]),
    ]
    return anims, tracks


# ---------------------------------------------------------------------------------------------
# Tools and their pictures


def rose_bowl_picture():
    roses = "".join(svg.circle(x, y, r, c) + svg.path(f"M{x - r * 0.5},{y} Q{x},{y - r * 0.7} {x + r * 0.5},{y}",
                                                        "none", OUTLINE, 2)
                    for x, y, r, c in ((30, 36, 15, PINK), (52, 28, 16, CORAL), (72, 38, 14, PINK_DARK),
                                       (44, 46, 12, "#ffb3da")))
    leaves = svg.ellipse(16, 48, 10, 5, MINT_DARK, rot=-30) + svg.ellipse(84, 50, 10, 5, MINT_DARK, rot=30)
    return svg.doc(100, 90, [leaves, roses,
                             svg.path("M8,52 L92,52 C90,74 74,86 50,86 C26,86 10,74 8,52 Z", SKY),
                             svg.rect(4, 48, 92, 10, 5, SKY_DARK), svg.highlight(30, 66, 10, 5, 0.5)])


def small_shelf_picture(w=130):
    return svg.doc(w, 30, [svg.rect(3, 3, w - 6, 14, 6, CORAL), svg.path(f"M20,16 L30,28 L40,16 Z", CORAL_DARK),
                           svg.path(f"M{w - 40},16 L{w - 30},28 L{w - 20},16 Z", CORAL_DARK)])


def petal_picture(fill, shape):
    if shape == 0:
        d = "M16,3 C28,8 30,24 16,29 C2,24 4,8 16,3 Z"
    elif shape == 1:
        d = "M4,16 C6,4 22,2 28,10 C30,20 20,30 8,28 C4,24 3,20 4,16 Z"
    else:
        d = "M16,4 C22,10 30,12 28,20 C26,28 18,28 16,24 C14,28 6,28 4,20 C2,12 10,10 16,4 Z"
    return svg.doc(32, 32, [svg.path(d, fill, OUTLINE, 2), svg.highlight(13, 12, 4, 2, 0.6)])


PETALS = [((380, 600), 0), ((470, 560), 1), ((560, 610), 2), ((650, 580), 0), ((740, 600), 1),
          ((820, 560), 2), ((420, 470), 2), ((700, 480), 0), ((900, 620), 1), ((520, 500), 1)]


def shampoo_picture():
    return svg.doc(76, 130, [
        svg.rect(28, 4, 20, 18, 5, PINK_DARK), svg.rect(46, 8, 20, 8, 3, PINK_DARK),
        svg.rect(10, 22, 56, 104, 18, LILAC),
        svg.rect(18, 50, 40, 44, 10, WHITE),
        svg.circle(30, 66, 6, PINK, None), svg.circle(44, 76, 8, "#d4f1ff", None), svg.circle(32, 82, 4, LILAC, None),
        svg.highlight(22, 44, 5, 14, 0.5),
    ])


def sponge_picture():
    holes = "".join(svg.ellipse(x, y, rx, ry, BUTTER_DARK, None) for x, y, rx, ry in
                    ((22, 24, 5, 4), (46, 18, 4, 3), (68, 28, 6, 4), (30, 44, 4, 3), (58, 46, 5, 4)))
    return svg.doc(92, 64, [svg.rect(4, 6, 84, 52, 18, BUTTER), holes, svg.highlight(30, 14, 16, 4, 0.5)])


def shower_btn_picture():
    return svg.doc(88, 88, [
        svg.circle(44, 44, 41, SKY), svg.circle(44, 47, 34, "none", WHITE, 2.5),
        svg.path("M30,22 C30,14 52,14 52,22 L52,30", "none", WHITE, 7),
        svg.path("M38,38 L66,38 C66,30 60,28 52,28 C44,28 38,30 38,38 Z", WHITE),
        *[drop(x, y, 4, WHITE) for x, y in ((42, 52), (52, 58), (62, 52), (47, 68), (58, 70))],
        svg.highlight(32, 22, 12, 6, 0.5),
    ])


def shower_head_picture():
    return svg.doc(120, 90, [
        svg.rect(52, 0, 16, 40, 6, "#d9e4ee"),
        svg.path("M14,78 C14,48 36,34 60,34 C84,34 106,48 106,78 Z", "#d9e4ee"),
        svg.rect(8, 72, 104, 14, 7, SKY_DARK),
        *[svg.circle(x, 79, 2.5, WHITE, None) for x in (24, 40, 56, 72, 88, 100)],
        svg.highlight(44, 52, 16, 6, 0.6),
    ])


def shower_stream_picture():
    lines = "".join(svg.path(f"M{x},2 Q{x + (6 if i % 2 else -6)},40 {x},78", "none", "#b4e4ff", 5)
                    for i, x in enumerate((14, 34, 54, 74, 94)))
    return svg.doc(108, 80, [lines] + [svg.path(f"M{x},2 L{x},78", "none", WHITE, 1.5, opacity=0.8)
                                       for x in (14, 54, 94)])


def towel_btn_picture():
    return svg.doc(100, 70, [
        svg.rect(6, 36, 88, 28, 12, SKY), svg.path("M6,50 L94,50", "none", WHITE, 4),
        svg.rect(10, 8, 80, 30, 12, MINT), svg.path("M10,22 L90,22", "none", WHITE, 4),
        svg.highlight(36, 14, 18, 3, 0.55),
    ])


def towel_picture():
    return svg.doc(120, 90, [
        svg.path("M10,20 C40,6 80,6 110,20 L104,80 C76,88 44,88 16,80 Z", MINT),
        svg.path("M16,64 C44,72 76,72 104,64", "none", WHITE, 5),
        svg.path("M14,34 C44,26 76,26 106,34", "none", WHITE, 5),
        *[svg.line(x, 82, x, 88, OUTLINE, 2) for x in (24, 40, 56, 72, 88)],
        svg.highlight(40, 18, 18, 4, 0.5),
    ])


def bowl_picture():
    return svg.doc(100, 60, [
        svg.ellipse(50, 18, 44, 12, "#8fe0a8"),
        svg.path("M6,18 C8,46 28,56 50,56 C72,56 92,46 94,18 Z", CORAL),
        svg.path("M12,30 L88,30", "none", WHITE, 4),
        svg.circle(38, 14, 5, "#c9f29a", MINT_DARK, 2), svg.circle(62, 16, 4, "#c9f29a", MINT_DARK, 2),
        svg.highlight(28, 40, 8, 4, 0.5),
    ])


def brush_picture():
    """Bristles with green mask paste on top, the wooden handle below."""
    return svg.doc(50, 140, [svg.group([
        svg.rect(18, 4, 14, 78, 7, "#e6b07a"), svg.circle(25, 12, 3, OUTLINE, None),
        svg.rect(12, 78, 26, 16, 4, "#d9e4ee"),
        svg.path("M12,92 L38,92 C42,110 36,128 25,136 C14,128 8,110 12,92 Z", CREAM),
        svg.path("M12,112 C20,118 30,118 38,112 C36,126 30,132 25,136 C20,132 14,126 12,112 Z", "#8fe0a8"),
        svg.highlight(22, 30, 3, 14, 0.5),
    ], "translate(0,140) scale(1,-1)")])


def wax_pot_picture():
    return svg.doc(110, 80, [
        svg.path("M10,16 L100,16 L92,70 C90,76 84,78 78,78 L32,78 C26,78 20,76 18,70 Z", LILAC),
        svg.ellipse(55, 16, 45, 10, BUTTER_DARK),
        svg.ellipse(55, 15, 36, 6, GOLD, None),
        svg.rect(28, 38, 54, 24, 10, WHITE), svg.circle(46, 50, 6, BUTTER, None), svg.circle(64, 50, 6, PINK, None),
        svg.highlight(24, 40, 4, 12, 0.45),
    ])


def wax_lid_picture():
    return svg.doc(110, 40, [svg.ellipse(55, 26, 50, 11, LILAC_DARK), svg.rect(40, 4, 30, 16, 7, PINK),
                             svg.highlight(40, 24, 16, 3, 0.5)])


def wax_steam_picture():
    return svg.doc(80, 60, [svg.path(f"M{x},56 C{x - 10},44 {x + 10},30 {x},18 C{x - 6},10 {x + 2},4 {x + 4},2",
                                     "none", WHITE, 4, opacity=0.85) for x in (20, 40, 60)])


def wax_layer_picture(k):
    """Golden wax on the skin, one shape per spot."""
    shapes = [
        "M10,14 C20,2 40,4 48,12 C56,24 52,44 50,58 C44,68 20,68 12,60 C4,50 4,26 10,14 Z",
        "M14,8 C26,2 42,6 48,16 C54,30 48,40 52,52 C50,64 30,68 18,62 C6,54 10,40 6,30 C4,20 8,12 14,8 Z",
        "M8,20 C8,8 24,4 34,8 C44,4 54,12 52,26 C56,40 50,56 40,62 C28,68 12,64 8,52 C4,42 10,32 8,20 Z",
    ]
    return svg.doc(60, 70, [svg.path(shapes[k - 1], GOLD, BUTTER_DARK, 2.5, opacity=0.92),
                            svg.highlight(22, 22, 7, 11, 0.55), svg.highlight(40, 48, 3, 5, 0.5)])


def wax_hand_picture():
    """An open hand, fingers down-left, with golden wax on the fingertips; its centre is the
    point that touches the skin."""
    return svg.doc(90, 90, [
        svg.group([
            svg.rect(24, 36, 13, 34, 6.5, SKIN_LIGHT), svg.rect(38, 38, 13, 38, 6.5, SKIN_LIGHT),
            svg.rect(52, 36, 13, 34, 6.5, SKIN_LIGHT), svg.rect(12, 30, 12, 26, 6, SKIN_LIGHT),
            svg.path("M24,10 C24,4 66,4 66,10 L68,48 C68,56 24,56 22,48 Z", SKIN_LIGHT),
            svg.path("M64,20 C74,14 84,20 80,30 L68,40", SKIN_LIGHT),
            svg.ellipse(31, 66, 7, 5, GOLD, BUTTER_DARK, 2), svg.ellipse(44, 72, 7, 5, GOLD, BUTTER_DARK, 2),
            svg.ellipse(58, 66, 7, 5, GOLD, BUTTER_DARK, 2),
            svg.rect(20, 0, 50, 12, 6, PINK),
        ], "translate(45,45) scale(1.2) rotate(25) translate(-45,-40)"),
    ])


STRIP_W, STRIP_H = 56, 72


def strip_body(x0, y0):
    return [svg.rect(x0 + 3, y0 + 3, STRIP_W - 6, STRIP_H - 6, 10, CREAM),
            svg.rect(x0 + 10, y0 + 12, STRIP_W - 20, STRIP_H - 24, 6, "#ffd6ec", None),
            svg.heart(x0 + STRIP_W / 2, y0 + STRIP_H / 2, 8, PINK, None)]


def strip_picture():
    return svg.doc(STRIP_W, STRIP_H, strip_body(0, 0))


def strip_remove_picture():
    """The strip half peeled up: the flat part lies STRIP_REMOVE_OFF below the node's point (the
    anchor), the loose end curls up above it."""
    w, h = 70, 150
    # the flat part's centre in picture space (y down): x 35, 40 points above the bottom
    fx, fy = 35, h - 40
    flat = svg.rect(fx - STRIP_W / 2 + 3, fy - 14, STRIP_W - 6, 50, 10, CREAM)
    curl = svg.path(f"M{fx - 25},{fy - 10} C{fx - 30},{fy - 60} {fx - 10},{fy - 96} {fx + 14},{fy - 104} "
                    f"L{fx + 30},{fy - 88} C{fx + 10},{fy - 76} {fx + 22},{fy - 40} {fx + 25},{fy - 10} Z", CREAM)
    back = svg.path(f"M{fx - 14},{fy - 40} C{fx - 12},{fy - 70} {fx},{fy - 86} {fx + 14},{fy - 92}", "none",
                    "#f5d9a8", 6)
    wax = svg.path(f"M{fx - 22},{fy - 14} C{fx - 24},{fy - 50} {fx - 8},{fy - 84} {fx + 14},{fy - 98}", "none",
                   GOLD, 4, opacity=0.8)
    return svg.doc(w, h, [flat, curl, back, wax, svg.heart(fx, fy + 8, 7, PINK, None)])


def strip_pile_picture():
    return svg.doc(110, 70, [svg.rect(8, 34, 94, 30, 10, CREAM), svg.rect(12, 20, 88, 22, 9, "#ffe9c8"),
                             svg.rect(4, 52, 102, 14, 6, PINK), svg.highlight(40, 28, 20, 3, 0.5)])


def strip_top_picture():
    return svg.doc(96, 40, [svg.rect(3, 3, 90, 34, 10, CREAM), svg.heart(48, 20, 7, PINK, None),
                            svg.rect(10, 10, 12, 20, 4, "#ffd6ec", None), svg.rect(74, 10, 12, 20, 4, "#ffd6ec", None)])


def tray_picture():
    return svg.doc(240, 70, [svg.rect(4, 4, 232, 20, 10, CREAM), svg.rect(4, 18, 232, 10, 4, BUTTER_DARK),
                             svg.rect(24, 26, 16, 40, 6, BUTTER_DARK), svg.rect(196, 26, 16, 40, 6, BUTTER_DARK),
                             svg.highlight(80, 10, 50, 3, 0.5)])


# ---------------------------------------------------------------------------------------------
# Nodes that run their own timeline file (the same subtree in "spa.csb" and in the file)


def _bump(name, prop, rest, peak, start=STILL, length=60):
    """Rest until `start` (so the timeline's frame 20 is a still pose), then out to `peak` and back."""
    half = length // 2
    return s.track(name, prop, [(0, rest), (start, rest), (start + half, peak, "sineInOut"),
                                (start + length, rest, "sineInOut")])


def curtain_node(ctx):
    ctx.picture(P + "curtain.png", 150, 640, curtain_picture())
    return s.node("curtain", children=[
        s.sprite("leftCurtain", P + "curtain.png", position=(0, 640), anchor=(0, 1))])


def curtain_timeline():
    return [s.anim("leftCurtainAni", 0, 240)], [
        s.track("leftCurtain", "rotation", [(0, 0), (60, 1.5, "sineInOut"), (180, -1.5, "sineInOut"),
                                            (240, 0, "sineInOut")]),
        s.track("leftCurtain", "scale", [(0, [1, 1]), (120, [1.06, 1], "sineInOut"), (240, [1, 1], "sineInOut")]),
    ]


def rose_btn_node(ctx):
    ctx.picture(P + "roseBowl.png", 100, 90, rose_bowl_picture())
    return s.node("roseBtn", position=ROSE_BTN_POS, size=(100, 90), anchor=(0.5, 0.5), children=[
        s.sprite("roseBowl", P + "roseBowl.png", position=(50, 45))])


def rose_btn_timeline():
    return [s.anim("roseAnimation", 0, 80)], [
        _bump("roseBowl", "scale", 1, 1.15),
        _bump("roseBowl", "rotation", 0, -6),
    ]


def moving_rose_node(ctx):
    colours = (PINK, CORAL, "#ff6fa8")
    for k in range(3):
        ctx.picture(f"{P}petal{k + 1}.png", 32, 32, petal_picture(colours[k], k))
    return s.node("movingRose", children=[
        s.sprite(f"petal{i + 1}", f"{P}petal{shape + 1}.png", position=petal_pos(i, 0))
        for i, (_xy, shape) in enumerate(PETALS)])


def falling(name, pos, cycle, offset, end, sample=30):
    """A position track that runs pos(u) for u from 0 to 1 every `cycle` frames, `offset`
    frames ahead, and jumps back to pos(0) in one frame at each wrap; keys every `sample`
    frames in between. Seamless over 0..end when end is a multiple of cycle."""
    def u(f):
        return ((f + offset) % cycle) / cycle
    keys = {f: (f, pos(u(f))) for f in range(0, end + 1, sample)}
    first = (cycle - offset % cycle) % cycle or cycle
    for wf in range(first, end + 1, cycle):
        keys[wf - 1] = (wf - 1, pos((cycle - 1) / cycle), "step")
        keys[wf] = (wf, pos(0))
    keys[end] = (end, pos(u(end)))
    return s.track(name, "position", list(keys.values()))


ROSE_LOOP = 240


def petal_pos(i, f):
    """Where petal i is at frame f of the loop: it falls 300 points a loop, swaying."""
    (x, y), _shape = PETALS[i]
    side = 1 if i % 2 else -1
    u = ((f + i * 53) % ROSE_LOOP) / ROSE_LOOP
    return [round(x + side * 22 * math.sin(u * 4 * math.pi), 2), round(y - 300 * u, 2)]


def moving_rose_timeline():
    tracks = []
    for i in range(len(PETALS)):
        (x, y), _shape = PETALS[i]
        side = 1 if i % 2 else -1

        def pos(u, x=x, y=y, side=side):
            return [round(x + side * 22 * math.sin(u * 4 * math.pi), 2), round(y - 300 * u, 2)]
        tracks.append(falling(f"petal{i + 1}", pos, ROSE_LOOP, (i * 53) % ROSE_LOOP, ROSE_LOOP))
        tracks.append(s.track(f"petal{i + 1}", "rotation", [(0, 0), (120, 160 * side, "sineInOut"),
                                                            (ROSE_LOOP, 0, "sineInOut")]))
    return [s.anim("roseMoveAni", 0, ROSE_LOOP)], tracks


def shampoo_node(ctx):
    ctx.picture(P + "shampoo.png", 76, 130, shampoo_picture())
    return s.node("shampoo", position=SHAMPOO_POS, size=(76, 130), anchor=(0.5, 0.5), children=[
        s.sprite("shampooPic", P + "shampoo.png", position=(38, 65))])


def shampoo_timeline():
    return [s.anim("shampooAni", 0, 80)], [
        s.track("shampooPic", "rotation", [(0, 0), (STILL, 0), (35, -8, "sineInOut"), (50, 8, "sineInOut"),
                                           (65, -4, "sineInOut"), (80, 0, "sineInOut")]),
        _bump("shampooPic", "scale", 1, 1.1),
    ]


def shower_btn_node(ctx):
    ctx.picture(P + "showerBtn.png", 88, 88, shower_btn_picture())
    return s.node("showerBtn", position=SHOWER_BTN_POS, size=(88, 88), anchor=(0.5, 0.5), children=[
        s.sprite("showerBtnPic", P + "showerBtn.png", position=(44, 44))])


def shower_btn_timeline():
    return [s.anim("showerBtnAni", 0, 80)], [_bump("showerBtnPic", "scale", 1, 1.18)]


SHOWER_AT = (648, 608)
SHOWER_DROPS = [-40, -14, 12, 38, -26, 26]


def shower_drop_pos(dx, u):
    x, y = SHOWER_AT
    return [round(x + dx * (1 + 0.3 * u), 2), round(y - 30 - 80 * u, 2)]


def shower_node(ctx):
    ctx.picture(P + "showerHead.png", 120, 90, shower_head_picture())
    ctx.picture(P + "showerStream.png", 108, 80, shower_stream_picture())
    ctx.picture(P + "showerDrop.png", 16, 22, svg.doc(16, 22, drop(8, 13, 6)))
    x, y = SHOWER_AT
    kids = [s.sprite("showerHead", P + "showerHead.png", position=(x, y + 20), z=2),
            s.sprite("showerStream", P + "showerStream.png", position=(x, y - 60), z=1)]
    kids += [s.sprite(f"showerDrop{i + 1}", P + "showerDrop.png", position=shower_drop_pos(dx, (i * 7) / 30))
             for i, dx in enumerate(SHOWER_DROPS)]
    return s.node("shower", children=kids)


def shower_timeline():
    """4 s of running water: the drops fall from the head to the hair over and over."""
    x, y = SHOWER_AT
    end = 240
    tracks = [s.track("showerStream", "scale", [(0, [1, 0.2]), (12, [1, 1], "sineOut"), (228, [1, 1]),
                                                (end, [1, 0.2])]),
              s.track("showerStream", "opacity", [(0, 255), (228, 255), (end, 0)])]
    for i, dx in enumerate(SHOWER_DROPS):
        tracks.append(falling(f"showerDrop{i + 1}", lambda u, dx=dx: shower_drop_pos(dx, u), 30, i * 7, end))
    return [s.anim("showerAni", 0, end)], tracks


def towel_btn_node(ctx):
    ctx.picture(P + "towelBtn.png", 100, 70, towel_btn_picture())
    return s.node("towelBtn", position=TOWEL_HOME, size=(100, 70), anchor=(0.5, 0.5), children=[
        s.sprite("towelBtnPic", P + "towelBtn.png", position=(50, 35))])


def towel_btn_timeline():
    return [s.anim("towelBtnAni", 0, 80)], [
        _bump("towelBtnPic", "scale", [1, 1], [1.12, 0.92]),
        _bump("towelBtnPic", "position", [50, 35], [50, 44]),
    ]


def brush_node(ctx, position):
    ctx.picture(P + "brush.png", 50, 140, brush_picture())
    return s.node("brush", position=position, size=(50, 140), anchor=(0.5, 0.5), children=[
        s.sprite("brushPic", P + "brush.png", position=(25, 70))])


def brush_timeline():
    return [s.anim("brushAni", 0, 80)], [
        s.track("brushPic", "rotation", [(0, 0), (STILL, 0), (35, -12, "sineInOut"), (50, 12, "sineInOut"),
                                         (65, -6, "sineInOut"), (80, 0, "sineInOut")]),
        _bump("brushPic", "position", [25, 70], [25, 82]),
    ]


def wax_node(ctx, position):
    ctx.picture(P + "waxPot.png", 110, 80, wax_pot_picture())
    ctx.picture(P + "waxLid.png", 110, 40, wax_lid_picture())
    ctx.picture(P + "waxSteam.png", 80, 60, wax_steam_picture())
    return s.node("wax", position=position, size=(110, 100), anchor=(0.5, 0.5), children=[
        s.sprite("waxPot", P + "waxPot.png", position=(55, 40)),
        s.sprite("waxSteam", P + "waxSteam.png", position=(55, 104), opacity=0),
        s.sprite("waxLid", P + "waxLid.png", position=(55, 84), z=1),
    ])


WAX_LID_OPEN = [112, 62]


def wax_timeline():
    """"waxAni1" (0-80) bounces the closed pot; "waxAni2" (100-150) lifts the lid off to the
    right and lets the warm wax steam; the pot stays open after it."""
    return [s.anim("waxAni1", 0, 80), s.anim("waxAni2", 100, 150)], [
        s.track("waxLid", "position", [(0, [55, 84]), (STILL, [55, 84]), (35, [55, 100], "sineOut"),
                                       (50, [55, 84], "sineIn"), (80, [55, 84]), (100, [55, 84]),
                                       (115, [70, 124], "sineOut"), (135, WAX_LID_OPEN, "sineIn"),
                                       (150, WAX_LID_OPEN)]),
        s.track("waxLid", "rotation", [(0, 0), (STILL, 0), (35, -6, "sineInOut"), (50, 0, "sineInOut"),
                                       (100, 0), (135, 50, "sineInOut"), (150, 50)]),
        s.track("waxPot", "scale", [(0, [1, 1]), (STILL, [1, 1]), (50, [1.06, 0.94], "sineInOut"),
                                    (80, [1, 1], "sineInOut"), (100, [1, 1])]),
        s.track("waxSteam", "opacity", [(0, 0), (120, 0), (150, 255)]),
        s.track("waxSteam", "position", [(0, [55, 104]), (120, [55, 96]), (150, [55, 110], "sineOut")]),
    ]


def hand_indication_node(ctx):
    ctx.picture(P + "waxHand.png", 90, 90, wax_hand_picture())
    return s.node("handIndication", position=HAND_IND_POS, children=[
        s.sprite("handIndPic", P + "waxHand.png", position=HAND_IND_PIC)])


def hand_indication_timeline():
    """The hand strokes along the leg from the shin to the ankle and back (frames 20-100)."""
    x, y = HAND_IND_PIC
    return [s.anim("handAni", 0, 100)], [
        s.track("handIndPic", "position", [(0, [x, y]), (STILL, [x, y]), (60, [x - 80, y + 12], "sineInOut"),
                                           (100, [x, y], "sineInOut")]),
        s.track("handIndPic", "rotation", [(0, 0), (STILL, 0), (60, -10, "sineInOut"), (100, 0, "sineInOut")]),
    ]


def strip_node(ctx, position):
    ctx.picture(P + "stripPile.png", 110, 70, strip_pile_picture())
    ctx.picture(P + "stripTop.png", 96, 40, strip_top_picture())
    return s.node("strip", position=position, size=(110, 100), anchor=(0.5, 0.5), children=[
        s.sprite("stripPile", P + "stripPile.png", position=(55, 36)),
        s.sprite("stripTop", P + "stripTop.png", position=(55, 70), z=1),
    ])


def strip_timeline():
    return [s.anim("stripAni", 0, 80)], [
        _bump("stripTop", "position", [55, 70], [55, 86]),
        _bump("stripTop", "rotation", 0, -8),
    ]


# ---------------------------------------------------------------------------------------------
# The level's scene file


def timeline_file(ctx, name, node, timeline):
    anims, tracks = timeline
    ctx.scene(name, s.scene(node, anims, tracks))
    return node


def shelf_timeline():
    """"shelfAni" on the root: the jars, the candle and the plant pot pop one after another."""
    out = []
    for i, n in enumerate(("jar1", "jar2", "candle", "jar3")):
        f = i * 12
        out.append(s.track(n, "scale", [(0, 1), (f, 1), (f + 10, 1.3, "sineOut"), (f + 22, 1, "backOut"),
                                        (70, 1)]))
    return [s.anim("shelfAni", 0, 70)], out


def build(ctx):
    pic = ctx.picture
    pic(P + "bg.png", 960, 640, background())
    pic(P + "lounger.png", 760, 340, lounger())
    pic(P + "body.png", 760, 330, body())
    pic(P + "shelf.png", 200, 40, shelf_picture())
    pic(P + "smallShelf.png", 130, 30, small_shelf_picture())
    pic(P + "jar1.png", 44, 60, jar_picture(SKY, PINK))
    pic(P + "jar2.png", 44, 60, jar_picture(BUTTER, MINT_DARK))
    pic(P + "jar3.png", 44, 60, jar_picture(PINK, LILAC))
    pic(P + "candle.png", 40, 60, candle_picture())
    pic(P + "tray.png", 240, 70, tray_picture())
    pic(P + "sponge.png", 92, 64, sponge_picture())
    pic(P + "towel.png", 120, 90, towel_picture())
    pic(P + "bowl.png", 100, 60, bowl_picture())
    for k in (1, 2, 3):
        pic(f"{P}waxLayer{k}.png", 60, 70, wax_layer_picture(k))
    pic(P + "strip.png", STRIP_W, STRIP_H, strip_picture())
    pic(P + "stripRemove.png", 70, 150, strip_remove_picture())

    # Files that exist for their timeline; the host below holds the same subtrees.
    face = head_tree(ctx)
    ctx.scene("spaGirl.csb", s.scene(copy.deepcopy(face), *girl_timeline()))
    tl = [
        ("curtain.csb", curtain_node(ctx), curtain_timeline()),
        ("roseBtn.csb", rose_btn_node(ctx), rose_btn_timeline()),
        ("movingRose.csb", moving_rose_node(ctx), moving_rose_timeline()),
        ("shampoo.csb", shampoo_node(ctx), shampoo_timeline()),
        ("showerBtn.csb", shower_btn_node(ctx), shower_btn_timeline()),
        ("shower.csb", shower_node(ctx), shower_timeline()),
        ("towelBtn.csb", towel_btn_node(ctx), towel_btn_timeline()),
        ("brush.csb", brush_node(ctx, (BRUSH_HOME[0] + 300, BRUSH_HOME[1])), brush_timeline()),
        ("wax.csb", wax_node(ctx, (WAX_POS[0] + 129, WAX_POS[1])), wax_timeline()),
        ("handIndication.csb", hand_indication_node(ctx), hand_indication_timeline()),
        ("strip.csb", strip_node(ctx, (STRIP_POS[0] + 300, STRIP_POS[1])), strip_timeline()),
    ]
    nodes = {name: timeline_file(ctx, name, node, timeline) for name, node, timeline in tl}

    def host(name, **kw):
        n = copy.deepcopy(nodes[name])
        for k, v in kw.items():
            if k == "z":
                n["z"] = v
            elif k == "visible" and v is False:
                n["visible"] = False
        return n

    (dx, dy), (dw, dh) = DUMMY
    (ex, ey), (ew, eh) = DUMMY1
    root = s.node("root", size=(960, 640), children=[
        s.sprite("bg", P + "bg.png", position=(480, 320), z=-5),
        host("curtain.csb", z=-4),
        # the right wall shelf with the towel, and the little rose shelf on the left
        s.sprite("shelf", P + "shelf.png", position=(868, 338), z=-3),
        s.sprite("jar1", P + "jar1.png", position=(800, 380), z=-3),
        s.sprite("candle", P + "candle.png", position=(935, 380), z=-3),
        s.sprite("smallShelf", P + "smallShelf.png", position=(ROSE_BTN_POS[0], ROSE_BTN_POS[1] - 56), z=-3),
        s.sprite("jar2", P + "jar2.png", position=(402, 520), z=-3),
        s.sprite("jar3", P + "jar3.png", position=(440, 410), z=-3, scale=0.8),
        s.sprite("lounger", P + "lounger.png", position=(0, 20), anchor=(0, 0), z=-2),
        s.sprite("girlBody", P + "body.png", position=(0, 20), anchor=(0, 0), z=-1),
        s.sprite("tray", P + "tray.png", position=(845, 20), anchor=(0.5, 0), z=-1),
        face,
        *[s.sprite(f"waxLayer{k}", f"{P}waxLayer{k}.png", position=SPOTS[k - 1], opacity=0)
          for k in (1, 2, 3)],
        s.hit("dummy", (dx, dy), (dw, dh)),
        s.hit("dummy1", (ex, ey), (ew, eh)),
        host("roseBtn.csb"),
        host("shampoo.csb"),
        s.sprite("sponge", P + "sponge.png", position=SPONGE_HOME),
        s.sprite("bowl", P + "bowl.png", position=(BOWL_POS[0] + 300, BOWL_POS[1])),
        host("brush.csb"),
        host("wax.csb"),
        s.hit("dummyVax", WAX_POS, (120, 110)),
        host("strip.csb"),
        s.sprite("strip1", P + "strip.png", position=STRIP_POS, visible=False),
        s.sprite("stripRemove", P + "stripRemove.png", position=STRIP_REMOVE_START, visible=False,
                 anchor=(29 / 70, 81 / 150)),
        host("towelBtn.csb"),
        s.sprite("towel", P + "towel.png", position=TOWEL_HOME, visible=False),
        host("showerBtn.csb"),
        host("shower.csb", visible=False),
        host("handIndication.csb", visible=False),
        s.sprite("hand2", P + "waxHand.png", position=(HAND_IND_POS[0] + HAND_IND_PIC[0],
                                                     HAND_IND_POS[1] + HAND_IND_PIC[1]), visible=False, z=3),
        host("movingRose.csb", z=1, visible=False),
        s.sprite("home", "home.png", position=(55, 557), z=5),
        s.sprite("next", "next_btn.png", position=(125, 557), z=5),
    ])
    ctx.scene("spa.csb", s.scene(root, *shelf_timeline()))
