"""Shopping with a friend (level 8): "shoppingTime.csb" with its timeline ("bgStart",
"item1Ani" .. "item4Ani", "bgAni2" .. "bgAni4"), the timeline files "girl2Shopping.csb" (the
friend: "animation3", "animation4", still poses at frames 20, 500 and 520), "mainGirlShopping.csb"
("animation1", "animation3"), "popUp_2.csb" (a speech popup "popUp1" / "popBg" / "text" with
"popAni", shared with the fashion contest) and "popUpThink.csb" (the girl's thought bubble
"popUpThink" / "popBg" / "item": "popAni1" pops it in, "popAni2" lets it float), and the
"Shopping/" pictures.

"bg" is the street of shops, 1520 points wide, a sprite anchored at its bottom-left corner, so
its space is the layer's while it sits at (0, 0): the first shop (jewels, on the left: ring,
crown, necklace, purse) and the second (sky blue, on the right: ring, jewel box, watch, perfume)
share the first view, and "bgAni4" slides it 560 points left to the third shop (mint: shoes,
gift, glasses, bag). The trolley "trali" and its front "traliPart" are one drawing on two
canvases that line up when "traliPart" sits 2.35 / 21.33 points off "trali", as the level puts
them; an accessory dropped in rests at about (-11, -6) from "trali", behind the front.

The friend's four things of the first task stand on the long counter at the front (the first
three in the view "bgStart" ends on, the shoes in the one "bgAni2" moves to); "bgAni3" brings
the street back to the first shop for the accessories. While the street slides, the girls walk
along in "bg" so they stay in view; the friend waits off to the right until the third shop.

The girls' skeletons carry a box centred on their node, as in the designer shop ("standBone"
holds the builder's tree), so "mainGirl" at (297, 360) stands on the floor. The friend's thought
ball ("ballBone" / "ball") floats up-left of her head; its first picture shows the necklace.

The timeline is a story: each animation starts from the state the previous one left, including
the level's own moves of the girl and the trolley after the first shop."""
import math

from lib import scene as s
from lib.story import Story
from lib import svg, ui
from lib.characters import (girl, girl_timeline, with_mouth_track, MAIN_GIRL, FRIEND_GIRL, STILL)
from lib.palette import (OUTLINE, WHITE, PINK, PINK_DARK, LILAC, LILAC_DARK, MINT, MINT_DARK, SKY,
                         SKY_DARK, BUTTER, BUTTER_DARK, CORAL, CORAL_DARK, CREAM, GOLD, TRUNK)
from lib.particles import emitter, hex_rgb

P = "Shopping/"
W = 1520                      # the street's width
BOX = (260, 500)              # a girl's tap box in skeleton units, centred on her node
FOOT = 10
GIRL_SCALE = 0.85

# bg offsets (its bottom-left corner in the layer)
V0, V1, V2, V3 = (0, 0), (-280, 0), (-560, 0), (-560, 0)

ACCESSORIES = [  # name, home in bg, folder/number of its thought picture
    ("ring", (307, 451), "3/1"), ("crown", (189, 362), "3/2"), ("jewlry", (259, 265), "3/3"),
    ("purse", (114, 563), "3/4"),
    ("ring2", (796, 533), "2/1"), ("box", (788, 365), "2/2"), ("watch", (828, 258), "2/3"),
    ("botle", (866, 454), "2/4"),
    ("shoes", (1181, 468), "1/1"), ("gift", (1341, 365), "1/2"), ("glasses", (1177, 546), "1/3"),
    ("bag", (1279, 254), "1/4"),
]
THINGS = [("jewlry1", (950, 104)), ("purse1", (1075, 104)), ("box1", (1200, 100)), ("shoes1", (1420, 96))]

TRALI_IN = (-160, 192)       # off the street's left end until "bgAni3" wheels it in
TRALI_1 = (776, 192)          # the trolley in the first shop
TRALI_2 = (574, 197)          # where the level puts it for the second
TRALI_3 = (933, 214)          # where "bgAni4" wheels it for the third
FRONT_OFF = (2.35, 21.33)     # traliPart from trali
TROLLEY = (200, 200)          # both canvases
TROLLEY_ANCHOR = (0.5, 0.45)

