#!/usr/bin/env bash
# What a run sounds like, read from its --audio-out WAV against its trace (sample n is virtual
# time n / 44,100 s; the frame that shows at t sounds from sample t * 44,100): the main menu's
# music is heard while it is on, held silent in the background and heard again in the
# foreground, and silent from the frame its volume goes to 0.0; the news level's first spoken
# line starts within a frame of its "effect" event; the looped phone dialling goes on past its
# file's length until the level stops all effects, and is silent 5 ms after that. Two runs of
# the same script write the same file.
source "$(dirname "$0")/lib/driver.sh" "$@"
assets=$(built_assets)

cat > sound.script <<'SCRIPT'
after MainMenu +0.5 background
+0.5 foreground
+1.0 tap modal/btnOk
+1.0 tap soundButton                    # the music off, for good: what follows is effects
+0.5 tap playBtn
after GamePlaySceneSelection +3.5 tap Button_0
after GamePlaySceneNews +5.5 tap btns/ring1
+9.7 tap btns/ring2
+4.2 tap mobile/mobile/four
+0.2 tap mobile/mobile/one
+0.2 tap mobile/mobile/nine
+0.2 tap mobile/mobile/six
+4 quit
SCRIPT

for run in a b; do
  play sound.script "$run.jsonl" "stderr-$run.txt" --data "data-$run" --audio-out "$run.wav"
done
cmp a.wav b.wav
DIALLING=$(soxi -D "$assets/sounds/news/phone-dialing.mp3")
export DIALLING

check <<'PY'
import array, os, sys, wave
from tracecheck import load, no_missing, times

RATE, FRAME, RAMP = 44100, 1470, 220  # frames a second, a step's frames, the 5 ms fade
trace = load("a.jsonl")
no_missing(trace)
with wave.open("a.wav") as w:
    assert (w.getframerate(), w.getnchannels(), w.getsampwidth()) == (RATE, 2, 2)
    pcm = array.array("h", w.readframes(w.getnframes()))
    assert sys.byteorder == "little"
frames = len(pcm) // 2
# One step's frames after the first frame and after each step: the run's whole length.
end = trace[-1]["t"]
assert frames % FRAME == 0 and frames // FRAME == round(end * 30) + 1, (frames, end)

def sample(t):
    return round(t * 30) * FRAME

def peak(a, b):
    return max(map(abs, pcm[2 * a:2 * b])) if b > a else 0

def audible(a, b, what, span=FRAME):
    """Sound in every stretch of `span` frames from a to b."""
    quiet = [k / RATE for k in range(a, b - span + 1, span) if peak(k, k + span) < 300]
    assert not quiet, (what, "quiet at", quiet[:5])

def silent(a, b, what):
    assert b - a > RATE // 10, (what, "too short a stretch to tell", a, b)
    p = peak(a, b)
    assert p == 0, (what, "sound between", a / RATE, b / RATE, p)

def next_effect(after):
    """The sample of the next effect's start, or the end of the file."""
    later = [e["t"] for e in trace if e["ev"] == "effect" and e["t"] > after]
    return sample(min(later)) if later else frames

# The main menu's music: heard, held in the background, heard again, then off.
music = times(trace, "music", file="sounds/bg.mp3")[0]
ready = times(trace, "scene", name="MainMenu", phase="ready")[0]
back, fore = ready + 0.5, ready + 1.0
off = [e["t"] for e in trace if e["ev"] == "musicVolume" and e["v"] == 0.0 and e["t"] > music][0]
audible(sample(music) + FRAME, sample(back), "music before the background")
silent(sample(back) + RAMP, sample(fore), "the background")
audible(sample(fore) + FRAME, sample(off), "music after the foreground")
assert peak(sample(off), sample(off) + RAMP) > 0, "the volume fades to 0, not cut"
silent(sample(off) + RAMP, next_effect(off), "music at volume 0.0")

# The first spoken line starts where its event says, in silence.
line = times(trace, "effect", file="sounds/news/speaking/start.mp3")[0]
s = sample(line)
silent(s - RATE // 5, s, "before the first spoken line")
first = next(i for i in range(s, s + 2 * FRAME) if pcm[2 * i] or pcm[2 * i + 1])
assert first - s < FRAME, ("onset", (first - s) / RATE)

# The looped dialling sounds past its file's length until the level stops every effect.
dial = [e for e in trace if e["ev"] == "effect" and e["file"] == "sounds/news/phone-dialing.mp3"][0]
assert dial["loop"] is True, dial
stop = min(t for t in times(trace, "stopEffects") if t > dial["t"])
length = float(os.environ["DIALLING"])
assert stop - dial["t"] > length + 0.5, ("the level stops the dialling before its file ends", stop - dial["t"])
# Its beeps are a tenth of a second apart.
audible(sample(dial["t"]) + FRAME, sample(stop), "the looped dialling", 6 * FRAME)
silent(sample(stop) + RAMP, next_effect(stop), "after every effect was stopped")
print("sound: the run's WAV matches its trace")
PY
