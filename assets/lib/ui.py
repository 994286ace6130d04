"""Buttons, icons, panels and text pictures in the game's style."""
from . import svg
from .palette import (OUTLINE, OUTLINE_W, WHITE, PINK, PINK_DARK, CREAM, BUTTER)

# Icons are drawn in a 66 x 66 box centred on (33, 33), white with the plum outline.


def icon_home():
    return svg.path("M33,15 L52,32 L47,32 L47,50 L19,50 L19,32 L14,32 Z", WHITE) + \
        svg.rect(29, 38, 8, 12, 2, BUTTER)


def icon_next():
    return svg.path("M18,27 L36,27 L36,17 L52,33 L36,49 L36,39 L18,39 Z", WHITE)


def icon_play():
    return svg.path("M25,16 L51,33 L25,50 Z", WHITE)


def icon_camera():
    return (svg.rect(14, 22, 38, 26, 6, WHITE) + svg.rect(24, 17, 14, 7, 2, WHITE) +
            svg.circle(33, 35, 8, "#8fd3ff") + svg.circle(46, 27, 2, OUTLINE, None))


def _speaker():
    return svg.path("M14,27 L22,27 L32,18 L32,48 L22,39 L14,39 Z", WHITE)


def icon_sound_on():
    return (_speaker() + svg.path("M38,26 Q43,33 38,40", "none") +
            svg.path("M43,21 Q52,33 43,45", "none"))


def icon_sound_off():
    return _speaker() + svg.line(39, 26, 51, 40) + svg.line(51, 26, 39, 40)


def icon_refresh():
    return (svg.path("M47,33 A14,14 0 1 1 41,21", "none", OUTLINE, 9) +
            svg.path("M47,33 A14,14 0 1 1 41,21", "none", WHITE, 4) +
            svg.path("M36,14 L47,19 L39,28 Z", WHITE))


def icon_cross():
    return (svg.line(22, 22, 44, 44, OUTLINE, 10) + svg.line(44, 22, 22, 44, OUTLINE, 10) +
            svg.line(22, 22, 44, 44, WHITE, 5) + svg.line(44, 22, 22, 44, WHITE, 5))


def icon_info():
    return svg.circle(33, 19, 5, WHITE) + svg.rect(28, 27, 10, 22, 4, WHITE)


ICONS = {"home": icon_home, "next": icon_next, "play": icon_play, "camera": icon_camera,
         "soundOn": icon_sound_on, "soundOff": icon_sound_off, "refresh": icon_refresh,
         "cross": icon_cross, "info": icon_info}


def round_button(icon, fill=PINK, size=66):
    """A round button of size x size with an icon; returns SVG text."""
    s = size / 66.0
    r = 33 - OUTLINE_W / s / 2 - 0.5
    body = [svg.circle(33, 33, r, fill, OUTLINE, OUTLINE_W / s),
            svg.circle(33, 36, r - 6, "none", "#ffffff", 2 / s),
            svg.highlight(25, 17, 11, 6, 0.5),
            ICONS[icon]() if callable(ICONS.get(icon)) else icon]
    return svg.doc(size, size, svg.group(body, f"scale({s})"))


def pill(label, w, h, fill=PINK, text_fill=WHITE, size=None):
    size = size or h * 0.42
    return svg.doc(w, h, [
        svg.rect(2, 2, w - 4, h - 4, (h - 4) / 2, fill),
        svg.highlight(w * 0.3, h * 0.28, w * 0.2, h * 0.1, 0.45),
        svg.text(w / 2, h / 2 + size * 0.36, label, size, text_fill),
    ])


def panel(w, h, fill=CREAM, border=PINK, extra=()):
    """A rounded panel with a coloured rim."""
    return svg.doc(w, h, [
        svg.rect(2, 2, w - 4, h - 4, 28, border),
        svg.rect(14, 14, w - 28, h - 28, 20, fill),
        *extra,
    ])


def text_picture(lines, w, h, size, fill=WHITE, stroke=OUTLINE):
    if isinstance(lines, str):
        lines = [lines]
    total = size * 1.2 * (len(lines) - 1)
    y0 = h / 2 - total / 2 + size * 0.36
    return svg.doc(w, h, svg.text_lines(w / 2, y0, lines, size, fill, stroke))


def bubble_text(lines, w=320, h=120, size=30, fill=WHITE):
    """A speech-bubble picture with a short cheerful sentence."""
    if isinstance(lines, str):
        lines = [lines]
    total = size * 1.2 * (len(lines) - 1)
    y0 = (h - 16) / 2 - total / 2 + size * 0.36
    return svg.doc(w, h, [
        svg.path(f"M{w * 0.2},{h - 22} L{w * 0.16},{h - 2} L{w * 0.32},{h - 22} Z", fill),
        svg.rect(2, 2, w - 4, h - 24, 26, fill),
        svg.rect(w * 0.19, h - 26, w * 0.14, 6, 0, fill, None),
        svg.text_lines(w / 2, y0, lines, size, PINK_DARK, None),
    ])
