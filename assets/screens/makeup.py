"""The make-up level: "makeUp.csb" (background, the girl close up with the face nodes "shadow",
"blushOn", "lashes", "lips" on her face bone, the hit area "dummy" over her eyes, "girlBtns"
with the four category buttons "btn0" .. "btn3", the cue nodes "btn0" and "btn1" at the root,
the grid panel "itemsGrid" with "up" and "down", and the selectors "selecEyeLashes",
"selecLipSticks", "selecBlushOn"); the timeline files "makeUpGirl.csb" ("animation1", run on
the girl) and "girlBtns_0.csb" ("girlsBtnAnimation", at rest on frame 20, run on "girlBtns");
and the 96 item pictures, twelve of each family for the grid and for the face.

The girl stands at (474, 50) after her entrance; her skeleton is drawn 2.3 times larger through
the bone "zoom", and the face pictures are drawn at that size and scaled back, so they stay sharp.
Each face node sits where its selector lands: lashes (482, 387), blush (479, 319), lips (477, 294)."""
import copy

from lib import scene as s
from lib import svg, ui
from lib.characters import girl, MAIN_GIRL, EYE_DX
from lib.palette import (OUTLINE, WHITE, PINK, PINK_DARK, LILAC, LILAC_DARK, MINT, SKY, BUTTER, CORAL,
                         CREAM, GOLD)

ZOOM = 2.3
GIRL_AT = (474, 50)
GIRL_START = (474, -120)          # below her place until the entrance
FACE_Y = GIRL_AT[1] - 433.5 + ZOOM * 275   # the face bone's height on the screen (249)
SLOTS = [(891, 490), (891, 385), (891, 280), (891, 175)]
CATEGORY_BTNS = [(82, 455), (82, 350), (82, 245), (82, 140)]

# Twelve clearly different colours for each family.
SHADOWS = ["#c9a0ff", "#8fd3ff", "#7fe3c4", "#ffc94a", "#ff8fc7", "#ff9b85", "#a77de8", "#5fb6ea",
           "#4fc7a4", "#e0703f", "#d94f9a", "#9b9b9b"]
BLUSHES = ["#ff8fa8", "#ff9b85", "#ff6f9e", "#f7a1c4", "#ff7a7a", "#e58fd0", "#ffb07a", "#ff5f8a",
           "#d98bff", "#ff9fb8", "#f0727f", "#ffa7e0"]
LASH_COLOURS = ["#3b2340", "#6b3b2a", "#5a2a5e", "#2f4fa8", "#7a3fb8", "#2f8a6a", "#d94f9a", "#3b2340",
                "#1c1c1c", "#a0522d", "#4169e1", "#8a2be2"]
LIPSTICKS = ["#ff4f7b", "#e0304f", "#ff8fc7", "#c2415f", "#ff6f4f", "#b03a8c", "#ff9b85", "#9b2d4a",
             "#f06aa8", "#ff3b3b", "#c9609f", "#e87a5d"]


def face_pos(target):
    """A screen point as a position on the face bone (girl units)."""
    return ((target[0] - GIRL_AT[0]) / ZOOM, (target[1] - FACE_Y) / ZOOM)


LASH_AT = face_pos((482, 387))
BLUSH_AT = face_pos((479, 319))
LIPS_AT = face_pos((477, 294))
SHADOW_AT = LASH_AT


def zoomed(w, h, body):
    """A face picture drawn in girl units w x h at ZOOM times the size (the scene scales it back)."""
    return int(round(w * ZOOM)), int(round(h * ZOOM)), svg.doc(round(w * ZOOM), round(h * ZOOM),
                                                               svg.group(body, f"scale({ZOOM})"))


# ---------------------------------------------------------------- face pictures (girl units)

def eye_centres(w, h, at):
    """The two eye centres in a picture of w x h centred on `at` (the eyes are at (+-28, 60))."""
    cy = h / 2 + (at[1] - 60)
    return [(w / 2 - at[0] - EYE_DX, cy), (w / 2 - at[0] + EYE_DX, cy)]


def shadow_picture(n):
    w, h = 130, 80
    c = SHADOWS[n - 1]
    body = []
    for i, (cx, cy) in enumerate(eye_centres(w, h, SHADOW_AT)):
        rise = 30 + (n % 3) * 4
        d = (f"M{cx - 23},{cy} A23,{rise} 0 0 1 {cx + 23},{cy} L{cx + 17},{cy} "
             f"A17,21 0 0 0 {cx - 17},{cy} Z")
        body.append(svg.path(d, c, None, opacity=0.85))
        if n % 4 == 0:      # shimmer dots on every fourth shadow
            body += [svg.circle(cx + dx, cy - 22, 1.6, WHITE, None) for dx in (-10, 0, 10)]
        if n % 4 == 2:      # a second tone at the outer corner
            side = -1 if i == 0 else 1
            body.append(svg.ellipse(cx + side * 16, cy - 12, 7, 10, SHADOWS[(n + 5) % 12], None, opacity=0.8))
    return zoomed(w, h, body)


