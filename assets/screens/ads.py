"""The ad loading screen pictures ("Adloading/"), the built-in promotion pictures
("adImage.png" 600 x 400, "exitImage.png" 2 x 2 tiles of 200, "newImage.png" 2 x 2 tiles of
150), the more-apps panel "mainAd.csb" and the exit dialogs "exitMenu.csb" and
"exitMenuLand.csb". Each dialog's frame 0 is its "out" pose; the "in" animations bring it in.

"sample-feed/" is a promotion server's content for the runner's --sample-feed: the two lists
at the server's paths and the three pictures they name. The runner serves the folder on
127.0.0.1 and writes its own address where a list says {server}."""
from lib import scene as s
from lib import svg, ui
from lib.palette import (OUTLINE, WHITE, PINK, PINK_DARK, LILAC, LILAC_DARK, MINT, SKY, BUTTER, CORAL,
                         CREAM, GOLD)
from lib.particles import emitter, hex_rgb

APP_COLOURS = [PINK, SKY, MINT, BUTTER]
APP_NAMES = ["Cupcakes", "Ponies", "Pets", "Stars"]
# The sample feed's store ids, in tile order (the same order as APP_NAMES).
SAMPLE_IDS = [f"com.quorvane.sample.{name.lower()}" for name in APP_NAMES]


def app_tile(x, y, size, colour, label, i):
    """One promoted app: a rounded icon with a little picture and its name."""
    c = size / 2
    art = [svg.heart(x + c, y + c * 0.8, size * 0.2, CORAL), svg.star(x + c, y + c * 0.8, size * 0.24, size * 0.11, BUTTER),
           svg.circle(x + c, y + c * 0.8, size * 0.2, CORAL), svg.star(x + c, y + c * 0.8, size * 0.24, size * 0.11, WHITE)][i % 4]
    return "".join([svg.rect(x + 6, y + 6, size - 12, size - 12, size * 0.16, colour),
                    svg.highlight(x + size * 0.35, y + size * 0.2, size * 0.2, size * 0.06, 0.5), art,
                    svg.text(x + c, y + size * 0.82, label, size * 0.13, WHITE)])