GIRL_FILE, FRIEND_FILE = (230, 360), (440, 345)      # before "bgStart" (bg at V0)
GIRL_V1, FRIEND_V1 = (510, 360), (720, 345)
GIRL_V2, FRIEND_V2 = (790, 360), (1000, 345)
GIRL_SHOP1 = (463, 360)
GIRL_SHOP2 = (297, 360)
GIRL_SHOP3 = (721, 360)
FRIEND_AWAY = (1130, 345)     # out of view to the right while the first two shops are served
FRIEND_SHOP3 = (1470, 345)

POP1_AT = (700, 578)          # the friend's speech ("popUp1" stays at (0, 0))
POP_AT = (235, -3.33)         # where the level puts "popUp"
POP_BG = (285, 588)           # its bubble inside it, over the girl in the first shop
THINK_AT = (222, 2.14)        # "popUpThink" in the first shop
THINK_BG = (391, 503)         # its cloud inside it, right of the girl's head


def _y(y, h=640):
    return h - y


def plus(a, b):
    return [round(a[0] + b[0], 3), round(a[1] + b[1], 3)]


def walk(frm, to, length, steps, hop=12):
    """A walk from frm to to in `length` frames with a little hop per step."""
    out = [(0, list(frm))]
    for i in range(1, steps + 1):
        u0, u1 = (i - 0.5) / steps, i / steps
        f0, f1 = int(length * u0), int(length * u1)
        mid = [frm[0] + (to[0] - frm[0]) * u0, frm[1] + (to[1] - frm[1]) * u0 + hop]
        out += [(f0, [round(v, 3) for v in mid], "sineOut"),
                (f1, [round(frm[0] + (to[0] - frm[0]) * u1, 3), round(frm[1] + (to[1] - frm[1]) * u1, 3)], "sineIn")]
    return out


def story():
    st = Story()
    st.rest("bg", "position", list(V0))
    st.rest("mainGirl", "position", list(GIRL_FILE))
    st.rest("girl2", "position", list(FRIEND_FILE))
    st.rest("trali", "position", list(TRALI_IN))
    st.rest("traliPart", "position", plus(TRALI_IN, FRONT_OFF))
    for name, _ in THINGS:
        st.rest(name, "scale", 1)
        st.rest(name, "rotation", 0)

    def slide(frm, to, length):
        return [(0, list(frm), "sineInOut"), (length, list(to))]

    st.play("bgStart", 0, 120, {
        ("bg", "position"): slide(V0, V1, 120),
        ("mainGirl", "position"): walk(GIRL_FILE, GIRL_V1, 120, 5),
        ("girl2", "position"): walk(FRIEND_FILE, FRIEND_V1, 120, 5),
    })

    def pop(name):
        return {
            (name, "scale"): [(0, 1, "sineOut"), (12, 1.35, "sineInOut"), (30, 1.15, "sineInOut"),
                              (42, 1.3, "sineInOut"), (60, 1)],
            (name, "rotation"): [(0, 0, "sineInOut"), (10, -10, "sineInOut"), (22, 10, "sineInOut"),
                                 (34, -6, "sineInOut"), (46, 0)],
        }

    st.play("item1Ani", 130, 60, pop("jewlry1"))
    st.play("item2Ani", 200, 60, pop("purse1"))
    st.play("item3Ani", 270, 60, pop("box1"))
    st.play("bgAni2", 340, 120, {
        ("bg", "position"): slide(V1, V2, 120),
        ("mainGirl", "position"): walk(GIRL_V1, GIRL_V2, 120, 5),
        ("girl2", "position"): walk(FRIEND_V1, FRIEND_V2, 120, 5),
    })
    st.play("item4Ani", 470, 60, pop("shoes1"))
    st.play("bgAni3", 540, 150, {
        ("bg", "position"): slide(V2, V0, 150),
        ("mainGirl", "position"): walk(GIRL_V2, GIRL_SHOP1, 150, 6),
        ("girl2", "position"): walk(FRIEND_V2, FRIEND_AWAY, 150, 6),
        ("trali", "position"): walk(TRALI_IN, TRALI_1, 150, 6, hop=4),
        ("traliPart", "position"): walk(plus(TRALI_IN, FRONT_OFF), plus(TRALI_1, FRONT_OFF), 150, 6, hop=4),
    })
    # the level moves the girl and the trolley to the second shop
    st.set("mainGirl", "position", list(GIRL_SHOP2))
    st.set("trali", "position", list(TRALI_2))
    st.set("traliPart", "position", plus(TRALI_2, FRONT_OFF))
    st.play("bgAni4", 700, 120, {
        ("bg", "position"): slide(V0, V3, 120),
        ("mainGirl", "position"): walk(GIRL_SHOP2, GIRL_SHOP3, 120, 5),
        ("girl2", "position"): walk(FRIEND_AWAY, FRIEND_SHOP3, 120, 5),
        ("trali", "position"): walk(TRALI_2, TRALI_3, 120, 5, hop=4),
        ("traliPart", "position"): walk(plus(TRALI_2, FRONT_OFF), plus(TRALI_3, FRONT_OFF), 120, 5, hop=4),
    })
    return st


