"""Level 4, relaxing: "relaxing.csb" (its own timeline: "animation2", the candles and the girl's
blinks, looping; "shelfAni", the shelf jars popping, once; the two animate different nodes) and
the timeline files run on its children: "soap.csb" on "soap", "showerR.csb" on "shower",
"oilSponge.csb" on "oilSponge", "handIndication1.csb" on "handIndication", and the spa's
"showerBtn.csb", "towelBtn.csb" and "brush.csb" (made by the spa module; the nodes here hold the
same subtrees and pictures, "showerBtnPic", "towelBtnPic", "brushPic").

The girl lies on her tummy on a massage table seen from above, her head up on her folded arms at
the top, her bare back in the middle with the spine on x = 480 (where the five stones land, from
(482, 304) down to (484, 123)) and a towel over her hips. "dummy" covers the back. The layers on
the back ("soapMask", "greenMask", "waterDrops") are drawn for exactly the back's place;
"oilDrop" is a small golden pool in the middle that the massage spreads (scale + 0.007 a step,
about 2.4 times when it is done). Towel and shower button stand on the left wall, the soap, the
mask brush in its bowl and the oil sponge on the right, the stones on a tray in the lower left.
Tool timelines rest until frame 20, so pausing them there leaves the tool still."""
import copy
import math

from lib import scene as s
from lib import svg
from lib.characters import girl, MAIN_GIRL
from lib.palette import (OUTLINE, WHITE, PINK, PINK_DARK, LILAC, LILAC_DARK, MINT, MINT_DARK, SKY,
                         SKY_DARK, BUTTER, BUTTER_DARK, CORAL, CORAL_DARK, CREAM, GOLD, SKIN_LIGHT,
                         CHEEK)
from lib.particles import emitter

P = "relaxing/"
W, H = 960, 640
STILL = 20

HOME_AT, NEXT_AT = (70, 585), (140, 585)
TOWEL_HOME = (88, 414)
SHOWER_BTN_AT = (88, 296)
SOAP_HOME = (817, 382)
BRUSH_START, BRUSH_START_ROT = (866, 238), 78
BOWL_AT = (858, 206)
SPONGE_AT = (835, 108)
HAND_AT = (444, 116)
SHOWER_AT = (700, 440)
SHOWER_DIR, SHOWER_PERP = (-0.574, -0.819), (0.819, -0.574)     # 35 degrees clockwise from down
FACE_AT, FACE_SCALE = (480, 352), 0.9
DUMMY = ((480, 215), (250, 250))
BACK_BOX = ((480, 215), (260, 250))            # the canvas of the layers on the back
OIL_AT, OIL_SIZE = (480, 222), (100, 90)
ROCKS = [("rock1", (62, 78)), ("rock2", (142, 78)), ("rock3", (222, 78)), ("rock4", (102, 150)),
         ("rock5", (182, 150))]
ROCK_SIZE = (72, 56)


class Box:
    """A picture canvas given by its centre and size in design points (y up)."""

    def __init__(self, centre, size):
        (self.cx, self.cy), (self.w, self.h) = centre, size
        self.left, self.top = self.cx - self.w / 2, self.cy + self.h / 2

    def p(self, x, y):
        return f"{x - self.left:.1f},{self.top - y:.1f}"


def back_path(b, layer=False):
    """The outline of her bare back (shoulders to hips), design points through Box b; for the
    layers on it the bottom follows the towel's upper edge instead."""
    bottom = (f"L{b.p(370, 118)} C{b.p(420, 128)} {b.p(540, 128)} {b.p(590, 118)}" if layer
              else f"L{b.p(590, 92)}")
    return (f"M{b.p(480, 342)} C{b.p(430, 342)} {b.p(372, 340)} {b.p(362, 312)} "
            f"C{b.p(354, 280)} {b.p(376, 220)} {b.p(384, 170)} C{b.p(388, 140)} {b.p(368, 116)} {b.p(370, 92)} "
            f"{bottom} C{b.p(592, 116)} {b.p(572, 140)} {b.p(576, 170)} "
            f"C{b.p(584, 220)} {b.p(606, 280)} {b.p(598, 312)} C{b.p(588, 340)} {b.p(530, 342)} {b.p(480, 342)} Z")


def _clip(b, body, cid):
    return (f'<clipPath id="{cid}"><path d="{back_path(b, True)}"/></clipPath>'
            f'<g clip-path="url(#{cid})">{"".join(body)}</g>')


