"""The character builder: a girl as a skeleton of bones carrying separate pictures.

    tree = girl(ctx, "mainGirl", MAIN_GIRL)         # skeleton node named "mainGirl"
    animations, tracks = girl_timeline()            # "animation1" .. "animation3", still at 500

Bone path of the eyes, which the game looks up: "centreBone" / "faceBone" / "lensBone" /
"lens"; "lens" carries both pupils ("lensL", "lensR"), which sit on eye whites that leave them
at least 7 points of room on every side, so moving "lens" about 3 points keeps them inside.

Skeleton space: the origin is between the feet; the girl is about 440 points tall with a head
of about 150 (a third of her). The pictures are placed under the folder
"characters/<id>/"."""
from dataclasses import dataclass

from . import svg
from . import scene as s
from .palette import (OUTLINE, WHITE, PUPIL, CHEEK, SKIN_LIGHT, SKIN_TAN, HAIR_BROWN, HAIR_BLONDE,
                      PINK, PINK_DARK, MINT, MINT_DARK, BUTTER, LILAC, SKY, CORAL)


@dataclass
class Look:
    skin: str
    hair: str
    hair_style: str          # "long", "pigtails" or "bob"
    dress: str
    dress_dark: str
    dots: str
    shoes: str
    bow: str


MAIN_GIRL = Look(SKIN_LIGHT, HAIR_BROWN, "long", PINK, PINK_DARK, WHITE, LILAC, BUTTER)
FRIEND_GIRL = Look(SKIN_TAN, HAIR_BLONDE, "pigtails", MINT, MINT_DARK, BUTTER, SKY, CORAL)

HIP = 150            # centreBone height above the feet
NECK = 125           # faceBone above centreBone
EYE_Y = 60           # eye centres above faceBone
EYE_DX = 28          # eye centres left and right of the face's middle


def _darker(hexcol, f=0.8):
    h = hexcol.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % (int(r * f), int(g * f), int(b * f))


def _head(lk):
    # 170 x 160; the face's middle at (85, 90), its bottom at the picture's bottom edge.
    return svg.doc(170, 160, [
        svg.circle(14, 96, 14, lk.skin), svg.circle(156, 96, 14, lk.skin),
        svg.ellipse(85, 90, 72, 68, lk.skin),
        svg.highlight(60, 50, 26, 12, 0.35),
    ])


def _eyes():
    # 110 x 56: two whites centred at (27, 28) and (83, 28), 34 x 42 each.
    body = []
    for cx in (27, 83):
        body.append(svg.ellipse(cx, 28, 17, 21, WHITE))
        # the upper lid line with a little flick of lashes at the outer corner
        side = -1 if cx < 55 else 1
        body.append(svg.path(f"M{cx - 16},22 Q{cx},2 {cx + 16},22", "none", sw=4))
        body.append(svg.path(f"M{cx + side * 13},12 Q{cx + side * 18},8 {cx + side * 21},3", "none", sw=3))
    return svg.doc(110, 56, body)


def _pupil():
    # 22 x 26, dark round pupil with a shine.
    return svg.doc(22, 26, [svg.ellipse(11, 13, 9.5, 11, PUPIL, None),
                            svg.circle(14.5, 8.5, 3.2, WHITE, None),
                            svg.circle(7.5, 17, 1.6, WHITE, None, opacity=0.8)])


def _lids(lk):
    body = []
    for cx in (27, 83):
        # wider than the eye white and its outline, so no rim of the open eye shows round it
        body.append(svg.ellipse(cx, 28, 20.5, 24.5, lk.skin, None))
        # the open eye's lash flick is painted over, and the closed lid gets its own
        side = -1 if cx < 55 else 1
        body.append(svg.path(f"M{cx + side * 13},12 Q{cx + side * 18},8 {cx + side * 21},3", "none", lk.skin, 7))
        body.append(svg.path(f"M{cx - 15},27 Q{cx},40 {cx + 15},27", "none"))
        body.append(svg.path(f"M{cx + side * 14},29 Q{cx + side * 18},30 {cx + side * 21},34", "none", sw=3))
    return svg.doc(110, 56, body)


def _cheeks():
    return svg.doc(140, 30, [svg.ellipse(20, 15, 17, 10, CHEEK, None, opacity=0.7),
                             svg.ellipse(120, 15, 17, 10, CHEEK, None, opacity=0.7)])


def _mouth():
    return svg.doc(40, 24, [svg.path("M6,6 Q20,24 34,6 Q20,12 6,6 Z", "#ff6f8e")])


def _mouth_open():
    return svg.doc(40, 24, [svg.path("M5,4 Q20,30 35,4 Z", "#c2415f"),
                            svg.ellipse(20, 15, 7, 4, "#ff9fb0", None)])