# ---------------------------------------------------------------------------------------------
# Characters

def standing(ctx, gid, look, name, position, z=None, extra=None):
    sk = girl(ctx, gid, look, name=name)
    if extra:
        s.find(sk, "faceBone").setdefault("children", []).extend(extra)
    bone = s.bone("standBone", position=(BOX[0] / 2, FOOT), children=sk["children"])
    return s.skeleton(name, position=position, size=BOX, anchor=(0.5, 0.5), scale=GIRL_SCALE, z=z,
                      children=[bone])


def friend(ctx, position=FRIEND_FILE):
    ball = s.bone("ballBone", position=(-120, 245), z=6, children=[
        s.sprite("ball", P + "item1.png", visible=False)])
    return standing(ctx, "girl2", FRIEND_GIRL, "girl2", position, z=2, extra=[ball])


def main_girl(ctx, position=GIRL_FILE):
    return standing(ctx, "mainGirl", MAIN_GIRL, "mainGirl", position, z=2)


def friend_timeline():
    """The main menu's girl timeline plus "animation4" (300-420, looping: she thinks, the ball
    floats up by her head) and a pose at frame 520 with her mouth open in delight; frames 20
    (a cheer with her arm up), 500 and 520 are where the level parks her."""
    anims, tracks = girl_timeline()
    anims = anims + [s.anim("animation4", 300, 420)]
    extra = {
        "faceBone": [(300, 0), (330, -8, "sineInOut"), (390, -8, "sineInOut"), (420, 0)],
        "armL": [(300, 10), (330, 40, "sineInOut"), (390, 40, "sineInOut"), (420, 10)],
    }
    for t in tracks:
        if t["node"] in extra:
            t["keys"] = sorted(t["keys"] + [s.key(*k) for k in extra[t["node"]]], key=lambda k: k["frame"])
    tracks = with_mouth_track(tracks, "characters/girl2/")
    for t in tracks:
        if t["node"] == "mouth":
            t["keys"] += [s.key(510, "characters/girl2/mouth.png"), s.key(520, "characters/girl2/mouthOpen.png"),
                          s.key(530, "characters/girl2/mouth.png")]
    tracks += [
        s.track("ball", "visible", [(0, False), (300, True), (421, False), (STILL, False)]),
        s.track("ballBone", "position", [(0, [-120, 245]), (300, [-120, 245]), (330, [-120, 258], "sineInOut"),
                                         (360, [-120, 245], "sineInOut"), (390, [-120, 258], "sineInOut"),
                                         (420, [-120, 245]), (STILL, [-120, 245])]),
        s.track("ballBone", "scale", [(0, 1), (300, 0.3, "backOut"), (316, 1), (420, 1), (STILL, 1)]),
    ]
    return anims, tracks


