"""Level 10, the fashion contest: "fashionContest.csb" with its root timeline of sixteen
animations, and the timeline files run on its children: "lights.csb" on "fashionBg" / "lights"
("lightAni", a still pose at frame 20), "mainGirlOuting.csb" on "outingBg" / "mainGirl"
("animation3", "animation4", a still pose at frame 400), "popUp_0.csb" on "popUp",
"popUp_2.csb" on "popUp1" and "curtains.csb" (made by the photo shoot) on "curtains"; the
speech bubbles "fashion/1.png" and "fashion/2.png".

The stage, left to right: the open wardrobe with the four gowns "hangingDress1" to
"hangingDress4" (220 x 360 pictures centred on their positions, so the points the level moves
them to and the hint points above them fall on the gowns); the stage floor where the girl is
dressed at (501, 264) (her node is at her feet) and which she crosses on her walks, the runway
tap area "dummy" above it; the shoe stand on the right with "shoes1" (884, 267), "shoes2"
(815, 256) and "shoes3" (750, 256); the spot lights on top. After the win the park "outingBg"
fades in over the stage, with the ice cream cart and "icecream" at (282, 250) and "mainGirl",
whose holder "mainGirlSpot" sits 300 points low so that (570.89, 357.29) puts her feet on
the path.

Root timeline: the animations lie in the order the level plays them and every track holds the
state its last animation left, so starting one writes the others' nodes where they already
are. The girl's position is tracked only inside the walks ("girlMove1" to "girlMove4"), and
between them it holds the places the level itself moves her to ((501, 264) after a walk,
(-187, 276) when a walk starts). No track touches what the level moves or re-orders itself
(the gowns' positions, "popUp", "mainGirl", "capture").

"home" and "capture" sit in a holder "buttons" above everything: the level moves "home" to
z-order 1 when a turn starts, which then orders it only against "capture"."""
import copy

from lib import scene as s
from lib import svg, ui
from lib.characters import girl, MAIN_GIRL
from lib.palette import (OUTLINE, WHITE, PINK, PINK_DARK, LILAC, LILAC_DARK, MINT, MINT_DARK, SKY,
                         SKY_DARK, BUTTER, BUTTER_DARK, CORAL, CORAL_DARK, CREAM, GOLD, GRASS,
                         GRASS_DARK, TRUNK)
from screens.photoshoot import curtains_node, nested, sorted_by_z

P = "fashion/"

GIRL_START = (-187, 276)           # off stage on the left; also where she goes before a walk
GIRL_AT = (501, 264)               # where she is dressed
POSE_AT = (480, 268)               # where a walk brings her, under the middle light
GIRL_SCALE = 0.75
SINK = -24                         # "girlWalk" below her node: her feet on the carpet, her crown below the valance
DRESSES_AT = {1: (250, 440), 2: (200, 440), 3: (150, 440), 4: (100, 440)}
SHOES_AT = {1: (884, 267), 2: (815, 256), 3: (750, 256)}
RUNWAY = ((485, 420), (420, 300))  # centre and size of "dummy"; holds the hint (485, 513)
POPUP_AT = (735, 492)               # right of her head, clear of her face
HOME_AT, CAPTURE_AT = (836, 586), (906, 586)
ICECREAM_AT = (282, 250)
OUTING_GIRL_START = (720, 357.29)
OUTING_GIRL_SCALE = 0.85
OUTING_DROP = 300
LIGHTS = [(230, 612), (480, 622), (730, 612)]

# The gown canvas in the girl's units: 200 x 256 from y 28 (the hem, above her shoes) to 284,
# centred on (0, 156) of her skeleton. On the rack the same gown is drawn 1.1 times larger
# under its hanger.
GW, GH = 200, 256
GOWN_CENTRE_Y = 156
HIP = 150
STILL_LIGHTS = 20
STILL_OUTING = 400


def _y(y, h=640):
    return h - y


# ---------------------------------------------------------------- gowns and shoes

