#!/usr/bin/env bash
# A play-through of the hair-colour level from the level selection: the style book and its four
# pages, the cut, the shower, the comb, the three flowers (in the order 2, 1, 3), the dye, then
# straighten, curl, straighten, curl, two bands (one from each page of the menu), a photo after
# the dye and another at the end, and home. Checks the level's sounds in order, the interstitial
# request, exactly one "savePhoto" per camera tap, and that no lookup failed.
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > play.script <<'SCRIPT'
after MainMenu +1.0 tap playBtn
after GamePlaySceneSelection +3.5 tap bg/Button_4
after GamePlaySceneHairColor +0.5 tap capture          # before the dye: no photo
after GamePlaySceneHairColor +6.0 shot start.png
+0.1 tap bookBtn
+1.0 tap book
+0.5 tap book                                          # during the 1.5 s after a turn: nothing
+1.5 tap book
+1.8 tap book
+1.8 tap book
+1.0 shot lastPage.png
+2.0 tap scissor
+3.5 shot cutting.png
+3.0 tap showerBtn
+1.5 shot shower.png
+4.0 tap comb
+7.8 tap bowl
+1.4 tap flower2
+0.3 tap flower1
+0.3 tap flower3
+0.5 shot flowers.png
+0.1 tap home                                          # refused while the dye is mixed
+2.4 tap brush
+3.0 shot dyeing.png
+3.2 dump dyed.json
+0.1 shot dyed.png
+0.1 tap capture
+0.1 shot photo1.png                                   # real time for the capture's writer
+0.1 shot photo1b.png
+0.3 tap straightnerDummy
+4.5 shot straight.png
+0.1 tap curlerDummy
+5.5 shot curly.png
+0.1 tap straightnerDummy
+4.5 tap curlerDummy
+5.5 tap hairBand
+0.3 shot menu.png
+0.2 tap smallHairBand2
+0.5 tap hairBand
+0.3 tap nextBtn
+0.3 tap smallHairBand5
+0.5 shot band.png
+0.2 tap capture
+0.1 shot photo2.png
+0.1 shot photo2b.png
+1.0 tap home
after GamePlaySceneSelection +0.5 quit
SCRIPT

play play.script trace.jsonl stderr.txt --data data --shots .

check <<'PY'
from tracecheck import captures, in_sequence, load, no_missing, scene_times, sent, shows

trace = load("trace.jsonl")
no_missing(trace)

shown = shows(trace)
assert shown[-2:] == ["GamePlaySceneHairColor", "GamePlaySceneSelection"], shown

start = scene_times(trace, "GamePlaySceneHairColor", "show")[0]
level = [e for e in trace if e["t"] >= start]

out = sent(level)
assert "loadAdMobInterstitial" in out, out
assert out.count("savePhoto") == 2, out
caps = captures(level)
assert len(caps) == 2 and all(c["ok"] for c in caps), caps

effects = [e["file"] for e in level if e["ev"] == "effect"]
assert effects.count("sounds/camera.mp3") == 2, effects

# The level's own sounds, in the order the tasks play them.
in_sequence(effects, [
    "sounds/hair-wash/speaking/start.mp3",
    "sounds/hair-wash/speaking/choose-hair-style.mp3",
    "sounds/expressions/greatstyle.mp3",
    "sounds/hair-wash/apply-hair-style.mp3",
    "sounds/expressions/socool.mp3",
    "sounds/expressions/fantsticlook.mp3",
    "sounds/completion.mp3",
    "sounds/hair-wash/speaking/scissor-woking.mp3",
    "sounds/hair-wash/scissor.mp3",
    "sounds/expressions/lala.mp3",
    "sounds/spa-scene/shower.mp3",
    "sounds/spa-scene/speaking/water.mp3",
    "sounds/hair-wash/speaking/comb-using.mp3",
    "sounds/hair-wash/brush_hair.mp3",
    "sounds/expressions/wawow.mp3",
    "sounds/expressions/magical.mp3",
    "sounds/hair-wash/add-flowers-in-bowl.mp3",
    "sounds/expressions/lala.mp3",
    "sounds/expressions/yourock.mp3",
    "sounds/expressions/yei.mp3",
    "sounds/expressions/yourock.mp3",
    "sounds/hair-wash/hair-colour-apply.mp3",
    "sounds/expressions/girlCome1.mp3",
    "sounds/camera.mp3",
    "sounds/hair-wash/staitner.mp3",
    "sounds/expressions/goingHelpme.mp3",
    "sounds/hair-wash/speaking/when-traight-hairs.mp3",
    "sounds/hair-wash/hair-roller.mp3",
    "sounds/hair-wash/speaking/hmmm.mp3",
    "sounds/hair-wash/speaking/when-rol-hairs.mp3",
    "sounds/hair-wash/staitner.mp3",
    "sounds/hair-wash/speaking/when-traight-hairs.mp3",
    "sounds/hair-wash/hair-roller.mp3",
    "sounds/hair-wash/speaking/when-rol-hairs.mp3",
    "sounds/expressions/wawow.mp3",
    "sounds/expressions/socool.mp3",
    "sounds/camera.mp3",
])

# The page tapped during the 1.5 s after the first turn did nothing: three "apply" sparkles
# for four pages would mean a lost turn, five a double one.
assert effects.count("sounds/hair-wash/apply-hair-style.mp3") == 4, effects
# The tap on home while the dye was mixed was refused: the level stayed until the last home.
assert shown.count("GamePlaySceneSelection") == 2, shown
PY
echo "haircolor play-through: ok"
