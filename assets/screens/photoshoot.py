"""Level 9, the photo shoot: "photoShooting.csb" and the timeline files run on its children
("curtains.csb" on "curtains", "girl2_0.csb" on "girl2", "mainGirl.csb" on "mainGirl",
"popUp_0.csb" on "popUp"), the photos "photoShooting/pictures/1.png" to "4.png" and the speech
bubbles "photoShooting/popup.png", "popup2.png", "popup3.png". "curtains.csb" is made here
and reused by the fashion contest.

The studio, left to right: the clothes rack with the next outfits ("dressMove2" in front,
"dressMove3", "dressMove4" behind it, all three under the hint point (129, 477)); the
photographer "cameraGirl", who waits behind the left curtain and walks 330 points in to
(285, 260) (her box holds the hint point (285, 407)); the model "girl" on her podium, her
dress centred on (463, 332) where a rack dress lands; the studio lamp "statu" on its tripod,
parked at x 830 and pushed in to x 620 for a shot (x 410 at the end); the friend "girl2" on
the right, with the speech bubble "popUp" above her. When the shoot is over the model slides
out to the left, the wall shelf "table2" with its stack of magazines pops in at (775, 542),
each magazine comes forward to (751, 152) and opens, the read ones gather in a grid in the
middle, and "mainGirl", off stage until then, is moved in to (300, 357) (her holder
"mainGirlSpot" sits 300 points low, so she stands on the floor).

Root timeline of "photoShooting.csb": its animations are laid out in the order the level plays
them ("picAni" for each shot, "dressAni" to "dressAni2", "magzineAni", "moagzineMove1" to
"moagzineMove9"), and every track holds the state its last animation left, so starting any of
them writes the others' nodes where they already are. No track touches what the level moves
or swaps itself (the positions of "girl", "cameraGirl", "statu", "mainGirl", the rack
dresses; the pictures of "pic" and of the bubble's "text"; the outfits and arms)."""
import copy

from lib import scene as s
from lib import svg, ui
from lib.characters import girl, Look, MAIN_GIRL, FRIEND_GIRL
from lib.palette import (OUTLINE, WHITE, PINK, PINK_DARK, LILAC, LILAC_DARK, MINT, MINT_DARK, SKY,
                         SKY_DARK, BUTTER, BUTTER_DARK, CORAL, CORAL_DARK, CREAM, GOLD, SKIN_LIGHT,
                         SKIN_DEEP, HAIR_BLACK, HAIR_BROWN, CHEEK, PUPIL)

P = "photoShooting/"

# The model: "girl" at GIRL_AT, her skeleton inside it at MODEL_Y, scaled MODEL_SCALE.
GIRL_AT = (463, 0)
MODEL_SCALE = 0.9
DRESS_AT = (463, 332)              # where a rack dress lands: the centre of the dress canvas
# The dress canvas, in the model's skeleton units: 200 x 250, the top 30 left for a hanger's
# hook, the neckline 30 below the top. On screen it is 180 x 225.
CW, CH, HOOK = 200, 250, 30
NECKLINE = 262                     # skeleton height of the neckline
MODEL_Y = DRESS_AT[1] + CH * MODEL_SCALE / 2 - HOOK * MODEL_SCALE - NECKLINE * MODEL_SCALE
RACK_DRESSES = {2: (110, 455), 3: (150, 455), 4: (190, 455)}     # hint (129, 477) on all three

CAMERA_GIRL_IN = (285, 260)        # centre of her box after the 330-point walk in
CAMERA_GIRL_BOX = (200, 400)
STATU_AT = (830, 60)               # the lamp's foot, parked; a shot pushes it 210 to the left
TABLE_AT = (775, 542)
MAG_FRONT = (751, 152)
MAG_STACK = (775, 560)
MAG_GRID = [(480, 300), (630, 300), (480, 145), (630, 145)]
GIRL2_AT, GIRL2_SCALE = (780, 40), 0.68
POPUP_AT = (650, 420)
MAIN_GIRL_START, MAIN_GIRL_END = (-250, 357), (300, 357)
MAIN_GIRL_DROP = 300               # "mainGirlSpot" sits this much below the root's origin
PIC_AT = (625, 470)
HOME_AT, NEXT_AT = (60, 572), (900, 572)

TRUNK_LIGHT = "#d9a577"          # the hanger and the shelf
PHOTOGRAPHER = Look(SKIN_DEEP, HAIR_BLACK, "bob", SKY, SKY_DARK, WHITE, CORAL, BUTTER)