def gown_art(n, sw=3.0):
    """Gown n in a 200 x 256 box: the neckline at y 22, the waist at y 100, the hem at the bottom."""
    p = lambda d, fill, **kw: svg.path(d, fill, sw=sw, **kw)    # noqa: E731
    if n == 1:      # pink princess gown with a tiered skirt and hearts
        hearts = "".join(svg.heart(x, y, 8, WHITE, OUTLINE, sw * 0.6) for x, y in
                         ((60, 180), (100, 206), (140, 180), (80, 236), (120, 236)))
        return [p("M58,104 L142,104 C176,150 196,210 198,250 Q100,262 2,250 C4,210 24,150 58,104 Z", "#ffb3da"),
                p("M60,104 L140,104 C160,140 172,180 176,214 Q100,226 24,214 C28,180 40,140 60,104 Z", PINK),
                hearts,
                p("M66,22 Q100,38 134,22 L142,106 L58,106 Z", PINK_DARK),
                svg.rect(56, 98, 88, 12, 5, BUTTER, OUTLINE, sw), svg.highlight(84, 50, 10, 14, 0.4)]
    if n == 2:      # sky mermaid gown with sparkles and a frilled hem
        frill = "M40,214 Q50,256 70,236 Q84,258 100,238 Q116,258 130,236 Q150,256 160,214 Z"
        dots = "".join(svg.star(x, y, 5, 2, WHITE, None) for x, y in
                       ((80, 70), (116, 90), (92, 130), (112, 170), (84, 196), (120, 60)))
        return [p(frill, SKY_DARK), p("M68,22 Q100,34 132,22 L136,110 C140,150 132,190 160,216 L40,216 "
                                      "C68,190 60,150 64,110 Z", SKY), dots,
                p("M68,22 Q100,34 132,22", "none"), svg.rect(62, 104, 76, 10, 5, WHITE, OUTLINE, sw),
                svg.highlight(88, 60, 8, 20, 0.4)]
    if n == 3:      # butter ball gown with a lilac sash and flowers
        flowers = ""
        for x, y, c in ((46, 210, PINK), (100, 236, WHITE), (154, 210, PINK), (74, 170, WHITE), (126, 170, PINK)):
            flowers += "".join(svg.circle(x + 7 * dx, y + 7 * dy, 5, c, OUTLINE, sw * 0.5)
                               for dx, dy in ((1, 0), (0.31, 0.95), (-0.81, 0.59), (-0.81, -0.59), (0.31, -0.95)))
            flowers += svg.circle(x, y, 4, LILAC, None)
        return [p("M60,100 L140,100 C190,140 200,210 198,250 Q100,264 2,250 C0,210 10,140 60,100 Z", BUTTER),
                flowers,
                p("M62,22 L84,16 Q100,30 116,16 L138,22 L140,102 L60,102 Z", BUTTER_DARK),
                p("M56,96 L144,96 L144,112 L56,112 Z", LILAC), p("M100,104 L84,140 L96,142 Z", LILAC),
                p("M100,104 L118,138 L106,142 Z", LILAC), svg.highlight(82, 46, 10, 12, 0.4)]
    # 4: lilac starry gown with a gold collar and a sheer overskirt
    stars = "".join(svg.star(x, y, r, r * 0.45, GOLD, OUTLINE, sw * 0.6) for x, y, r in
                    ((50, 200, 10), (96, 160, 12), (150, 196, 11), (76, 236, 8), (126, 236, 9), (110, 120, 7)))
    return [p("M62,98 L138,98 L182,250 Q100,262 18,250 Z", LILAC), stars,
            p("M62,98 L138,98 L160,160 Q100,176 40,160 Z", WHITE, opacity=0.45),
            p("M64,22 Q100,36 136,22 L140,100 L60,100 Z", LILAC_DARK),
            p("M64,22 L80,14 Q100,40 120,14 L136,22 Q100,50 64,22 Z", GOLD),
            svg.star(100, 70, 12, 5, GOLD, OUTLINE, sw * 0.7)]


def gown_picture(n):
    """The gown on the girl: the canvas at her size (before her scale)."""
    return svg.doc(GW, GH, gown_art(n))


def rack_gown_picture(n):
    """The gown on its hanger for the wardrobe, 220 x 360."""
    w, h = 220, 360
    return svg.doc(w, h, [
        svg.path("M110,60 C110,40 110,26 120,22 C132,18 136,32 126,36", "none", OUTLINE, 6),
        svg.path("M110,60 C110,40 110,26 120,22 C132,18 136,32 126,36", "none", "#d9d9e6", 3),
        svg.path("M42,92 L110,58 L178,92", "none", OUTLINE, 10),
        svg.path("M42,92 L110,58 L178,92", "none", GOLD, 6),
        nested(gown_art(n), f"0 0 {GW} {GH}", 0, 360 - 282, 220, 282),
    ])


