"""Level 1, the news: "news.csb" and the timeline files run on its children ("btnsIn.csb" on
"btns", "popUp_0.csb" on "popUp" (made by the dress-up module), "mobile.csb" on "mobile",
"bag.csb" on "bag", and one file per item: "glasses.csb", "ring.csb", "lipStick.csb",
"crown.csb", "purse.csb", "makeUpBox.csb", "lotion.csb"), the TV popup picture and the call's
speech bubble "exercise/2.png".

The girl's butter-yellow living room: the girl stands on the left, the TV on its cabinet in the
middle (its lit screen "display" fades in over the dark one), the shelves with the seven items
on the right wall and, below them, the place where the bag lands. The ring bar "btns" stands on
the left edge with the TV, phone and bag buttons "ring1" .. "ring3"; home and next sit top left.

"btnsIn.csb" is shared with the designer shop: its tracks only scale and turn the children
"btnsBar", "ring1", "ring2", "ring3" of the node it runs on (never their positions), so a host
can move or hide its rings; "btnsInAni" (0-60) pops them in from scale 0 (the host stores them at
scale 0), "ring1Ani" (80-140), "ring2Ani" (160-220), "ring3Ani" (250-310) ring one button like a
bell, and frames 80, 160 and 250 are still poses with everything at rest.

The phone close-up: "mobile" (at the origin) holds "phone", which the timeline moves, and the
phone "mobile" below it, a plain node at the origin, so a key's box in its parent's space is its
box on the screen. The keys sit where the hint hand's fingertip points (the hand is placed 12
points below its fingertip): "four" at (277, 316), "one" (274, 371), "nine" (447, 258), "six"
(442, 316), on a 3 x 4 pad of 80 x 56 keys. "mobileAni" (0-60) slides the phone up from below
the screen (stored out of sight), "vibrateAni" (70-94) shakes it, frame 100 is the phone at rest.

Items are plain nodes whose size is the box the finger and the bag test; their home positions
are the points the level puts them back to. Each item's picture child is named "<item>Pic"; its
timeline (0-80) rests until frame 20 and then bounces. Boxes never overlap, so a touch picks one
item; "lipStick" hangs left of its point and "crown" and "purse" right of theirs, because the
three points of that shelf lie close together. The open bag's front "bagPart" is drawn exactly
over the front of the landed bag, so items dropped to (715, 102) at z-order 1 sink behind it; the
closed bag "closeBag" stands above the items (z-order 3), so an item still sinking when the bag
closes goes in with it rather than lying on top of the closed bag."""
import copy

from lib import scene as s
from lib import svg, ui
from lib.characters import girl, MAIN_GIRL
from lib.palette import (OUTLINE, WHITE, PINK, PINK_DARK, LILAC, LILAC_DARK, MINT, MINT_DARK, SKY,
                         SKY_DARK, BUTTER, BUTTER_DARK, CORAL, CORAL_DARK, CREAM, GOLD, TRUNK)

P = "news/"
W, H = 960, 640

BACK_AT, NEXT_AT = (45, 595), (115, 595)
RINGS_AT = [(62, 400), (62, 290), (62, 180)]
BAR_AT, BAR_SIZE = (62, 290), (108, 344)
GIRL_AT, GIRL_SCALE = (250, 46), 0.86
TV_AT, TV_SIZE = (470, 315), (230, 240)          # the TV set picture, antennae included
SCREEN_AT, SCREEN_SIZE = (457, 318), (170, 118)   # the screen inside it: "display"
CABINET_AT = (470, 146)
POPUP_AT = (372, 540)                             # the bubble's tail points at the girl's head

# Items: name, timeline animation, home position, anchor, box size, picture offset.
ITEMS = [
    ("glasses", "glassesAni", (691.65, 568.23), (0.5, 0.5), (96, 56), 0),
    ("ring", "ringAni", (794.48, 564.22), (0.5, 0.5), (64, 64), 6),
    ("lipStick", "lipStickAni", (666.28, 480.2), (1, 0.5), (56, 84), 10),
    ("crown", "crownAni", (691.36, 481.29), (0, 0.5), (78, 60), 0),
    ("purse", "purseAni", (780.17, 489.36), (0, 0.5), (86, 72), -2),
    ("makeUpBox", "boxAni", (663.53, 388.53), (0.5, 0.5), (92, 70), 0),
    ("lotion", "lotionAni", (805.06, 397.45), (0.5, 0.5), (58, 92), 0),
]
SHELVES_Y = (536, 450, 352)                       # top faces of the three shelf boards
SHELF_X = (598, 884)

