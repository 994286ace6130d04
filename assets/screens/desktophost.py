"""The desktop runner's stand-ins for what the phone's host shows over the game: the labels of
the banner strip and of the interstitial card (the runner draws them in the window only)."""
from lib import ui
from lib.palette import WHITE


def build(ctx):
    ctx.picture("desktopHost/banner.png", 420, 44,
                ui.text_picture("Banner ad (desktop stand-in)", 420, 44, 22, fill=WHITE))
    ctx.picture("desktopHost/interstitial.png", 520, 120,
                ui.text_picture(["Interstitial ad", "(desktop stand-in)"], 520, 120, 36, fill=WHITE))