HEEL_COLOURS = {1: (CORAL, CORAL_DARK), 2: (SKY, SKY_DARK), 3: (GOLD, BUTTER_DARK)}


def heel_art(n, sw=3.0):
    """A pair of shoes in the 70 x 30 box over the girl's feet (the legs picture's bottom)."""
    c, dark = HEEL_COLOURS[n]
    out = []
    for cx, d in ((24, -1), (46, 1)):
        toe, heel = cx + d * 10, cx - d * 10
        if n == 1:      # coral party shoes with a strap
            out += [svg.path(f"M{heel},18 Q{cx},10 {toe + d * 2},20 L{toe + d * 2},29 L{heel - d},29 Z", c, sw=sw),
                    svg.line(cx - 8, 14, cx + 8, 14, dark, 3)]
        elif n == 2:    # sky sparkly heels
            out += [svg.path(f"M{heel},14 L{cx + d * 4},16 Q{toe + d * 2},18 {toe + d * 2},29 L{heel},29 Z", c, sw=sw),
                    svg.rect(heel - 2 if d > 0 else heel - 2, 22, 4, 8, 1, dark, OUTLINE, 1.5),
                    svg.star(cx, 20, 4, 1.8, WHITE, None)]
        else:           # golden slippers with a pink gem
            out += [svg.path(f"M{heel},16 Q{cx},8 {toe + d * 3},18 Q{toe},30 {cx},29 Q{heel - d * 2},29 {heel},16 Z",
                             c, sw=sw),
                    svg.circle(cx + d * 2, 17, 3, PINK, OUTLINE, 1.2)]
    return out


def heels_picture(n):
    return svg.doc(70, 30, heel_art(n))


def shoes_picture(n):
    """The pair on the stand, 76 x 76 (the same drawing, larger, on a little cushion)."""
    return svg.doc(76, 76, [svg.ellipse(38, 60, 34, 12, LILAC_DARK),
                            nested(heel_art(n, sw=2.2), "0 0 70 30", 2, 18, 72, 31)])


def crown_picture():
    return svg.doc(80, 50, [svg.path("M8,44 L4,12 L24,28 L40,4 L56,28 L76,12 L72,44 Z", GOLD),
                            svg.circle(40, 32, 6, PINK, OUTLINE, 2), svg.circle(20, 36, 4, SKY, OUTLINE, 1.5),
                            svg.circle(60, 36, 4, SKY, OUTLINE, 1.5), svg.highlight(28, 20, 6, 3, 0.6)])


def sparkle_picture():
    return svg.doc(220, 220, [svg.star(110, 110, 40, 16, BUTTER), svg.star(40, 50, 18, 7, WHITE),
                              svg.star(180, 60, 22, 9, PINK), svg.star(50, 176, 20, 8, MINT),
                              svg.star(176, 170, 16, 6, WHITE)])


# ---------------------------------------------------------------- the contest girl

def contest_girl(ctx):
    """"girl": the heroine in her everyday dress ("everydayDress"), with the gowns "gown1" to
    "gown4", the shoes "heels1" to "heels3", the crown "winCrown" and the change sparkle, all
    hidden, drawn for their exact places. "girlWalk" carries her whole body, so the walks and
    the twirls never touch the node the level moves."""
    g = girl(ctx, "mainGirl", MAIN_GIRL, name="girl", position=GIRL_START, scale=GIRL_SCALE, z=3)
    centre = s.find(g, "centreBone")
    face = s.find(g, "faceBone")
    s.find(g, "body")["name"] = "everydayDress"
    centre["children"] += [
        *[s.sprite(f"gown{n}", f"{P}girl/gown{n}.png", position=(0, GOWN_CENTRE_Y - HIP), visible=False)
          for n in (1, 2, 3, 4)],
        *[s.sprite(f"heels{n}", f"{P}girl/heels{n}.png", position=(0, 15 - HIP), visible=False)
          for n in (1, 2, 3)],
        s.sprite("changeStars", P + "sparkle.png", position=(0, 60), visible=False, z=6),
    ]
    centre["children"] = sorted_by_z(centre["children"])
    face["children"].append(s.sprite("winCrown", P + "crown.png", position=(0, 150), scale=0.9, visible=False, z=6))
    face["children"] = sorted_by_z(face["children"])
    g["children"] = [s.bone("girlWalk", position=(0, SINK), children=g["children"])]
    return g


