"""The desktop runner's stand-ins for what the phone's host shows over the game: the labels of
the banner strip and of the interstitial card, the link card that says where an opened address
would go, the card of a saved photo (a phone's gallery toast), and the glyphs the runner writes
their lines with (the runner draws them in the window only).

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


def card(w, h, title, title_w):
    """A stand-in's card: a cream panel with its title on a sky-blue tab over the top rim; the
    runner writes up to two lines of glyphs below the tab."""
    x = (w - title_w) / 2
    return ui.panel(w, h, CREAM, SKY, extra=[svg.rect(x, 2, title_w, 30, 15, SKY),
                                             svg.text(w / 2, 23, title, 18, WHITE)])


def build(ctx):
    # The same words as the Java desktop host's (host/java/desktop/.../SwingHost.java).
    ctx.picture("desktopHost/banner.png", 420, 44,
                ui.text_picture("Banner ad (stand-in)", 420, 44, 22, fill=WHITE))
    ctx.picture("desktopHost/interstitial.png", 520, 120,
                ui.text_picture(["Interstitial ad", "(stand-in)"], 520, 120, 36, fill=WHITE))
    # The cards lie in the band at the top of the window, where the banner is shown.
    ctx.picture("desktopHost/link.png", 760, 96, card(760, 96, "Link (stand-in)", 240))
    ctx.picture("desktopHost/photo.png", 460, 72, card(460, 72, "Photo saved", 200))
    w, h, doc = glyphs_picture()
    ctx.picture("desktopHost/glyphs.png", w, h, doc)