def lashes_picture(n):
    w, h = 130, 70
    c = LASH_COLOURS[n - 1]
    count = 4 + (n - 1) % 4           # 4 to 7 lashes an eye
    length = 7 + ((n - 1) // 4) * 3   # 7, 10 or 13 long
    body = []
    import math
    for i, (cx, cy) in enumerate(eye_centres(w, h, LASH_AT)):
        body.append(svg.path(f"M{cx - 17},{cy - 2} A17,21 0 0 1 {cx + 17},{cy - 2}", "none", c, 3.2))
        for k in range(count):
            a = math.radians(200 + 140 * (k + 0.5) / count)
            x0, y0 = cx + 17 * math.cos(a), cy + 21 * math.sin(a)
            x1, y1 = cx + (17 + length) * math.cos(a), cy + (21 + length) * math.sin(a)
            side = -1 if i == 0 else 1
            body.append(svg.path(f"M{x0:.1f},{y0:.1f} Q{x1:.1f},{y0 - length * 0.2:.1f} {x1 + side * 2:.1f},{y1:.1f}",
                                 "none", c, 2.2))
    return zoomed(w, h, body)


def blush_picture(n):
    w, h = 160, 44
    c = BLUSHES[n - 1]
    shape = (n - 1) % 4
    body = []
    cy = h / 2
    for cx in (w / 2 - BLUSH_AT[0] - 50, w / 2 - BLUSH_AT[0] + 50):
        if shape == 0:
            body.append(svg.ellipse(cx, cy, 19, 11, c, None, opacity=0.75))
        elif shape == 1:
            body.append(svg.heart(cx, cy, 10, c, None))
        elif shape == 2:
            body.append(svg.star(cx, cy, 14, 7, c, None))
        else:
            body += [svg.circle(cx + dx, cy + dy, 4, c, None, opacity=0.85)
                     for dx, dy in ((-9, -3), (0, 3), (9, -3), (-4, -8), (5, -8))]
    return zoomed(w, h, body)


def lips_picture(n):
    w, h = 50, 30
    c = LIPSTICKS[n - 1]
    cx, cy = w / 2 - LIPS_AT[0], h / 2
    shape = (n - 1) % 3
    if shape == 0:     # a smile
        d = f"M{cx - 17},{cy - 3} Q{cx},{cy + 16} {cx + 17},{cy - 3} Q{cx + 8},{cy - 9} {cx},{cy - 5} Q{cx - 8},{cy - 9} {cx - 17},{cy - 3} Z"
    elif shape == 1:   # a little heart
        d = f"M{cx},{cy + 10} C{cx - 20},{cy} {cx - 12},{cy - 12} {cx},{cy - 4} C{cx + 12},{cy - 12} {cx + 20},{cy} {cx},{cy + 10} Z"
    else:              # a round pout
        d = f"M{cx - 13},{cy} Q{cx - 10},{cy - 9} {cx},{cy - 5} Q{cx + 10},{cy - 9} {cx + 13},{cy} Q{cx},{cy + 13} {cx - 13},{cy} Z"
    body = [svg.path(d, c, OUTLINE, 1.4), svg.highlight(cx + 5, cy + 2, 4, 1.8, 0.6)]
    return zoomed(w, h, body)


def natural_lashes():
    w, h = 130, 70
    body = [svg.path(f"M{cx - 16},{cy - 4} A16,20 0 0 1 {cx + 16},{cy - 4}", "none", OUTLINE, 2)
            for cx, cy in eye_centres(w, h, LASH_AT)]
    return zoomed(w, h, body)


def natural_lips():
    w, h = 50, 30
    cx, cy = w / 2 - LIPS_AT[0], h / 2
    return zoomed(w, h, [svg.path(f"M{cx - 14},{cy - 2} Q{cx},{cy + 12} {cx + 14},{cy - 2} Q{cx},{cy + 2} {cx - 14},{cy - 2} Z",
                                  "#ff8f9e", OUTLINE, 1.4)])


# ---------------------------------------------------------------- grid pictures (90 x 90)

def grid_shadow(n):
    c = SHADOWS[n - 1]
    return svg.doc(90, 90, [svg.rect(6, 6, 78, 78, 18, CREAM), svg.circle(45, 45, 27, c),
                            svg.highlight(37, 35, 9, 5, 0.6)])


def grid_blush(n):
    c = BLUSHES[n - 1]
    shape = (n - 1) % 4
    mark = [svg.ellipse(45, 47, 22, 14, c, None), svg.heart(45, 48, 16, c, None),
            svg.star(45, 47, 22, 11, c, None),
            "".join(svg.circle(45 + dx, 47 + dy, 6, c, None) for dx, dy in ((-12, 4), (0, -6), (12, 4), (0, 12)))][shape]
    return svg.doc(90, 90, [svg.circle(45, 45, 39, LILAC), svg.circle(45, 45, 31, WHITE), mark,
                            svg.highlight(33, 28, 9, 4, 0.6)])


def grid_lashes(n):
    import math
    c = LASH_COLOURS[n - 1]
    count = 4 + (n - 1) % 4
    length = 8 + ((n - 1) // 4) * 4
    body = [svg.circle(45, 45, 39, WHITE), svg.ellipse(45, 54, 22, 14, WHITE)]
    body.append(svg.path("M23,54 A22,14 0 0 1 67,54", "none", c, 4))
    for k in range(count):
        a = math.radians(200 + 140 * (k + 0.5) / count)
        x0, y0 = 45 + 22 * math.cos(a), 54 + 14 * math.sin(a)
        x1, y1 = 45 + (22 + length) * math.cos(a), 54 + (14 + length) * math.sin(a)
        body.append(svg.line(round(x0, 1), round(y0, 1), round(x1, 1), round(y1, 1), c, 3))
    body.append(svg.circle(45, 56, 7, "#3b2340", None))
    return svg.doc(90, 90, body)


def grid_lipstick(n):
    c = LIPSTICKS[n - 1]
    tip = ["M36,40 L36,22 L54,12 L54,40 Z", "M36,40 L36,20 Q45,6 54,20 L54,40 Z", "M36,40 L36,16 L54,16 L54,40 Z"][(n - 1) % 3]
    return svg.doc(90, 90, [svg.rect(30, 40, 30, 14, 3, GOLD), svg.path(tip, c),
                            svg.rect(26, 54, 38, 30, 6, LILAC_DARK if n % 2 else PINK_DARK),
                            svg.highlight(40, 28, 3, 8, 0.6)])


# ---------------------------------------------------------------- the room, buttons, panel

def background():
    dots = "".join(svg.circle(x, y, 5, WHITE, None, opacity=0.6)
                   for x in range(40, 960, 80) for y in range(40, 520, 80))
    bulbs = "".join(svg.circle(480 + 250 * c, 300 + 230 * s_, 11, BUTTER, sw=2.5)
                    for c, s_ in ((-1, 0), (-0.92, -0.5), (-0.7, -0.85), (-0.35, -1), (0, -1), (0.35, -1),
                                  (0.7, -0.85), (0.92, -0.5), (1, 0), (0.92, 0.5), (-0.92, 0.5)))
    return svg.doc(960, 640, [
        svg.rect(0, 0, 960, 640, 0, "#ffd6ec", None),
        dots,
        svg.ellipse(480, 300, 250, 230, LILAC, sw=4), svg.ellipse(480, 300, 226, 206, "#eaf6ff", None),
        svg.highlight(400, 170, 90, 40, 0.5),
        bulbs,
        svg.rect(0, 560, 960, 80, 0, PINK, sw=3), svg.rect(0, 560, 960, 14, 0, PINK_DARK, None),
    ])


def category_icon(i):
    if i == 0:   # eye shadow palette
        return (svg.rect(15, 19, 36, 28, 6, CREAM) + svg.circle(25, 29, 5, SHADOWS[0], None) +
                svg.circle(41, 29, 5, SHADOWS[1], None) + svg.circle(25, 40, 5, SHADOWS[2], None) +
                svg.circle(41, 40, 5, SHADOWS[3], None))
    if i == 1:   # blush brush
        return (svg.rect(29, 30, 8, 24, 3, GOLD) + svg.ellipse(33, 22, 11, 12, BLUSHES[0]) +
                svg.circle(48, 44, 6, BLUSHES[2], None))
    if i == 2:   # an eye with lashes
        return (svg.ellipse(33, 37, 16, 10, WHITE) + svg.circle(33, 38, 5, "#3b2340", None) +
                "".join(svg.line(33 + dx, 27, 33 + dx * 1.4, 19, OUTLINE, 2.5) for dx in (-10, -4, 2, 8)))
    return (svg.rect(26, 34, 14, 18, 3, GOLD) + svg.path("M27,34 L27,20 L39,14 L39,34 Z", LIPSTICKS[0]))


def build(ctx):
    ctx.picture("makeUp/bg.png", 960, 640, background())
    for i, colour in enumerate((LILAC, PINK, SKY, CORAL)):
        ctx.picture(f"makeUp/btn{i}.png", 88, 88, ui.round_button(category_icon(i), colour, 88))
    ctx.picture("makeUp/cue.png", 64, 64, svg.doc(64, 64, [svg.heart(32, 32, 20, PINK)]))
    ctx.picture("makeUp/grid.png", 130, 470, ui.panel(130, 470, CREAM, LILAC))
    ctx.picture("makeUp/up.png", 80, 56, svg.doc(80, 56, [svg.path("M40,6 L74,50 L6,50 Z", PINK)]))
    ctx.picture("makeUp/down.png", 80, 56, svg.doc(80, 56, [svg.path("M40,50 L74,6 L6,6 Z", PINK)]))

    sizes = {}
    for n in range(1, 13):
        for folder, maker in (("eyeShadow", shadow_picture), ("eyeLashes", lashes_picture),
                              ("blushOn", blush_picture), ("lipStick", lips_picture)):
            w, h, doc = maker(n)
            ctx.picture(f"makeUp/{folder}/{n}.png", w, h, doc)
            sizes[folder] = (w, h)
        ctx.picture(f"makeUp/smallEyeShadow/{n}.png", 90, 90, grid_shadow(n))
        ctx.picture(f"makeUp/smallBlushOn/{n}.png", 90, 90, grid_blush(n))
        ctx.picture(f"makeUp/smallEyeLashes/{n}.png", 90, 90, grid_lashes(n))
        ctx.picture(f"makeUp/smallLipstick/{n}.png", 90, 90, grid_lipstick(n))
    w, h, doc = natural_lashes()
    ctx.picture("makeUp/face/lashes.png", w, h, doc)
    w, h, doc = natural_lips()
    ctx.picture("makeUp/face/lips.png", w, h, doc)

    back = 1 / ZOOM
    tree = girl(ctx, "mainGirl", MAIN_GIRL, name="girl")
    face = s.find(tree, "faceBone")
    face["children"] += [
        s.sprite("shadow", "makeUp/eyeShadow/1.png", position=SHADOW_AT, scale=back, z=1),
        s.sprite("lashes", "makeUp/face/lashes.png", position=LASH_AT, scale=back, z=3),
        s.sprite("blushOn", "makeUp/blushOn/1.png", position=BLUSH_AT, scale=back, z=2),
        s.sprite("lips", "makeUp/face/lips.png", position=LIPS_AT, scale=back, z=2),
    ]
    centre = tree["children"]
    tree["children"] = [s.bone("zoom", position=(0, -433.5), scale=ZOOM, children=centre)]
    tree["position"] = list(GIRL_START)

    girl_btns = s.node("girlBtns", children=[
        s.sprite(f"btn{i}", f"makeUp/btn{i}.png", position=CATEGORY_BTNS[i]) for i in range(4)])

    root = s.node("root", size=(960, 640), children=[
        s.sprite("bg", "makeUp/bg.png", position=(480, 320), z=-1),
        tree,
        s.hit("dummy", (478, 392), (230, 96)),
        girl_btns,
        s.sprite("btn0", "makeUp/cue.png", position=(820, 560), scale=0.5, z=3),
        s.sprite("btn1", "makeUp/cue.png", position=(820, 100), scale=0.5, z=3),
        s.sprite("itemsGrid", "makeUp/grid.png", position=(891, 332), z=1),
        s.sprite("up", "makeUp/up.png", position=(891, 590), z=2),
        s.sprite("down", "makeUp/down.png", position=(891, 74), z=2),
        s.sprite("selecEyeLashes", "makeUp/eyeLashes/1.png", position=SLOTS[1], z=4),
        s.sprite("selecLipSticks", "makeUp/lipStick/1.png", position=SLOTS[1], z=4),
        s.sprite("selecBlushOn", "makeUp/blushOn/1.png", position=SLOTS[1], z=4),
    ])
    ctx.scene("makeUp.csb", s.scene(root))

    # The girl's idle: a slow head tilt with a blink and a giggle, looping.
    t = s.track
    anims = [s.anim("animation1", 0, 150)]
    tracks = [
        t("faceBone", "rotation", [(0, 0), (40, -3, "sineInOut"), (100, 3, "sineInOut"), (150, 0, "sineInOut")]),
        t("lids", "visible", [(0, False), (70, True), (76, False), (150, False)]),
        t("cheeks", "scale", [(0, 1), (110, 1), (125, 1.15, "sineInOut"), (145, 1, "sineInOut")]),
    ]
    ctx.scene("makeUpGirl.csb", s.scene(copy.deepcopy(tree), anims, tracks))

    # The category buttons pulse in turn; frames 0 to 24 are at rest (the level parks on 20).
    btn_tracks = []
    for i in range(4):
        a = 24 + i * 24
        btn_tracks.append(t(f"btn{i}", "scale", [(0, 1), (a, 1), (a + 12, 1.15, "sineOut"), (a + 24, 1, "sineIn"),
                                                 (140, 1)]))
    ctx.scene("girlBtns_0.csb", s.scene(copy.deepcopy(girl_btns), [s.anim("girlsBtnAnimation", 0, 140)], btn_tracks))
