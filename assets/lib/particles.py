"""Particle files: Apple property-list XML with the usual emitter keys
(docs/scene-format.md, "Particle files")."""
from xml.sax.saxutils import escape

KEYS = ("duration", "maxParticles", "emissionRate", "particleLifespan", "particleLifespanVariance",
        "speed", "speedVariance", "angle", "angleVariance", "gravityx", "gravityy",
        "sourcePositionVariancex", "sourcePositionVariancey", "startParticleSize",
        "startParticleSizeVariance", "finishParticleSize",
        "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
        "finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha",
        "textureFileName")
INTEGER_KEYS = ("maxParticles",)


def emitter(texture, start_rgba=(1, 1, 1, 1), finish_rgba=(1, 1, 1, 0), **kw):
    """An emitter dict; start_rgba / finish_rgba are 0-1 colours, other keys as in KEYS."""
    d = dict(kw)
    d["textureFileName"] = texture
    for pre, rgba in (("start", start_rgba), ("finish", finish_rgba)):
        for ch, v in zip(("Red", "Green", "Blue", "Alpha"), rgba):
            d[f"{pre}Color{ch}"] = v
    unknown = set(d) - set(KEYS)
    if unknown:
        raise ValueError(f"unknown emitter keys {sorted(unknown)}")
    return d


def plist(d):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
           '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>']
    for k in KEYS:
        if k not in d:
            continue
        v = d[k]
        out.append(f"  <key>{k}</key>")
        if isinstance(v, str):
            out.append(f"  <string>{escape(v)}</string>")
        elif k in INTEGER_KEYS:
            out.append(f"  <integer>{int(v)}</integer>")
        else:
            out.append(f"  <real>{float(v):g}</real>")
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
