#!/usr/bin/env bash
# A play-through of the fashion contest from the level selection: shoes and dresses from the rack
# in four turns, the four runway walks, the win, one photo from the camera (a second tap saves
# nothing), and the ice cream on the outing; no next button, no failed lookup.
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > play.script <<'SCRIPT'
after MainMenu +1.0 tap playBtn
after GamePlaySceneSelection +3.5 tap bg/Button_9
after GamePlaySceneFashion +9.8 tap shoes1
+1.5 tap hangingDress1
+3.5 tap dummy
+6.0 tap hangingDress2
+3.5 tap dummy
+6.0 tap shoes2
+1.5 tap hangingDress3
+3.5 tap dummy
+6.0 tap shoes3
+1.5 tap hangingDress4
+3.5 tap capture                 # before the win: nothing
+0.1 tap dummy
+11.5 tap capture
+1.0 tap capture                 # the camera works once
+0.5 tap outingBg/icecream
+4.0 shot outing.png
+0.1 dump end.json
+0.2 quit
SCRIPT

play play.script trace.jsonl stderr.txt --data data --shots .

check <<'PY'
import os

from tracecheck import captures, effects, load, no_missing, scene_times, sent, shows

trace = load("trace.jsonl")
no_missing(trace)

ready = scene_times(trace, "GamePlaySceneFashion", "ready")[0]
fx = effects(trace, ready)
def times(f):
    return [t for t, name in fx if name == f]

assert abs(times("sounds/first-contest/speaking/start.mp3")[0] - ready - 3.0) <= 0.034 + 1e-9
# Eleven steps and the ice cream, each with its click; the four walks with the girl's words.
assert len(times("sounds/selection.mp3")) == 12, times("sounds/selection.mp3")
for words in ("greatstyle", "exactlyIwanted", "girlCome2", "girlCome1"):
    assert len(times(f"sounds/girl-speaking-words/{words}.mp3")) == 1, words
assert len(times("sounds/first-contest/taking-step.mp3")) == 4
assert len(times("sounds/first-contest/when-win.mp3")) == 1
assert len(times("sounds/first-contest/speaking/when-she-go-on-trip.mp3")) == 1
assert len(times("sounds/first-contest/girl-eating.mp3")) == 1

# One photo: one shutter, one capture, exactly one "savePhoto", one picture in the gallery.
assert len(times("sounds/camera.mp3")) == 1, times("sounds/camera.mp3")
caps = captures(trace)
assert len(caps) == 1 and caps[0]["ok"], caps
saves = [n for n in sent(trace) if n == "savePhoto"]
assert len(saves) == 1, saves
assert len(os.listdir("data/gallery")) == 1

# The level is the last one: it never leaves for another scene.
shown = shows(trace)
assert shown[-1] == "GamePlaySceneFashion", shown
PY