def girl_tl():
    anims, tracks = girl_timeline()
    return anims, with_mouth_track(tracks, "characters/mainGirl/")


# ---------------------------------------------------------------------------------------------
# Pictures: the accessories, the things, the street

def acc_body(name):
    """Each accessory in an 80 x 80 box."""
    if name == "ring":
        return [svg.ellipse(40, 50, 22, 20, "none", OUTLINE, 10), svg.ellipse(40, 50, 22, 20, "none", GOLD, 5),
                svg.path("M30,28 L40,12 L50,28 L40,36 Z", PINK), svg.highlight(37, 22, 3, 5, 0.8)]
    if name == "crown":
        return [svg.path("M10,64 L14,24 L28,42 L40,14 L52,42 L66,24 L70,64 Z", GOLD),
                svg.rect(10, 58, 60, 10, 4, BUTTER_DARK), svg.circle(40, 40, 6, PINK), svg.circle(22, 52, 4, SKY),
                svg.circle(58, 52, 4, MINT), svg.circle(40, 12, 4, PINK)]
    if name == "jewlry":
        beads = "".join(svg.circle(40 + 28 * math.cos(a / 10), 20 + 26 * math.sin(a / 10),
                                   4.5, WHITE, OUTLINE, 2) for a in range(2, 30, 3))
        return [beads, svg.path("M40,48 L50,60 L40,74 L30,60 Z", SKY)]
    if name == "purse":
        return [svg.path("M26,30 Q40,6 54,30", "none", OUTLINE, 5), svg.rect(10, 28, 60, 42, 12, CORAL),
                svg.path("M10,44 L70,44", "none", OUTLINE, 3), svg.circle(40, 44, 6, GOLD)]
    if name == "ring2":
        return [svg.ellipse(40, 52, 20, 18, "none", OUTLINE, 10), svg.ellipse(40, 52, 20, 18, "none", "#e6eef7", 5),
                svg.path("M24,30 L32,18 L48,18 L56,30 L40,44 Z", SKY), svg.path("M24,30 L56,30", "none", OUTLINE, 2)]
    if name == "box":
        return [svg.heart(40, 50, 24, PINK), svg.path("M14,34 C14,18 32,12 40,24 C48,12 66,18 66,34", PINK_DARK),
                svg.circle(40, 22, 5, GOLD)]
    if name == "watch":
        return [svg.rect(30, 4, 20, 72, 8, MINT), svg.circle(40, 40, 20, WHITE),
                svg.line(40, 40, 40, 28, OUTLINE, 3), svg.line(40, 40, 49, 44, OUTLINE, 3), svg.circle(40, 40, 3, PINK, None)]
    if name == "botle":
        return [svg.rect(32, 6, 16, 14, 4, GOLD), svg.rect(36, 18, 8, 8, 2, LILAC_DARK),
                svg.path("M18,30 Q40,20 62,30 L66,66 Q40,78 14,66 Z", LILAC), svg.highlight(30, 44, 5, 12, 0.6),
                svg.heart(44, 52, 8, PINK)]
    if name == "shoes":
        # a pair of ballet flats, side on, each with a bow
        flat = ("M4,60 C4,48 14,42 26,44 C34,45 40,50 48,50 C56,50 62,54 62,60 C62,66 56,68 48,68 "
                "L12,68 C7,68 4,66 4,60 Z")
        return [svg.group([svg.path(flat, "#e0485a"), svg.ellipse(38, 50, 11, 4, "#ffd0d6"),
                           svg.circle(24, 48, 4, WHITE)], "translate(14,-22)"),
                svg.path(flat, "#ff5f6d"), svg.ellipse(38, 50, 11, 4, "#ffd0d6"), svg.circle(24, 48, 4, WHITE),
                svg.path("M10,66 L56,66", "none", WHITE, 2.5, opacity=0.7)]
    if name == "gift":
        return [svg.rect(10, 30, 60, 44, 6, BUTTER), svg.rect(6, 22, 68, 14, 5, BUTTER_DARK),
                svg.rect(34, 22, 12, 52, 0, PINK), svg.path("M40,22 C26,6 14,16 28,22 M40,22 C54,6 66,16 52,22", "none", PINK, 5)]
    if name == "glasses":
        return [svg.heart(22, 42, 13, "#ff6f9e"), svg.heart(58, 42, 13, "#ff6f9e"),
                svg.path("M32,36 Q40,30 48,36", "none", OUTLINE, 4), svg.highlight(18, 36, 4, 3, 0.8),
                svg.highlight(54, 36, 4, 3, 0.8)]
    if name == "bag":
        return [svg.path("M26,26 Q26,6 40,6 Q54,6 54,26", "none", OUTLINE, 5), svg.path("M12,24 L68,24 L74,74 L6,74 Z", SKY),
                svg.star(40, 50, 12, 5, WHITE)]
    raise KeyError(name)