# The bag: its body lands at BAG_AT; the front panel (drop target) covers FRONT.
BAG_AT, BAG_SIZE = (715, 140), (260, 240)
FRONT_AT, FRONT_SIZE = (715, 100), (250, 150)
BAG_IN_DX = 420

# The phone close-up (design points at rest).
PHONE_AT, PHONE_SIZE = (360, 356), (300, 480)
KEY_COLS = (275, 360, 445)
KEY_ROWS = (374, 316, 258, 200)
KEY_SIZE = (80, 56)
KEY_NAMES = {"1": "one", "4": "four", "6": "six", "9": "nine"}
DIGITS_Y = 500
DIGITS = [("d4", "4", 300), ("d1", "1", 340), ("d9", "9", 380), ("d6", "6", 420)]

STILL = 20


def _bump(name, prop, rest, peak, start=STILL, length=60, end=80):
    half = length // 2
    return s.track(name, prop, [(0, rest), (start, rest), (start + half, peak, "sineInOut"),
                                (start + length, rest, "sineInOut"), (end, rest)])


# ------------------------------------------------------------------------------ the room


def room_picture():
    stripes = "".join(svg.rect(x, 0, 22, 470, 0, "#fff0b3", None) for x in range(10, 960, 64))
    dots = "".join(svg.circle(x + 32, y, 4, "#ffd36e", None) for x in range(10, 960, 64)
                   for y in range(40, 470, 70))
    boards = "".join(svg.line(0, y, 960, y, "#e9b97f", 2) for y in (520, 570, 615))
    rug = svg.ellipse(470, 600, 300, 30, PINK) + svg.ellipse(470, 600, 250, 20, "none", WHITE, 4)
    window = [
        svg.rect(390, 40, 170, 120, 14, WHITE), svg.rect(402, 52, 146, 96, 8, SKY),
        svg.circle(512, 80, 16, BUTTER, None),
        svg.path("M402,130 C430,112 460,116 480,130 C500,116 530,112 548,128 L548,148 L402,148 Z", WHITE, None),
        svg.line(475, 52, 475, 148, WHITE, 6), svg.line(402, 100, 548, 100, WHITE, 6),
        svg.rect(402, 52, 146, 96, 8, "none"),
        svg.path("M378,30 C396,70 392,130 380,172 L360,172 C366,120 366,70 360,30 Z", CORAL),
        svg.path("M572,30 C554,70 558,130 570,172 L590,172 C584,120 584,70 590,30 Z", CORAL),
        svg.rect(350, 22, 250, 14, 7, CORAL_DARK),
    ]
    frame_pic = [svg.rect(180, 70, 110, 84, 10, LILAC), svg.rect(192, 82, 86, 60, 6, "#e6dcff"),
                 svg.heart(235, 112, 16, PINK)]
    return svg.doc(W, H, [
        svg.rect(0, 0, W, 480, 0, BUTTER, None), stripes, dots,
        svg.rect(-4, 466, 968, 18, 0, BUTTER_DARK),
        svg.rect(-4, 482, 968, 162, 0, "#f7d39a"), boards, rug,
        *window, *frame_pic,
        svg.highlight(200, 90, 10, 5, 0.5),
    ])


def shelves_picture():
    x0, x1 = SHELF_X
    w, h = x1 - x0 + 20, 330
    top = 600                                     # design y of the picture's top edge
    body = [svg.rect(10, 4, w - 20, h - 8, 14, "#fbe3b8"), svg.rect(24, 18, w - 48, h - 36, 8, "#ffeecd", None)]
    for y in SHELVES_Y:
        py = top - y
        body.append(svg.rect(4, py, w - 8, 16, 6, TRUNK))
        body.append(svg.highlight(w / 2, py + 5, w * 0.35, 2.5, 0.4))
    return svg.doc(w, h, body)


def cabinet_picture():
    return svg.doc(250, 124, [
        svg.rect(4, 8, 242, 96, 16, LILAC),
        svg.rect(18, 24, 100, 64, 10, "#e6dcff"), svg.rect(132, 24, 100, 64, 10, "#e6dcff"),
        svg.circle(104, 56, 5, BUTTER), svg.circle(146, 56, 5, BUTTER),
        svg.rect(18, 100, 20, 20, 5, LILAC_DARK), svg.rect(212, 100, 20, 20, 5, LILAC_DARK),
        svg.highlight(80, 16, 50, 3, 0.5),
    ])