# ---------------------------------------------------------------- the outing girl

def cone_picture():
    """The ice cream: two scoops and a cherry on a wafer cone, 90 x 140."""
    return svg.doc(90, 140, [
        svg.path("M22,70 L68,70 L46,136 Z", BUTTER_DARK),
        svg.path("M30,84 L60,84 M34,98 L56,98 M38,112 L52,112", "none", OUTLINE, 2),
        svg.circle(45, 60, 24, PINK), svg.circle(45, 34, 20, MINT),
        svg.path("M22,64 Q32,76 42,66 Q52,78 68,64", "none", OUTLINE, 2.5),
        svg.circle(45, 12, 8, CORAL_DARK), svg.path("M45,6 Q50,0 56,2", "none", OUTLINE, 2),
        svg.highlight(36, 28, 6, 4, 0.6), svg.highlight(36, 52, 7, 4, 0.6),
    ])


CONE_SCALE = 0.6                    # the cone in her hand, in her units
CONE_ANCHOR = (0.5, 0.25)


def outing_girl(ctx):
    """"mainGirl" of the outing: the heroine with her crown, and the ice cream "cone" in her
    hand (hidden until she takes it)."""
    g = girl(ctx, "mainGirl", MAIN_GIRL, name="mainGirl")
    s.find(g, "faceBone")["children"].append(s.sprite("crown", P + "crown.png", position=(0, 150), z=6,
                                                      scale=0.9))
    s.find(g, "armLBone")["z"] = 3          # in front of her face while she eats
    s.find(g, "centreBone")["children"] = sorted_by_z(s.find(g, "centreBone")["children"])
    arm = s.find(g, "armL")
    arm["children"] = [s.sprite("cone", P + "icecream.png", position=(17, 14), anchor=CONE_ANCHOR,
                                scale=CONE_SCALE, rotation=-10, visible=False)]
    return g


def outing_timeline():
    """"animation3" (0-120, loops): she sways, blinks and smiles; "animation4" (150-360): she
    lifts the ice cream, eats it in three bites and lowers her arm; "still" at 400."""
    t = s.track
    mouth, open_ = "characters/mainGirl/mouth.png", "characters/mainGirl/mouthOpen.png"
    up = -92
    tracks = [
        t("faceBone", "rotation", [(0, 0), (30, 4, "sineInOut"), (90, -4, "sineInOut"), (120, 0, "sineInOut"),
                                   (150, 0), (200, 6, "sineInOut"), (330, 6), (350, 0, "sineInOut"),
                                   (STILL_OUTING, 0)]),
        t("centreBone", "position", [(0, [0, HIP]), (60, [0, HIP + 6], "sineInOut"), (120, [0, HIP], "sineInOut"),
                                     (STILL_OUTING, [0, HIP])]),
        t("lids", "visible", [(0, False), (44, True), (50, False), (260, True), (266, False), (STILL_OUTING, False)]),
        t("cheeks", "scale", [(0, 1), (60, 1.15, "sineInOut"), (120, 1, "sineInOut"), (250, 1),
                              (280, 1.2, "sineInOut"), (340, 1, "sineInOut"), (STILL_OUTING, 1)]),
        t("armL", "rotation", [(0, 10), (180, 10), (220, up, "sineInOut"), (330, up), (355, 10, "sineInOut"),
                               (STILL_OUTING, 10)]),
        t("cone", "rotation", [(0, -10), (180, -10), (220, -up, "sineInOut"), (330, -up), (355, -10, "sineInOut"),
                               (STILL_OUTING, -10)]),
        t("cone", "visible", [(0, False), (180, True), (345, False), (STILL_OUTING, False)]),
        t("cone", "scale", [(0, CONE_SCALE), (250, CONE_SCALE), (262, CONE_SCALE * 0.8, "backOut"),
                            (290, CONE_SCALE * 0.62, "backOut"), (318, CONE_SCALE * 0.42, "backOut"),
                            (345, CONE_SCALE * 0.42), (346, CONE_SCALE), (STILL_OUTING, CONE_SCALE)]),
        t("mouth", "picture", [(0, mouth), (250, open_), (262, mouth), (278, open_), (290, mouth), (306, open_),
                               (318, mouth), (STILL_OUTING, mouth)]),
    ]
    anims = [s.anim("animation3", 0, 120), s.anim("animation4", 150, 360),
             s.anim("still", STILL_OUTING, STILL_OUTING)]
    return anims, tracks