DRESS_NAMES = {1: "party dress", 2: "sailor dress", 3: "ball gown", 4: "ruffle dress"}
COVER_TITLES = {1: "STAR", 2: "WOW!", 3: "GLAM", 4: "CHIC"}
COVER_COLOURS = {1: PINK, 2: SKY, 3: MINT, 4: CORAL}


def _y(y, h=640):
    return h - y


def sorted_by_z(children):
    """Children in the order the engine keeps them (by z, then order of addition), so the
    file's order is the lookup order."""
    kids = [c for c in children if c is not None]
    return [c for _, c in sorted(enumerate(kids), key=lambda kv: (kv[1].get("z", 0), kv[0]))]


def _remove(n, name):
    kids = n.get("children", [])
    for i, c in enumerate(kids):
        if c.get("name") == name:
            del kids[i]
            return True
        if _remove(c, name):
            return True
    return False


def nested(body, viewbox, x, y, w, h):
    return (f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="{viewbox}">'
            f'{"".join(body)}</svg>')


def bubble_right(lines, w=320, h=120, size=30, fill=WHITE):
    """A speech bubble like ui.bubble_text with its tail under the right end, for a speaker
    below and to the right of the bubble."""
    if isinstance(lines, str):
        lines = [lines]
    total = size * 1.2 * (len(lines) - 1)
    y0 = (h - 16) / 2 - total / 2 + size * 0.36
    return svg.doc(w, h, [
        svg.path(f"M{w * 0.8},{h - 22} L{w * 0.84},{h - 2} L{w * 0.68},{h - 22} Z", fill),
        svg.rect(2, 2, w - 4, h - 24, 26, fill),
        svg.rect(w * 0.67, h - 26, w * 0.14, 6, 0, fill, None),
        svg.text_lines(w / 2, y0, lines, size, PINK_DARK, None),
    ])


# ---------------------------------------------------------------- the four outfits

def dress_art(n, sw=3.0):
    """Dress n in a 200 x 220 box: the neckline on top (y 0), shoulders at y 14, the waist at
    y 90, the hem near the bottom; the middle at x 100."""
    p = lambda d, fill, **kw: svg.path(d, fill, sw=sw, **kw)    # noqa: E731
    if n == 1:      # pink party dress with dots and a butter bow
        skirt = "M60,86 L140,86 L184,204 Q100,222 16,204 Z"
        dots = "".join(svg.circle(x, y, 5, WHITE, None) for x, y in
                       ((60, 150), (100, 170), (140, 150), (80, 120), (120, 122), (44, 190), (156, 190),
                        (100, 200)))
        return [p("M54,14 L70,4 L130,4 L146,14 L140,92 L60,92 Z", PINK), p(skirt, PINK), dots, p(skirt, "none"),
                p("M100,88 L74,74 L74,104 Z", BUTTER), p("M100,88 L126,74 L126,104 Z", BUTTER),
                svg.circle(100, 88, 7, BUTTER_DARK, OUTLINE, sw), svg.highlight(80, 30, 12, 8, 0.4)]
    if n == 2:      # sky sailor dress with a white collar, a pink tie and a striped hem
        body = "M56,12 L144,12 L150,92 L172,206 Q100,216 28,206 L50,92 Z"
        return [p(body, SKY),
                p("M56,12 L100,56 L144,12 L150,40 L100,74 L50,40 Z", WHITE),
                p("M92,58 L108,58 L116,92 L100,84 L84,92 Z", PINK),
                svg.line(40, 186, 160, 186, WHITE, 8), svg.line(36, 198, 164, 198, WHITE, 5),
                svg.line(76, 110, 66, 200, SKY_DARK, 2.5), svg.line(124, 110, 134, 200, SKY_DARK, 2.5),
                svg.line(100, 110, 100, 204, SKY_DARK, 2.5), p(body, "none")]
    if n == 3:      # mint ball gown with a golden belt and stars
        skirt = "M62,88 L138,88 C188,120 198,186 198,210 Q100,226 2,210 C2,186 12,120 62,88 Z"
        stars = "".join(svg.star(x, y, r, r * 0.45, GOLD, OUTLINE, sw * 0.6) for x, y, r in
                        ((54, 170, 11), (100, 140, 12), (146, 170, 11), (78, 196, 8), (124, 198, 8), (100, 186, 7)))
        return [p(skirt, MINT), stars, p(skirt, "none"),
                p("M62,10 Q100,24 138,10 L140,88 L60,88 Z", MINT_DARK),
                svg.rect(58, 82, 84, 14, 6, GOLD, OUTLINE, sw), svg.circle(100, 89, 6, PINK, OUTLINE, sw * 0.7),
                svg.highlight(84, 34, 10, 10, 0.4)]
    # 4: coral dress with three scalloped ruffles in lilac, coral and butter, and a heart
    out = [p("M60,10 L80,4 L120,4 L140,10 L142,92 L58,92 Z", CORAL)]
    for top, bottom, half, fill in ((88, 136, 60, LILAC), (128, 176, 76, CORAL_DARK), (168, 212, 92, BUTTER)):
        x0, x1 = 100 - half, 100 + half
        d = f"M{x0 + 12},{top} L{x1 - 12},{top} L{x1},{bottom}"
        x, step = x1, (x1 - x0) / 6
        for _ in range(6):
            d += f" Q{x - step / 2:.1f},{bottom + 10} {x - step:.1f},{bottom}"
            x -= step
        out.append(p(d + " Z", fill))
    out += [svg.heart(100, 48, 14, PINK, OUTLINE, sw), svg.highlight(80, 26, 10, 6, 0.4)]
    return out


