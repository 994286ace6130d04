#!/usr/bin/env bash
# A play-through of the make-up level. First visit: in from the level selection, every category
# opened (and the eyes' shortcut to the eyelashes), the grid paged both ways with its wrap, one
# item of each family applied, a photo saved, a second camera tap that does nothing, a new item
# and a second photo, then out by next to level 7. Second visit: out by home during the intro
# wait. The trace must show the level's sounds at their moments, the interstitial messages, one
# capture and one "savePhoto" per live camera tap, and nothing missing; screenshots taken at
# the same phase of the girl's idle loop must change where each family goes on her face, and
# only there.
source "$(dirname "$0")/lib/driver.sh" "$@"

# The map's level buttons answer 3.0 s after the selection is ready; Button_5 opens level 6.
cat > enter.script <<'S'
after MainMenu +1 tap playBtn
after GamePlaySceneSelection +3.5 tap bg/Button_5
S

# The grid slots, top to bottom, in the view: x 891, y 413, 325, 236, 148 (the level's slots
# (891, 490) ... (891, 175) under the banner's vertical scale of 0.84375). The items have no
# names, so they are tapped by point. Shots of the face are taken 151 frames apart (two loops of
# the girl's idle, 151 frames at 60 a second, so each shows the same moment of it), at least 2 s
# after the last tap, when the particles are gone. A capture is written on a worker thread
# while the virtual clock races on; the shots after a camera tap give it the real time it needs
# before the level goes.
cat > play.script <<'S'
after GamePlaySceneMakeUp +4.5 shot s0.png
+0 dump s0.json
# Eye shadow: page 0, up to 1, down to 0, down wraps to 2; number 11 (page 2, third slot).
+0.2 tap girlBtns/btn0
+0 dump shadow-0.json
+0.3 tap up
+0 dump shadow-1.json
+0.3 tap down
+0 dump shadow-0b.json
+0.3 tap down
+0 dump shadow-2.json
+0.3 tap 891 236
after GamePlaySceneMakeUp +9.52 shot s1.png
+0 dump s1.json
# Blush: the page stays 2; up wraps to 0; number 1 flies to the cheeks.
+0.2 tap girlBtns/btn1
+0 dump blush-2.json
+0.3 tap up
+0 dump blush-0.json
+0.3 tap 891 413
after GamePlaySceneMakeUp +14.55 shot s2.png
+0 dump s2.json
# Eyelashes: page 0, up to 1; number 6 (second slot) flies to the eyes.
+0.2 tap girlBtns/btn2
+0 dump lashes-0.json
+0.3 tap up
+0.3 tap 891 325
after GamePlaySceneMakeUp +19.59 shot s3.png
+0 dump s3.json
# Lipstick on page 1; the eyes switch the grid to the eyelashes; lipstick again, up to page 2,
# number 12 (last slot) flies to the lips.
+0.2 tap girlBtns/btn3
+0 dump lips-1.json
+0.3 tap dummy
+0 dump dummy.json
+0.3 tap girlBtns/btn3
+0.3 tap up
+0 dump lips-2.json
+0.3 tap 891 148
after GamePlaySceneMakeUp +24.62 shot s4.png
+0 dump s4.json
# The photo; a second tap with nothing new does nothing.
+0.2 tap camera
+0.1 shot wait-1a.png
+0 shot wait-1b.png
+0 shot wait-1c.png
+1 tap camera
+0.5 tap girlBtns/btn0
+0.3 tap 891 325
+0.3 tap camera
+0.1 shot wait-2a.png
+0 shot wait-2b.png
+0 shot wait-2c.png
+1 tap next
after GamePlaySceneDesignerShop +0.5 quit
S
cat enter.script play.script > next.script

cat > home.script <<'S'
after GamePlaySceneMakeUp +1 tap home
after GamePlaySceneSelection +3 quit
S
cat enter.script home.script > home-visit.script

