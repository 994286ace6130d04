"""The level selection map: "selection.csb" (root "bg" with "fish", "BtnsAnimation" holding
"Button_0" .. "Button_9", "birds", "indication", "boats", "tree1", "tree2"; animations
"ZoomAni" and "levelAni") and the timeline files run on those children."""
from lib import scene as s
from lib import svg
from lib.palette import (OUTLINE, WHITE, PINK, PINK_DARK, LILAC, MINT, MINT_DARK, SKY, SKY_DARK,
                         BUTTER, CORAL, CREAM, GOLD, GRASS, GRASS_DARK, TRUNK)

# Level buttons along the road; Button_0 sits just above the hint hand's fingertip (293, 109).
BUTTONS = [(293, 150), (425, 198), (565, 165), (705, 205), (845, 262),
           (755, 352), (615, 318), (475, 345), (345, 410), (480, 478)]
RING = [PINK, SKY, MINT, LILAC, CORAL, PINK, SKY, MINT, LILAC, CORAL]
LAKE = (115, 225, 150, 105)          # centre x, y and radii (design points, y up)
TREE1 = (92, 372)
TREE2 = (905, 385)


def _y(y):
    return 640 - y


def map_picture():
    road = " ".join(f"{'M' if i == 0 else 'L'}{x},{_y(y)}" for i, (x, y) in enumerate(BUTTONS))
    lx, ly, rx, ry = LAKE
    flowers = "".join(svg.circle(x, _y(y), 6, BUTTER, sw=2) for x, y in
                      ((350, 90), (520, 110), (650, 120), (900, 150), (930, 350), (300, 300), (560, 420),
                       (700, 430), (250, 480), (820, 500)))
    return svg.doc(960, 640, [
        svg.rect(0, 0, 960, 640, 0, "#dff3ff", None),
        svg.circle(860, 70, 40, BUTTER), svg.highlight(848, 58, 14, 8, 0.6),
        svg.path("M0,170 C200,120 380,160 520,130 C700,90 840,140 960,120 L960,640 L0,640 Z", GRASS),
        svg.path("M0,330 C240,300 520,360 960,300 L960,640 L0,640 Z", "#b6f0a4", sw=2.5),
        svg.ellipse(lx, _y(ly), rx, ry, SKY, sw=3),
        svg.ellipse(lx - 10, _y(ly) - 6, rx - 24, ry - 26, "#b4e4ff", None),
        svg.path(road, "none", OUTLINE, 40), svg.path(road, "none", CREAM, 32),
        svg.path(road, "none", BUTTER, 4, extra=' stroke-dasharray="10 14"'),
        flowers,
        svg.rect(0, 590, 960, 50, 0, GRASS_DARK, None),
    ])


def level_button(n, ring):
    return svg.doc(88, 88, [
        svg.circle(44, 46, 40, OUTLINE, None),
        svg.circle(44, 42, 40, ring),
        svg.circle(44, 42, 30, WHITE),
        svg.highlight(34, 24, 12, 6, 0.6),
        svg.text(44, 42 + 13, str(n), 36 if n < 10 else 30, PINK_DARK, None),
    ])


def fish_picture(c):
    return svg.doc(60, 36, [svg.path("M44,18 L58,6 L58,30 Z", c), svg.ellipse(26, 18, 22, 14, c),
                            svg.circle(14, 15, 3.5, OUTLINE, None), svg.highlight(24, 11, 8, 3, 0.5)])


def bird_picture():
    return svg.doc(56, 36, [svg.path("M4,18 Q16,4 28,18 Q40,4 52,18", "none", OUTLINE, 5),
                            svg.path("M4,18 Q16,4 28,18 Q40,4 52,18", "none", WHITE, 2)])


def boat_picture(c):
    return svg.doc(80, 80, [svg.path("M38,6 L38,52 L72,52 Z", WHITE), svg.line(38, 6, 38, 56),
                            svg.path("M6,56 L74,56 L62,74 L18,74 Z", c)])


def cloud_picture():
    return svg.doc(150, 70, [svg.path(
        "M30,60 C6,60 4,34 26,32 C26,12 56,6 70,22 C80,4 118,8 118,32 C144,30 146,60 124,60 Z", WHITE)])