def dress_picture(n, hook):
    """The dress canvas (180 x 225 on screen); `hook` adds the hanger of a rack dress."""
    w, h = round(CW * MODEL_SCALE), round(CH * MODEL_SCALE)
    body = []
    if hook:
        body += [svg.path("M100,30 C100,18 100,10 108,8 C116,6 118,16 112,18", "none", OUTLINE, 5),
                 svg.path("M100,30 C100,18 100,10 108,8 C116,6 118,16 112,18", "none", "#d9d9e6", 2.5),
                 svg.path("M44,48 L100,28 L156,48", "none", OUTLINE, 9),
                 svg.path("M44,48 L100,28 L156,48", "none", TRUNK_LIGHT, 5)]
    body.append(svg.group(dress_art(n), f"translate(0,{HOOK})"))
    return svg.doc(w, h, nested(body, f"0 0 {CW} {CH}", 0, 0, w, h))




# ---------------------------------------------------------------- the model

def arm_picture():
    """A bare arm in skeleton units (26 x 112), the shoulder on top, the hand at the bottom."""
    return svg.doc(26, 112, [svg.rect(5, 3, 16, 96, 8, SKIN_LIGHT), svg.circle(13, 99, 10, SKIN_LIGHT)])


def neck_picture():
    return svg.doc(40, 44, [svg.rect(10, 2, 20, 34, 7, SKIN_LIGHT),
                            svg.path("M2,42 C6,30 34,30 38,42 Z", SKIN_LIGHT)])


def model(ctx):
    """"girl": the model on her podium, built on the heroine's look, with the four outfits
    "dress1" to "dress4" and two arm poses ("leftArm" / "rightArm", and the raised
    "leftArm1" / "rightArm1", hidden)."""
    g = girl(ctx, "mainGirl", MAIN_GIRL, name="model", position=(0, round(MODEL_Y, 2)), scale=MODEL_SCALE)
    centre = s.find(g, "centreBone")
    for name in ("body", "armLBone", "armRBone"):
        _remove(g, name)
    hip = 150
    dress_y = DRESS_AT[1]
    dy = (dress_y - MODEL_Y) / MODEL_SCALE - hip          # the canvas centre below centreBone
    undo = round(1 / MODEL_SCALE, 4)
    arm = P + "model/arm.png"
    shoulder_y = 110
    centre["children"] += [
        s.sprite("neck", P + "model/neck.png", position=(0, 100), anchor=(0.5, 0), z=-1),
        *[s.sprite(f"dress{n}", f"{P}dress/{n}.png", position=(0, round(dy, 2)), scale=undo,
                   visible=(n == 1)) for n in (1, 2, 3, 4)],
        s.sprite("leftArm", arm, position=(-46, shoulder_y), anchor=(0.5, 0.92), rotation=14, z=1),
        s.sprite("rightArm", arm, position=(46, shoulder_y), anchor=(0.5, 0.92), rotation=-14, z=1),
        s.sprite("leftArm1", arm, position=(-46, shoulder_y), anchor=(0.5, 0.92), rotation=160, z=1,
                 visible=False),
        s.sprite("rightArm1", arm, position=(46, shoulder_y), anchor=(0.5, 0.92), rotation=-160, z=1,
                 visible=False),
    ]
    centre["children"] = sorted_by_z(centre["children"])
    return s.node("girl", position=GIRL_AT, children=[g])