play next.script next.jsonl next.err --until 120 --data data --shots .
play home-visit.script home.jsonl home.err --until 120 --data data2 --shots .

check <<'PY'
import os

from tracecheck import (bridge, captures, changes, effects, inside, level_times, load, near, no_missing, nodes,
                        scene_time)

# ---------------------------------------------------------------- the first visit, out by next
t = load("next.jsonl")
no_missing(t)

show, ready, exit_t = level_times(t, "GamePlaySceneMakeUp")
fx = effects(t, show)
files = [f for _, f in fx]

def at(file):
    return [tt for tt, f in fx if f == file]

# Music and the voices of the show step and the intro.
assert any(e["ev"] == "music" and e["file"] == "sounds/bg.mp3" and e["t"] == show for e in t)
assert show in at("dress-up/speaking/start.mp3"), fx
intro = at("sounds/makeup/speaking/start.mp3")
assert len(intro) == 1 and near(intro[0], ready + 3.0), (intro, ready)
# The chatter: one of four voices 3 s after the show and every 13 s after that, while the level
# runs. The eye shadow's and the blush's own lines come from the same folder.
CHATTER = {f"dress-up/speaking/{i}.mp3" for i in range(4)}
slots = [show + 3.0 + 13.0 * k for k in range(int((exit_t - show - 3.0) // 13.0) + 1)]
assert len(slots) >= 2, slots
for slot in slots:
    assert [tt for tt, f in fx if f in CHATTER and near(tt, slot)], (slot, fx)
extra = [(tt, f) for tt, f in fx if f in CHATTER and not any(near(tt, slot) for slot in slots)]
# Eye shadow: its three voices together, twice (number 11, then number 10).
shadow = at("sounds/makeup/speaking/1.mp3")
assert len(shadow) == 2, fx
for tt in shadow:
    assert tt in at("dress-up/speaking/1.mp3") and tt in at("sounds/makeup/selection.mp3"), (tt, fx)
# The three flights: the make-up click when chosen, the family's voices on landing 0.5 s later
# (counted from the frame of the tap, which moves the selector already).
clicks = [tt for tt in at("sounds/makeup/selection.mp3") if tt not in shadow]
assert len(clicks) == 3, clicks
for click, voices in zip(clicks, (["dress-up/speaking/3.mp3", "sounds/makeup/speaking/3.mp3"],
                                  ["sounds/makeup/speaking/2.mp3"], ["sounds/makeup/speaking/4.mp3"])):
    for v in voices:
        assert [tt for tt in at(v) if near(tt, click + 0.5)], (v, click, fx)
# Nothing else from the chatter's folder.
landings = [c + 0.5 for c in clicks]
assert all((f == "dress-up/speaking/1.mp3" and tt in shadow) or
           (f == "dress-up/speaking/3.mp3" and any(near(tt, l) for l in landings)) for tt, f in extra), extra
# A click for each of the 6 category taps, 6 pages, the eyes and next.
assert files.count("sounds/selection.mp3") == 6 + 6 + 1 + 1, files

# The interstitial is prepared when the level is shown and closed by the host.
out, inc = bridge(t, "out"), bridge(t, "in")
assert (show, "requestAdMobInterstitial") in out, out
assert any(n == "loadAdMobInterstitial" and tt >= show for tt, n in out), out
assert any(n == "onCloseReturn" and tt >= show for tt, n in inc), inc

# One shutter, one capture and one "savePhoto" per live camera tap (three taps, two live).
shutters = at("sounds/camera.mp3")
caps = captures(t)
saves = [tt for tt, n in out if n == "savePhoto"]
assert len(shutters) == 2, shutters
assert [c["file"] for c in caps] == ["GalleryImageName.png"] * 2 and all(c["ok"] for c in caps), caps
assert len(saves) == 2 and all(s > sh for s, sh in zip(saves, shutters)) and saves[0] < shutters[1], (saves, shutters)
assert len(os.listdir("data/gallery")) == 2 and os.path.exists("data/GalleryImageName.png")

# Out by next to level 7.
assert near(scene_time(t, "GamePlaySceneDesignerShop", "show"), exit_t - 0.5)
assert scene_time(t, "GamePlaySceneDesignerShop", "ready") > exit_t - 0.5


# ---------------------------------------------------------------- the grid, page by page
def shown_items(dump):
    return sorted((n["picture"] for n in nodes(dump) if n.get("visible") and n.get("picture", "").startswith("makeUp/small")),
                  key=lambda p: int(p.rsplit("/", 1)[1][:-4]))


def page_of(folder, page):
    return [f"makeUp/{folder}/{n}.png" for n in range(page * 4 + 1, page * 4 + 5)]


for dump, folder, page in (("shadow-0", "smallEyeShadow", 0), ("shadow-1", "smallEyeShadow", 1),
                           ("shadow-0b", "smallEyeShadow", 0), ("shadow-2", "smallEyeShadow", 2),
                           ("blush-2", "smallBlushOn", 2), ("blush-0", "smallBlushOn", 0),
                           ("lashes-0", "smallEyeLashes", 0), ("lips-1", "smallLipstick", 1),
                           ("dummy", "smallEyeLashes", 1), ("lips-2", "smallLipstick", 2)):
    assert shown_items(dump + ".json") == page_of(folder, page), (dump, shown_items(dump + ".json"))
for dump in ("s0", "s1", "s2", "s3", "s4"):
    assert shown_items(dump + ".json") == [], dump  # the grid closes when an item is chosen


# ---------------------------------------------------------------- the face, shot by shot
def face(dump):
    return {n["name"]: n for n in nodes(dump) if n.get("name") in ("shadow", "blushOn", "lashes", "lips")}

f0, f4 = face("s0.json"), face("s4.json")
assert not f0["shadow"]["visible"] and not f0["blushOn"]["visible"]
assert f0["lashes"]["picture"] == "makeUp/face/lashes.png" and f0["lips"]["picture"] == "makeUp/face/lips.png"
for name, picture in (("shadow", "makeUp/eyeShadow/11.png"), ("blushOn", "makeUp/blushOn/1.png"),
                      ("lashes", "makeUp/eyeLashes/6.png"), ("lips", "makeUp/lipStick/12.png")):
    assert f4[name]["visible"] and f4[name]["picture"] == picture, (name, f4[name])

UI_RIGHT = 290  # the buttons on the left (home, next, sound, camera, categories) may pulse
for (a, b, name) in (("s0", "s1", "shadow"), ("s1", "s2", "blushOn"), ("s2", "s3", "lashes"), ("s3", "s4", "lips")):
    box = face(b + ".json")[name]["box"]
    moved = [p for p in changes(a + ".png", b + ".png") if p[0] >= UI_RIGHT]
    assert len(moved) > 300, (a, b, name, len(moved))
    stray = [p for p in moved if not inside(p, box)]
    assert not stray, (a, b, name, box, stray[:10], len(stray))


# ---------------------------------------------------------------- the second visit, out by home
h = load("home.jsonl")
no_missing(h)
show = scene_time(h, "GamePlaySceneMakeUp", "show")
left = scene_time(h, "GamePlaySceneMakeUp", "exit")
assert near(scene_time(h, "GamePlaySceneSelection", "show", 1), left - 0.5)
assert scene_time(h, "GamePlaySceneSelection", "ready", 1) > left - 0.5
fx = effects(h, show)
assert [tt for tt, f in fx if f == "sounds/selection.mp3" and near(tt, left - 0.5)], fx
# Home in the intro wait: no intro voice, no chatter, ever.
heard = {f for _, f in fx}
assert "sounds/makeup/speaking/start.mp3" not in heard, fx
assert not heard & {f"dress-up/speaking/{i}.mp3" for i in range(4)}, fx
print("makeup: ok")
PY