def trunk_picture():
    return svg.doc(40, 110, [svg.path("M12,108 L16,4 L24,4 L28,108 Z", TRUNK)])


def crown_picture(c):
    return svg.doc(150, 140, [svg.circle(75, 70, 62, c), svg.circle(38, 88, 36, c, None),
                              svg.circle(112, 88, 36, c, None), svg.circle(75, 70, 58, c, None),
                              svg.circle(48, 56, 7, CORAL), svg.circle(100, 44, 7, CORAL),
                              svg.circle(96, 96, 7, CORAL), svg.highlight(58, 34, 22, 10, 0.4)])


def goal_star():
    return svg.doc(90, 90, [svg.star(45, 47, 42, 20, GOLD), svg.highlight(38, 30, 10, 5, 0.6)])


def fish_node():
    return s.node("fish", children=[
        s.sprite("fish1", "selection/fish1.png", position=(60, 200)),
        s.sprite("fish2", "selection/fish2.png", position=(170, 170)),
        s.sprite("fish3", "selection/fish3.png", position=(110, 260), scale=0.8),
    ])


def fish_timeline():
    t = s.track
    return [s.anim("fishAni", 0, 240)], [
        t("fish1", "position", [(0, [60, 200]), (120, [200, 215], "sineInOut"), (240, [60, 200], "sineInOut")]),
        t("fish1", "scale", [(0, [1, 1], "step"), (120, [-1, 1], "step"), (240, [1, 1])]),
        t("fish2", "position", [(0, [170, 170]), (120, [50, 180], "sineInOut"), (240, [170, 170], "sineInOut")]),
        t("fish2", "scale", [(0, [-1, 1], "step"), (120, [1, 1], "step"), (240, [-1, 1])]),
        t("fish3", "position", [(0, [110, 260]), (60, [130, 290], "sineOut"), (90, [150, 262], "sineIn"),
                                (240, [110, 260], "sineInOut")]),
    ]


def birds_node():
    return s.node("birds", children=[
        s.sprite("bird1", "selection/bird.png", position=(-60, 560)),
        s.sprite("bird2", "selection/bird.png", position=(-140, 530), scale=0.7),
    ])


def birds_timeline():
    t = s.track
    return [s.anim("birdsAni", 0, 600)], [
        t("bird1", "position", [(0, [-60, 560]), (300, [500, 590], "sineInOut"), (600, [1040, 560], "sineInOut")]),
        t("bird2", "position", [(0, [-140, 530]), (300, [420, 550], "sineInOut"), (600, [990, 530], "sineInOut")]),
        t("bird1", "scale", [(0, [1, 1]), (15, [1, 0.6]), (30, [1, 1])]),
    ]


def boats_node():
    return s.node("boats", children=[
        s.sprite("boat1", "selection/boat1.png", position=(70, 285), anchor=(0.5, 0.1)),
        s.sprite("boat2", "selection/boat2.png", position=(195, 205), anchor=(0.5, 0.1), scale=0.85),
    ])


def boats_timeline():
    t = s.track
    return [s.anim("boatAni", 0, 120)], [
        t("boat1", "rotation", [(0, -4), (60, 4, "sineInOut"), (120, -4, "sineInOut")]),
        t("boat2", "rotation", [(0, 3), (60, -3, "sineInOut"), (120, 3, "sineInOut")]),
        t("boat2", "position", [(0, [195, 205]), (60, [205, 208], "sineInOut"), (120, [195, 205], "sineInOut")]),
    ]


def tree_node(name, pos, crown):
    return s.skeleton(name, position=pos, children=[
        s.bone("trunkBone", position=(0, 0), children=[
            s.sprite("trunk", "selection/trunk.png", position=(0, 0), anchor=(0.5, 0)),
            s.bone("crownBone", position=(0, 80), children=[
                s.sprite("crown", crown, position=(0, 50), anchor=(0.5, 0.3))]),
        ])])