def cone_in_hand():
    """Design point and scale of the cone in her hand, her arm at rest, once she stands at
    (570.89, 357.29) in her holder."""
    import math
    sc = OUTING_GIRL_SCALE
    a = math.radians(10)
    hand = (-46 - 94 * math.sin(a), HIP + 110 - 94 * math.cos(a))
    up = (0.5 - CONE_ANCHOR[1]) * 140 * CONE_SCALE
    x = 570.89 + sc * hand[0]
    y = 357.29 - OUTING_DROP + sc * (hand[1] + up)
    return (round(x, 1), round(y, 1)), round(sc * CONE_SCALE, 3)


# ---------------------------------------------------------------- the lights

def lamp_picture():
    return svg.doc(70, 60, [svg.rect(28, 0, 14, 16, 3, "#6b5a7a"), svg.path("M8,52 L18,14 L52,14 L62,52 Z", "#6b5a7a"),
                            svg.ellipse(35, 52, 27, 7, BUTTER), svg.highlight(26, 26, 6, 8, 0.5)])


def beam_picture():
    return svg.doc(280, 440, [svg.path("M118,0 L162,0 L280,440 L0,440 Z", BUTTER, None, opacity=0.38),
                              svg.path("M128,0 L152,0 L200,440 L80,440 Z", WHITE, None, opacity=0.25)])


def lights_node(ctx):
    """"lights": three spot lights on top, each with its beam ("beam1" .. "beam3") hanging
    from it; the subtree of "lights.csb"."""
    ctx.picture(P + "lamp.png", 70, 60, lamp_picture())
    ctx.picture(P + "beam.png", 280, 440, beam_picture())
    kids = []
    for i, (x, y) in enumerate(LIGHTS, 1):
        kids.append(s.node(f"spot{i}", position=(x, y), children=[
            s.sprite(f"beam{i}", P + "beam.png", position=(0, -20), anchor=(0.5, 1), opacity=200),
            s.sprite(f"lamp{i}", P + "lamp.png", position=(0, 0), z=1)]))
    return s.node("lights", children=kids)


def lights_timeline():
    """"lightAni" (30-150, loops): the beams sweep over the stage and shimmer; frame 20 (and
    everything before 30) is the still pose, beams straight down."""
    t = s.track
    tracks = []
    for i, sgn in ((1, 1), (2, -1), (3, 1)):
        tracks.append(t(f"beam{i}", "rotation", [(0, 0), (30, 0), (60, 16 * sgn, "sineInOut"),
                                                 (120, -16 * sgn, "sineInOut"), (150, 0, "sineInOut")]))
        tracks.append(t(f"beam{i}", "opacity", [(0, 200), (30, 200), (45 + i * 10, 255, "sineInOut"),
                                                (95 + i * 10, 170, "sineInOut"), (150, 200, "sineInOut")]))
    return [s.anim("lightAni", 30, 150)], tracks


# ---------------------------------------------------------------- pictures of the scene

def stage_picture():
    w, h = 960, 640
    stars = "".join(svg.star(x, y, r, r * 0.45, GOLD, None) for x, y, r in
                    ((420, 120, 12), (560, 90, 10), (640, 170, 9), (330, 200, 8), (700, 260, 10), (470, 250, 7)))
    heads = "".join(svg.circle(x, _y(40 + (i % 2) * 14), 34, LILAC_DARK, None) for i, x in enumerate(range(20, 980, 62)))
    return svg.doc(w, h, [
        svg.rect(0, 0, w, h, 0, "#e9d9ff", None),
        *[svg.rect(x, 0, 36, 420, 0, "#dcc6ff", None) for x in range(0, 960, 90)],
        svg.path("M300,60 L660,60 L700,380 L260,380 Z", LILAC_DARK, None, opacity=0.35),
        stars,
        # the stage floor and the carpet she walks on
        svg.path(f"M0,{_y(320)} L960,{_y(320)} L960,640 L0,640 Z", BUTTER),
        *[svg.line(x, _y(320), x - 50, _y(120), BUTTER_DARK, 3) for x in range(40, 1060, 100)],
        svg.path(f"M0,{_y(300)} L960,{_y(300)} L960,{_y(236)} L0,{_y(236)} Z", PINK),
        svg.path(f"M0,{_y(296)} L960,{_y(296)} M0,{_y(240)} L960,{_y(240)}", "none", GOLD, 5),
        svg.rect(-4, _y(120), 968, 130, 0, GOLD),
        svg.line(0, _y(118), 960, _y(118), OUTLINE, 3),
        # the audience in the front row
        heads,
    ])


