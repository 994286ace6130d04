"""The engine's own demo scene "demo.csb": a girl, a button, a progress bar and a particle
emitter, with an animation "idle" that loops (the girl blinks and sways, the bar fills)."""
from lib import scene as s
from lib import svg, ui
from lib.characters import girl, MAIN_GIRL, HIP
from lib.palette import CREAM, MINT, PINK, SKY, WHITE


def build(ctx):
    ctx.picture("demo/bg.png", 960, 640, svg.doc(960, 640, [svg.rect(0, 0, 960, 640, 0, CREAM, None),
                                                            svg.rect(0, 520, 960, 120, 0, MINT)]))
    ctx.picture("demo/button.png", 200, 84, ui.pill("Tap me", 200, 84, PINK))
    ctx.picture("demo/button_pressed.png", 200, 84, ui.pill("Tap me", 200, 84, SKY))
    root = s.node("root", size=(960, 640), children=[
        s.sprite("bg", "demo/bg.png", position=(480, 320), z=-1),
        girl(ctx, "mainGirl", MAIN_GIRL, name="girl", position=(300, 60)),
        s.button("button", "demo/button.png", pressed="demo/button_pressed.png", position=(700, 360)),
        s.sprite("barFrame", "Adloading/strip.png", position=(700, 200), scale=0.5),
        s.sprite("bar", "Adloading/bar.png", position=(560, 200), anchor=(0, 0.5), scale=(0.5, 0.5)),
        s.particles("sparkles", "particles/tinyExp.plist", position=(700, 460)),
    ])
    t = s.track
    tracks = [
        t("lids", "visible", [(0, False), (50, True), (56, False)]),
        t("faceBone", "rotation", [(0, 0), (30, 4, "sineInOut"), (90, -4, "sineInOut"), (120, 0, "sineInOut")]),
        t("centreBone", "position", [(0, [0, HIP]), (60, [0, HIP + 6], "sineInOut"), (120, [0, HIP], "sineInOut")]),
        t("bar", "scale", [(0, [0.0, 0.5]), (120, [0.5, 0.5])]),
        t("button", "scale", [(0, 1), (60, 1.06, "sineInOut"), (120, 1, "sineInOut")]),
    ]
    ctx.scene("demo.csb", s.scene(root, [s.anim("idle", 0, 120)], tracks))
