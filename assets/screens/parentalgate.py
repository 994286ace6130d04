"""The parental gate ("parentalGate.csb"): a small panel over the running screen that asks a
grown-up for the sum of two numbers written in words before the game opens an address outside
it, with three answers to pick from and a cross to cancel.

The code fills the panel: "first" and "second" get "parentalGate/words/N.png" (N from 1 to 9,
the number in words) and "answer0" to "answer2" get "parentalGate/numbers/N.png" (N from 1 to
21, the number in digits). The root is the gate layer's only child, drawn at full screen."""
from lib import scene as s
from lib import svg, ui
from lib.palette import CORAL, CREAM, LILAC, LILAC_DARK, MINT, OUTLINE, SKY, WHITE

WORDS = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
NUMBERS = range(1, 22)
PANEL_W, PANEL_H = 620, 420


def build(ctx):
    ctx.picture("parentalGate/panel.png", PANEL_W, PANEL_H, ui.panel(PANEL_W, PANEL_H, CREAM, LILAC, extra=[
        svg.text(PANEL_W / 2, 70, "For grown-ups", 36, LILAC_DARK, None),
        svg.text(PANEL_W / 2, 112, "Pick the answer to open the link:", 22, OUTLINE, None),
        # "first" and "second" sit left and right of the "plus" in the middle of this line
        svg.text(PANEL_W / 2, 196, "plus", 30, OUTLINE, None),
    ]))
    for n, word in enumerate(WORDS, 1):
        ctx.picture(f"parentalGate/words/{n}.png", 200, 56, ui.text_picture(word, 200, 56, 38, fill=SKY))
    for n in NUMBERS:
        ctx.picture(f"parentalGate/numbers/{n}.png", 130, 96, ui.pill(str(n), 130, 96, MINT, WHITE, size=44))
    ctx.picture("parentalGate/cancel.png", 72, 72, ui.round_button("cross", CORAL, 72))

    panel = s.sprite("panel", "parentalGate/panel.png", position=(480, 320), children=[
        s.sprite("first", "parentalGate/words/1.png", position=(PANEL_W / 2 - 175, PANEL_H - 186)),
        s.sprite("second", "parentalGate/words/1.png", position=(PANEL_W / 2 + 175, PANEL_H - 186)),
        *[s.sprite(f"answer{i}", "parentalGate/numbers/1.png", position=(PANEL_W / 2 + (i - 1) * 170, 92))
          for i in range(3)],
        s.sprite("cancel", "parentalGate/cancel.png", position=(PANEL_W - 30, PANEL_H - 30)),
    ])
    shade = s.sprite("shade", "black.png", position=(480, 320), scale=(9.6, 10), opacity=160)
    ctx.scene("parentalGate.csb", s.scene(s.node("root", size=(960, 640), children=[shade, panel])))