# ---------------------------------------------------------------- the photographer

def camera_picture():
    return svg.doc(96, 70, [
        svg.rect(6, 16, 72, 48, 10, OUTLINE, None), svg.rect(4, 14, 72, 48, 10, "#6b5a7a"),
        svg.rect(16, 6, 24, 12, 4, "#6b5a7a"), svg.rect(56, 8, 14, 8, 3, CORAL),
        svg.circle(62, 38, 22, SKY_DARK), svg.circle(62, 38, 14, "#2f3f6a"), svg.circle(62, 38, 6, SKY, None),
        svg.circle(56, 32, 3, WHITE, None),
        svg.rect(76, 26, 16, 24, 4, "#6b5a7a"),
    ])


def camera_girl(ctx):
    """"cameraGirl": a 200 x 400 box (her tap area) with the photographer in it, holding her
    camera towards the model. Parked 330 points left of CAMERA_GIRL_IN, behind the curtain."""
    w, h = CAMERA_GIRL_BOX
    g = girl(ctx, "photographer", PHOTOGRAPHER, name="photographer", position=(100, 0), scale=0.85)
    s.find(g, "armL")["rotation"] = -95
    s.find(g, "armR")["rotation"] = -70
    return s.node("cameraGirl", position=(CAMERA_GIRL_IN[0] - 330, CAMERA_GIRL_IN[1]), size=(w, h),
                  anchor=(0.5, 0.5), z=6, children=[
                      g, s.sprite("camera", P + "camera.png", position=(178, 290), z=1)])


# ---------------------------------------------------------------- props

def lamp_picture():
    """The studio lamp: a softbox on a tripod, 150 x 380, its foot at the bottom middle."""
    return svg.doc(150, 380, [
        svg.path("M75,150 L75,350", "none", OUTLINE, 8), svg.path("M75,150 L75,350", "none", "#9b8fb0", 4),
        svg.path("M75,330 L30,376 M75,330 L120,376 M75,330 L75,376", "none", OUTLINE, 7),
        svg.path("M75,330 L30,376 M75,330 L120,376 M75,330 L75,376", "none", "#9b8fb0", 3),
        svg.path("M20,10 L130,10 L116,130 L34,130 Z", WHITE),
        svg.path("M32,22 L118,22 L108,118 L42,118 Z", BUTTER, None, opacity=0.8),
        svg.rect(55, 128, 40, 22, 6, "#6b5a7a"),
        svg.highlight(60, 40, 18, 8, 0.7),
    ])


def rack_picture():
    """The clothes rack, 300 x 330: the rail at y 554 on screen, the wheels on the floor."""
    w, h = 300, 330
    return svg.doc(w, h, [
        svg.rect(14, 10, 14, 300, 6, GOLD), svg.rect(272, 10, 14, 300, 6, GOLD),
        svg.rect(6, 12, 288, 14, 7, GOLD),
        svg.rect(4, 300, 60, 14, 6, BUTTER_DARK), svg.rect(236, 300, 60, 14, 6, BUTTER_DARK),
        svg.circle(16, 318, 9, LILAC_DARK), svg.circle(52, 318, 9, LILAC_DARK),
        svg.circle(248, 318, 9, LILAC_DARK), svg.circle(284, 318, 9, LILAC_DARK),
    ])


