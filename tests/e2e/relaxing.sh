#!/usr/bin/env bash
# A play-through of level 4, relaxing, entered from the level selection: soap (lifted once half
# way), shower, towel, mask brush, shower, towel, oil sponge and massage, then the five hot stones
# with a tap on the third out of turn, and the level-complete popup 4 s after the last stone. The
# trace must hold the level's sounds in their order, the interstitial's preparation and no failed
# lookup; the shots are kept for a look.
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > relaxing.script <<'SCRIPT'
after MainMenu +1.0 tap playBtn
after GamePlaySceneSelection +3.5 tap Button_3
after GamePlaySceneRelaxing +5.5 shot 1-start.png
+0.2 hold soap
+0.1 moves dummy 120
+0.1 release                                   # lifted: the lather stays
+0.3 hold soap
+0.1 moves dummy 80
+0.0 shot 2-soap.png
+0.0 moves dummy 70
+0.1 release
+0.5 tap showerBtn
+2.0 shot 3-shower.png
+3.0 hold towelBtn
+0.1 moves dummy 230
+0.1 release
+1.6 hold brush
+0.1 moves dummy 120
+0.0 shot 4-mask.png
+0.0 moves dummy 150
+0.1 release
+0.5 tap showerBtn
+5.0 hold towelBtn
+0.1 moves dummy 230
+0.1 release
+1.0 tap oilSponge
+3.2 hold dummy
+0.1 moves dummy 100
+0.0 shot 5-massage.png
+0.0 moves dummy 130
+0.1 release
+0.5 tap rock1
+0.2 tap rock3                                 # out of turn: nothing
+0.6 tap rock2
+0.8 tap rock3
+0.8 tap rock4
+0.8 tap rock5
+1.0 shot 6-stones.png
+3.5 shot 7-popup.png
+0.2 tap LevelUp/refresh
+1.5 quit                                      # the replay is shown and ready
SCRIPT

play relaxing.script trace.jsonl stderr.txt --data data --shots . --until 300

check <<'PY'
from tracecheck import effects, first, load, no_missing, played_in_order, scene_times, sent

trace = load("trace.jsonl")
no_missing(trace)

shown = scene_times(trace, "GamePlaySceneRelaxing", "show")
assert len(shown) == 2, shown  # the popup's replay builds the level again
ready = scene_times(trace, "GamePlaySceneRelaxing", "ready")[0]
leave = scene_times(trace, "GamePlaySceneRelaxing", "exit")[0]
fx = effects(trace, ready, leave)
files = [f for _t, f in fx]

# The tasks' sounds in their order.
played_in_order(fx, [
    "sounds/spa-scene/speaking/start.mp3", "sounds/back-spa/speaking/soap-use.mp3",
    "sounds/expressions/yei.mp3", "sounds/spa-scene/shower.mp3", "sounds/spa-scene/speaking/water.mp3",
    "sounds/spa-scene/towel.mp3", "sounds/expressions/exactlyIwanted.mp3",
    "sounds/expressions/fantsticlook.mp3", "sounds/expressions/lala.mp3", "sounds/expressions/greatjob.mp3",
    "sounds/back-spa/speaking/oil-rub.mp3", "sounds/expressions/goingHelpme.mp3",
    "sounds/expressions/lookingGood.mp3", "sounds/expressions/yourock.mp3", "sounds/expressions/hehe.mp3",
    "sounds/back-spa/speaking/when-stones-apply-on-girl.mp3", "sounds/expressions/magical.mp3",
    "sounds/congratulation.mp3"])
assert abs(first(fx, "sounds/spa-scene/speaking/start.mp3") - ready - 3.0) < 0.04

# The soap speaks on its first drag only; the rub sound starts once per drag (two soap drags).
assert files.count("sounds/back-spa/speaking/soap-use.mp3") == 1, files
assert files.count("sounds/spa-scene/shampoo.mp3") == 3, files  # soap twice, brush once
# Five rubbing tasks and two showers end with the completion chime, and the stones' ending.
assert files.count("sounds/completion.mp3") == 8, files
# The third stone tapped out of turn said nothing: "hehe" once, after the second stone.
assert files.count("sounds/expressions/hehe.mp3") == 1, files
assert files.count("sounds/congratulation.mp3") == 1, files

out = sent(trace, shown[0], leave)
assert "requestAdMobInterstitial" in out, out

# The popup comes 4 s after the last stone (the last selection click before the popup's own).
clicks = [t for t, f in fx if f == "sounds/selection.mp3"]
last_stone = clicks[-2]
popup = first(fx, "sounds/congratulation.mp3")
assert abs(popup - last_stone - 4.0) < 0.05, (last_stone, popup)
PY