def tv_picture(on=False):
    """The TV set: 230 x 240 with two antennae on top and little legs; the screen is left of the
    knobs, at SCREEN_AT."""
    w, h = TV_SIZE
    sx = SCREEN_AT[0] - (TV_AT[0] - w / 2) - SCREEN_SIZE[0] / 2
    sy = (TV_AT[1] + h / 2) - SCREEN_AT[1] - SCREEN_SIZE[1] / 2
    return svg.doc(w, h, [
        svg.line(115, 52, 70, 6, OUTLINE, 5), svg.line(115, 52, 160, 10, OUTLINE, 5),
        svg.circle(70, 6, 5, CORAL), svg.circle(160, 10, 5, CORAL),
        svg.rect(40, 212, 22, 24, 6, CORAL_DARK), svg.rect(168, 212, 22, 24, 6, CORAL_DARK),
        svg.rect(4, 50, 222, 166, 26, CORAL),
        svg.rect(sx - 6, sy - 6, SCREEN_SIZE[0] + 12, SCREEN_SIZE[1] + 12, 16, CORAL_DARK, None),
        svg.rect(sx, sy, SCREEN_SIZE[0], SCREEN_SIZE[1], 12, "#5b6b86"),
        svg.path(f"M{sx + 16},{sy + 18} Q{sx + 40},{sy + 8} {sx + 64},{sy + 12}", "none", "#ffffff", 4),
        svg.circle(208, 90, 9, BUTTER), svg.circle(208, 122, 9, MINT),
        svg.rect(200, 148, 16, 40, 4, "#ffd6c9", None),
        *[svg.line(202, y, 214, y, CORAL_DARK, 2) for y in (156, 166, 176)],
        svg.highlight(40, 66, 22, 6, 0.45),
    ])


def display_picture():
    """The lit screen: a news studio with a friendly newsreader, the sun of the weather and the
    NEWS banner, exactly the size of the screen."""
    w, h = SCREEN_SIZE
    clip = f'<clipPath id="c"><rect x="0" y="0" width="{w}" height="{h}" rx="12" ry="12"/></clipPath>'
    inner = [
        svg.rect(0, 0, w, h, 0, "#bfe8ff", None),
        svg.rect(0, 70, w, 48, 0, "#8fd3ff", None),
        svg.circle(138, 28, 14, BUTTER, OUTLINE, 2),
        *[svg.line(138 + dx * 20, 28 + dy * 20, 138 + dx * 26, 28 + dy * 26, BUTTER_DARK, 3)
          for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7))],
        # the newsreader
        svg.path("M30,96 C30,72 44,66 60,66 C76,66 90,72 90,96 Z", LILAC, OUTLINE, 2),
        svg.circle(60, 48, 20, "#ffe0c8", OUTLINE, 2),
        svg.path("M40,46 C38,26 52,22 60,22 C72,22 84,28 80,46 C74,36 62,32 54,36 C50,40 44,44 40,46 Z",
                 "#3d2a45", OUTLINE, 2),
        svg.circle(53, 50, 2.6, "#3b2340", None), svg.circle(67, 50, 2.6, "#3b2340", None),
        svg.path("M54,58 Q60,63 66,58", "none", OUTLINE, 2),
        svg.ellipse(47, 56, 4, 2.5, "#ff9fb8", None), svg.ellipse(73, 56, 4, 2.5, "#ff9fb8", None),
        svg.rect(10, 60, 100, 40, 8, PINK, OUTLINE, 2),
        svg.rect(0, 96, w, 22, 0, CORAL, None),
        svg.text(36, 113, "NEWS", 15, WHITE, OUTLINE, 1.2),
        *[svg.circle(x, 107, 3, WHITE, None) for x in (86, 100, 114, 128, 142, 156)],
    ]
    return svg.doc(w, h, [clip, f'<g clip-path="url(#c)">{"".join(inner)}</g>',
                          svg.rect(1.5, 1.5, w - 3, h - 3, 11, "none", OUTLINE, 3)])


# ------------------------------------------------------------------------------ ring bar


def bar_picture():
    w, h = BAR_SIZE
    return svg.doc(w, h, [svg.rect(4, 4, w - 8, h - 8, 40, BUTTER_DARK),
                          svg.rect(14, 14, w - 28, h - 28, 32, CREAM),
                          svg.highlight(36, 40, 10, 30, 0.5)])


def icon_tv():
    return (svg.line(33, 22, 24, 12, OUTLINE, 3) + svg.line(33, 22, 42, 12, OUTLINE, 3) +
            svg.rect(12, 22, 42, 30, 7, WHITE) + svg.rect(17, 27, 26, 20, 4, SKY) +
            svg.circle(48, 31, 2.5, OUTLINE, None) + svg.circle(48, 40, 2.5, OUTLINE, None))


def icon_phone():
    return (svg.rect(21, 10, 24, 46, 7, WHITE) + svg.rect(25, 16, 16, 14, 3, SKY) +
            "".join(svg.circle(x, y, 2, OUTLINE, None) for x in (28, 33, 38) for y in (36, 42)) +
            svg.circle(33, 50, 2.5, OUTLINE, None))


