#!/usr/bin/env bash
# A play-through of the photo shoot from the level selection: four shots and three outfit
# changes, the eight magazine steps, and the level-complete popup for level 9 opening 9.5 s
# after the last tap; the friend's voice every 9.1 s, the shots' speech, no failed lookup.
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > play.script <<'SCRIPT'
after MainMenu +1.0 tap playBtn
after GamePlaySceneSelection +3.5 tap bg/Button_8
after GamePlayScenePhotoShooting +10.5 tap cameraGirl
+4.9 tap dressMove2
+1.7 tap cameraGirl
+4.9 tap dressMove3
+1.7 tap cameraGirl
+4.9 tap dressMove4
+1.7 tap cameraGirl
+10.8 tap table2
+2.2 tap magzine1
+2.2 tap table2
+2.2 tap mgzine2
+2.2 tap table2
+2.2 tap magzine3
+2.2 tap table2
+2.2 tap magzine4
+10.0 shot popup.png
+0.1 dump end.json
+0.2 quit
SCRIPT

play play.script trace.jsonl stderr.txt --data data --shots .

check <<'PY'
from tracecheck import dump_root, effects, find, load, no_missing, scene_times

trace = load("trace.jsonl")
no_missing(trace)

ready = scene_times(trace, "GamePlayScenePhotoShooting", "ready")[0]
fx = effects(trace, ready)
def times(f):
    return [t for t, name in fx if name == f]

# Four shots, each with its speech; three outfit changes and eight magazine taps click.
assert len(times("sounds/camera.mp3")) == 4, times("sounds/camera.mp3")
for n, count in (("1", 1), ("2", 2), ("3", 1)):
    assert len(times(f"sounds/photo-shooting/speaking/takepic{n}.mp3")) == count, n
assert len(times("sounds/photo-shooting/speaking/when-shoot-done.mp3")) == 1
assert len(times("sounds/selection.mp3")) == 3 + 8, times("sounds/selection.mp3")
assert len(times("sounds/photo-shooting/magazine-appear.mp3")) == 3
assert len(times("sounds/photo-shooting/speaking/when-see-image-on-paper.mp3")) == 4

# The friend's voice 3 s after the transition and every 9.1 s after that.
voices = times("sounds/photo-shooting/speaking/start.mp3")
assert len(voices) >= 8, voices
for k, t in enumerate(voices):
    assert abs(t - ready - 3.0 - 9.1 * k) <= 0.034 + 1e-9, (k, t - ready)

# The popup for level 9, 9.5 s after the last magazine.
last_tap = times("sounds/selection.mp3")[-1]
cheer = times("sounds/congratulation.mp3")
assert len(cheer) == 1 and abs(cheer[0] - last_tap - 9.5) <= 0.034 + 1e-9, (cheer, last_tap)

root = dump_root("end.json")
popup = find(root, "LevelUp")
assert popup is not None and popup["visible"], "no popup"
level_no = find(popup, "levelNo")
assert level_no and level_no.get("picture", "").endswith("levelupNumebrs/9.png"), level_no
PY