def tree_timeline(anim, period, amp):
    t = s.track
    return [s.anim(anim, 0, period)], [
        t("crownBone", "rotation", [(0, -amp), (period // 2, amp, "sineInOut"), (period, -amp, "sineInOut")])]


def buttons_node():
    kids = [s.button(f"Button_{i}", f"selection/level{i + 1}.png", position=p) for i, p in enumerate(BUTTONS)]
    return s.node("BtnsAnimation", children=kids)


def buttons_timeline():
    tracks = []
    for i in range(10):
        a = (i * 12) % 120
        tracks.append(s.track(f"Button_{i}", "scale", [(0, 1), (a, 1), (a + 15, 1.08, "sineOut"),
                                                        (a + 30, 1, "sineIn"), (150, 1)]))
    return [s.anim("btnsAni", 0, 150)], tracks


def indication_node():
    x, y = BUTTONS[9]
    return s.node("indication", position=(x, y + 70), children=[
        s.sprite("star", "selection/star.png", position=(0, 0))])


def indication_timeline():
    t = s.track
    return [s.anim("starAni", 0, 60)], [
        t("star", "scale", [(0, 1), (30, 1.18, "sineInOut"), (60, 1, "sineInOut")]),
        t("star", "position", [(0, [0, 0]), (30, [0, 8], "sineInOut"), (60, [0, 0], "sineInOut")]),
    ]


def build(ctx):
    ctx.picture("selection/map.png", 960, 640, map_picture())
    for i in range(10):
        ctx.picture(f"selection/level{i + 1}.png", 88, 88, level_button(i + 1, RING[i]))
    for i, c in enumerate((CORAL, BUTTER, LILAC)):
        ctx.picture(f"selection/fish{i + 1}.png", 60, 36, fish_picture(c))
    ctx.picture("selection/bird.png", 56, 36, bird_picture())
    ctx.picture("selection/boat1.png", 80, 80, boat_picture(CORAL))
    ctx.picture("selection/boat2.png", 80, 80, boat_picture(LILAC))
    ctx.picture("selection/cloud.png", 150, 70, cloud_picture())
    ctx.picture("selection/trunk.png", 40, 110, trunk_picture())
    ctx.picture("selection/crown1.png", 150, 140, crown_picture(GRASS_DARK))
    ctx.picture("selection/crown2.png", 150, 140, crown_picture(MINT_DARK))
    ctx.picture("selection/star.png", 90, 90, goal_star())

    tree1 = tree_node("tree1", TREE1, "selection/crown1.png")
    tree2 = tree_node("tree2", TREE2, "selection/crown2.png")
    ctx.scene("fishes.csb", s.scene(fish_node(), *fish_timeline()))
    ctx.scene("birds.csb", s.scene(birds_node(), *birds_timeline()))
    ctx.scene("boats.csb", s.scene(boats_node(), *boats_timeline()))
    ctx.scene("TreeSkeleton1.csb", s.scene(tree1, *tree_timeline("TreeAnimation", 120, 3)))
    ctx.scene("TreeSkeleton2.csb", s.scene(tree2, *tree_timeline("TreeAnimation1", 150, 4)))
    ctx.scene("btns.csb", s.scene(buttons_node(), *buttons_timeline()))
    ctx.scene("starIndication.csb", s.scene(indication_node(), *indication_timeline()))

    bg = s.sprite("bg", "selection/map.png", position=(480, 320), children=[
        s.sprite("cloud1", "selection/cloud.png", position=(200, 570), z=1),
        s.sprite("cloud2", "selection/cloud.png", position=(640, 540), scale=0.75, z=1),
        boats_node(), fish_node(), tree1, tree2,
        s.node("birds_layer", z=2, children=[birds_node()]),
        s.node("buttons_layer", z=3, children=[buttons_node(), indication_node()]),
    ])
    t = s.track
    anims = [s.anim("ZoomAni", 0, 90), s.anim("levelAni", 100, 580)]
    tracks = [
        t("bg", "scale", [(0, 1.35), (90, 1, "sineOut"), (580, 1)]),
        t("cloud1", "position", [(0, [200, 570]), (100, [200, 570]), (340, [320, 575], "sineInOut"),
                                 (580, [200, 570], "sineInOut")]),
        t("cloud2", "position", [(0, [640, 540]), (100, [640, 540]), (340, [540, 545], "sineInOut"),
                                 (580, [640, 540], "sineInOut")]),
    ]
    root = s.node("root", size=(960, 640), children=[bg])
    ctx.scene("selection.csb", s.scene(root, anims, tracks))
