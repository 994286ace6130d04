"""Sound generation: speech with espeak-ng, effects and music with sox, MP3 with lame.

Every recipe writes a mono 22050 Hz WAV; `make()` turns it into the MP3 at the output path.
Effects are short and soft; the loops (water, towel, brush, scissors, sewing) start and end
at silence-free steady noise with tiny fades so they repeat without a click."""
import os
import shutil
import subprocess
import tempfile

RATE = "22050"
VERSION = 3          # bump to regenerate every sound after a recipe change
TOOLS = ("espeak-ng", "sox", "lame")
SPEECH_MAX = 2.6     # seconds; with the MP3 padding every line stays under 3 s


def missing_tools():
    return [t for t in TOOLS if shutil.which(t) is None]


def _sox(*args):
    subprocess.run(["sox", *map(str, args)], check=True, capture_output=True)


def _synth(out, *segments, effects=()):
    """segments: lists of synth arguments, concatenated in time (sox's ':' chains)."""
    args = ["-n", "-r", RATE, "-c", "1", out]
    for i, seg in enumerate(segments):
        if i:
            args.append(":")
        args += list(seg)
    _sox(*args)
    if effects:
        tmp = out + ".fx.wav"
        _sox(out, tmp, *effects)
        os.replace(tmp, out)


def _tone(dur, note, kind="sine", vol=0.5, fade=0.6):
    """One soft note with a fast attack and a long release."""
    return ["synth", dur, kind, note, "fade", "q", 0.008, dur, dur * fade, "vol", vol]


def _rest(dur):
    return ["synth", dur, "sine", 100, "vol", 0]


def _loop_noise(out, dur, color, effects):
    _synth(out, ["synth", dur, color, *effects, "fade", "t", 0.02, dur, 0.02])


def _mix(out, *inputs):
    _sox("-m", *inputs, out)


RECIPES = {}


def recipe(fn):
    RECIPES[fn.__name__] = fn
    return fn


@recipe
def pop(out, tmp):
    _synth(out, ["synth", 0.07, "sine", "500-1300", "fade", "q", 0.004, 0.07, 0.04, "vol", 0.6],
           ["synth", 0.06, "sine", "900-1700", "fade", "q", 0.003, 0.06, 0.04, "vol", 0.4])


@recipe
def pop2(out, tmp):
    _synth(out, ["synth", 0.08, "sine", "700-1500", "fade", "q", 0.004, 0.08, 0.05, "vol", 0.5],
           _tone(0.18, "E6", vol=0.25))


@recipe
def click(out, tmp):
    _synth(out, ["synth", 0.05, "sine", "1200-600", "fade", "q", 0.002, 0.05, 0.04, "vol", 0.5])


@recipe
def shutter(out, tmp):
    _synth(out, ["synth", 0.03, "whitenoise", "fade", "q", 0.001, 0.03, 0.02, "vol", 0.6],
           _rest(0.06),
           ["synth", 0.06, "brownnoise", "fade", "q", 0.001, 0.06, 0.05, "vol", 0.7],
           effects=["highpass", 900])


@recipe
def chime3(out, tmp):
    _synth(out, _tone(0.16, "C6"), _tone(0.16, "E6"), _tone(0.5, "G6", fade=0.9))


@recipe
def fanfare(out, tmp):
    _synth(out, _tone(0.12, "G5", "triangle", 0.45), _tone(0.12, "C6", "triangle", 0.45),
           _tone(0.12, "E6", "triangle", 0.45), _tone(0.18, "C6", "triangle", 0.4),
           _tone(0.6, "G6", "triangle", 0.5, fade=0.9))


@recipe
def jingle(out, tmp):
    a = os.path.join(tmp, "a.wav")
    b = os.path.join(tmp, "b.wav")
    _synth(a, _tone(0.2, "E5"), _tone(0.2, "G5"), _tone(0.2, "C6"), _tone(0.2, "E6"),
           _tone(0.9, "D6", fade=0.95))
    _synth(b, _tone(0.8, "C4", "triangle", 0.3, 0.9), _tone(0.9, "G3", "triangle", 0.3, 0.95))
    _mix(out, a, b)