def wardrobe_picture():
    w, h = 380, 470
    return svg.doc(w, h, [svg.rect(6, 6, w - 12, h - 12, 26, GOLD), svg.rect(20, 20, w - 40, h - 40, 18, "#f4ecff"),
                          svg.rect(28, 40, w - 56, 12, 6, BUTTER_DARK),
                          svg.star(w / 2, 30, 12, 5, PINK, OUTLINE, 2)])


def shoe_stand_picture():
    return svg.doc(260, 70, [svg.rect(6, 8, 248, 22, 10, GOLD), svg.rect(30, 30, 14, 36, 4, BUTTER_DARK),
                             svg.rect(216, 30, 14, 36, 4, BUTTER_DARK), svg.highlight(90, 14, 50, 4, 0.5)])


def park_picture():
    w, h = 960, 640
    trees = ""
    for x, y, r in ((80, 300, 80), (900, 280, 90), (700, 320, 60)):
        trees += svg.rect(x - 14, _y(y - r + 20), 28, y - r, 8, TRUNK) + svg.circle(x, _y(y), r, GRASS_DARK)
        trees += svg.circle(x - r * 0.4, _y(y + r * 0.3), r * 0.6, GRASS)
    clouds = "".join(svg.path(f"M{x},{y} c-30,0 -30,-36 0,-36 c10,-26 56,-26 62,0 c30,0 30,36 0,36 Z", WHITE, sw=2.5)
                     for x, y in ((200, 110), (520, 80), (760, 140)))
    cart = [
        svg.rect(170, _y(200), 230, 140, 18, PINK),
        svg.rect(170, _y(214), 230, 24, 10, WHITE),
        *[svg.rect(182 + i * 44, _y(180), 24, 100, 10, "#ffb3da", None) for i in range(5)],
        svg.circle(200, _y(62), 24, SKY), svg.circle(370, _y(62), 24, SKY),
        svg.line(390, _y(200), 420, _y(230), OUTLINE, 6),
        svg.line(284, _y(214), 284, _y(380), OUTLINE, 6),
        svg.path(f"M160,{_y(380)} Q284,{_y(470)} 408,{_y(380)} Z", MINT),
        *[svg.path(f"M{x},{_y(380)} Q{x + 31},{_y(398)} {x + 62},{_y(380)}", BUTTER) for x in range(160, 400, 62)],
        svg.text(284, _y(140), "Ice cream", 26, WHITE, OUTLINE),
    ]
    return svg.doc(w, h, [
        svg.rect(0, 0, w, h, 0, "#bfe8ff", None), svg.circle(860, 90, 50, BUTTER, None), clouds,
        svg.path(f"M0,{_y(300)} C200,{_y(340)} 500,{_y(280)} 960,{_y(330)} L960,640 L0,640 Z", GRASS),
        trees,
        svg.path(f"M420,640 C480,{_y(120)} 520,{_y(60)} 960,{_y(90)} L960,{_y(30)} C600,{_y(20)} 560,{_y(0)} 540,640 Z",
                 CREAM),
        *[svg.circle(x, _y(y), 7, c, OUTLINE, 2) for x, y, c in
          ((60, 80, PINK), (120, 50, BUTTER), (660, 200, CORAL), (880, 220, LILAC), (40, 160, SKY))],
        *cart,
    ])


# ---------------------------------------------------------------- the root timeline