def thing_body(name):
    """The friend's four things, in a 100 x 100 box."""
    if name == "jewlry1":      # a necklace on a velvet bust
        beads = "".join(svg.circle(50 + 24 * math.cos(a / 10), 30 + 30 * math.sin(a / 10), 4, GOLD, OUTLINE, 2)
                        for a in range(2, 30, 3))
        return [svg.path("M20,96 C20,60 30,40 50,40 C70,40 80,60 80,96 Z", LILAC_DARK),
                svg.path("M30,24 Q50,14 70,24 L66,44 Q50,52 34,44 Z", LILAC_DARK), beads,
                svg.path("M50,60 L58,70 L50,80 L42,70 Z", PINK)]
    if name == "purse1":       # a big handbag
        return [svg.path("M30,40 Q30,8 50,8 Q70,8 70,40", "none", OUTLINE, 6),
                svg.path("M10,38 L90,38 L84,92 L16,92 Z", PINK), svg.path("M10,38 L90,38 L80,56 L20,56 Z", PINK_DARK),
                svg.circle(50, 56, 7, GOLD), svg.highlight(30, 70, 6, 10, 0.4)]
    if name == "box1":         # a striped hat box with a bow
        stripes = "".join(svg.rect(x, 38, 8, 52, 0, "#ffffff", None, opacity=0.7) for x in (22, 42, 62, 80))
        return [svg.ellipse(50, 88, 40, 8, SKY_DARK), svg.rect(10, 36, 80, 54, 4, SKY), stripes,
                svg.ellipse(50, 36, 42, 10, SKY_DARK), svg.path("M50,28 C36,10 26,22 44,30 M50,28 C64,10 74,22 56,30", "none", CORAL, 5)]
    if name == "shoes1":       # high heels on a little stand
        shoe = ("M6,74 C6,64 16,60 28,63 L46,68 C52,54 64,44 80,42 L84,46 L78,52 L78,84 L72,84 L70,58 "
                "C62,62 56,72 48,80 L12,82 C8,82 6,79 6,74 Z")
        return [svg.rect(2, 84, 96, 12, 5, TRUNK),
                svg.group([svg.path(shoe, CORAL_DARK)], "translate(14,-14) scale(0.86)"),
                svg.path(shoe, CORAL), svg.circle(30, 64, 5, BUTTER)]
    raise KeyError(name)


def picture_of(body, w, h, box=80):
    return svg.doc(w, h, [svg.group(body if isinstance(body, list) else [body],
                                    f"translate({(w - box) / 2},{(h - box) / 2})")])


def thought_ball(thing):
    # 140 x 120: a cloud with the thing, small puffs towards the friend's head (down right)
    return svg.doc(140, 120, [
        svg.circle(126, 112, 6, WHITE), svg.circle(112, 100, 9, WHITE),
        svg.path("M24,62 C6,60 6,34 24,32 C24,12 48,6 60,18 C70,4 98,6 102,24 C122,24 128,50 112,60 "
                 "C120,80 96,92 82,82 C72,96 44,96 38,82 C20,88 8,72 24,62 Z", WHITE),
        svg.group(thing_body(thing), "translate(32,10) scale(0.72)"),
    ])


