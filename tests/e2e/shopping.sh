#!/usr/bin/env bash
# A play-through of level 8, shopping with a friend, entered from the level selection: the purse
# tapped before its turn (nothing), the friend's four things, then the twelve accessories dragged
# into the trolley in three shops (the crown tried before its turn, the ring first released away
# from the trolley), and the popup 2 s after the bag; its home leads back to the map. A second
# visit leaves by the level's next button during the intro: its click is cut at once. The trace
# must hold the level's sounds in their order, the interstitial's preparation and no failed
# lookup; the shots are kept for a look.
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > shop.script <<'SCRIPT'
after MainMenu +1.0 tap playBtn
after GamePlaySceneSelection +3.5 tap bg/Button_7
after GamePlaySceneShopping +5.9 tap purse1               # before its turn: nothing
+0.1 tap jewlry1
+0.2 shot 01-first-thing.png
+2.2 tap purse1
+2.5 tap box1
+4.5 tap shoes1
+2.0 shot 02-shoes.png
+11.5 shot 03-first-shop.png
+0 drag crown traliPart 0.5                              # not yet: the ring is first
+0.2 hold ring
+0.1 move 600 420
+0.1 shot 04-holding.png
+0.1 release                                             # away from the trolley: back home
+0.3 drag ring traliPart 0.5
+3 drag crown traliPart 0.5
+3 drag jewlry traliPart 0.5
+3 drag purse traliPart 0.5
+3 shot 05-second-shop.png
+0 drag ring2 traliPart 0.5
+3 drag box traliPart 0.5
+3 drag watch traliPart 0.5
+3 drag botle traliPart 0.5
+5 shot 06-third-shop.png
+0 drag shoes trali 0.5
+3 drag gift trali 0.5
+3 drag glasses trali 0.5
+3 drag bag trali 0.5
+3 shot 07-popup.png
+0 dump end.json
+0.5 tap LevelUp/home
after GamePlaySceneSelection +0.5 quit
SCRIPT

cat > next.script <<'SCRIPT'
after MainMenu +1.0 tap playBtn
after GamePlaySceneSelection +3.5 tap bg/Button_7
after GamePlaySceneShopping +1.0 tap next
after GamePlayScenePhotoShooting +0.5 quit
SCRIPT

play shop.script trace.jsonl stderr.txt --data data --shots . --until 200
play next.script next.jsonl next-stderr.txt --data data2 --shots . --until 60

check <<'PY'
from tracecheck import (dump_root, effect_events, find, first, level_times, load, no_missing,
                        played_in_order, scene_times, sent)

trace = load("trace.jsonl")
no_missing(trace)

show, ready, leave = level_times(trace, "GamePlaySceneShopping")
effects = effect_events(trace, ready, leave)
files = [e["file"] for e in effects]

# The level's sounds, in the order of its tasks; none of them loops.
played_in_order(effects, [
    "sounds/shopping-scene/speaking/start.mp3", "sounds/popup-come.mp3",
    "sounds/popups3/shopping-scene popup.mp3", "sounds/selection.mp3", "sounds/completion.mp3",
    "sounds/popups2/shopping/popup.mp3", "sounds/shopping-scene/put-item-in-basket.mp3",
    "sounds/shopping-scene/speaking/1.mp3", "sounds/shopping-scene/speaking/4.mp3",
    "sounds/congratulation.mp3"])
assert abs(first(effects, "sounds/shopping-scene/speaking/start.mp3") - ready - 3.0) < 0.04
assert not [e for e in effects if e["loop"]], [e for e in effects if e["loop"]]

# One click per thing, per accessory taken (the ring twice) and the popup's home; the purse and
# the crown before their turns gave none. Four things praised, twelve accessories in the trolley,
# each shop's four speeches in turn.
assert files.count("sounds/selection.mp3") == 4 + 13 + 1, files
assert files.count("sounds/completion.mp3") == 4, files
assert files.count("sounds/shopping-scene/put-item-in-basket.mp3") == 12, files
speeches = [f.rsplit("/", 1)[1] for f in files if f.startswith("sounds/shopping-scene/speaking/") and "start" not in f]
assert speeches == ["1.mp3", "2.mp3", "3.mp3", "4.mp3"] * 3, speeches

# The ring released away from the trolley stops every effect at its release.
stops = [e["t"] for e in trace if e["ev"] == "stopEffects" and ready < e["t"] < leave]
assert len(stops) == 1, stops

# The popup comes 2 s after the bag's drop (its drag lasts 0.5 s from its click).
bag_click = [e["t"] for e in effects if e["file"] == "sounds/selection.mp3"][-2]
popup = first(effects, "sounds/congratulation.mp3")
assert 2.0 < popup - bag_click < 2.0 + 0.5 + 0.05, (bag_click, popup)

# The interstitial is prepared when the level is shown.
out = sent(trace, show, leave)
assert "requestAdMobInterstitial" in out, out
assert scene_times(trace, "GamePlaySceneSelection", "show")[-1] >= leave - 0.5

root = dump_root("end.json")
level = find(root, "GamePlaySceneShopping")
for item in ["ring", "crown", "jewlry", "purse", "ring2", "box", "watch", "botle", "shoes", "gift", "glasses", "bag"]:
    assert not find(level, item)["visible"], item
assert find(level, "traliPart")["visible"]
assert not find(level, "popUpThink")["visible"]
assert find(root, "LevelUp") is not None

# The second visit: next's click is cut in the same frame, and level 9 follows.
nxt = load("next.jsonl")
no_missing(nxt)
t_next = [e["t"] for e in nxt if e["ev"] == "effect" and e["file"] == "sounds/selection.mp3"][-1]
at_next = [e["ev"] for e in nxt if e["t"] == t_next and e["ev"] in ("effect", "stopEffects")]
assert at_next[-2:] == ["effect", "stopEffects"], at_next
assert scene_times(nxt, "GamePlayScenePhotoShooting", "show"), "next did not lead to level 9"
PY