def root_timeline():
    anims, tracks = [], {}
    cursor = [0]

    def add(node, prop, keys):
        tracks.setdefault((node, prop), []).extend(keys)

    def anim(name, length):
        a = cursor[0]
        anims.append(s.anim(name, a, a + length))
        cursor[0] = a + length + 20
        return a

    # rest state
    add("girl", "position", [(0, list(GIRL_AT))])
    for n in (1, 2, 3, 4):
        add(f"hangingDress{n}", "opacity", [(0, 255)])
        add(f"hangingDress{n}", "scale", [(0, 1)])
        add(f"gown{n}", "visible", [(0, False)])
    for n in (1, 2, 3):
        add(f"shoes{n}", "position", [(0, list(SHOES_AT[n]))])
        add(f"shoes{n}", "scale", [(0, 1)])
        add(f"shoes{n}", "visible", [(0, True)])
        add(f"heels{n}", "visible", [(0, False)])
    add("everydayDress", "visible", [(0, True)])
    add("girlWalk", "position", [(0, [0, SINK])])
    add("girlWalk", "scale", [(0, [1, 1])])
    add("changeStars", "visible", [(0, False)])
    add("changeStars", "rotation", [(0, 0)])
    add("winCrown", "visible", [(0, False)])
    add("winCrown", "scale", [(0, 0.9)])
    add("outingBg", "opacity", [(0, 0)])
    add("icecream", "position", [(0, list(ICECREAM_AT))])
    add("icecream", "scale", [(0, 1)])
    add("icecream", "visible", [(0, True)])

    feet = [GIRL_AT[0], GIRL_AT[1] + GIRL_SCALE * (SINK + 15)]
    wearing = {"shoes": 0, "gown": 0}

    def shoes_step(name, pair, heels):
        a = anim(name, 80)
        add(f"shoes{pair}", "position", [(a, list(SHOES_AT[pair])), (a + 10, [SHOES_AT[pair][0], SHOES_AT[pair][1] + 40],
                                                                      "sineOut"), (a + 44, feet, "sineIn")])
        add(f"shoes{pair}", "scale", [(a, 1), (a + 10, 1.15), (a + 44, 0.7, "sineIn")])
        add(f"shoes{pair}", "visible", [(a + 44, False)])
        if wearing["shoes"]:
            add(f"heels{wearing['shoes']}", "visible", [(a + 44, False)])
        add(f"heels{heels}", "visible", [(a + 44, True)])
        wearing["shoes"] = heels

    def dress_step(n):
        a = anim(f"dress{n}Ani", 78)
        add(f"hangingDress{n}", "scale", [(a, 1), (a + 16, 1.08, "sineOut"), (a + 34, 1, "sineInOut")])
        add(f"hangingDress{n}", "opacity", [(a, 255), (a + 44, 255), (a + 70, 0, "sineIn")])

    def contest_step(n):
        a = anim(f"contestAni{n}", 60)
        add("girlWalk", "scale", [(a, [1, 1]), (a + 15, [0.05, 1], "sineIn"), (a + 30, [1, 1], "sineOut")])
        add("everydayDress" if not wearing["gown"] else f"gown{wearing['gown']}", "visible", [(a + 15, False)])
        add(f"gown{n}", "visible", [(a + 15, True)])
        wearing["gown"] = n
        add("changeStars", "visible", [(a, False), (a + 6, True), (a + 54, False)])
        add("changeStars", "rotation", [(a, 0), (a + 54, 90)])

    def walk_step(n, length):
        a = anim(f"girlMove{n}", length)
        add("girl", "position", [(a - 1, list(GIRL_AT)), (a, list(GIRL_START)), (a + 150, list(POSE_AT))])
        bob = [(a, [0, SINK])]
        for f in range(a, a + 150, 16):
            bob += [(f + 8, [0, SINK + 7], "sineOut"), (f + 16, [0, SINK], "sineIn")]
        # the pose: a twirl and a little hop under the lights
        bob += [(a + 170, [0, SINK]), (a + 186, [0, SINK + 24], "sineOut"), (a + 202, [0, SINK], "sineIn")]
        add("girlWalk", "position", bob)
        add("girlWalk", "scale", [(a, [1, 1]), (a + 200, [1, 1]), (a + 215, [-1, 1], "sineInOut"),
                                  (a + 230, [1, 1], "sineInOut")])
        if n < 4:
            add("girl", "position", [(a + length, list(POSE_AT)), (a + length + 1, list(GIRL_AT))])
        return a

    shoes_step("shoes1Ani", 1, 1)
    dress_step(1)
    contest_step(1)
    walk_step(1, 270)
    dress_step(2)
    contest_step(2)
    walk_step(2, 270)
    shoes_step("shoes3Ani", 2, 2)
    dress_step(3)
    contest_step(3)
    walk_step(3, 270)
    shoes_step("shoes4Ani", 3, 3)
    dress_step(4)
    contest_step(4)
    a = walk_step(4, 660)
    # the win: the crown at 9.5 s, then the park fades in before she goes on her outing
    add("winCrown", "visible", [(a + 571, True)])
    add("winCrown", "scale", [(a + 571, 0.2), (a + 590, 0.9, "backOut")])
    add("outingBg", "opacity", [(a + 600, 0), (a + 640, 255, "sineInOut")])

    b = anim("iceCreamAni", 60)
    (hx, hy), hs = cone_in_hand()
    add("icecream", "position", [(b, list(ICECREAM_AT)), (b + 30, [hx, hy], "sineInOut")])
    add("icecream", "scale", [(b, 1), (b + 30, hs, "sineInOut")])
    add("icecream", "visible", [(b + 30, False)])

    out = []
    for (node, prop), keys in tracks.items():
        out.append(s.track(node, prop, sorted(keys, key=lambda k: k[0])))
    return anims, out


