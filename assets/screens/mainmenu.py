"""The main menu: "main.csb" (background, "title", "playBtn", "morefun", the girls "mainGirl"
and "girl2") and the timeline files run on its children: "title.csb" ("titleAni",
"titleAni1"), "playBtn.csb" ("playAni"), "moreFun.csb" ("moreFunAni"), "mainGirl.csb" and
"girl2_0.csb" ("animation1" to "animation3", still at frame 500)."""
from lib import scene as s
from lib import svg, ui
from lib.characters import girl, girl_scene, MAIN_GIRL, FRIEND_GIRL
from lib.palette import (OUTLINE, WHITE, PINK, PINK_DARK, LILAC, LILAC_DARK, MINT, MINT_DARK, SKY,
                         BUTTER, CORAL, CREAM, GOLD)

TITLE_POS = (228, 505)
PLAY_POS = (374, 238)
MOREFUN_POS = (240, 92)


def background():
    w, h = 960, 640
    clouds = "".join(
        svg.path(f"M{x - 50},{y} C{x - 60},{y - 30} {x - 20},{y - 40} {x - 5},{y - 25} C{x + 5},{y - 50} "
                 f"{x + 50},{y - 45} {x + 45},{y - 15} C{x + 70},{y - 15} {x + 70},{y + 5} {x + 45},{y + 5} "
                 f"L{x - 45},{y + 5} C{x - 70},{y + 5} {x - 65},{y - 5} {x - 50},{y} Z", WHITE, sw=2.5)
        for x, y in ((560, 90), (860, 150), (470, 200)))
    confetti = "".join(svg.star(x, y, 9, 4, BUTTER, None) for x, y in
                       ((620, 40), (760, 70), (910, 40), (520, 140), (700, 200), (930, 260), (60, 330),
                        (420, 330)))
    hearts = "".join(svg.heart(x, y, 8, PINK, None) for x, y in
                     ((660, 130), (830, 230), (40, 250), (480, 60), (380, 120)))
    return svg.doc(w, h, [
        svg.rect(0, 0, w, h, 0, "#dff3ff", None),
        # a soft rainbow behind the girls
        svg.path("M470,470 A270,270 0 0 1 1010,470", "none", CORAL, 26, opacity=0.55),
        svg.path("M496,470 A244,244 0 0 1 984,470", "none", BUTTER, 26, opacity=0.55),
        svg.path("M522,470 A218,218 0 0 1 958,470", "none", MINT, 26, opacity=0.55),
        svg.path("M548,470 A192,192 0 0 1 932,470", "none", SKY, 26, opacity=0.55),
        clouds,
        svg.path("M0,470 C160,400 320,420 480,470 C640,520 800,420 960,440 L960,640 L0,640 Z", MINT, sw=3),
        svg.path("M0,530 C200,480 420,560 620,520 C760,492 880,520 960,510 L960,640 L0,640 Z", "#a8efd6", sw=3),
        # the stage the girls stand on
        svg.ellipse(722, 598, 230, 36, PINK, sw=3), svg.ellipse(722, 590, 214, 26, "#ffb3da", None),
        confetti, hearts,
    ])


def title_picture():
    w, h = 440, 170
    return svg.doc(w, h, [
        svg.rect(20, 24, 400, 122, 56, PINK),
        svg.rect(34, 36, 372, 98, 46, "#ffb3da", None),
        svg.highlight(150, 52, 110, 10, 0.5),
        svg.text(220, 112, "Lumisette", 70, WHITE),
        svg.star(40, 34, 26, 12, BUTTER), svg.star(404, 138, 22, 10, BUTTER),
        svg.heart(396, 36, 14, CORAL),
    ])


def play_picture():
    return svg.doc(170, 170, [
        svg.circle(85, 85, 80, PINK_DARK), svg.circle(85, 80, 72, PINK),
        svg.circle(85, 80, 62, "none", WHITE, 4),
        svg.highlight(62, 44, 28, 12, 0.5),
        svg.path("M66,44 L120,80 L66,116 Z", WHITE),
    ])


def morefun_picture():
    w, h = 150, 84
    return svg.doc(w, h, [
        svg.rect(3, 8, w - 6, h - 14, 34, LILAC),
        svg.highlight(55, 22, 36, 6, 0.5),
        svg.text(w / 2, 40, "More", 24, WHITE), svg.text(w / 2, 66, "fun!", 24, WHITE),
        svg.star(16, 14, 12, 5, BUTTER), svg.star(136, 70, 10, 4, BUTTER),
    ])


def title_node(ctx):
    ctx.picture("mainMenu/title.png", 440, 170, title_picture())
    return s.node("title", position=TITLE_POS, size=(440, 170), anchor=(0.5, 0.5), children=[
        s.sprite("titleBoard", "mainMenu/title.png", position=(220, 85)),
    ])


def title_timeline():
    anims = [s.anim("titleAni", 0, 60), s.anim("titleAni1", 70, 190)]
    tracks = [
        s.track("titleBoard", "scale", [(0, 1), (15, 1.15, "sineOut"), (30, 0.95, "sineInOut"),
                                        (45, 1.0, "sineInOut"), (60, 1)]),
        s.track("titleBoard", "rotation", [(0, 0), (70, 0), (100, -2.5, "sineInOut"), (160, 2.5, "sineInOut"),
                                           (190, 0, "sineInOut")]),
    ]
    return anims, tracks


def play_node(ctx):
    ctx.picture("mainMenu/play.png", 170, 170, play_picture())
    return s.node("playBtn", position=PLAY_POS, size=(170, 170), anchor=(0.5, 0.5), children=[
        s.sprite("playPic", "mainMenu/play.png", position=(85, 85))])


def play_timeline():
    return [s.anim("playAni", 0, 60)], [
        s.track("playPic", "scale", [(0, 1), (30, 1.08, "sineInOut"), (60, 1, "sineInOut")])]


def morefun_node(ctx):
    ctx.picture("mainMenu/moreFun.png", 150, 84, morefun_picture())
    return s.node("morefun", position=MOREFUN_POS, size=(150, 84), anchor=(0.5, 0.5), children=[
        s.sprite("moreFunPic", "mainMenu/moreFun.png", position=(75, 42))])


def morefun_timeline():
    return [s.anim("moreFunAni", 0, 90)], [
        s.track("moreFunPic", "rotation", [(0, 0), (22, -4, "sineInOut"), (67, 4, "sineInOut"),
                                           (90, 0, "sineInOut")])]


def build(ctx):
    ctx.scene("mainGirl.csb", girl_scene(ctx, "mainGirl", MAIN_GIRL))
    ctx.scene("girl2_0.csb", girl_scene(ctx, "girl2", FRIEND_GIRL))
    ctx.scene("title.csb", s.scene(title_node(ctx), *title_timeline()))
    ctx.scene("playBtn.csb", s.scene(play_node(ctx), *play_timeline()))
    ctx.scene("moreFun.csb", s.scene(morefun_node(ctx), *morefun_timeline()))
    ctx.picture("mainMenu/bg.png", 960, 640, background())
    root = s.node("root", size=(960, 640), children=[
        s.sprite("bg", "mainMenu/bg.png", position=(480, 320), z=-1),
        title_node(ctx),
        play_node(ctx),
        morefun_node(ctx),
        girl(ctx, "mainGirl", MAIN_GIRL, position=(630, 46), scale=0.95),
        girl(ctx, "girl2", FRIEND_GIRL, position=(820, 50), scale=0.9),
    ])
    ctx.scene("main.csb", s.scene(root))