def icon_bag():
    return (svg.path("M24,26 C24,12 42,12 42,26", "none", WHITE, 8) + svg.path("M24,26 C24,12 42,12 42,26", "none") +
            svg.rect(12, 24, 42, 30, 8, WHITE) + svg.rect(12, 24, 42, 12, 6, BUTTER) +
            svg.circle(33, 36, 4, PINK))


# ------------------------------------------------------------------------------ items


def glasses_picture():
    w, h = 96, 56
    return svg.doc(w, h, [
        svg.path("M8,20 L2,10", "none", OUTLINE, 4), svg.path("M88,20 L94,10", "none", OUTLINE, 4),
        svg.path("M40,26 Q48,18 56,26", "none", PINK_DARK, 5),
        svg.path("M6,18 L42,18 C44,36 36,48 24,48 C12,48 4,36 6,18 Z", PINK),
        svg.path("M54,18 L90,18 C92,36 84,48 72,48 C60,48 52,36 54,18 Z", PINK),
        svg.path("M12,23 L36,23 C36,36 32,42 24,42 C16,42 12,36 12,23 Z", "#5b6b86", None),
        svg.path("M60,23 L84,23 C84,36 80,42 72,42 C64,42 60,36 60,23 Z", "#5b6b86", None),
        svg.highlight(20, 30, 5, 3, 0.7), svg.highlight(68, 30, 5, 3, 0.7),
        svg.star(8, 14, 6, 3, BUTTER, OUTLINE, 1.5), svg.star(88, 14, 6, 3, BUTTER, OUTLINE, 1.5),
    ])


def ring_picture():
    return svg.doc(64, 64, [
        svg.circle(32, 40, 18, "none", OUTLINE, 11), svg.circle(32, 40, 18, "none", GOLD, 6),
        svg.path("M20,18 L32,4 L44,18 L32,30 Z", "#c9f0ff"),
        svg.path("M20,18 L44,18 M32,4 L28,18 L32,30 L36,18 Z", "none", SKY_DARK, 1.5),
        svg.highlight(28, 12, 3, 2, 0.9),
    ])


def lipstick_picture():
    return svg.doc(56, 84, [
        svg.path("M18,28 L18,12 C18,6 38,2 38,10 L38,28 Z", "#ff4f7b"),
        svg.rect(14, 26, 28, 14, 4, GOLD),
        svg.rect(12, 38, 32, 42, 8, LILAC),
        svg.rect(12, 52, 32, 6, 0, LILAC_DARK, None),
        svg.highlight(20, 16, 2.5, 5, 0.6), svg.highlight(20, 56, 3, 10, 0.45),
    ])


def crown_picture():
    return svg.doc(78, 60, [
        svg.path("M8,50 L4,16 L22,30 L39,6 L56,30 L74,16 L70,50 Z", GOLD),
        svg.rect(8, 44, 62, 12, 4, BUTTER_DARK),
        svg.circle(39, 30, 6, PINK), svg.circle(20, 40, 4, SKY), svg.circle(58, 40, 4, MINT),
        svg.circle(4, 16, 4, PINK_DARK), svg.circle(39, 6, 4, PINK_DARK), svg.circle(74, 16, 4, PINK_DARK),
        svg.highlight(26, 36, 5, 3, 0.55),
    ])


def purse_picture():
    return svg.doc(86, 72, [
        svg.path("M26,30 C26,8 60,8 60,30", "none", OUTLINE, 8), svg.path("M26,30 C26,8 60,8 60,30", "none", PINK_DARK, 4),
        svg.path("M6,32 C6,26 12,24 18,24 L68,24 C74,24 80,26 80,32 L76,62 C76,66 72,68 68,68 L18,68 C14,68 10,66 10,62 Z",
                 PINK),
        svg.path("M6,32 C20,46 66,46 80,32", "none", OUTLINE, 3),
        svg.circle(43, 42, 7, BUTTER), svg.circle(43, 42, 3, GOLD, None),
        *[svg.circle(x, y, 2.5, WHITE, None) for x, y in ((22, 56), (36, 60), (50, 60), (64, 56))],
        svg.highlight(22, 32, 8, 3, 0.5),
    ])


def makeup_box_picture():
    return svg.doc(92, 70, [
        svg.path("M10,26 L10,10 C10,6 14,4 18,4 L74,4 C78,4 82,6 82,10 L82,26 Z", "#e6dcff"),
        svg.rect(16, 8, 60, 16, 4, "#c9f0ff", OUTLINE, 2),
        svg.rect(4, 26, 84, 40, 10, LILAC),
        svg.circle(22, 38, 6, PINK, OUTLINE, 2), svg.circle(38, 38, 6, SKY, OUTLINE, 2),
        svg.circle(54, 38, 6, MINT, OUTLINE, 2), svg.circle(70, 38, 6, BUTTER, OUTLINE, 2),
        svg.rect(36, 50, 20, 10, 4, GOLD, OUTLINE, 2),
        svg.highlight(24, 14, 6, 2.5, 0.6),
    ])