def background():
    w, h = 960, 640
    stars = "".join(svg.star(x, y, r, r * 0.45, WHITE, None) for x, y, r in
                    ((180, 70, 12), (620, 60, 10), (900, 200, 9), (420, 160, 8), (70, 300, 9), (760, 300, 8)))
    bulbs = "".join(svg.circle(x, 26 + (i % 2) * 6, 7, (BUTTER, PINK, MINT, SKY)[i % 4], OUTLINE, 2)
                    for i, x in enumerate(range(110, 900, 44)))
    return svg.doc(w, h, [
        svg.rect(0, 0, w, h, 0, "#ffe4f1", None),
        *[svg.rect(x, 0, 30, 470, 0, "#ffd3e9", None) for x in range(20, 960, 80)],
        stars,
        svg.path("M110,26 Q500,60 900,26", "none", OUTLINE, 2), bulbs,
        # the paper backdrop behind the model, rolled down from the top
        svg.rect(318, 40, 290, 22, 11, LILAC_DARK),
        svg.path(f"M330,60 L596,60 L596,{_y(180)} C596,{_y(150)} 640,{_y(120)} 700,{_y(110)} L226,{_y(110)} "
                 f"C290,{_y(120)} 330,{_y(150)} 330,{_y(180)} Z", SKY),
        svg.path(f"M346,70 L580,70 L580,{_y(200)} L346,{_y(200)} Z", "#b4e4ff", None),
        svg.heart(463, 200, 26, WHITE, None), svg.star(400, 130, 14, 6, BUTTER, None),
        svg.star(530, 260, 12, 5, BUTTER, None),
        # the floor
        svg.path(f"M0,{_y(250)} L960,{_y(250)} L960,640 L0,640 Z", "#f3d2ff"),
        *[svg.line(x, _y(250), x - 60, 640, "#e1b9f5", 3) for x in range(40, 1060, 110)],
        # the podium the model stands on (its top at her feet)
        svg.ellipse(463, _y(100), 130, 30, PINK_DARK),
        svg.rect(333, _y(182), 260, 82, 0, PINK, None),
        svg.path(f"M333,{_y(182)} L333,{_y(100)} M593,{_y(182)} L593,{_y(100)}", "none", OUTLINE, 3),
        svg.ellipse(463, _y(182), 130, 30, "#ffb3da"),
        svg.star(463, _y(140), 18, 8, BUTTER, OUTLINE, 2),
    ])


def photo_picture(n):
    """Photo n: a little instant photo of the model in outfit n, 150 x 180."""
    w, h = 150, 180
    back = (SKY, BUTTER, LILAC, MINT)[n - 1]
    girl_art = photo_body(n)
    return svg.doc(w, h, [
        svg.rect(4, 6, w - 8, h - 10, 8, OUTLINE, None),
        svg.rect(3, 3, w - 8, h - 10, 8, WHITE),
        svg.rect(14, 14, w - 28, 128, 4, back, OUTLINE, 2),
        nested(girl_art, "0 0 150 150", 15, 15, 120, 126),
        svg.heart(w - 28, h - 22, 8, PINK, OUTLINE, 2),
        svg.text(62, h - 16, f"{n}", 18, PINK_DARK, None),
    ])


def cover_picture(n):
    """Magazine n's cover, 150 x 200: the title and the model in outfit n."""
    w, h = 150, 200
    c = COVER_COLOURS[n]
    return svg.doc(w, h, [
        svg.rect(3, 3, w - 6, h - 6, 10, c),
        svg.rect(12, 44, w - 24, h - 58, 6, WHITE, None, opacity=0.55),
        svg.text(w / 2, 38, COVER_TITLES[n], 30, WHITE),
        nested(photo_body(n), "0 0 150 150", 20, 50, 110, 110),
        svg.star(22, 180, 10, 4, BUTTER, OUTLINE, 2), svg.star(128, 170, 8, 3.5, BUTTER, OUTLINE, 2),
        svg.rect(20, 166, 70, 8, 4, WHITE, None), svg.rect(20, 180, 50, 6, 3, WHITE, None),
    ])


def photo_body(n):
    """The model in outfit n as drawn on the photos (150 x 150 box)."""
    return [
        svg.path("M40,60 C40,20 110,20 110,60 L114,118 L36,118 Z", HAIR_BROWN),
        svg.circle(75, 62, 32, SKIN_LIGHT),
        svg.path("M44,54 C48,30 102,30 106,54 C90,46 60,46 44,54 Z", HAIR_BROWN),
        svg.circle(63, 64, 4.5, PUPIL, None), svg.circle(87, 64, 4.5, PUPIL, None),
        svg.ellipse(56, 76, 6, 4, CHEEK, None, opacity=0.8), svg.ellipse(94, 76, 6, 4, CHEEK, None, opacity=0.8),
        svg.path("M66,80 Q75,88 84,80", "none", OUTLINE, 2.5),
        nested(dress_art(n, sw=4), "0 0 200 220", 33, 92, 84, 92),
    ]