def think_cloud():
    # 190 x 160: the girl's thought cloud; the accessory sits at its middle (95, 70)
    return svg.doc(190, 160, [
        svg.circle(12, 150, 6, WHITE), svg.circle(28, 134, 10, WHITE),
        svg.path("M40,92 C18,90 16,56 40,52 C40,22 74,12 92,28 C106,8 146,12 150,40 C176,42 182,78 160,90 "
                 "C168,118 136,132 118,118 C104,136 68,136 60,118 C38,124 24,104 40,92 Z", WHITE),
    ])


def bubble(lines, w=300, h=110, size=26, tail="left", fill=WHITE):
    if isinstance(lines, str):
        lines = [lines]
    total = size * 1.2 * (len(lines) - 1)
    y0 = (h - 16) / 2 - total / 2 + size * 0.36
    a, b, c = (0.2, 0.12, 0.32) if tail == "left" else (0.8, 0.88, 0.68)
    return svg.doc(w, h, [
        svg.path(f"M{w * a},{h - 22} L{w * b},{h - 2} L{w * c},{h - 22} Z", fill),
        svg.rect(2, 2, w - 4, h - 24, 26, fill),
        svg.rect(w * min(a, c) - 1, h - 26, w * abs(c - a) + 2, 6, 0, fill, None),
        svg.text_lines(w / 2, y0, lines, size, SKY_DARK, None),
    ])


def trolley_pictures():
    """The trolley's back (wheels, handle, the basket's inside) and its front grid, one drawing
    on two 200 x 200 canvases."""
    basket = "M14,60 L176,60 L160,150 L30,150 Z"
    back = svg.doc(200, 200, [
        svg.path("M176,60 L192,30 L198,30", "none", OUTLINE, 6),
        svg.path("M176,60 L192,30", "none", "#c8d3df", 3),
        svg.rect(188, 24, 12, 12, 5, PINK),
        svg.path(basket, "#d6f0ff"),
        svg.path("M30,150 L36,172 L164,172 L160,150", "none", OUTLINE, 4),
        svg.circle(48, 184, 12, OUTLINE, None), svg.circle(48, 184, 5, "#c8d3df", None),
        svg.circle(150, 184, 12, OUTLINE, None), svg.circle(150, 184, 5, "#c8d3df", None),
    ])
    grid = "".join(svg.line(x, 84, x - (x - 95) * 0.1, 146, WHITE, 3) for x in range(34, 170, 18))
    front = svg.doc(200, 200, [
        svg.path("M12,82 L178,82 L160,150 L30,150 Z", SKY),
        grid,
        svg.path("M22,104 L170,104 M26,126 L166,126", "none", WHITE, 3),
        svg.rect(8, 74, 174, 14, 7, PINK),
        svg.highlight(60, 80, 30, 3, 0.6),
    ])
    return back, front