def tiles_picture(tile):
    return svg.doc(tile * 2, tile * 2, [app_tile((i % 2) * tile, (i // 2) * tile, tile, APP_COLOURS[i], APP_NAMES[i], i)
                                        for i in range(4)])


def ad_picture():
    w, h = 600, 400
    return svg.doc(w, h, [
        svg.rect(2, 2, w - 4, h - 4, 30, LILAC), svg.rect(16, 16, w - 32, h - 32, 22, CREAM),
        svg.text(w / 2, 80, "More fun games!", 44, PINK),
        *[app_tile(40 + i * 132, 130, 124, APP_COLOURS[i], APP_NAMES[i], i) for i in range(4)],
        svg.rect(190, 300, 220, 64, 32, MINT), svg.text(300, 343, "Play now", 30, WHITE),
    ])


def loading_pictures(ctx):
    ctx.picture("Adloading/bg.png", 960, 640, svg.doc(960, 640, [
        svg.rect(0, 0, 960, 640, 0, "#ffe3f1", None),
        *[svg.star(x, y, r, r * 0.45, c, None) for x, y, r, c in
          ((90, 90, 26, BUTTER), (860, 110, 30, SKY), (120, 540, 24, MINT), (850, 560, 28, LILAC),
           (300, 60, 14, CORAL), (660, 590, 16, PINK))]]))
    ctx.picture("Adloading/textBg.png", 520, 260, ui.panel(520, 260, CREAM, PINK))
    ctx.picture("Adloading/title.png", 420, 80, svg.doc(420, 80, svg.text(210, 58, "Get ready!", 52, PINK)))
    ctx.picture("Adloading/pub.png", 300, 50, svg.doc(300, 50, [svg.circle(30, 25, 18, BUTTER),
                                                                svg.text(170, 37, "Quorvane", 30, LILAC)]))
    # The strip lies over the progress bar: a frame whose open middle, a little inside the bar's
    # edge, lets the bar show as it fills.
    frame = (f"{svg.rounded_rect_d(2, 2, 576, 44, 22)} {svg.rounded_rect_d(12, 10, 556, 28, 14)}")
    ctx.picture("Adloading/strip.png", 580, 48, svg.doc(580, 48, [svg.path(frame, WHITE, extra=' fill-rule="evenodd"')]))
    ctx.picture("Adloading/bar.png", 560, 32, svg.doc(560, 32, [svg.rect(2, 2, 556, 28, 14, MINT, None),
                                                                svg.highlight(200, 9, 180, 4, 0.5)]))
    ctx.particles("Adloading/title.plist", emitter(
        "particles/star.png", hex_rgb(WHITE) + (1.0,), hex_rgb(BUTTER) + (0.0,), duration=-1,
        maxParticles=30, emissionRate=15, particleLifespan=2.0, particleLifespanVariance=0.5, speed=10,
        speedVariance=5, angle=90, angleVariance=180, sourcePositionVariancex=220,
        sourcePositionVariancey=90, startParticleSize=22, startParticleSizeVariance=8, finishParticleSize=4))


def main_ad(ctx):
    ctx.picture("mainAd/cross.png", 56, 56, ui.round_button("cross", CORAL, 56))
    ctx.picture("mainAd/newTile.png", 150, 150, tiles_picture(150).replace('width="300" height="300" viewBox="0 0 300 300"',
                                                                       'width="150" height="150" viewBox="0 0 150 150"'))
    # The frame sits on the thumbnail at (75.9, 85.76): the tile fills its lower 150 x 150
    # points, so the "NEW" badge rides on the rim above the tile, clear of the app's name.
    ctx.picture("mainAd/newFrame.png", 164, 176, svg.doc(164, 176, [
        svg.rect(3, 21, 158, 152, 26, "none", PINK, 6),
        svg.rect(42, 1, 80, 28, 14, PINK), svg.text(82, 22, "NEW", 18, WHITE)]))
    ctx.picture("mainAd/privacy.png", 72, 72, ui.round_button("info", LILAC, 72))
    # The panel places the link at (13, 220) from the modal's bottom-left corner, across the
    # modal's width (from 144 to 200 down from the top here): the title and a line above it,
    # two lines between it and OK, so the notice reads down to its button with no empty band.
    ctx.picture("mainAd/modal.png", 600, 420, ui.panel(600, 420, CREAM, LILAC, extra=[
        svg.text(300, 76, "Privacy", 40, LILAC_DARK, None),
        svg.text(300, 124, "We care about your privacy.", 22, OUTLINE, None),
        svg.text(300, 240, "This game keeps no personal data.", 22, OUTLINE, None),
        svg.text(300, 272, "Ask a grown-up before opening the link.", 22, OUTLINE, None)]))
    # 56 high, so a finger finds it: the words sit a little above the middle.
    ctx.picture("mainAd/link.png", 574, 56, svg.doc(574, 56, [
        svg.text(287, 34, "Read our privacy policy", 22, SKY, None),
        svg.line(150, 40, 424, 40, SKY, 2)]))
    ctx.picture("mainAd/ok.png", 150, 72, ui.pill("OK", 150, 72, MINT))

    ad = s.sprite("ad", "adImage.png", position=(480, 320), scale=0, opacity=0, children=[
        s.sprite("cross", "mainAd/cross.png", position=(580, 380))])
    new_img = s.sprite("newImg", "mainAd/newTile.png", position=(85, 100), children=[
        s.sprite("newAppImages", "mainAd/newFrame.png", position=(75.9, 85.76))])
    modal = s.sprite("modal", "mainAd/modal.png", position=(480, 320), scale=0, opacity=0, children=[
        s.sprite("cross", "mainAd/cross.png", position=(570, 390)),
        s.sprite("link", "mainAd/link.png", position=(13, 220), anchor=(0, 0)),
        s.sprite("btnOk", "mainAd/ok.png", position=(300, 80)),
    ])
    root = s.node("root", size=(960, 640), children=[
        new_img, s.sprite("privacyBtn", "mainAd/privacy.png", position=(908, 590)), modal, ad])
    t = s.track
    anims = [s.anim("adIncoming", 0, 30), s.anim("adOutGoing", 40, 70),
             s.anim("policyInComing", 80, 110), s.anim("policyOutGoing", 120, 150)]
    tracks = [
        t("ad", "scale", [(0, 0), (30, 1, "backOut"), (40, 1), (70, 0, "sineIn")]),
        t("ad", "opacity", [(0, 0), (15, 255), (40, 255), (70, 0)]),
        t("modal", "scale", [(0, 0), (80, 0, "backOut"), (110, 1), (120, 1), (150, 0, "sineIn")]),
        t("modal", "opacity", [(0, 0), (80, 0), (95, 255), (120, 255), (150, 0)]),
    ]
    ctx.scene("mainAd.csb", s.scene(root, anims, tracks))


def exit_menus(ctx):
    ctx.picture("exitMenu/panel.png", 560, 340, ui.panel(560, 340, CREAM, PINK, extra=[
        svg.text(280, 110, "Do you want", 40, PINK_DARK, None),
        svg.text(280, 160, "to leave?", 40, PINK_DARK, None)]))
    ctx.picture("exitMenu/panelLand.png", 760, 560, ui.panel(760, 560, CREAM, PINK, extra=[
        svg.text(380, 72, "Do you want to leave?", 36, PINK_DARK, None),
        svg.text(380, 116, "Try our other games:", 24, LILAC_DARK, None)]))
    ctx.picture("exitMenu/yes.png", 150, 80, ui.pill("Yes", 150, 80, CORAL))
    ctx.picture("exitMenu/no.png", 150, 80, ui.pill("No", 150, 80, MINT))
    ctx.picture("exitMenu/rateus.png", 230, 76, ui.pill("Rate us", 230, 76, GOLD, size=30))
    ctx.picture("exitMenu/tile0.png", 200, 200, svg.doc(200, 200, app_tile(0, 0, 200, PINK, "Cupcakes", 0)))
    ctx.picture("exitMenu/tile1.png", 200, 200, svg.doc(200, 200, app_tile(0, 0, 200, SKY, "Ponies", 1)))
    t = s.track
    anims = [s.anim("exitIn", 0, 20), s.anim("exitOut", 30, 50)]

    def tracks():
        return [t("text", "scale", [(0, 0), (20, 1, "backOut"), (30, 1), (50, 0, "sineIn")]),
                t("shade", "opacity", [(0, 0), (20, 150), (30, 150), (50, 0)])]

    shade = s.sprite("shade", "black.png", position=(480, 320), scale=(9.6, 10), opacity=0)
    plain = s.sprite("text", "exitMenu/panel.png", position=(480, 320), scale=0, children=[
        s.sprite("yes", "exitMenu/yes.png", position=(150, 72)),
        s.sprite("no", "exitMenu/no.png", position=(410, 72)),
    ])
    ctx.scene("exitMenu.csb", s.scene(s.node("root", size=(960, 640), children=[shade, plain]), anims, tracks()))
    land = s.sprite("text", "exitMenu/panelLand.png", position=(480, 320), scale=0, children=[
        s.sprite("exitAd_0", "exitMenu/tile0.png", position=(260, 315)),
        s.sprite("exitAd_1", "exitMenu/tile1.png", position=(500, 315)),
        s.sprite("rateus", "exitMenu/rateus.png", position=(380, 160)),
        s.sprite("yes", "exitMenu/yes.png", position=(130, 70)),
        s.sprite("no", "exitMenu/no.png", position=(630, 70)),
    ])
    ctx.scene("exitMenuLand.csb", s.scene(s.node("root", size=(960, 640), children=[shade, land]), anims, tracks()))


def sample_feed(ctx):
    """The lists: the privacy button shown and the promotion picture as the entry popup (first
    switch on, second off), the interstitial's start-up timings (2, 5, 1), four thumbnails and
    four exit tiles in tile order."""
    ctx.picture("sample-feed/pictures/newImage.png", 300, 300, tiles_picture(150))
    ctx.picture("sample-feed/pictures/adImage.png", 600, 400, ad_picture())
    ctx.picture("sample-feed/pictures/exitImage.png", 400, 400, tiles_picture(200))
    fields = ["first=on", "second=off", "useCase=2", "load=5", "show=1", "ids=" + ",".join(SAMPLE_IDS),
              "thumb={server}/pictures/newImage.png", "promoId=com.quorvane.sample.games",
              "promo={server}/pictures/adImage.png"]
    ctx.text("sample-feed/quorvane_extra/universal/start_universal_landscape.txt", "|".join(fields))
    ctx.text("sample-feed/quorvane_extra/universal/back_exit.xml",
             "<ids>" + ",".join(SAMPLE_IDS) + "</ids><img>{server}/pictures/exitImage.png</img>")


def build(ctx):
    sample_feed(ctx)
    loading_pictures(ctx)
    ctx.picture("adImage.png", 600, 400, ad_picture())
    ctx.picture("exitImage.png", 400, 400, tiles_picture(200))
    ctx.picture("newImage.png", 300, 300, tiles_picture(150))
    main_ad(ctx)
    exit_menus(ctx)