def open_picture(n):
    """Magazine n open on the page with the photo, 260 x 170."""
    w, h = 260, 170
    c = COVER_COLOURS[n]
    lines = "".join(svg.rect(148, y, 90 - (y % 3) * 10, 7, 3, "#d8c8e8", None) for y in range(64, 150, 16))
    return svg.doc(w, h, [
        svg.path(f"M6,14 Q66,4 130,14 L130,{h - 6} Q66,{h - 16} 6,{h - 6} Z", WHITE),
        svg.path(f"M130,14 Q194,4 254,14 L254,{h - 6} Q194,{h - 16} 130,{h - 6} Z", WHITE),
        svg.line(130, 14, 130, h - 6, OUTLINE, 2),
        svg.rect(18, 22, 102, 124, 6, c, OUTLINE, 2),
        nested(photo_body(n), "0 0 150 150", 20, 26, 98, 118),
        svg.text(192, 46, COVER_TITLES[n], 24, c, OUTLINE, 1.5),
        lines,
        svg.star(236, 150, 9, 4, GOLD, OUTLINE, 1.5),
    ])


def table_picture(left):
    """The wall shelf with `left` magazines stacked on it, 220 x 130."""
    w, h = 220, 130
    body = [svg.rect(10, 96, 200, 18, 8, TRUNK_LIGHT),
            svg.path("M40,112 L56,128 M180,112 L164,128", "none", OUTLINE, 4)]
    for i in range(left):
        y = 86 - i * 14
        body.append(svg.rect(58 + (i % 2) * 6, y, 104, 14, 4, COVER_COLOURS[4 - i]))
    if left:
        body.append(svg.star(110, 78 - (left - 1) * 14, 6, 2.5, WHITE, None))
    return svg.doc(w, h, body)


def flash_picture():
    return svg.doc(96, 64, [svg.rect(0, 0, 96, 64, 0, WHITE, None)])


# ---------------------------------------------------------------- shared and hosted files

def curtains_node(ctx):
    """"curtains": lilac drapes with a gold trim at both edges and a valance on top, at rest
    outside "curtainAni". The same subtree is the root of "curtains.csb"."""
    ctx.picture("curtains/side.png", 120, 640, curtain_side())
    ctx.picture("curtains/top.png", 960, 52, curtain_top())
    return s.node("curtains", z=8, children=[
        s.sprite("curtainLeft", "curtains/side.png", position=(0, 640), anchor=(0, 1)),
        s.sprite("curtainRight", "curtains/side.png", position=(960, 640), anchor=(0, 1), scale=(-1, 1)),
        s.sprite("curtainTop", "curtains/top.png", position=(480, 640), anchor=(0.5, 1), z=1),
    ])


def curtain_side():
    w, h = 120, 640
    folds = "".join(svg.path(f"M{x},60 C{x + 8},240 {x - 8},440 {x + 4},620", "none", LILAC_DARK, 4)
                    for x in (26, 56, 84))
    return svg.doc(w, h, [
        svg.path("M0,0 L110,0 C118,160 96,300 76,380 C64,430 86,520 100,640 L0,640 Z", LILAC),
        folds,
        svg.path("M76,380 C64,430 86,520 100,640", "none", GOLD, 6),
        svg.rect(48, 360, 44, 20, 9, GOLD),
        svg.highlight(40, 200, 8, 80, 0.3),
    ])


def curtain_top():
    w, h = 960, 52
    d = "M0,0 L960,0 L960,32"
    for x in range(960, 0, -60):
        d += f" Q{x - 30},52 {x - 60},32"
    tassels = "".join(svg.circle(x, 38, 4, GOLD, OUTLINE, 2) for x in range(60, 960, 60))
    return svg.doc(w, h, [svg.path(d + " Z", LILAC_DARK), svg.rect(-4, -4, 968, 26, 0, LILAC),
                          svg.line(0, 22, 960, 22, GOLD, 5), tassels])


def curtains_timeline():
    """"curtainAni" (0-240): the drapes sway gently; it loops."""
    return [s.anim("curtainAni", 0, 240)], [
        s.track("curtainLeft", "rotation", [(0, 0), (60, 1.2, "sineInOut"), (180, -1.2, "sineInOut"),
                                            (240, 0, "sineInOut")]),
        s.track("curtainRight", "rotation", [(0, 0), (60, -1.2, "sineInOut"), (180, 1.2, "sineInOut"),
                                             (240, 0, "sineInOut")]),
        s.track("curtainTop", "scale", [(0, [1, 1]), (120, [1, 1.06], "sineInOut"), (240, [1, 1], "sineInOut")]),
    ]


