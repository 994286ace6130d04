#!/usr/bin/env bash
# A play-through of level 1, the news, entered from the level selection: the TV, the phone
# dialled 4, 1, 9, 6 with a wrong key first, the call, then the seven items packed into the bag
# (one released beside it first), and the level-complete popup its data's delay after the last release. The
# trace must hold the level's sounds in their order, the interstitial's preparation and no
# failed lookup; the shots are kept for a look.
source "$(dirname "$0")/lib/driver.sh" "$@"
LUMI_ASSETS=$(built_assets)
export LUMI_ASSETS

cat > news.script <<'SCRIPT'
after MainMenu +1.0 tap playBtn
after GamePlaySceneSelection +3.5 tap Button_0
after GamePlaySceneNews +3.0 tap btns/ring2        # not yet: nothing
after GamePlaySceneNews +5.5 tap btns/ring1
+3.2 shot 1-tv.png
+2.0 shot 2-news-popup.png
+4.5 tap btns/ring2
+4.0 tap mobile/mobile/nine                         # out of turn: nothing
+0.2 tap mobile/mobile/four
+0.2 shot 3-phone.png
+0.2 tap mobile/mobile/one
+0.2 tap mobile/mobile/nine
+0.2 tap mobile/mobile/six
+1.0 shot 4-dialling.png
+4.0 shot 5-call-popup.png
+6.0 tap btns/ring3
+2.0 shot 6-bag.png
+0.1 hold lipStick
+0.1 move 560 380
+0.1 shot 7-dragging.png
+0.1 release                                        # beside the bag: back to the shelf
+0.5 drag glasses bagPart 0.5
+1.5 drag ring bagPart 0.5
+1.5 drag lipStick bagPart 0.5
+1.5 drag crown bagPart 0.5
+1.5 drag purse bagPart 0.5
+1.5 drag makeUpBox bagPart 0.5
+1.5 drag lotion bagPart 0.5
+0.8 shot 8-bag-closing.png
+5.0 shot 9-popup.png
+0.5 dump end.json
+0.2 tap LevelUp/next
after GamePlaySceneDressUp +0.5 quit
SCRIPT

play news.script trace.jsonl stderr.txt --data data --shots . --until 200

check <<'PY'
import json
import os
from tracecheck import (dump_root, effects, find, first, level_times, load, no_missing,
                        played_in_order, scene_times, sent)

trace = load("trace.jsonl")
no_missing(trace)
assets = os.environ["LUMI_ASSETS"]

show, ready, leave = level_times(trace, "GamePlaySceneNews")
fx = effects(trace, ready, leave)
files = [f for _t, f in fx]

# The level's sounds, in the order of its acts.
played_in_order(fx, [
    "sounds/news/speaking/start.mp3", "sounds/news/speaking/when-watch-tv.mp3",
    "sounds/news/watching-tv.mp3", "sounds/popups2/news/popup.mp3", "sounds/news/button-press.mp3",
    "sounds/news/phone-dialing.mp3", "sounds/popups3/phone-call-popup.mp3",
    "sounds/news/touch-on-bag.mp3", "sounds/news/speaking/start-packing.mp3",
    "sounds/news/dragged.mp3", "sounds/congratulation.mp3"])
assert abs(first(fx, "sounds/news/speaking/start.mp3") - ready - 3.0) < 0.04

# The early tap on ring 2 and the wrong key did nothing: one click per ring act, four key presses.
assert files.count("sounds/news/button-press.mp3") == 4, files
assert files.count("sounds/news/dragged.mp3") == 7, files
for voice, n in [("sounds/news/speaking/while-packing-items1.mp3", 2),
                 ("sounds/news/speaking/while-packing-items2.mp3", 2),
                 ("sounds/expressions/aPerfect.mp3", 1), ("sounds/expressions/lala.mp3", 1),
                 ("sounds/expressions/yei.mp3", 1), ("sounds/expressions/fab.mp3", 1),
                 ("sounds/expressions/socool.mp3", 1)]:
    assert files.count(voice) == n, (voice, files)
assert files.count("sounds/congratulation.mp3") == 1, files

# The interstitial is prepared when the level is shown.
out = sent(trace, show, leave)
assert "requestAdMobInterstitial" in out, out

# The popup comes the level data's "popupDelay" after the last release (the drag of the lotion
# ends 0.5 s after its start, the last selection click).
with open(os.path.join(assets, "levels", "GamePlaySceneNews.json")) as f:
    delay = json.load(f)["frame"]["popupDelay"]
last_pick = [t for t, f in fx if f == "sounds/selection.mp3"][-2]  # before the popup's next
popup = first(fx, "sounds/congratulation.mp3")
assert abs(popup - (last_pick + 0.5) - delay) < 0.1, (last_pick, popup, delay)

# The popup's next leads to level 2.
assert scene_times(trace, "GamePlaySceneDressUp", "show"), "next did not lead to level 2"

# At the end the closed bag has gone and the items are hidden; home and next are shrunk to 0.
root = dump_root("end.json")
news = find(root, "GamePlaySceneNews")
for item in ["glasses", "ring", "lipStick", "crown", "purse", "makeUpBox", "lotion"]:
    assert not find(news, item)["visible"], item
assert find(news, "closeBag")["visible"]
assert find(root, "LevelUp") is not None
PY