def lotion_picture():
    return svg.doc(58, 92, [
        svg.rect(22, 4, 14, 12, 3, MINT_DARK), svg.rect(30, 8, 20, 6, 3, MINT_DARK),
        svg.rect(16, 14, 26, 14, 5, WHITE),
        svg.rect(8, 26, 42, 62, 14, MINT),
        svg.rect(14, 42, 30, 30, 8, WHITE),
        svg.path("M29,50 C35,56 35,64 29,66 C23,64 23,56 29,50 Z", SKY, OUTLINE, 1.5),
        svg.highlight(16, 40, 3, 9, 0.55),
    ])


ITEM_PICTURES = {"glasses": glasses_picture, "ring": ring_picture, "lipStick": lipstick_picture,
                 "crown": crown_picture, "purse": purse_picture, "makeUpBox": makeup_box_picture,
                 "lotion": lotion_picture}


def item_node(name, pos, anchor, size, dy):
    w, h = size
    return s.node(name, position=pos, size=size, anchor=anchor, children=[
        s.sprite(name + "Pic", f"{P}items/{name}.png", position=(w / 2, h / 2 + dy))])


def item_timeline(name, anim, size, dy, k):
    """Rest until frame 20, then a hop with a little wiggle; each item wiggles its own way."""
    w, h = size
    rest = [w / 2, h / 2 + dy]
    pic = name + "Pic"
    turn = (-10, 10, -6, 8, -12, 6, 10)[k]
    return [s.anim(anim, 0, 80)], [
        _bump(pic, "position", rest, [rest[0], rest[1] + 12]),
        s.track(pic, "rotation", [(0, 0), (STILL, 0), (35, turn, "sineInOut"), (50, -turn, "sineInOut"),
                                  (65, 0, "sineInOut"), (80, 0)]),
        _bump(pic, "scale", [1, 1], [1.12, 1.12]),
    ]


# ------------------------------------------------------------------------------ the bag


def _front_panel(ox, oy):
    """The bag's front pocket, drawn with its top-left at (ox, oy) of the picture."""
    w, h = FRONT_SIZE
    return [svg.path(f"M{ox + 6},{oy + 14} C{ox + 6},{oy + 4} {ox + 14},{oy + 2} {ox + 24},{oy + 2} "
                     f"L{ox + w - 24},{oy + 2} C{ox + w - 14},{oy + 2} {ox + w - 6},{oy + 4} {ox + w - 6},{oy + 14} "
                     f"L{ox + w - 12},{oy + h - 18} C{ox + w - 12},{oy + h - 6} {ox + w - 22},{oy + h - 3} "
                     f"{ox + w - 34},{oy + h - 3} L{ox + 34},{oy + h - 3} C{ox + 22},{oy + h - 3} {ox + 12},{oy + h - 6} "
                     f"{ox + 12},{oy + h - 18} Z", CORAL),
            svg.path(f"M{ox + 30},{oy + 30} L{ox + w - 30},{oy + 30}", "none", WHITE, 3),
            svg.rect(ox + w / 2 - 40, oy + 50, 80, 62, 16, PINK),
            svg.heart(ox + w / 2, oy + 80, 14, BUTTER),
            *[svg.circle(ox + x, oy + h - 20, 3, WHITE, None) for x in (40, 60, w - 60, w - 40)],
            svg.highlight(ox + 60, oy + 16, 26, 4, 0.45)]


def _bag_offsets():
    """Top-left of the front panel inside the bag pictures (which are centred on BAG_AT)."""
    bw, bh = BAG_SIZE
    fw, fh = FRONT_SIZE
    left, top = BAG_AT[0] - bw / 2, BAG_AT[1] + bh / 2
    return (FRONT_AT[0] - fw / 2) - left, top - (FRONT_AT[1] + fh / 2)


def bag_open_picture():
    bw, bh = BAG_SIZE
    ox, oy = _bag_offsets()
    return svg.doc(bw, bh, [
        svg.path(f"M80,{oy + 10} C80,14 180,14 180,{oy + 10}", "none", OUTLINE, 16),
        svg.path(f"M80,{oy + 10} C80,14 180,14 180,{oy + 10}", "none", CORAL_DARK, 9),
        svg.path(f"M14,{oy + 40} C12,{oy - 20} 30,{oy - 36} 60,{oy - 36} L200,{oy - 36} "
                 f"C230,{oy - 36} 248,{oy - 20} 246,{oy + 40} Z", CORAL_DARK),
        svg.path(f"M30,{oy + 30} C30,{oy - 10} 44,{oy - 20} 66,{oy - 20} L194,{oy - 20} "
                 f"C216,{oy - 20} 230,{oy - 10} 230,{oy + 30} Z", "#7a3f5e", None),
        *_front_panel(ox, oy),
    ])


