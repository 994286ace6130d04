"""The desktop runner's stand-ins for what the phone's host shows over the game: the labels of
the banner strip and of the interstitial card, the link card that says where an opened address
would go, and the glyphs the runner writes that address with (the runner draws them in the
window only).

"desktopHost/glyphs.png" holds the printable ASCII characters (32 to 126) in DejaVu Sans Mono
Bold, GLYPH_COLUMNS to a row, each in a cell of GLYPH_W x GLYPH_H points with its baseline
GLYPH_BASE below the cell's top; host/desktop/DesktopHost.cpp keeps the same numbers."""
from xml.sax.saxutils import escape

from lib import svg, ui
from lib.palette import WHITE, OUTLINE, CREAM, SKY

GLYPH_W, GLYPH_H, GLYPH_BASE, GLYPH_COLUMNS = 12, 24, 18, 16
GLYPH_SIZE = 19


def glyphs_picture():
    chars = [chr(c) for c in range(32, 127)]
    rows = (len(chars) + GLYPH_COLUMNS - 1) // GLYPH_COLUMNS
    w, h = GLYPH_W * GLYPH_COLUMNS, GLYPH_H * rows
    body = []
    for i, ch in enumerate(chars):
        if ch == " ":
            continue
        x = (i % GLYPH_COLUMNS) * GLYPH_W + GLYPH_W / 2
        y = (i // GLYPH_COLUMNS) * GLYPH_H + GLYPH_BASE
        body.append(f'<text x="{x}" y="{y}" font-family="DejaVu Sans Mono" font-weight="bold" '
                    f'font-size="{GLYPH_SIZE}" text-anchor="middle" fill="{OUTLINE}">{escape(ch)}</text>')
    return w, h, svg.doc(w, h, body)


def build(ctx):
    ctx.picture("desktopHost/banner.png", 420, 44,
                ui.text_picture("Banner ad (desktop stand-in)", 420, 44, 22, fill=WHITE))
    ctx.picture("desktopHost/interstitial.png", 520, 120,
                ui.text_picture(["Interstitial ad", "(desktop stand-in)"], 520, 120, 36, fill=WHITE))
    # The link card: a title on its rim; the runner writes two lines of 64 characters below it.
    ctx.picture("desktopHost/link.png", 820, 130, ui.panel(820, 130, CREAM, SKY, extra=[
        svg.rect(250, 2, 320, 34, 17, SKY), svg.text(410, 26, "Link (desktop stand-in)", 20, WHITE)]))
    w, h, doc = glyphs_picture()
    ctx.picture("desktopHost/glyphs.png", w, h, doc)