def street():
    w, h = W, 640
    body = [svg.rect(0, 0, w, h, 0, "#eaf7ff", None)]
    # shop fronts: (x0, x1, colour, dark)
    shops = [(30, 400, PINK, PINK_DARK), (710, 940, SKY, SKY_DARK), (1110, 1420, MINT, MINT_DARK)]
    for x0, x1, col, dark in shops:
        body.append(svg.rect(x0, 40, x1 - x0, 430, 14, "#fff7fb"))
        body.append(svg.rect(x0 + 12, 70, x1 - x0 - 24, 390, 10, col, None, opacity=0.35))
        # the awning
        n = int((x1 - x0) / 40)
        for i in range(n):
            c = col if i % 2 == 0 else WHITE
            xa = x0 + i * (x1 - x0) / n
            body.append(svg.path(f"M{xa},20 L{xa + (x1 - x0) / n},20 L{xa + (x1 - x0) / n},60 "
                                 f"Q{xa + (x1 - x0) / n / 2},76 {xa},60 Z", c, sw=2.5))
    # little shelves under each accessory
    for _name, (x, y), _t in ACCESSORIES:
        body.append(svg.rect(x - 54, _y(y - 44), 108, 10, 4, TRUNK))
    # lamp posts and flower pots between the shops
    for x in (560, 1030, 1480):
        body.append(svg.rect(x - 5, 120, 10, 350, 4, "#b9a0d9"))
        body.append(svg.circle(x, 112, 20, BUTTER))
    for x in (470, 990):
        body.append(svg.rect(x - 30, 430, 60, 40, 8, CORAL))
        body += [svg.circle(x - 16, 420, 12, PINK), svg.circle(x + 14, 418, 12, BUTTER), svg.circle(x, 406, 12, LILAC)]
    # the floor and the long counter for the friend's things
    body.append(svg.rect(0, 470, w, 170, 0, "#ffe9c9", None))
    body.append(svg.line(0, 470, w, 470, OUTLINE, 3))
    body += [svg.line(x, 470, x - 60, 640, "#f1cf9c", 3) for x in range(80, w + 80, 120)]
    body.append(svg.rect(870, _y(150), 620, 120, 16, LILAC))
    body.append(svg.rect(870, _y(150), 620, 18, 9, LILAC_DARK))
    return svg.doc(w, h, body)


def spark():
    return emitter("particles/star.png", hex_rgb(BUTTER) + (1.0,), hex_rgb(WHITE) + (0.0,),
                   duration=-1, maxParticles=30, particleLifespan=0.8, particleLifespanVariance=0.3,
                   speed=30, speedVariance=15, angle=90, angleVariance=180, sourcePositionVariancex=30,
                   sourcePositionVariancey=30, startParticleSize=18, startParticleSizeVariance=8,
                   finishParticleSize=4)


def pictures(ctx):
    pic = ctx.picture
    pic(P + "street.png", W, 640, street())
    for name, _home, thought in ACCESSORIES:
        pic(f"{P}acc/{name}.png", 80, 80, svg.doc(80, 80, acc_body(name)))
        pic(f"{P}{thought}.png", 100, 100, picture_of(acc_body(name), 100, 100))
    for i, (name, _pos) in enumerate(THINGS, 1):
        pic(f"{P}{name}.png", 100, 100, svg.doc(100, 100, thing_body(name)))
        pic(f"{P}item{i}.png", 140, 120, thought_ball(name))
    pic(P + "think.png", 190, 160, think_cloud())
    back, front = trolley_pictures()
    pic(P + "trali.png", 200, 200, back)
    pic(P + "traliPart.png", 200, 200, front)
    pic(P + "pop1.png", 300, 110, bubble(["Can you find what", "I'm thinking of?"], size=24, tail="left"))
    pic(P + "pop2.png", 300, 110, bubble(["Let's fill", "the trolley!"], size=26, tail="left"))
    ctx.particles("particles/shopSpark.plist", spark())


# ---------------------------------------------------------------------------------------------
# Popups

def popup2(name="popUp1", position=None, bg_at=None, text=None, z=None):
    """A speech popup "popUp1" / "popBg" / "text", stored in its out pose (scale 0)."""
    return s.node(name, position=position, z=z, children=[
        s.node("popBg", position=bg_at, scale=0, opacity=0, children=[
            s.sprite("text", text) if text else s.node("text")])])


def popup2_timeline():
    """"popAni" (0-300): rises a little as it pops in, stays about 4.3 s, pops out."""
    return [s.anim("popAni", 0, 300)], [
        s.track("popBg", "scale", [(0, 0, "backOut"), (24, 1), (272, 1, "sineIn"), (290, 0), (300, 0)]),
        s.track("popBg", "opacity", [(0, 0), (10, 255), (280, 255), (290, 0), (300, 0)]),
        s.track("text", "rotation", [(0, -6, "backOut"), (24, 0), (300, 0)]),
    ]