@recipe
def whoosh(out, tmp):
    _synth(out, ["synth", 0.35, "pinknoise", "fade", "q", 0.12, 0.35, 0.2, "vol", 0.5],
           effects=["bandpass", 1200, "1.5q"])


@recipe
def swish(out, tmp):
    _synth(out, ["synth", 0.25, "pinknoise", "fade", "q", 0.08, 0.25, 0.15, "vol", 0.4],
           effects=["highpass", 1500])


@recipe
def sparkle(out, tmp):
    _synth(out, _tone(0.08, "E7", vol=0.3), _tone(0.08, "B6", vol=0.3),
           _tone(0.08, "G7", vol=0.3), _tone(0.3, "E7", vol=0.25, fade=0.9))


@recipe
def magazine(out, tmp):
    a = os.path.join(tmp, "a.wav")
    whoosh(a, tmp)
    b = os.path.join(tmp, "b.wav")
    chime3(b, tmp)
    _sox(a, b, out)


@recipe
def thump(out, tmp):
    _synth(out, ["synth", 0.15, "sine", "160-70", "fade", "q", 0.003, 0.15, 0.12, "vol", 0.8])


@recipe
def basket(out, tmp):
    _synth(out, ["synth", 0.12, "sine", "180-80", "fade", "q", 0.003, 0.12, 0.1, "vol", 0.7],
           ["synth", 0.08, "sine", "700-1400", "fade", "q", 0.003, 0.08, 0.05, "vol", 0.4])


@recipe
def plop(out, tmp):
    _synth(out, ["synth", 0.12, "sine", "300-900", "fade", "q", 0.003, 0.12, 0.09, "vol", 0.6])


@recipe
def dialing(out, tmp):
    segs = []
    for f in (941, 770, 852, 697, 1209, 852):
        segs += [_tone(0.1, f, vol=0.3, fade=0.2), _rest(0.07)]
    _synth(out, *segs)


@recipe
def tvjingle(out, tmp):
    _synth(out, _tone(0.15, "C5", "square", 0.15), _tone(0.15, "E5", "square", 0.15),
           _tone(0.15, "G5", "square", 0.15), _tone(0.15, "E5", "square", 0.15),
           _tone(0.5, "C6", "square", 0.15, 0.9), effects=["lowpass", 2500])


@recipe
def bubbles(out, tmp):
    segs = []
    for f in ("400-1000", "600-1300", "350-900", "700-1500", "500-1100", "450-1000"):
        segs += [["synth", 0.06, "sine", f, "fade", "q", 0.004, 0.06, 0.04, "vol", 0.35], _rest(0.12)]
    _synth(out, *segs)


@recipe
def shower(out, tmp):
    _loop_noise(out, 2.0, "pinknoise", ["highpass", 500, "lowpass", 6000, "vol", 0.35])


@recipe
def water(out, tmp):
    _loop_noise(out, 2.0, "pinknoise", ["bandpass", 900, "0.7q", "tremolo", 6, 30, "vol", 0.4])


@recipe
def towel(out, tmp):
    _loop_noise(out, 2.0, "brownnoise", ["highpass", 300, "tremolo", 3, 70, "vol", 0.5])


@recipe
def brush(out, tmp):
    _loop_noise(out, 2.0, "pinknoise", ["highpass", 2000, "tremolo", 5, 80, "vol", 0.4])


@recipe
def pencil(out, tmp):
    _loop_noise(out, 1.6, "pinknoise", ["highpass", 2500, "tremolo", 4, 75, "vol", 0.3])


@recipe
def sizzle(out, tmp):
    _loop_noise(out, 1.5, "whitenoise", ["highpass", 4000, "tremolo", 9, 40, "vol", 0.25])


@recipe
def goo(out, tmp):
    _synth(out, ["synth", 0.6, "sine", "220-120", "tremolo", 10, 60, "fade", "q", 0.02, 0.6, 0.2, "vol", 0.5])


@recipe
def squish(out, tmp):
    _synth(out, ["synth", 0.3, "brownnoise", "tremolo", 14, 80, "fade", "q", 0.02, 0.3, 0.15, "vol", 0.6],
           effects=["lowpass", 1500])


@recipe
def rip(out, tmp):
    _synth(out, ["synth", 0.25, "whitenoise", "tremolo", 40, 70, "fade", "q", 0.005, 0.25, 0.1, "vol", 0.5],
           effects=["highpass", 1200])


