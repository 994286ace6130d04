"""Pictures and particle files that many screens share: the round buttons, the hint hand, the
top cover, the level numbers, the particle pictures and every particle file the game names."""
from lib import svg, ui
from lib.palette import (OUTLINE, WHITE, PINK, PINK_DARK, LILAC, MINT, SKY, BUTTER, CORAL, GOLD,
                         CREAM)
from lib.particles import emitter, hex_rgb

ROUND_BUTTONS = {            # name: (icon, colour); 66 x 66 where they sit 70 points apart
    "soundOn.png": ("soundOn", MINT),
    "soundOff.png": ("soundOff", LILAC),
    "home.png": ("home", SKY),
    "next_btn.png": ("next", PINK),
    "camera.png": ("camera", CORAL),
}


def hand():
    """A white-gloved hand pointing up; the fingertip is at (32, 20), near the centre."""
    return svg.doc(64, 64, [
        svg.path("M25,40 L25,24 C25,16 39,16 39,24 L39,40 Z", WHITE),
        svg.path("M14,42 C14,36 20,34 25,36 L49,36 C55,36 57,42 55,47 L53,56 C52,60 49,62 46,62 "
                 "L22,62 C17,62 14,58 14,53 Z", WHITE),
        svg.path("M15,45 C8,43 4,50 10,54 L16,57", WHITE),
        svg.line(33, 44, 33, 54, OUTLINE, 2.5), svg.line(43, 44, 43, 54, OUTLINE, 2.5),
        svg.highlight(29, 24, 2.5, 4, 0.7),
    ])


def soft_dot():
    return svg.doc(32, 32, ['<defs><filter id="b"><feGaussianBlur stdDeviation="3"/></filter></defs>',
                            '<circle cx="16" cy="16" r="10" fill="#fff" filter="url(#b)"/>'])


def soft_star():
    return svg.doc(32, 32, ['<defs><filter id="b"><feGaussianBlur stdDeviation="0.8"/></filter></defs>',
                            svg.group([svg.star(16, 16, 14, 6, WHITE, None)]).replace("<g>", '<g filter="url(#b)">')])


def soft_heart():
    return svg.doc(32, 32, [svg.heart(16, 16, 10, WHITE, None)])


def bubble():
    return svg.doc(32, 32, [svg.circle(16, 16, 13, "#ffffff", "#ffffff", 2, opacity=0.35),
                            svg.circle(16, 16, 13, "none", "#ffffff", 2),
                            svg.highlight(11, 10, 4, 2.5, 0.9)])


def numeral(n):
    """A large friendly numeral on a soft star, 100 x 100."""
    size = 70 if n < 10 else 56
    return svg.doc(100, 100, [svg.star(50, 52, 48, 30, BUTTER), svg.text(50, 50 + size * 0.36, str(n), size, PINK)])


def _burst(texture, colour, finish, **kw):
    return emitter(texture, hex_rgb(colour) + (1.0,), hex_rgb(finish) + (0.0,), **kw)


def particle_files(ctx):
    star, heart, dot, bub = "particles/star.png", "particles/heart.png", "particles/dot.png", "particles/bubble.png"
    explosion = _burst(star, BUTTER, PINK, duration=0.15, maxParticles=60, emissionRate=400,
                       particleLifespan=0.9, particleLifespanVariance=0.3, speed=220, speedVariance=80,
                       angle=90, angleVariance=180, gravityy=-200, startParticleSize=28,
                       startParticleSizeVariance=10, finishParticleSize=8)
    ctx.particles("explosion.plist", explosion)
    ctx.particles("particles/explosion.plist", explosion)
    ctx.particles("particles/tinyExp.plist", _burst(
        star, PINK, LILAC, duration=-1, maxParticles=40, particleLifespan=0.5, particleLifespanVariance=0.15,
        speed=40, speedVariance=20, angle=90, angleVariance=180, startParticleSize=14,
        startParticleSizeVariance=6, finishParticleSize=2))
    ctx.particles("particles/onPodium.plist", _burst(
        star, BUTTER, PINK, duration=0.6, maxParticles=80, emissionRate=130, particleLifespan=1.2,
        particleLifespanVariance=0.3, speed=160, speedVariance=60, angle=90, angleVariance=50,
        gravityy=-150, sourcePositionVariancex=120, startParticleSize=26, startParticleSizeVariance=8,
        finishParticleSize=6))
    ctx.particles("particles/playHeart.plist", _burst(
        heart, PINK, CORAL, duration=0.3, maxParticles=30, emissionRate=100, particleLifespan=1.0,
        particleLifespanVariance=0.2, speed=150, speedVariance=50, angle=90, angleVariance=60,
        gravityy=-100, startParticleSize=30, startParticleSizeVariance=8, finishParticleSize=12))
    ctx.particles("particles/starTitle1.plist", _burst(
        star, WHITE, BUTTER, duration=1.0, maxParticles=40, emissionRate=40, particleLifespan=1.2,
        particleLifespanVariance=0.4, speed=30, speedVariance=15, angle=90, angleVariance=180,
        sourcePositionVariancex=180, sourcePositionVariancey=50, startParticleSize=24,
        startParticleSizeVariance=8, finishParticleSize=4))
    ctx.particles("particles/successSparkle_small.plist", _burst(
        star, BUTTER, MINT, duration=0.4, maxParticles=40, emissionRate=100, particleLifespan=0.8,
        particleLifespanVariance=0.2, speed=120, speedVariance=40, angle=90, angleVariance=180,
        startParticleSize=22, startParticleSizeVariance=6, finishParticleSize=4))
    ctx.particles("particles/levelStar.plist", _burst(
        star, GOLD, BUTTER, duration=0.3, maxParticles=30, emissionRate=100, particleLifespan=0.8,
        speed=140, speedVariance=40, angle=90, angleVariance=180, gravityy=-120,
        startParticleSize=24, startParticleSizeVariance=6, finishParticleSize=6))
    ctx.particles("particles/bubble.plist", emitter(
        bub, (1, 1, 1, 0.9), (0.8, 0.93, 1, 0.0), duration=1.0, maxParticles=30, emissionRate=30,
        particleLifespan=1.5, particleLifespanVariance=0.4, speed=60, speedVariance=20, angle=90,
        angleVariance=40, gravityy=30, sourcePositionVariancex=30, sourcePositionVariancey=10,
        startParticleSize=24, startParticleSizeVariance=10, finishParticleSize=30))
    ctx.particles("particles/heartTrail.plist", _burst(
        dot, PINK, LILAC, duration=-1, maxParticles=20, particleLifespan=0.8, speed=20,
        angle=90, angleVariance=180, startParticleSize=18, finishParticleSize=4))


def build(ctx):
    for name, (icon, colour) in ROUND_BUTTONS.items():
        ctx.picture(name, 66, 66, ui.round_button(icon, colour, 66))
    ctx.picture("hand-XS.png", 64, 64, hand())
    ctx.picture("black.png", 100, 64, svg.doc(100, 64, svg.rect(0, 0, 100, 64, 0, "#000000", None)))
    for n in range(1, 11):
        ctx.picture(f"levelupNumebrs/{n}.png", 100, 100, numeral(n))
    ctx.picture("particles/star.png", 32, 32, soft_star())
    ctx.picture("particles/heart.png", 32, 32, soft_heart())
    ctx.picture("particles/dot.png", 32, 32, soft_dot())
    ctx.picture("particles/bubble.png", 32, 32, bubble())
    particle_files(ctx)
