"""The level-complete popup "levelUpMenu.csb": root / "bg" with "home", "next", "refresh",
"levelNo", "particleStar1" .. "particleStar3"; animations "enter", "star1", "star2".
Before "enter" the panel waits above the screen, so a popup added early shows nothing."""
from lib import scene as s
from lib import svg, ui
from lib.palette import (OUTLINE, WHITE, PINK, PINK_DARK, LILAC, MINT, SKY, BUTTER, CORAL, CREAM, GOLD)

W, H = 520, 440
IN = (480, 320)          # the panel's place in the root when shown
OUT = (480, 1000)        # above the screen


def panel_picture():
    return ui.panel(W, H, CREAM, PINK, extra=[
        svg.rect(110, -0 + 8, 300, 64, 30, LILAC),
        svg.text(260, 52, "Well done!", 34, WHITE),
        svg.star(140, 200, 46, 22, "#f3e6d0", OUTLINE), svg.star(380, 200, 46, 22, "#f3e6d0", OUTLINE),
        svg.rect(60, 290, 400, 8, 4, "#f3d9e8", None),
    ])


def star_picture():
    return svg.doc(100, 100, [svg.star(50, 52, 46, 22, GOLD), svg.highlight(42, 32, 10, 5, 0.6)])


def build(ctx):
    ctx.picture("levelUp/panel.png", W, H, panel_picture())
    ctx.picture("levelUp/star.png", 100, 100, star_picture())
    ctx.picture("levelUp/home.png", 88, 88, ui.round_button("home", SKY, 88))
    ctx.picture("levelUp/refresh.png", 88, 88, ui.round_button("refresh", MINT, 88))
    ctx.picture("levelUp/next.png", 88, 88, ui.round_button("next", PINK, 88))
    # Panel space: origin at the panel's bottom-left; the unshown stars' places at y 240.
    bg = s.sprite("bg", "levelUp/panel.png", position=OUT, children=[
        s.sprite("levelNo", "levelupNumebrs/1.png", position=(W / 2, 240), z=2),
        s.sprite("star1", "levelUp/star.png", position=(140, 240), scale=0, z=2),
        s.sprite("star2", "levelUp/star.png", position=(380, 240), scale=0, z=2),
        s.particles("particleStar1", "particles/levelStar.plist", position=(140, 240), z=3),
        s.particles("particleStar2", "particles/levelStar.plist", position=(380, 240), z=3),
        s.particles("particleStar3", "particles/levelStar.plist", position=(W / 2, 240), z=3),
        s.sprite("home", "levelUp/home.png", position=(120, 80), z=2),
        s.sprite("refresh", "levelUp/refresh.png", position=(W / 2, 80), z=2),
        s.sprite("next", "levelUp/next.png", position=(W - 120, 80), z=2),
    ])
    shade = s.sprite("shade", "black.png", position=(480, 320), scale=(9.6, 10), opacity=0)
    root = s.node("root", size=(960, 640), children=[shade, bg])
    t = s.track
    anims = [s.anim("enter", 0, 30), s.anim("star1", 40, 70), s.anim("star2", 80, 125)]
    tracks = [
        t("bg", "position", [(0, list(OUT)), (30, list(IN), "backOut")]),
        t("shade", "opacity", [(0, 0), (20, 150)]),
        t("star1", "scale", [(0, 0), (40, 0, "backOut"), (60, 1), (79, 1, "step"), (80, 0, "backOut"), (100, 1)]),
        t("star2", "scale", [(0, 0), (80, 0), (105, 0, "backOut"), (125, 1)]),
    ]
    ctx.scene("levelUpMenu.csb", s.scene(root, anims, tracks))