def _fringe(lk):
    # 180 x 110; the face's middle is at (90, 120), just below the picture.
    d = ("M10,112 C4,60 30,16 90,14 C150,16 176,60 170,112 L156,112 C152,96 148,88 140,80 "
         "C132,96 118,100 104,94 C100,86 96,80 92,74 C84,92 64,102 46,96 C42,90 40,84 40,80 "
         "C32,90 28,100 24,112 Z")
    shine = svg.path("M50,34 C64,26 84,24 100,26", "none", "#ffffff", 5, opacity=0.45)
    return svg.doc(180, 120, [svg.path(d, lk.hair), shine])


def _hair_back(lk):
    # 220 x 270; the head's middle at (110, 105).
    if lk.hair_style == "long":
        d = ("M110,12 C170,12 206,56 204,118 C204,170 210,220 200,256 C186,268 172,252 160,262 "
             "C146,270 132,254 110,264 C88,254 74,270 60,262 C48,252 34,268 20,256 C10,220 16,170 16,118 "
             "C14,56 50,12 110,12 Z")
        return svg.doc(220, 270, [svg.path(d, lk.hair)])
    if lk.hair_style == "pigtails":
        return svg.doc(220, 270, [
            svg.ellipse(26, 160, 26, 50, lk.hair, rot=12), svg.ellipse(194, 160, 26, 50, lk.hair, rot=-12),
            svg.circle(36, 112, 14, lk.bow), svg.circle(184, 112, 14, lk.bow),
            svg.circle(110, 100, 88, lk.hair),
        ])
    return svg.doc(220, 270, [svg.path(
        "M110,14 C168,14 204,56 202,120 C202,160 200,186 186,196 L34,196 C20,186 18,160 18,120 "
        "C16,56 52,14 110,14 Z", lk.hair)])


def _bow(lk):
    return svg.doc(64, 40, [svg.path("M32,20 L6,6 C0,14 0,26 6,34 Z", lk.bow),
                            svg.path("M32,20 L58,6 C64,14 64,26 58,34 Z", lk.bow),
                            svg.circle(32, 20, 7, lk.bow)])


def _body(lk):
    # 160 x 175: the neck on top, the hem at the bottom (hip height is 45 above the bottom).
    dots = "".join(svg.circle(x, y, 4, lk.dots, None) for x, y in
                   ((40, 140), (68, 152), (96, 140), (124, 152), (54, 118), (106, 118), (82, 128)))
    return svg.doc(160, 175, [
        svg.rect(70, 0, 20, 22, 6, lk.skin),
        svg.path("M50,16 C62,12 98,12 110,16 L114,60 L108,86 L148,160 C150,170 140,172 130,172 "
                 "L30,172 C20,172 10,170 12,160 L52,86 L46,60 Z", lk.dress),
        svg.path("M62,14 Q80,30 98,14", lk.dress_dark),
        svg.rect(50, 80, 60, 12, 5, lk.dress_dark),
        svg.circle(80, 86, 7, lk.bow),
        dots,
        svg.highlight(64, 40, 10, 18, 0.3),
    ])


def _arm(lk):
    # 34 x 120, the shoulder on top (pivot at 10 % from the top), the hand at the bottom.
    return svg.doc(34, 120, [
        svg.rect(9, 20, 16, 86, 8, lk.skin),
        svg.circle(17, 106, 11, lk.skin),
        svg.rect(2, 2, 30, 34, 14, lk.dress),
    ])


def _legs(lk):
    # 70 x 160: from the feet (bottom) to above the hip line, hidden under the skirt.
    return svg.doc(70, 160, [
        svg.rect(14, 2, 16, 144, 7, lk.skin), svg.rect(40, 2, 16, 144, 7, lk.skin),
        svg.path("M6,158 C4,144 14,138 24,138 C34,138 36,146 34,158 Z", lk.shoes),
        svg.path("M36,158 C34,146 36,138 46,138 C56,138 66,144 64,158 Z", lk.shoes),
    ])


def girl_pictures(ctx, gid, lk):
    p = f"characters/{gid}/"
    pics = {
        "head": (_head(lk), 170, 160), "eyes": (_eyes(), 110, 56), "pupil": (_pupil(), 22, 26),
        "lids": (_lids(lk), 110, 56), "cheeks": (_cheeks(), 140, 30), "mouth": (_mouth(), 40, 24),
        "mouthOpen": (_mouth_open(), 40, 24), "fringe": (_fringe(lk), 180, 120),
        "hairBack": (_hair_back(lk), 220, 270), "body": (_body(lk), 160, 175),
        "arm": (_arm(lk), 34, 120), "legs": (_legs(lk), 70, 160), "bow": (_bow(lk), 64, 40),
    }
    for k, (doc, w, h) in pics.items():
        ctx.picture(p + k + ".png", w, h, doc)
    return p