def bag_front_picture():
    fw, fh = FRONT_SIZE
    return svg.doc(fw, fh, _front_panel(0, 0))


def bag_closed_picture():
    bw, bh = BAG_SIZE
    ox, oy = _bag_offsets()
    return svg.doc(bw, bh, [
        svg.path(f"M80,{oy + 10} C80,14 180,14 180,{oy + 10}", "none", OUTLINE, 16),
        svg.path(f"M80,{oy + 10} C80,14 180,14 180,{oy + 10}", "none", CORAL_DARK, 9),
        svg.path(f"M14,{oy + 40} C12,{oy - 20} 30,{oy - 36} 60,{oy - 36} L200,{oy - 36} "
                 f"C230,{oy - 36} 248,{oy - 20} 246,{oy + 40} Z", CORAL_DARK),
        *_front_panel(ox, oy),
        svg.path(f"M10,{oy - 20} C10,{oy - 36} 30,{oy - 40} 60,{oy - 40} L200,{oy - 40} C230,{oy - 40} "
                 f"250,{oy - 36} 250,{oy - 20} L240,{oy + 56} C200,{oy + 80} 60,{oy + 80} 20,{oy + 56} Z", PINK),
        svg.rect(bw / 2 - 18, oy + 52, 36, 34, 8, GOLD), svg.circle(bw / 2, oy + 69, 6, BUTTER_DARK),
        svg.highlight(70, oy - 24, 34, 5, 0.45),
    ])


def bag_node(ctx, out):
    x = BAG_AT[0] + (BAG_IN_DX if out else 0)
    return s.node("bag", children=[s.sprite("bagBody", P + "bagOpen.png", position=(x, BAG_AT[1]))])


def bag_timeline():
    """"bagAni" (0-90): the bag rolls in from the right, lands with a squash and settles."""
    x, y = BAG_AT
    return [s.anim("bagAni", 0, 90)], [
        s.track("bagBody", "position", [(0, [x + BAG_IN_DX, y]), (36, [x, y], "backOut"), (90, [x, y])]),
        s.track("bagBody", "rotation", [(0, 0), (10, -8, "sineInOut"), (36, 4, "sineInOut"),
                                        (50, 0, "sineInOut"), (90, 0)]),
        s.track("bagBody", "scale", [(0, [1, 1]), (36, [1, 1]), (44, [1.08, 0.9], "sineOut"),
                                     (56, [0.96, 1.05], "sineInOut"), (68, [1, 1], "sineInOut"), (90, [1, 1])]),
    ]


# ------------------------------------------------------------------------------ the phone


def phone_picture():
    w, h = PHONE_SIZE
    return svg.doc(w, h, [
        svg.rect(4, 4, w - 8, h - 8, 44, PINK),
        svg.rect(16, 16, w - 32, h - 32, 34, "#ffd6ec", None),
        svg.rect(116, 28, 68, 10, 5, OUTLINE, None),
        svg.circle(200, 33, 5, OUTLINE, None),
        svg.rect(24, 48, w - 48, 118, 18, "#e6dcff"),
        svg.rect(34, 58, 40, 10, 4, "#c9a0ff", None), svg.rect(226, 58, 40, 10, 4, MINT, None),
        svg.rect(24, 190, w - 48, 240, 22, "#fff4fa", None),
        svg.circle(w / 2, h - 28, 16, WHITE), svg.rect(w / 2 - 7, h - 35, 14, 14, 4, "none", OUTLINE, 2),
        svg.highlight(60, 30, 26, 5, 0.5),
    ])


def key_picture(label):
    w, h = KEY_SIZE
    fill = {"one": SKY, "four": MINT, "nine": BUTTER, "six": LILAC}.get(KEY_NAMES.get(label), WHITE)
    size = 30 if label not in "*#" else 34
    return svg.doc(w, h, [svg.rect(5, 4, w - 10, h - 8, 16, fill),
                          svg.highlight(24, 13, 10, 3, 0.55),
                          svg.text(w / 2, h / 2 + size * 0.36, label, size, PINK_DARK, None)])


def digit_picture(d):
    return svg.doc(36, 52, [svg.text(18, 26 + 40 * 0.36, d, 40, PINK_DARK, WHITE, 2)])


