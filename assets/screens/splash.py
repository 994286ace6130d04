"""The maker's animated logo "splashLandQuorvane.csb" with the animation "timeLineSN": the
sun mark bounces in, the letters of the name pop one by one, the tagline fades in."""
from lib import scene as s
from lib import svg
from lib.palette import (OUTLINE, WHITE, PINK, LILAC, MINT, SKY, BUTTER, CORAL, CREAM, GOLD)

NAME = "Quorvane"
COLOURS = [PINK, SKY, MINT, BUTTER, CORAL, LILAC, PINK, SKY]


def bg():
    dots = "".join(svg.circle(x, y, r, c, None, opacity=0.5) for x, y, r, c in
                   ((80, 90, 30, PINK), (880, 120, 40, SKY), (120, 540, 36, MINT), (860, 560, 28, BUTTER),
                    (480, 40, 18, LILAC), (300, 600, 14, CORAL), (700, 600, 18, PINK)))
    return svg.doc(960, 640, [svg.rect(0, 0, 960, 640, 0, CREAM, None), dots])


def mark():
    rays = "".join(svg.rect(94, 4, 12, 30, 6, GOLD, sw=2.5).replace("/>", f' transform="rotate({a} 100 100)"/>')
                   for a in range(0, 360, 45))
    return svg.doc(200, 200, [rays, svg.circle(100, 100, 62, BUTTER), svg.highlight(82, 70, 24, 12, 0.5),
                              svg.circle(80, 96, 7, OUTLINE, None), svg.circle(120, 96, 7, OUTLINE, None),
                              svg.path("M78,120 Q100,142 122,120", "none", OUTLINE, 5),
                              svg.ellipse(68, 118, 9, 6, PINK, None, 0.7), svg.ellipse(132, 118, 9, 6, PINK, None, 0.7)])


def letter(ch, colour):
    return svg.doc(70, 90, [svg.text(35, 72, ch, 74, colour)])


def build(ctx):
    ctx.picture("splash/bg.png", 960, 640, bg())
    ctx.picture("splash/mark.png", 200, 200, mark())
    ctx.picture("splash/tagline.png", 420, 50, svg.doc(420, 50, svg.text(210, 36, "games for little stars", 28, LILAC)))
    kids = [s.sprite("splashBg", "splash/bg.png", position=(480, 320)),
            s.sprite("logo", "splash/mark.png", position=(480, 420), scale=0)]
    x0 = 480 - (len(NAME) - 1) * 31
    for i, ch in enumerate(NAME):
        pic = ctx.picture(f"splash/letter{i}.png", 70, 90, letter(ch, COLOURS[i % len(COLOURS)]))
        kids.append(s.sprite(f"letter{i}", pic, position=(x0 + i * 62, 250), scale=0))
    kids.append(s.sprite("tagline", "splash/tagline.png", position=(480, 170), opacity=0))
    root = s.node("root", size=(960, 640), children=kids)
    t = s.track
    tracks = [t("logo", "scale", [(0, 0), (24, 1, "backOut")]),
              t("logo", "rotation", [(0, -90), (24, 0, "sineOut"), (150, 0), (165, 8, "sineInOut"),
                                     (180, 0, "sineInOut")])]
    for i in range(len(NAME)):
        f = 30 + i * 6
        tracks.append(t(f"letter{i}", "scale", [(0, 0), (f, 0, "backOut"), (f + 14, 1)]))
    tracks.append(t("tagline", "opacity", [(0, 0), (100, 0), (130, 255)]))
    ctx.scene("splashLandQuorvane.csb", s.scene(root, [s.anim("timeLineSN", 0, 180)], tracks))