def girl(ctx, gid, lk, name=None, position=None, scale=None, z=None):
    """The skeleton node of one girl; pictures are added to ctx under characters/<gid>/."""
    p = girl_pictures(ctx, gid, lk)
    bow = None
    if lk.hair_style != "pigtails":
        bow = s.sprite("bow", p + "bow.png", position=(48, 128), rotation=20, z=5)
    face = s.bone("faceBone", position=(0, NECK), z=2, children=[
        s.sprite("head", p + "head.png", position=(0, 0), anchor=(0.5, 0)),
        s.sprite("eyes", p + "eyes.png", position=(0, EYE_Y), z=1),
        s.bone("lensBone", position=(0, EYE_Y), z=2, children=[
            s.bone("lens", position=(0, 0), children=[
                s.sprite("lensL", p + "pupil.png", position=(-EYE_DX, 0)),
                s.sprite("lensR", p + "pupil.png", position=(EYE_DX, 0)),
            ]),
        ]),
        s.sprite("lids", p + "lids.png", position=(0, EYE_Y), z=3, visible=False),
        s.sprite("cheeks", p + "cheeks.png", position=(0, 38), z=1),
        s.sprite("mouth", p + "mouth.png", position=(0, 22), z=1),
        s.sprite("fringe", p + "fringe.png", position=(0, 80), anchor=(0.5, 0), z=4),
        bow,
    ])
    centre = s.bone("centreBone", position=(0, HIP), children=[
        s.sprite("hairBack", p + "hairBack.png", position=(0, NECK + 70 - 165), anchor=(0.5, 0), z=-2),
        s.sprite("legs", p + "legs.png", position=(0, -HIP), anchor=(0.5, 0), z=-1),
        s.sprite("body", p + "body.png", position=(0, -45), anchor=(0.5, 0)),
        s.bone("armLBone", position=(-46, 110), z=1, children=[
            s.sprite("armL", p + "arm.png", anchor=(0.5, 0.9), rotation=10)]),
        s.bone("armRBone", position=(46, 110), z=1, children=[
            s.sprite("armR", p + "arm.png", anchor=(0.5, 0.9), rotation=-10)]),
        face,
    ])
    return s.skeleton(name or gid, position=position, scale=scale, z=z, children=[centre])


STILL = 500          # the frame the game parks an animation on: every part at rest


def girl_timeline():
    """Animations "animation1" (wave), "animation2" (hop), "animation3" (blink and giggle), and
    a still pose at frame 500. Every track holds the rest value outside its animation, so
    parking any timeline at frame 500 (or at the end of an animation) leaves her at rest."""
    anims = [s.anim("animation1", 0, 90), s.anim("animation2", 100, 190),
             s.anim("animation3", 200, 260), s.anim("still", STILL, STILL)]
    t = s.track
    tracks = [
        # animation1: wave with the right arm, head tilts, mouth opens.
        t("armR", "rotation", [(0, -10), (12, -150, "sineOut"), (24, -125, "sineInOut"),
                               (36, -155, "sineInOut"), (48, -125, "sineInOut"), (60, -150, "sineInOut"),
                               (78, -10, "sineIn"), (90, -10), (100, -10), (115, -60, "sineOut"),
                               (130, -10, "sineIn"), (145, -60, "sineOut"), (160, -10, "sineIn"),
                               (STILL, -10)]),
        t("faceBone", "rotation", [(0, 0), (15, -6, "sineInOut"), (45, 4, "sineInOut"), (75, 0, "sineInOut"),
                                   (90, 0), (200, 0), (215, 6, "sineInOut"), (235, -4, "sineInOut"),
                                   (255, 0, "sineInOut"), (STILL, 0)]),
        # animation2: a little hop with both arms swinging.
        t("centreBone", "position", [(0, [0, HIP]), (100, [0, HIP]), (112, [0, HIP + 22], "sineOut"),
                                     (124, [0, HIP], "sineIn"), (136, [0, HIP + 22], "sineOut"),
                                     (148, [0, HIP], "sineIn"), (190, [0, HIP]), (STILL, [0, HIP])]),
        t("armL", "rotation", [(0, 10), (100, 10), (115, 60, "sineOut"), (130, 10, "sineIn"),
                               (145, 60, "sineOut"), (160, 10, "sineIn"), (STILL, 10)]),
        # animation3: blinks twice and giggles.
        t("lids", "visible", [(0, False), (205, True), (211, False), (225, True), (231, False),
                              (STILL, False)]),
        t("cheeks", "scale", [(0, 1), (200, 1), (215, 1.2, "sineInOut"), (240, 1, "sineInOut"),
                              (STILL, 1)]),
    ]
    return anims, tracks


def with_mouth_track(tracks, p):
    """The mouth opens while she waves and giggles (picture track with the girl's folder)."""
    return tracks + [s.track("mouth", "picture", [
        (0, p + "mouth.png"), (10, p + "mouthOpen.png"), (70, p + "mouth.png"),
        (210, p + "mouthOpen.png"), (250, p + "mouth.png"), (STILL, p + "mouth.png")])]


def girl_scene(ctx, gid, lk, name=None):
    """The girl's own scene file: her skeleton as root and her timeline."""
    root = girl(ctx, gid, lk, name=name)
    anims, tracks = girl_timeline()
    return s.scene(root, anims, with_mouth_track(tracks, f"characters/{gid}/"))