@recipe
def scissor(out, tmp):
    snip = ["synth", 0.035, "whitenoise", "fade", "q", 0.001, 0.035, 0.03, "vol", 0.5]
    _synth(out, snip, _rest(0.2), snip, _rest(0.2), snip, _rest(0.2), snip, _rest(0.2),
           effects=["highpass", 3000])


@recipe
def roller(out, tmp):
    c = ["synth", 0.03, "sine", "2000-800", "fade", "q", 0.001, 0.03, 0.025, "vol", 0.4]
    _synth(out, c, _rest(0.1), c, _rest(0.3))


@recipe
def sewing(out, tmp):
    _loop_noise(out, 2.0, "square", [20, "lowpass", 1200, "tremolo", 10, 50, "vol", 0.25])


@recipe
def measure(out, tmp):
    segs = []
    for _ in range(8):
        segs += [["synth", 0.02, "sine", 3000, "fade", "q", 0.001, 0.02, 0.015, "vol", 0.25], _rest(0.08)]
    _synth(out, *segs)


@recipe
def crunch(out, tmp):
    b = ["synth", 0.08, "brownnoise", "fade", "q", 0.002, 0.08, 0.06, "vol", 0.7]
    _synth(out, b, _rest(0.15), b, _rest(0.15), b, effects=["highpass", 400])


@recipe
def steps(out, tmp):
    s = ["synth", 0.06, "sine", "200-90", "fade", "q", 0.002, 0.06, 0.05, "vol", 0.7]
    _synth(out, s, _rest(0.3), s, _rest(0.3))


@recipe
def bgloop(out, tmp):
    """A gentle 20 s loop: a plucked melody over soft triangle chords, 96 beats a minute."""
    beat = 60.0 / 96
    melody = ("C5 E5 G5 E5  F5 A5 G5 E5  D5 F5 A5 F5  G5 F5 E5 D5  "
              "C5 E5 G5 C6  A5 G5 F5 A5  G5 E5 D5 F5  E5 D5 C5 -").split()
    bass = "C3 F3 D3 G3 C3 F3 G3 C3".split()
    mel = os.path.join(tmp, "mel.wav")
    bas = os.path.join(tmp, "bas.wav")
    half = beat / 2
    segs = [(_rest(half) if n == "-" else _tone(half, n, "pluck", 0.35, 0.7)) for n in melody]
    # 32 eighths = 16 beats; twice gives 32 beats = 20 s.
    _synth(mel, *(segs + segs))
    bsegs = [_tone(beat * 2, n, "triangle", 0.22, 0.95) for n in bass]
    _synth(bas, *(bsegs + bsegs))
    _mix(out, mel, bas)
    tmp2 = out + ".n.wav"
    _sox(out, tmp2, "gain", "-n", -6)
    os.replace(tmp2, out)


VOICE = "en-us+f4"


def speech(out, tmp, words):
    raw = os.path.join(tmp, "raw.wav")
    subprocess.run(["espeak-ng", "-v", VOICE, "-p", "82", "-s", "160", "-a", "160", "-w", raw, words],
                   check=True, capture_output=True)
    dur = float(subprocess.run(["soxi", "-D", raw], check=True, capture_output=True, text=True).stdout)
    fx = ["rate", RATE, "channels", "1"]
    if dur > SPEECH_MAX:
        fx += ["tempo", "-s", f"{dur / SPEECH_MAX:.3f}"]
    fx += ["gain", "-n", -2, "fade", "t", 0.005, 0, 0.05, "trim", 0, SPEECH_MAX + 0.1]
    _sox(raw, out, *fx)


def make(mp3_path, kind, arg):
    """Write one MP3; raises on a failing tool."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        if kind == "speech":
            speech(wav, tmp, arg)
        elif kind in ("effect", "music"):
            if arg not in RECIPES:
                raise ValueError(f"unknown sound recipe '{arg}'")
            RECIPES[arg](wav, tmp)
        else:
            raise ValueError(f"unknown sound kind '{kind}'")
        os.makedirs(os.path.dirname(mp3_path), exist_ok=True)
        part = mp3_path + ".part"
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "64", wav, part], check=True,
                       capture_output=True)
        os.replace(part, mp3_path)