def popup_node(position, z, text):
    """The speech popup: "popUp" / "popBg" / "text", in its out pose (the subtree of
    "popUp_0.csb")."""
    return s.node("popUp", position=position, z=z, children=[
        s.node("popBg", scale=0, opacity=0, children=[s.sprite("text", text)])])


# ---------------------------------------------------------------- the root timeline

def root_timeline():
    anims, tracks = [], {}
    t = s.track

    def add(node, prop, keys):
        tracks.setdefault((node, prop), []).extend(keys)

    # picAni (0-200): the flash, then the photo pops out of the camera and is shown, then goes.
    anims.append(s.anim("picAni", 0, 200))
    add("flash", "opacity", [(0, 0), (3, 235), (18, 0), (200, 0)])
    add("pic", "position", [(0, [360, 400]), (8, [360, 400]), (34, list(PIC_AT), "backOut"), (200, list(PIC_AT))])
    add("pic", "scale", [(0, 0), (8, 0.2), (34, 1, "backOut"), (170, 1), (196, 0, "sineIn"), (200, 0)])
    add("pic", "rotation", [(0, 0), (8, -20), (34, -6, "backOut"), (200, -6)])

    # dressAni, dressAni1, dressAni2: the next dress on the rack swings to say "me next".
    for i, (name, n) in enumerate((("dressAni", 2), ("dressAni1", 3), ("dressAni2", 4))):
        a = 220 + i * 70
        anims.append(s.anim(name, a, a + 60))
        add(f"dressMove{n}", "rotation", [(0, 0), (a, 0), (a + 12, -9, "sineInOut"), (a + 27, 7, "sineInOut"),
                                          (a + 42, -4, "sineInOut"), (a + 60, 0, "sineInOut")])
        add(f"dressMove{n}", "scale", [(0, 1), (a, 1), (a + 20, 1.1, "sineOut"), (a + 60, 1, "sineInOut")])

    # magzineAni (440-540): the shelf pops in with its stack of magazines.
    anims.append(s.anim("magzineAni", 440, 540))
    add("table2", "scale", [(0, 0), (440, 0), (470, 1, "backOut")])
    add("table2", "picture", [(0, P + "table/4.png")])

    # moagzineMove1 .. 9: odd steps bring the next magazine forward (the last read one goes to
    # the grid), even steps open it; the ninth sends the fourth to the grid.
    cover = {k: f"{P}magazine/cover{k}.png" for k in (1, 2, 3, 4)}
    opened = {k: f"{P}magazine/open{k}.png" for k in (1, 2, 3, 4)}
    names = {1: "magzine1", 2: "mgzine2", 3: "magzine3", 4: "magzine4"}
    for k in (1, 2, 3, 4):
        add(names[k], "visible", [(0, False)])
        add(names[k], "position", [(0, list(MAG_STACK))])
        add(names[k], "scale", [(0, 0.3)])
        add(names[k], "rotation", [(0, 0)])
        add(names[k], "picture", [(0, cover[k])])
    for step in range(1, 10):
        a = 560 + (step - 1) * 110
        anims.append(s.anim(f"moagzineMove{step}", a, a + 100))
        k = (step + 1) // 2
        if step % 2 == 1 and step < 9:          # bring magazine k forward
            add(names[k], "visible", [(a, True)])
            add(names[k], "position", [(a, list(MAG_STACK)), (a + 40, list(MAG_FRONT), "sineOut")])
            add(names[k], "scale", [(a, 0.3), (a + 40, 1.1, "sineOut"), (a + 54, 1, "sineInOut")])
            add(names[k], "rotation", [(a, 0), (a + 20, -12), (a + 40, 4, "sineOut"), (a + 54, 0, "sineInOut")])
            add("table2", "picture", [(a + 4, f"{P}table/{4 - k}.png")])
        if step % 2 == 1 and step > 1:          # the magazine read before goes to the grid
            j = k - 1
            add(names[j], "position", [(a, list(MAG_FRONT)), (a + 36, list(MAG_GRID[j - 1]), "sineInOut")])
            add(names[j], "scale", [(a, 1), (a + 36, 0.55, "sineInOut")])
            add(names[j], "rotation", [(a, 0), (a + 36, (-4, 3, 5, -3)[j - 1], "sineInOut")])
        if step % 2 == 0:                       # open magazine k
            add(names[k], "scale", [(a, 1), (a + 12, 0.2, "sineIn"), (a + 13, 0.2), (a + 34, 1.12, "backOut"),
                                    (a + 50, 1, "sineInOut")])
            add(names[k], "picture", [(a + 12, opened[k])])
        if step == 9:                           # everyone in the grid gives a little hop
            for j in (1, 2, 3):
                g = MAG_GRID[j - 1]
                add(names[j], "position", [(a + 40 + j * 8, list(g)), (a + 52 + j * 8, [g[0], g[1] + 18], "sineOut"),
                                           (a + 64 + j * 8, list(g), "sineIn")])
    out = []
    for (node, prop), keys in tracks.items():
        # a later key at the same frame wins; keep the list sorted
        keys = sorted(keys, key=lambda k: k[0])
        out.append(t(node, prop, keys))
    return anims, out