# ------------------------------------------------------------------------------ room and girl


def room_picture():
    tiles = "".join(svg.rect(x + 3, y + 3, 58, 58, 10, "#d9f6ec" if (x // 64 + y // 64) % 2 else "#c9f2e3", None)
                    for x in range(0, 960, 64) for y in range(0, 300, 64))
    floor = "".join(svg.line(x, 300, x - 80, 640, "#bfe3f7", 3) for x in range(0, 1100, 96))
    plant = [svg.path("M910,300 C890,250 898,200 924,170 C926,220 920,260 924,300 Z", MINT_DARK),
             svg.path("M924,300 C934,240 956,210 990,200 C970,240 948,270 936,300 Z", MINT_DARK),
             svg.rect(890, 290, 64, 60, 14, CORAL)]
    return svg.doc(W, H, [svg.rect(0, 0, W, 300, 0, "#e6faf2", None), tiles,
                          svg.rect(-4, 292, 968, 16, 0, MINT),
                          svg.rect(-4, 306, 968, 340, 0, "#dff3ff"), floor,
                          svg.ellipse(480, 420, 260, 200, "#c9ecff", None, opacity=0.6),
                          *plant])


def table_picture():
    w, h = 380, 500                      # centred on (480, 250)
    return svg.doc(w, h, [
        svg.rect(10, 30, w - 20, h - 40, 60, SKY),
        svg.rect(26, 46, w - 52, h - 72, 48, "#c9ecff", None),
        svg.rect(40, 6, 300, 76, 34, WHITE),
        svg.rect(52, 16, 276, 56, 26, "#fff4fa", None),
        svg.highlight(80, 120, 18, 60, 0.4),
    ])


def body_picture():
    """Her back, her arms folded up under the chin and the towel over her hips: 300 x 370 with
    its bottom-left at (330, 0)."""
    b = Box((480, 185), (300, 370))
    skin = SKIN_LIGHT
    arm_l = (f"M{b.p(372, 318)} C{b.p(350, 330)} {b.p(352, 362)} {b.p(380, 366)} L{b.p(492, 362)} "
             f"C{b.p(508, 360)} {b.p(508, 338)} {b.p(492, 336)} L{b.p(400, 334)} Z")
    arm_r = (f"M{b.p(588, 318)} C{b.p(610, 330)} {b.p(608, 362)} {b.p(580, 366)} L{b.p(468, 362)} "
             f"C{b.p(452, 360)} {b.p(452, 338)} {b.p(468, 336)} L{b.p(560, 334)} Z")
    towel = (f"M{b.p(350, 118)} C{b.p(420, 128)} {b.p(540, 128)} {b.p(610, 118)} L{b.p(622, 14)} "
             f"C{b.p(540, 4)} {b.p(420, 4)} {b.p(338, 14)} Z")
    stripes = "".join(svg.path(f"M{b.p(x, 116)} L{b.p(x + 4, 10)}", "none", WHITE, 6) for x in (400, 460, 520, 580))
    return svg.doc(b.w, b.h, [
        svg.path(back_path(b), skin),
        svg.path(f"M{b.p(480, 318)} C{b.p(476, 250)} {b.p(484, 180)} {b.p(480, 110)}", "none", "#e9b89a", 3),
        svg.path(f"M{b.p(420, 300)} C{b.p(430, 280)} {b.p(446, 268)} {b.p(456, 270)}", "none", "#e9b89a", 3),
        svg.path(f"M{b.p(540, 300)} C{b.p(530, 280)} {b.p(514, 268)} {b.p(504, 270)}", "none", "#e9b89a", 3),
        svg.highlight(430, b.top - 250, 20, 40, 0.3),
        svg.path(arm_r, skin), svg.path(arm_l, skin),
        svg.path(towel, LILAC), stripes,
        svg.path(f"M{b.p(350, 118)} C{b.p(420, 128)} {b.p(540, 128)} {b.p(610, 118)}", "none", LILAC_DARK, 7),
    ])


def bun_picture(hair):
    """Her hair up in a round bun with a scrunchie, behind the head (faceBone space)."""
    return svg.doc(200, 220, [
        svg.circle(100, 40, 34, hair), svg.rect(74, 64, 52, 16, 8, PINK),
        svg.path("M100,70 C160,70 190,110 188,160 C186,196 160,214 100,214 C40,214 14,196 12,160 "
                 "C10,110 40,70 100,70 Z", hair),
        svg.path("M84,24 C92,16 108,16 116,24", "none", "#ffffff", 4, opacity=0.45),
    ])


def head_tree(ctx):
    """The girl builder's head (with "lensBone" / "lens") on her folded arms, hair in a bun."""
    full = girl(ctx, "relaxGirl", MAIN_GIRL)
    face = copy.deepcopy(s.find(full, "faceBone"))
    face["position"] = [0, 0]
    face.pop("z", None)
    face["children"] = [c for c in face["children"] if c.get("name") != "bow"]
    bun = s.sprite("bun", ctx.picture(P + "bun.png", 200, 220, bun_picture(MAIN_GIRL.hair)),
                   position=(0, -14), anchor=(0.5, 0), z=-2)
    face["children"].insert(0, bun)
    return s.skeleton("girl", position=FACE_AT, scale=FACE_SCALE, children=[face])


# ------------------------------------------------------------------------------ layers on the back


def soap_mask_picture():
    b = Box(*BACK_BOX)
    puffs = []
    for i, (x, y, r) in enumerate(((420, 300, 26), (470, 316, 24), (530, 306, 28), (400, 250, 24), (452, 262, 30),
                                   (508, 258, 26), (560, 250, 28), (410, 196, 26), (470, 206, 28), (530, 196, 30),
                                   (420, 140, 28), (480, 150, 26), (545, 138, 28), (450, 108, 22), (515, 104, 22),
                                   (580, 300, 20), (380, 300, 20))):
        cx, cy = x - b.left, b.top - y
        puffs.append(svg.circle(cx, cy, r, WHITE, OUTLINE, 2))
        puffs.append(svg.circle(cx, cy, r - 3, WHITE, None))
        tint = ("#ffd6ec", "#d4f1ff", "#e6dcff")[i % 3]
        puffs.append(svg.circle(cx - r * 0.3, cy + r * 0.2, r * 0.4, tint, None, opacity=0.9))
    return svg.doc(b.w, b.h, [_clip(b, puffs, "s")])


def green_mask_picture():
    b = Box(*BACK_BOX)
    dots = "".join(svg.circle(x - b.left, b.top - y, 4, "#c8f5d8", None)
                   for x, y in ((420, 300), (500, 310), (560, 280), (440, 240), (520, 230), (400, 180),
                                (470, 170), (550, 190), (430, 120), (510, 130), (570, 120)))
    cucumbers = "".join(svg.circle(x - b.left, b.top - y, 12, "#c9f29a", MINT_DARK, 2) +
                        svg.circle(x - b.left, b.top - y, 5, "#eaffd0", None)
                        for x, y in ((420, 270), (540, 220), (450, 150)))
    strokes = "".join(svg.path(f"M{x - b.left},{b.top - 330} C{x - b.left + 10},{b.top - 250} "
                               f"{x - b.left - 10},{b.top - 170} {x - b.left},{b.top - 96}", "none",
                               "#7fd69a", 10, opacity=0.7) for x in (410, 450, 510, 550))
    body = [svg.rect(0, 0, b.w, b.h, 0, "#8fe0a8", None), strokes, dots, cucumbers]
    return svg.doc(b.w, b.h, [_clip(b, body, "g"),
                              svg.path(back_path(b, True), "none", MINT_DARK, 2.5)])


def drop(x, y, sz, fill=SKY):
    return (svg.path(f"M{x},{y - 1.6 * sz} C{x + sz},{y - 0.4 * sz} {x + sz},{y + sz} {x},{y + sz} "
                     f"C{x - sz},{y + sz} {x - sz},{y - 0.4 * sz} {x},{y - 1.6 * sz} Z", fill, OUTLINE, 2) +
            svg.circle(x - sz * 0.35, y + sz * 0.1, sz * 0.25, WHITE, None))


def water_picture():
    b = Box(*BACK_BOX)
    body = [svg.path(back_path(b, True), "#ffffff", None, opacity=0.3)]
    for x, y, sz in ((400, 300, 8), (450, 320, 7), (520, 312, 9), (570, 296, 8), (430, 260, 7), (500, 276, 6),
                     (550, 246, 8), (410, 210, 9), (466, 224, 7), (530, 200, 8), (580, 190, 6), (440, 166, 8),
                     (500, 150, 9), (560, 140, 7), (420, 120, 7), (476, 106, 6), (540, 104, 7), (390, 150, 6)):
        body.append(drop(x - b.left, b.top - y, sz))
    return svg.doc(b.w, b.h, body)


def oil_picture():
    w, h = OIL_SIZE
    return svg.doc(w, h, [
        svg.path("M50,6 C78,4 96,22 94,44 C92,66 74,86 50,84 C24,86 6,68 8,44 C6,22 24,8 50,6 Z",
                 "#ffd36e", BUTTER_DARK, 2.5, opacity=0.85),
        svg.ellipse(36, 30, 14, 8, "#ffffff", None, opacity=0.6),
        svg.circle(64, 58, 6, "#fff4c4", None, opacity=0.8),
    ])


# ------------------------------------------------------------------------------ tools


def soap_picture():
    return svg.doc(84, 60, [
        svg.rect(6, 10, 72, 44, 20, PINK),
        svg.rect(16, 18, 52, 28, 14, "#ffb3da", None),
        svg.heart(42, 32, 8, WHITE, None),
        *[svg.circle(x, y, r, WHITE, OUTLINE, 1.5) for x, y, r in ((16, 10, 6), (28, 4, 4), (70, 8, 5))],
        svg.highlight(26, 20, 10, 3, 0.55),
    ])


def dish_picture():
    return svg.doc(110, 30, [svg.ellipse(55, 15, 50, 11, SKY), svg.ellipse(55, 12, 38, 6, "#c9ecff", None)])


def sponge_picture():
    holes = "".join(svg.ellipse(x, y, rx, ry, BUTTER_DARK, None) for x, y, rx, ry in
                    ((22, 26, 5, 4), (46, 20, 4, 3), (70, 30, 6, 4), (32, 46, 4, 3), (60, 48, 5, 4)))
    return svg.doc(96, 70, [svg.rect(4, 10, 88, 54, 20, GOLD), holes,
                            svg.path("M30,10 C34,2 44,2 48,10", "none", BUTTER_DARK, 3),
                            svg.highlight(30, 18, 16, 4, 0.5)])


def oil_bottle_picture():
    return svg.doc(50, 90, [svg.rect(18, 4, 14, 16, 4, CORAL_DARK), svg.rect(14, 18, 22, 10, 4, WHITE),
                            svg.path("M10,30 C10,26 40,26 40,30 L44,80 C44,86 6,86 6,80 Z", "#ffd36e"),
                            svg.rect(12, 46, 26, 22, 6, WHITE), svg.path("M25,50 C30,55 30,62 25,64 C20,62 20,55 25,50 Z",
                                                                        GOLD, OUTLINE, 1.5),
                            svg.highlight(14, 40, 3, 8, 0.5)])


def oil_drip_picture():
    return svg.doc(20, 28, [drop(10, 16, 7, "#ffd36e")])


def massage_hand_picture():
    """An open hand seen from above, fingers up; the palm's centre is the picture's centre."""
    return svg.doc(100, 100, [
        svg.rect(30, 12, 13, 38, 6.5, SKIN_LIGHT), svg.rect(44, 6, 13, 44, 6.5, SKIN_LIGHT),
        svg.rect(58, 10, 13, 40, 6.5, SKIN_LIGHT), svg.rect(72, 22, 12, 32, 6, SKIN_LIGHT),
        svg.path("M28,44 L84,46 C86,70 76,86 56,88 C38,88 26,76 26,60 Z", SKIN_LIGHT),
        svg.path("M28,58 C18,50 8,52 10,60 L28,76", SKIN_LIGHT),
        svg.rect(34, 84, 44, 14, 6, PINK),
        svg.highlight(50, 60, 10, 6, 0.4),
    ])


def rock_picture(k):
    w, h = ROCK_SIZE
    shapes = ["M8,30 C6,14 24,8 38,8 C56,8 68,16 66,30 C66,44 52,50 36,50 C20,50 8,44 8,30 Z",
              "M6,28 C8,12 28,10 40,12 C58,12 68,22 64,34 C60,46 44,50 30,48 C14,46 4,40 6,28 Z",
              "M10,30 C8,16 20,6 36,8 C52,6 66,14 64,28 C66,42 54,50 38,50 C22,52 10,44 10,30 Z",
              "M6,32 C4,18 18,8 34,10 C50,8 68,18 66,32 C68,44 50,50 34,48 C18,50 8,44 6,32 Z",
              "M8,28 C10,14 24,8 40,10 C54,8 68,18 64,32 C62,44 48,50 34,50 C18,48 6,40 8,28 Z"]
    fills = ["#8c7a9e", "#7f8ea8", "#9a7f8f", "#86949a", "#9384a6"]
    return svg.doc(w, h, [svg.path(shapes[k], fills[k]),
                          svg.path(shapes[k], "none", CORAL, 2, opacity=0.6),
                          svg.highlight(28, 18, 10, 4, 0.45)])


def tray_picture():
    return svg.doc(250, 150, [svg.rect(6, 20, 238, 124, 26, "#e6b07a"), svg.rect(18, 32, 214, 100, 18, "#f3cd9f", None),
                              svg.highlight(90, 40, 50, 4, 0.4)])


def shelf_picture():
    return svg.doc(200, 40, [svg.rect(4, 4, 192, 18, 8, CORAL), svg.rect(18, 20, 16, 16, 4, CORAL_DARK),
                             svg.rect(166, 20, 16, 16, 4, CORAL_DARK), svg.highlight(90, 10, 60, 3, 0.5)])


def jar_picture(fill, lid):
    return svg.doc(44, 60, [svg.rect(4, 14, 36, 42, 12, fill), svg.rect(8, 4, 28, 12, 4, lid),
                            svg.highlight(14, 28, 5, 10, 0.5)])


def candle_picture():
    return svg.doc(40, 46, [svg.rect(8, 12, 24, 30, 8, LILAC), svg.highlight(15, 22, 3, 7, 0.5),
                            svg.line(20, 12, 20, 6, OUTLINE, 2)])


def flame_picture():
    return svg.doc(20, 28, [svg.path("M10,2 C18,10 18,22 10,26 C2,22 2,10 10,2 Z", BUTTER_DARK),
                            svg.path("M10,12 C13,16 13,22 10,24 C7,22 7,16 10,12 Z", WHITE, None)])


def shower_head_picture():
    return svg.doc(120, 90, [
        svg.rect(52, 0, 16, 40, 6, "#d9e4ee"),
        svg.path("M14,78 C14,48 36,34 60,34 C84,34 106,48 106,78 Z", "#d9e4ee"),
        svg.rect(8, 72, 104, 14, 7, SKY_DARK),
        *[svg.circle(x, 79, 2.5, WHITE, None) for x in (24, 40, 56, 72, 88, 100)],
        svg.highlight(44, 52, 16, 6, 0.6),
    ])


def stream_picture():
    lines = "".join(svg.path(f"M{x},2 Q{x + (6 if i % 2 else -6)},90 {x},178", "none", "#b4e4ff", 5)
                    for i, x in enumerate((14, 34, 54, 74, 94)))
    return svg.doc(108, 180, [lines] + [svg.path(f"M{x},2 L{x},178", "none", WHITE, 1.5, opacity=0.8)
                                        for x in (14, 54, 94)])


# ------------------------------------------------------------------------------ tool nodes and timelines


def _bump(name, prop, rest, peak, start=STILL, length=60, end=80):
    half = length // 2
    return s.track(name, prop, [(0, rest), (start, rest), (start + half, peak, "sineInOut"),
                                (start + length, rest, "sineInOut"), (end, rest)])


def soap_node():
    return s.node("soap", position=SOAP_HOME, size=(84, 60), anchor=(0.5, 0.5), children=[
        s.sprite("soapPic", P + "soap.png", position=(42, 30))])


def soap_timeline():
    return [s.anim("soapAni", 0, 80)], [
        _bump("soapPic", "position", [42, 30], [42, 44]),
        s.track("soapPic", "rotation", [(0, 0), (STILL, 0), (35, -10, "sineInOut"), (50, 10, "sineInOut"),
                                        (65, 0, "sineInOut"), (80, 0)]),
    ]


DROPS = [(-40, 0), (-14, 9), (12, 18), (38, 27), (-26, 13), (26, 4)]


def shower_node():
    x, y = SHOWER_AT
    (ux, uy) = SHOWER_DIR
    kids = [s.sprite("rShowerHead", P + "showerHead.png", position=(x, y), rotation=35, z=2),
            s.sprite("rStream", P + "stream.png", position=(x + ux * 150, y + uy * 150), rotation=35,
                     scale=[1, 0.2], z=1)]
    kids += [s.sprite(f"rDrop{i + 1}", P + "drop.png", position=_drop_pos(dx, ph / 30)) for i, (dx, ph) in enumerate(DROPS)]
    return s.node("shower", children=kids)


def _drop_pos(dx, u):
    """A drop's place u (0 to 1) along its way from the shower head down to her back."""
    (x, y), (ux, uy), (px, py) = SHOWER_AT, SHOWER_DIR, SHOWER_PERP
    along, side = 50 + 210 * u, dx * (1 + 0.3 * u)
    return [round(x + ux * along + px * side, 2), round(y + uy * along + py * side, 2)]


def shower_timeline():
    """"showerAni" (0-240): 4 s of water from the shower head onto her back."""
    end = 240
    tracks = [s.track("rStream", "scale", [(0, [1, 0.2]), (12, [1, 1], "sineOut"), (228, [1, 1]), (end, [1, 0.2])]),
              s.track("rStream", "opacity", [(0, 255), (228, 255), (end, 0)])]
    for i, (dx, ph) in enumerate(DROPS):
        keys = []
        for f in range(0, end + 1, 6):
            u = ((f + ph) % 30) / 30
            keys.append((f, _drop_pos(dx, u)))
        tracks.append(s.track(f"rDrop{i + 1}", "position", keys))
    return [s.anim("showerAni", 0, end)], tracks


def shower_btn_node():
    """The same subtree as the spa's "showerBtn.csb"."""
    return s.node("showerBtn", position=SHOWER_BTN_AT, size=(88, 88), anchor=(0.5, 0.5), children=[
        s.sprite("showerBtnPic", "spa/showerBtn.png", position=(44, 44))])


def towel_btn_node():
    """The same subtree as the spa's "towelBtn.csb"."""
    return s.node("towelBtn", position=TOWEL_HOME, size=(100, 70), anchor=(0.5, 0.5), children=[
        s.sprite("towelBtnPic", "spa/towelBtn.png", position=(50, 35))])


def brush_node():
    """The same subtree as the spa's "brush.csb", lying across its bowl at the start."""
    return s.node("brush", position=BRUSH_START, size=(50, 140), anchor=(0.5, 0.5), rotation=BRUSH_START_ROT,
                  children=[s.sprite("brushPic", "spa/brush.png", position=(25, 70))])


def sponge_node():
    return s.node("oilSponge", position=SPONGE_AT, size=(96, 70), anchor=(0.5, 0.5), children=[
        s.sprite("oilBottle", P + "oilBottle.png", position=(118, 50)),
        s.sprite("spongePic", P + "sponge.png", position=(48, 35), z=1),
        s.sprite("oilDrip", P + "oilDrip.png", position=(48, 10), visible=False),
    ])


def sponge_timeline():
    """"spongeAni" (0-80): the sponge bounces; "spongeAni1" (100-220): it flies over her back,
    squeezes out the oil and comes back."""
    rest = [48, 35]
    over = [OIL_AT[0] - SPONGE_AT[0] + 48, OIL_AT[1] + 60 - SPONGE_AT[1] + 35]
    drip_from = [over[0], over[1] - 30]
    drip_to = [over[0], OIL_AT[1] - SPONGE_AT[1] + 35]
    return [s.anim("spongeAni", 0, 80), s.anim("spongeAni1", 100, 220)], [
        s.track("spongePic", "position", [(0, rest), (STILL, rest), (50, [48, 50], "sineInOut"), (80, rest, "sineInOut"),
                                          (100, rest), (130, over, "sineInOut"), (190, over), (220, rest, "sineInOut")]),
        s.track("spongePic", "scale", [(0, [1, 1]), (130, [1, 1]), (140, [1.15, 0.75], "sineInOut"),
                                       (150, [1, 1], "sineInOut"), (160, [1.15, 0.75], "sineInOut"),
                                       (170, [1, 1], "sineInOut"), (220, [1, 1])]),
        s.track("oilDrip", "visible", [(0, False), (140, True), (180, False)]),
        s.track("oilDrip", "position", [(0, [48, 10]), (140, drip_from), (160, drip_to), (161, drip_from),
                                        (180, drip_to), (181, [48, 10])]),
    ]


def hand_node(visible=True):
    return s.node("handIndication", position=HAND_AT, size=(100, 100), anchor=(0.5, 0.5), visible=visible,
                  children=[s.sprite("massageHand", P + "massageHand.png", position=(50, 50))])


def hand_timeline():
    """"handAni" (0-80): still until 20, then the hand rubs in a small circle."""
    pts = [(STILL, [50, 50])]
    for i in range(1, 7):
        a = i / 6 * 2 * math.pi
        pts.append((STILL + i * 10, [round(50 + 18 * math.sin(a), 2), round(50 + 12 * math.cos(a) - 12, 2)], "sineInOut"))
    pts[-1] = (80, [50, 50])
    return [s.anim("handAni", 0, 80)], [
        s.track("massageHand", "position", [(0, [50, 50])] + pts),
        s.track("massageHand", "rotation", [(0, 0), (STILL, 0), (40, -8, "sineInOut"), (60, 8, "sineInOut"), (80, 0)]),
    ]


def root_timeline():
    """"animation2" (0-120, looping): the candle flames flicker and the girl blinks and smiles;
    "shelfAni" (130-200, once): the shelf jars pop one after another."""
    flames = []
    for i, n in enumerate(("flame1", "flame2")):
        o = i * 15
        flames.append(s.track(n, "scale", [(0, [1, 1]), (20 + o, [1.15, 0.85], "sineInOut"), (50 + o, [0.9, 1.15], "sineInOut"),
                                           (90 + o, [1.1, 0.9], "sineInOut"), (120, [1, 1], "sineInOut")]))
    girl = [s.track("lids", "visible", [(0, False), (40, True), (46, False), (100, True), (106, False), (120, False)]),
            s.track("cheeks", "scale", [(0, 1), (60, 1.15, "sineInOut"), (120, 1, "sineInOut")])]
    jars = []
    for i, n in enumerate(("jar1", "jar2", "candle1", "candle2")):
        f = 130 + i * 12
        jars.append(s.track(n, "scale", [(0, 1), (f, 1), (f + 10, 1.3, "sineOut"), (f + 22, 1, "backOut"), (200, 1)]))
    return [s.anim("animation2", 0, 120), s.anim("shelfAni", 130, 200)], flames + girl + jars


# ------------------------------------------------------------------------------ build


def pictures(ctx):
    pic = ctx.picture
    pic(P + "room.png", W, H, room_picture())
    pic(P + "table.png", 380, 500, table_picture())
    pic(P + "body.png", 300, 370, body_picture())
    bw, bh = BACK_BOX[1]
    pic(P + "soapMask.png", bw, bh, soap_mask_picture())
    pic(P + "greenMask.png", bw, bh, green_mask_picture())
    pic(P + "waterDrops.png", bw, bh, water_picture())
    pic(P + "oilDrop.png", *OIL_SIZE, oil_picture())
    pic(P + "soap.png", 84, 60, soap_picture())
    pic(P + "dish.png", 110, 30, dish_picture())
    pic(P + "sponge.png", 96, 70, sponge_picture())
    pic(P + "oilBottle.png", 50, 90, oil_bottle_picture())
    pic(P + "oilDrip.png", 20, 28, oil_drip_picture())
    pic(P + "massageHand.png", 100, 100, massage_hand_picture())
    for k in range(5):
        pic(f"{P}rock{k + 1}.png", *ROCK_SIZE, rock_picture(k))
    pic(P + "tray.png", 250, 150, tray_picture())
    pic(P + "shelf.png", 200, 40, shelf_picture())
    pic(P + "smallShelf.png", 150, 30, svg.doc(150, 30, [svg.rect(3, 3, 144, 14, 6, CORAL),
                                                          svg.path("M20,16 L30,28 L40,16 Z", CORAL_DARK),
                                                          svg.path("M110,16 L120,28 L130,16 Z", CORAL_DARK)]))
    pic(P + "jar1.png", 44, 60, jar_picture(SKY, PINK))
    pic(P + "jar2.png", 44, 60, jar_picture(BUTTER, MINT_DARK))
    pic(P + "candle.png", 40, 46, candle_picture())
    pic(P + "flame.png", 20, 28, flame_picture())
    pic(P + "showerHead.png", 120, 90, shower_head_picture())
    pic(P + "stream.png", 108, 180, stream_picture())
    pic(P + "drop.png", 16, 22, svg.doc(16, 22, drop(8, 13, 6)))
    pic(P + "towel.png", 120, 90, svg.doc(120, 90, [
        svg.path("M10,20 C40,6 80,6 110,20 L104,80 C76,88 44,88 16,80 Z", MINT),
        svg.path("M16,64 C44,72 76,72 104,64", "none", WHITE, 5),
        svg.path("M14,34 C44,26 76,26 106,34", "none", WHITE, 5),
        *[svg.line(x, 82, x, 88, OUTLINE, 2) for x in (24, 40, 56, 72, 88)],
        svg.highlight(40, 18, 18, 4, 0.5)]))
    ctx.particles("particles/rockSmoke.plist", emitter(
        "particles/dot.png", (1, 1, 1, 0.7), (1, 0.95, 0.9, 0.0), duration=-1, maxParticles=40,
        emissionRate=16, particleLifespan=2.2, particleLifespanVariance=0.5, speed=30, speedVariance=10,
        angle=90, angleVariance=15, sourcePositionVariancex=14, sourcePositionVariancey=90,
        startParticleSize=26, startParticleSizeVariance=8, finishParticleSize=54))


def build(ctx):
    pictures(ctx)
    files = [("soap.csb", soap_node(), soap_timeline()),
             ("showerR.csb", shower_node(), shower_timeline()),
             ("oilSponge.csb", sponge_node(), sponge_timeline()),
             ("handIndication1.csb", hand_node(), hand_timeline())]
    for fname, node, (anims, tracks) in files:
        ctx.scene(fname, s.scene(copy.deepcopy(node), anims, tracks))

    (dx, dy), (dw, dh) = DUMMY
    bx, by = BACK_BOX[0]
    root = s.node("root", size=(W, H), children=[
        s.sprite("room", P + "room.png", position=(W / 2, H / 2), z=-5),
        # the right wall shelf with jars and candles, the left wall shelves
        s.sprite("shelf", P + "shelf.png", position=(850, 470), z=-4),
        s.sprite("jar1", P + "jar1.png", position=(790, 510), z=-3),
        s.sprite("jar2", P + "jar2.png", position=(910, 510), z=-3),
        s.sprite("candle1", P + "candle.png", position=(838, 503), z=-3),
        s.sprite("candle2", P + "candle.png", position=(868, 503), z=-3, scale=0.85),
        s.sprite("flame1", P + "flame.png", position=(838, 538), anchor=(0.5, 0.1), z=-3),
        s.sprite("flame2", P + "flame.png", position=(868, 532), anchor=(0.5, 0.1), z=-3, scale=0.85),
        s.sprite("towelShelf", P + "smallShelf.png", position=(88, 368), z=-4),
        s.sprite("tray", P + "tray.png", position=(142, 112), z=-4),
        s.sprite("dish", P + "dish.png", position=(SOAP_HOME[0], SOAP_HOME[1] - 30), z=-4),
        s.sprite("table", P + "table.png", position=(480, 250), z=-3),
        s.sprite("girlBody", P + "body.png", position=(330, 0), anchor=(0, 0), z=-2),
        head_tree(ctx),
        s.sprite("soapMask", P + "soapMask.png", position=(bx, by), opacity=0),
        s.sprite("greenMask", P + "greenMask.png", position=(bx, by), opacity=0),
        s.sprite("waterDrops", P + "waterDrops.png", position=(bx, by), opacity=0),
        s.sprite("oilDrop", P + "oilDrop.png", position=OIL_AT, opacity=0),
        s.particles("soapBubble", "particles/bubble.plist", position=(480, 230), z=1),
        s.particles("rockSmoke", "particles/rockSmoke.plist", position=(480, 214), z=3),
        s.hit("dummy", (dx, dy), (dw, dh), visible=False),
        *[s.sprite(name, f"{P}{name}.png", position=pos) for name, pos in ROCKS],
        shower_btn_node(),
        towel_btn_node(),
        s.sprite("towel", P + "towel.png", position=TOWEL_HOME, visible=False),
        s.sprite("bowl", "spa/bowl.png", position=BOWL_AT),
        brush_node(),
        sponge_node(),
        soap_node(),
        hand_node(visible=False),
        dict(shower_node(), visible=False, z=2),
        s.sprite("home", "home.png", position=HOME_AT, z=5),
        s.sprite("next", "next_btn.png", position=NEXT_AT, z=5),
    ])
    ctx.scene("relaxing.csb", s.scene(root, *root_timeline()))
