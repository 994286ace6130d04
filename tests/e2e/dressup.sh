#!/usr/bin/env bash
# A play-through of the dress-up level from the level selection: one item of each family (the
# hair band at once, then a top, bottoms and shoes on their selectors), a photo after the first
# look and one after the last (each with one "savePhoto"; a second tap without a new look takes
# none), the tick, the gym with three exercises (a tap during an exercise does nothing), and home.
# The girl must look different in the shots before and after dressing, and no lookup may fail.
source "$(dirname "$0")/lib/driver.sh" "$@"

# The host's banner (100 px) shrinks the level to 540 of its 640 points in height, so the grid's
# unnamed item slots at (740, 432), (740, 293) and (740, 153) lie at the screen points below.
cat > play.script <<'SCRIPT'
after MainMenu +1.0 tap playBtn
after GamePlaySceneSelection +3.5 tap bg/Button_1
after GamePlaySceneDressUp +4.5 shot before.png
+0.1 dump before.json
+0.1 tap tickBtn                       # nothing applied yet: nothing
+0.1 tap girlBtns/btn0                 # hair bands, page 0
+0.3 tap 740 364.5                     # hair band 1, at once
+0.6 tap camera                        # photo 1
+0.3 tap camera                        # no new look: nothing
+0.5 tap girlBtns/btn1                 # tops
+0.3 tap down                          # page 0 -> page 1
+0.3 tap 740 364.5                     # top 4, on "selecLowerDress"
+1.0 tap girlBtns/btn2                 # bottoms, still on page 1
+0.3 tap 740 247.2                     # bottoms 5
+1.0 tap girlBtns/btn3                 # shoes
+0.3 tap up                            # page 1 -> page 0
+0.3 tap 740 129.1                     # shoes 3
+3.0 shot after.png
+0.1 dump after.json
+0.1 tap camera                        # photo 2
+0.5 tap tickBtn                       # off to the gym
+2.0 shot gym-popup.png
+5.0 tap dummy                         # exercise 1
+1.0 shot gym.png
+0.5 tap dummy                         # during the exercise: nothing
+2.0 tap dummy                         # exercise 2
+3.0 tap dummy                         # exercise 3
+3.0 tap home
after GamePlaySceneSelection +0.5 quit
SCRIPT

play play.script trace.jsonl stderr.txt --data data --shots .

check <<'PY'
import os

from tracecheck import captures, dump_root, effects, load, no_missing, png, scene_times, sent, shows

trace = load("trace.jsonl")
no_missing(trace)

shown = shows(trace)
assert shown[-2:] == ["GamePlaySceneDressUp", "GamePlaySceneSelection"], shown

start = [e["t"] for e in trace if e["ev"] == "scene" and e["name"] == "GamePlaySceneDressUp"][0]
end = scene_times(trace, "GamePlaySceneDressUp", "exit")[0]
played = [f for _t, f in effects(trace, start, end)]

def count(f):
    return played.count(f)

# The level's music, its voices and its sounds, as the level names them.
assert any(e["ev"] == "music" and e["file"] == "bg.mp3" for e in trace)
for f, n in [("dress-up/speaking/start.mp3", 1), ("gym/speaking/start.mp3", 1),
             ("expressions/aPerfect.mp3", 1), ("expressions/fab.mp3", 1), ("expressions/wow.mp3", 1),
             ("expressions/lookingGood.mp3", 1), ("gym/selection-on-dress.mp3", 4),
             ("sounds/makeup/selection.mp3", 4), ("camera.mp3", 2), ("sounds/popups/gym/popup.mp3", 1),
             ("popup-come.mp3", 1), ("gym/while-doing-exercise1.mp3", 3), ("gym/speaking/careful.mp3", 3)]:
    assert count(f) == n, (f, count(f), played)
# Four category buttons, two pages, the tick and home.
assert count("selection.mp3") == 8, played
assert any(f.startswith("dress-up/speaking/") and f[-5].isdigit() for f in played), played

# The interstitial is prepared when the level is shown.
out = sent(trace, start, end)
assert "requestAdMobInterstitial" in out and "loadAdMobInterstitial" in out, out

# One saved photo per camera tap that took one.
assert out.count("savePhoto") == 2, out
caps = captures(trace)
assert len(caps) == 2 and all(c["ok"] and c["file"] == "GalleryImageName.png" for c in caps), caps
assert len(os.listdir("data/gallery")) == 2, os.listdir("data/gallery")

# The dressed girl's four nodes before and after.
def dress(path):
    found = {}
    def walk(n, under_gym):
        under_gym = under_gym or n.get("name") == "gymBg"
        if not under_gym and n.get("name") in ("hairBand", "shirt", "pent", "shoes"):
            found[n["name"]] = (n.get("picture"), n["visible"])
        for c in n.get("children", []):
            walk(c, under_gym)
    walk(dump_root(path), False)
    return found
before, after = dress("before.json"), dress("after.json")
assert not before["hairBand"][1] and not before["shirt"][1] and not before["shoes"][1], before
assert after == {"hairBand": ("dressUp/hairBands/1.png", True), "shirt": ("dressUp/upperDress/4.png", True),
                 "pent": ("dressUp/lowerDress/5.png", True), "shoes": ("dressUp/shoes/3.png", True)}, after

# The shots: the girl (x 330 to 560 on screen) looks different before and after.
_, _, bpp, b_rows = png("before.png")
_, _, a_bpp, a_rows = png("after.png")
assert bpp == a_bpp == 4, (bpp, a_bpp)  # RGBA
changed = sum(1 for y in range(100, 640, 2) for x in range(330, 560, 2)
              if b_rows[y][x * 4:x * 4 + 3] != a_rows[y][x * 4:x * 4 + 3])
assert changed > 3000, changed
PY