def build(ctx):
    pic = ctx.picture
    pic(P + "bg.png", 960, 640, background())
    pic(P + "rack.png", 300, 330, rack_picture())
    pic(P + "lamp.png", 150, 380, lamp_picture())
    pic(P + "camera.png", 96, 70, camera_picture())
    pic(P + "flash.png", 96, 64, flash_picture())
    pic(P + "model/arm.png", 26, 112, arm_picture())
    pic(P + "model/neck.png", 40, 44, neck_picture())
    cw, ch = round(CW * MODEL_SCALE), round(CH * MODEL_SCALE)
    for n in (1, 2, 3, 4):
        pic(f"{P}dress/{n}.png", cw, ch, dress_picture(n, hook=False))
        pic(f"{P}pictures/{n}.png", 150, 180, photo_picture(n))
        pic(f"{P}magazine/cover{n}.png", 150, 200, cover_picture(n))
        pic(f"{P}magazine/open{n}.png", 260, 170, open_picture(n))
    for n in (2, 3, 4):
        pic(f"{P}rackDress/{n}.png", cw, ch, dress_picture(n, hook=True))
    for left in range(5):
        pic(f"{P}table/{left}.png", 220, 130, table_picture(left))
    pic(P + "popup.png", 320, 120, bubble_right(["Let's take", "pictures!"]))
    pic(P + "popup2.png", 320, 120, bubble_right(["Great shots!", "Magazine time!"]))
    pic(P + "popup3.png", 320, 120, bubble_right(["You're a", "cover star!"]))

    curtains = curtains_node(ctx)
    anims, tracks = curtains_timeline()
    ctx.scene("curtains.csb", s.scene(copy.deepcopy(curtains), anims, tracks))

    # the rack dresses, front to back
    rack_dresses = [s.sprite(f"dressMove{n}", f"{P}rackDress/{n}.png", position=RACK_DRESSES[n], z=6 - n)
                    for n in (2, 3, 4)]
    main_spot = s.node("mainGirlSpot", position=(0, -MAIN_GIRL_DROP), z=5, children=[
        girl(ctx, "mainGirl", MAIN_GIRL, position=MAIN_GIRL_START, scale=0.8)])
    s.find(main_spot, "mainGirl")["visible"] = False
    mags = [s.sprite(n, f"{P}magazine/cover{k}.png", position=MAG_STACK, scale=0.3, visible=False, z=7)
            for k, n in ((1, "magzine1"), (2, "mgzine2"), (3, "magzine3"), (4, "magzine4"))]
    root = s.node("root", size=(960, 640), children=sorted_by_z([
        s.sprite("bg", P + "bg.png", position=(480, 320), z=-5),
        s.sprite("statu", P + "lamp.png", position=STATU_AT, anchor=(0.5, 0), z=-1),
        model(ctx),
        s.sprite("rack", P + "rack.png", position=(150, 250), anchor=(0.5, 0), z=1),
        *rack_dresses,
        s.sprite("table2", P + "table/4.png", position=TABLE_AT, scale=0, z=1),
        girl(ctx, "girl2", FRIEND_GIRL, position=GIRL2_AT, scale=GIRL2_SCALE, z=2),
        camera_girl(ctx),
        main_spot,
        *mags,
        s.sprite("pic", P + "pictures/1.png", position=PIC_AT, scale=0, rotation=-6, z=7),
        curtains,
        popup_node(POPUP_AT, 9, P + "popup.png"),
        s.sprite("flash", P + "flash.png", position=(480, 320), scale=(10.2, 10.2), opacity=0, z=10),
        s.sprite("home", "home.png", position=HOME_AT, z=11),
        s.sprite("next", "next_btn.png", position=NEXT_AT, z=11),
    ]))
    ctx.scene("photoShooting.csb", s.scene(root, *root_timeline()))