def popup(name, position, text):
    """A speech bubble "popUp" / "popBg" / "text" in its out pose (scale 0)."""
    return s.node(name, position=position, z=9, children=[
        s.node("popBg", scale=0, opacity=0, children=[s.sprite("text", text)])])


def build(ctx):
    pic = ctx.picture
    pic(P + "stage.png", 960, 640, stage_picture())
    pic(P + "wardrobe.png", 380, 470, wardrobe_picture())
    pic(P + "shoeStand.png", 260, 70, shoe_stand_picture())
    pic(P + "park.png", 960, 640, park_picture())
    pic(P + "icecream.png", 90, 140, cone_picture())
    pic(P + "crown.png", 80, 50, crown_picture())
    pic(P + "sparkle.png", 220, 220, sparkle_picture())
    for n in (1, 2, 3, 4):
        pic(f"{P}girl/gown{n}.png", GW, GH, gown_picture(n))
        pic(f"{P}rack/{n}.png", 220, 360, rack_gown_picture(n))
    for n in (1, 2, 3):
        pic(f"{P}girl/heels{n}.png", 70, 30, heels_picture(n))
        pic(f"{P}shoes/{n}.png", 76, 76, shoes_picture(n))
    pic(P + "1.png", 320, 120, ui.bubble_text(["Let's win the", "fashion contest!"], size=28))
    pic(P + "2.png", 320, 120, ui.bubble_text(["And the winner", "is... you!"], size=28))

    lights = lights_node(ctx)
    ctx.scene("lights.csb", s.scene(copy.deepcopy(lights), *lights_timeline()))
    outing = outing_girl(ctx)
    ctx.scene("mainGirlOuting.csb", s.scene(copy.deepcopy(outing), *outing_timeline()))

    host_outing = copy.deepcopy(outing)
    host_outing["position"] = list(OUTING_GIRL_START)
    host_outing["scale"] = OUTING_GIRL_SCALE
    (rx, ry), (rw, rh) = RUNWAY
    root = s.node("root", size=(960, 640), children=sorted_by_z([
        s.sprite("fashionBg", P + "stage.png", position=(480, 320), z=-5, children=[lights]),
        s.sprite("wardrobe", P + "wardrobe.png", position=(190, 400), z=-2),
        *[s.sprite(f"hangingDress{n}", f"{P}rack/{n}.png", position=DRESSES_AT[n]) for n in (4, 3, 2, 1)],
        s.hit("dummy", (rx, ry), (rw, rh)),
        contest_girl(ctx),
        curtains_node(ctx),
        s.sprite("shoeStand", P + "shoeStand.png", position=(820, 200), z=9),
        *[s.sprite(f"shoes{n}", f"{P}shoes/{n}.png", position=SHOES_AT[n], z=9) for n in (1, 2, 3)],
        popup("popUp", POPUP_AT, P + "1.png"),
        popup("popUp1", POPUP_AT, P + "2.png"),
        s.sprite("outingBg", P + "park.png", position=(480, 320), opacity=0, z=12, children=[
            s.sprite("icecream", P + "icecream.png", position=ICECREAM_AT, z=1),
            s.node("mainGirlSpot", position=(0, -OUTING_DROP), z=2, children=[host_outing]),
        ]),
        # The level puts "home" at z-order 1 when a turn starts: inside their own holder the
        # buttons stay above the curtains, the lights and the outing.
        s.node("buttons", z=14, children=[
            s.sprite("home", "home.png", position=HOME_AT),
            s.sprite("capture", "camera.png", position=CAPTURE_AT),
        ]),
    ]))
    ctx.scene("fashionContest.csb", s.scene(root, *root_timeline()))