def vibe_picture():
    return svg.doc(40, 90, [svg.path("M28,8 C8,30 8,60 28,82", "none", OUTLINE, 5),
                            svg.path("M36,24 C24,38 24,52 36,66", "none", OUTLINE, 5)])


def mobile_bg_picture():
    dots = "".join(svg.circle(x + (40 if (y // 80) % 2 else 0), y, 10, WHITE, None, opacity=0.6)
                   for x in range(20, 1000, 80) for y in range(20, 680, 80))
    return svg.doc(W, H, [svg.rect(0, 0, W, H, 0, "#f3e6ff", None, opacity=0.86), dots,
                          svg.circle(360, 320, 280, "#ffffff", None, opacity=0.35)])


def mobile_node(ctx, out=True):
    """"mobile" / "phone" (moved by the timeline) / "mobile" (the phone, at the origin)."""
    px, py = PHONE_AT
    w, h = PHONE_SIZE
    kids = [s.sprite("phoneBody", P + "phone.png", position=PHONE_AT)]
    labels = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"]
    for i, lab in enumerate(labels):
        r, c = divmod(i, 3)
        name = KEY_NAMES.get(lab, "key" + {"*": "Star", "#": "Hash"}.get(lab, lab))
        kids.append(s.sprite(name, f"{P}keys/{name}.png", position=(KEY_COLS[c], KEY_ROWS[r]), z=1))
    for name, d, x in DIGITS:
        kids.append(s.sprite(name, f"{P}digits/{d}.png", position=(x, DIGITS_Y), z=1))
    phone = s.node("phone", position=(0, -640) if out else (0, 0), children=[
        s.node("mobile", children=kids),
        s.sprite("vibeL", P + "vibe.png", position=(px - w / 2 - 26, py + 120), visible=False),
        s.sprite("vibeR", P + "vibe.png", position=(px + w / 2 + 26, py + 120), scale=[-1, 1], visible=False),
    ])
    return s.node("mobile", children=[phone])


def mobile_timeline():
    """"mobileAni" (0-60) slides the phone up into the middle; "vibrateAni" (70-94) buzzes it;
    frame 100 and everything after 60 hold the phone at rest in the middle."""
    buzz = [(70, 0)]
    for i, f in enumerate(range(73, 92, 3)):
        buzz.append((f, -3 if i % 2 == 0 else 3))
    buzz += [(94, 0), (100, 0)]
    return [s.anim("mobileAni", 0, 60), s.anim("vibrateAni", 70, 94)], [
        s.track("phone", "position", [(0, [0, -640]), (60, [0, 0], "backOut"), (70, [0, 0]), (76, [3, 0]),
                                      (82, [-3, 0]), (88, [3, 0]), (94, [0, 0]), (100, [0, 0])]),
        s.track("phone", "rotation", [(0, 0), (60, 0)] + buzz),
        s.track("vibeL", "visible", [(0, False), (70, True), (95, False)]),
        s.track("vibeR", "visible", [(0, False), (70, True), (95, False)]),
    ]


# ------------------------------------------------------------------------------ rings and popup


def btns_node(ctx):
    return s.node("btns", children=[
        s.sprite("btnsBar", P + "bar.png", position=BAR_AT, scale=0),
        *[s.sprite(f"ring{k + 1}", f"{P}ring{k + 1}.png", position=RINGS_AT[k], scale=0, z=1) for k in range(3)],
    ])


def btns_timeline():
    def ring(k, start):
        name = f"ring{k}"
        a, b = {1: (80, 140), 2: (160, 220), 3: (250, 310)}[k]
        rot = [(0, 0), (a, 0)]
        for i, f in enumerate(range(a + 6, a + 36, 6)):
            rot.append((f, -12 if i % 2 == 0 else 12, "sineInOut"))
        rot += [(a + 36, 0, "sineInOut"), (b, 0)]
        sc = [(0, 0), (start, 0), (start + 15, 1, "backOut"), (a, 1), (a + 8, 1.15, "sineOut"),
              (a + 36, 1.15), (a + 48, 1, "sineInOut"), (b, 1)]
        return [s.track(name, "scale", sc), s.track(name, "rotation", rot)]
    tracks = [s.track("btnsBar", "scale", [(0, [0, 0]), (18, [1, 1], "backOut"), (60, [1, 1])])]
    for k, start in ((1, 10), (2, 20), (3, 30)):
        tracks += ring(k, start)
    return [s.anim("btnsInAni", 0, 60), s.anim("ring1Ani", 80, 140), s.anim("ring2Ani", 160, 220),
            s.anim("ring3Ani", 250, 310)], tracks


def popup_node(position=None, z=None, text=None):
    """The same subtree as "popUp_0.csb": "popUp" / "popBg" (scale 0, the out pose) / "text"."""
    return s.node("popUp", position=position, z=z, children=[
        s.node("popBg", scale=0, opacity=0, children=[s.sprite("text", text)])])


# ------------------------------------------------------------------------------ build


def pictures(ctx):
    pic = ctx.picture
    pic(P + "room.png", W, H, room_picture())
    pic(P + "shelves.png", SHELF_X[1] - SHELF_X[0] + 20, 330, shelves_picture())
    pic(P + "cabinet.png", 250, 124, cabinet_picture())
    pic(P + "tv.png", *TV_SIZE, tv_picture())
    pic(P + "display.png", *SCREEN_SIZE, display_picture())
    pic(P + "bar.png", *BAR_SIZE, bar_picture())
    for k, (icon, fill) in enumerate(((icon_tv(), SKY), (icon_phone(), MINT), (icon_bag(), CORAL)), 1):
        pic(f"{P}ring{k}.png", 88, 88, ui.round_button(icon, fill, 88))
    for name, f in ITEM_PICTURES.items():
        size = next(it[4] for it in ITEMS if it[0] == name)
        pic(f"{P}items/{name}.png", *size, f())
    pic(P + "bagOpen.png", *BAG_SIZE, bag_open_picture())
    pic(P + "bagFront.png", *FRONT_SIZE, bag_front_picture())
    pic(P + "bagClosed.png", *BAG_SIZE, bag_closed_picture())
    pic(P + "phone.png", *PHONE_SIZE, phone_picture())
    for lab in ["1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"]:
        name = KEY_NAMES.get(lab, "key" + {"*": "Star", "#": "Hash"}.get(lab, lab))
        pic(f"{P}keys/{name}.png", *KEY_SIZE, key_picture(lab))
    for _n, d, _x in DIGITS:
        pic(f"{P}digits/{d}.png", 36, 52, digit_picture(d))
    pic(P + "vibe.png", 40, 90, vibe_picture())
    pic(P + "mobileBg.png", W, H, mobile_bg_picture())
    pic(P + "popNews.png", 320, 120, ui.bubble_text(["Big news today!", "Wow, look!"], 320, 120, 30))
    pic("exercise/2.png", 320, 120, ui.bubble_text(["Hello, friend!", "See you soon!"], 320, 120, 30))


def build(ctx):
    pictures(ctx)
    files = [("btnsIn.csb", btns_node(ctx), btns_timeline()),
             ("mobile.csb", mobile_node(ctx), mobile_timeline()),
             ("bag.csb", bag_node(ctx, out=True), bag_timeline())]
    items = []
    for k, (name, anim, pos, anchor, size, dy) in enumerate(ITEMS):
        node = item_node(name, pos, anchor, size, dy)
        items.append(node)
        files.append((name + ".csb", node, item_timeline(name, anim, size, dy, k)))
    for fname, node, (anims, tracks) in files:
        ctx.scene(fname, s.scene(copy.deepcopy(node), anims, tracks))

    shelves_w = SHELF_X[1] - SHELF_X[0] + 20
    host = {f: copy.deepcopy(n) for f, n, _t in files}
    root = s.node("root", size=(W, H), children=[
        s.sprite("room", P + "room.png", position=(W / 2, H / 2), z=-5),
        s.sprite("shelves", P + "shelves.png", position=(SHELF_X[0] - 10, 600), anchor=(0, 1), z=-4),
        s.sprite("cabinet", P + "cabinet.png", position=CABINET_AT, z=-4),
        s.sprite("tv", P + "tv.png", position=TV_AT, z=-3),
        s.sprite("display", P + "display.png", position=SCREEN_AT, opacity=0, z=-2),
        girl(ctx, "newsGirl", MAIN_GIRL, name="girl", position=GIRL_AT, scale=GIRL_SCALE, z=-1),
        host["bag.csb"],
        s.sprite("closeBag", P + "bagClosed.png", position=BAG_AT, visible=False, z=3),
        s.sprite("bagPart", P + "bagFront.png", position=FRONT_AT, visible=False),
        *[host[n[0] + ".csb"] for n in ITEMS],
        dict(host["btnsIn.csb"], z=1),
        s.sprite("back_btn", "home.png", position=BACK_AT, z=5),
        s.sprite("next_btn", "next_btn.png", position=NEXT_AT, z=5),
        s.sprite("mobileBg", P + "mobileBg.png", position=(W / 2, H / 2), opacity=0, z=6),
        dict(host["mobile.csb"], z=7),
        popup_node(POPUP_AT, z=8, text=P + "popNews.png"),
    ])
    assert shelves_w > 0
    ctx.scene("news.csb", s.scene(root))
