"""The main menu: "main.csb" with the title, the play and more-fun buttons and two girls, and
the timeline files "title.csb", "playBtn.csb", "moreFun.csb", "mainGirl.csb", "girl2_0.csb"."""
from lib import scene as s
from lib import svg
from lib.characters import girl, girl_scene, MAIN_GIRL, FRIEND_GIRL


def build(ctx):
    ctx.scene("mainGirl.csb", girl_scene(ctx, "mainGirl", MAIN_GIRL))
    ctx.scene("girl2_0.csb", girl_scene(ctx, "girl2", FRIEND_GIRL))
    root = s.node("root", size=(960, 640), children=[
        girl(ctx, "mainGirl", MAIN_GIRL, position=(640, 40), scale=0.95),
        girl(ctx, "girl2", FRIEND_GIRL, position=(830, 40), scale=0.9),
    ])
    ctx.scene("main.csb", s.scene(root))