def think_node(position=THINK_AT, z=None):
    return s.node("popUpThink", position=position, z=z, children=[
        s.node("popBg", position=THINK_BG, scale=0, opacity=0, children=[
            s.sprite("cloud", P + "think.png"),
            s.sprite("item", P + "3/1.png", position=(0, 8), scale=0.8)])])


def think_timeline():
    """"popAni1" (0-30): the cloud pops in; "popAni2" (40-160, looping): it floats and the
    accessory in it sways. Frame 0 is the out pose."""
    return [s.anim("popAni1", 0, 30), s.anim("popAni2", 40, 160)], [
        s.track("popBg", "scale", [(0, 0, "backOut"), (24, 1), (160, 1)]),
        s.track("popBg", "opacity", [(0, 0), (8, 255), (160, 255)]),
        s.track("cloud", "position", [(0, [0, 0]), (40, [0, 0], "sineInOut"), (100, [0, 6], "sineInOut"), (160, [0, 0])]),
        s.track("item", "position", [(0, [0, 8]), (40, [0, 8], "sineInOut"), (100, [0, 14], "sineInOut"), (160, [0, 8])]),
        s.track("item", "rotation", [(0, 0), (40, 0, "sineInOut"), (70, 6, "sineInOut"), (130, -6, "sineInOut"),
                                     (160, 0)]),
    ]


# ---------------------------------------------------------------------------------------------

# What the level itself moves, shows, hides or re-orders: the story never writes these.
LEVEL_OWNED = ({(name, p) for name, _h, _t in ACCESSORIES for p in ("position", "rotation", "visible")} |
               {("spark", "position"), ("popUp", "position"), ("popUpThink", "position"),
                ("popUpThink", "visible"), ("traliPart", "visible"), ("ball", "picture"), ("ball", "visible"),
                ("text", "picture"), ("item", "picture")})


def build(ctx):
    pictures(ctx)
    ctx.scene("popUp_2.csb", s.scene(popup2(), *popup2_timeline()))
    ctx.scene("popUpThink.csb", s.scene(think_node(position=None), *think_timeline()))
    ctx.scene("girl2Shopping.csb", s.scene(friend(ctx, position=None), *friend_timeline()))
    ctx.scene("mainGirlShopping.csb", s.scene(main_girl(ctx, position=None), *girl_tl()))

    ax, ay = TROLLEY_ANCHOR
    front_anchor = (ax + FRONT_OFF[0] / TROLLEY[0], ay + FRONT_OFF[1] / TROLLEY[1])
    bg = s.sprite("bg", P + "street.png", position=V0, anchor=(0, 0), children=[
        *[s.sprite(name, f"{P}{name}.png", position=pos, z=1) for name, pos in THINGS],
        *[s.sprite(name, f"{P}acc/{name}.png", position=home) for name, home, _t in ACCESSORIES],
        main_girl(ctx),
        friend(ctx),
        s.sprite("trali", P + "trali.png", position=TRALI_IN, anchor=TROLLEY_ANCHOR, z=0),
        s.sprite("traliPart", P + "traliPart.png", position=plus(TRALI_IN, FRONT_OFF), anchor=front_anchor,
                 z=3, visible=False),
        s.particles("spark", "particles/shopSpark.plist", position=ACCESSORIES[0][1], z=1),
    ])
    root = s.node("root", size=(960, 640), children=[
        bg,
        popup2("popUp1", bg_at=POP1_AT, text=P + "pop1.png", z=8),
        popup2("popUp", position=POP_AT, bg_at=POP_BG, text=P + "pop2.png", z=8),
        think_node(z=7),
        s.sprite("home", "home.png", position=(40, 45), z=9),
        s.sprite("next", "next_btn.png", position=(110, 45), z=9),
    ])
    st = story()
    clash = LEVEL_OWNED & set(st.keys)
    if clash:
        raise ValueError(f"shoppingTime.csb: the story writes what the level owns: {sorted(clash)}")
    ctx.scene("shoppingTime.csb", s.scene(root, st.anims, st.tracks()))
