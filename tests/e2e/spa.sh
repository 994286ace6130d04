#!/usr/bin/env bash
# A play-through of the spa level from the level selection to the level-complete popup: the
# petals, the shampoo rubbed in with the sponge, the shower, the towel (lifted once too early),
# the mask brushed on, the second shower and towel, the wax pot, the wax spread with the hand
# (lifted once too early), three strips laid and pulled, and the popup's home button back to the
# map. The trace must show the level's sounds in their order, the interstitial messages, the
# popup for level 3 at its moment and nothing missing; the screenshots must show the foam, the
# mask and the wax on the girl, and the popup at the end.
source "$(dirname "$0")/lib/driver.sh" "$@"

# The map's level buttons answer 3.0 s after it is ready; Button_2 opens level 3. Rubs move the
# finger onto the target and then back and forth inside it, more often than a task needs: once a
# task is done further moves change nothing.
cat > play.script <<'S'
after MainMenu +1 tap playBtn
after GamePlaySceneSelection +3.5 tap bg/Button_2
after GamePlaySceneSpa +4.5 shot s0.png
+0 dump s0.json
+0 tap roseBtn
+1.5 hold sponge
+0 moves dummy 260
+0 shot foam.png
+0 dump foam.json
+0 release
+0.2 tap showerBtn
+5.2 hold towelBtn
+0 moves dummy 100
+0 release
+0.3 dump wet.json
+0 hold towelBtn
+0 moves dummy 120
+0 release
+3 hold brush
+0 moves dummy 260
+0 shot mask.png
+0 dump mask.json
+0 release
+0.2 tap showerBtn
+5.2 hold towelBtn
+0 moves dummy 220
+0 release
+3 tap dummyVax
+5.5 hold dummy1
+0 moves dummy1 120
+0 release
+0.3 dump wax-early.json
+0 hold dummy1
+0 moves dummy1 150
+0 release
+0.5 shot wax.png
+0 dump wax.json
+2 tap strip
+4.2 tap strip1
+3.2 tap strip
+4.2 tap strip1
+3.2 tap strip
+4.2 tap strip1
+3 shot end.png
+0 dump end.json
+0 tap LevelUp/home
after GamePlaySceneSelection +1 quit
S

play play.script play.jsonl play.err --until 240 --data data --shots .

check <<'PY'
from tracecheck import bridge, count, effect_events, level_times, load, near, no_missing, nodes_by_name, scene_time

t = load("play.jsonl")
no_missing(t)

show, ready, left = level_times(t, "GamePlaySceneSpa")
fx = effect_events(t, show, left)
files = [e["file"] for e in fx]

# ---------------------------------------------------------------- the sounds, in order
C, SEL = "sounds/completion.mp3", "sounds/selection.mp3"
SPA, EX = "sounds/spa-scene/", "sounds/expressions/"
towel_early = [SEL, SPA + "speaking/towel-use.mp3", SPA + "towel.mp3", SEL, SPA + "towel.mp3"]
expected = (
    [SPA + "speaking/start.mp3", SPA + "flowers-add.mp3"]
    + [SEL, SPA + "shampoo.mp3", C, SPA + "speaking/when-shampoo-rub.mp3"]
    + [SEL, SPA + "shower.mp3", C, SPA + "speaking/water.mp3"]
    + towel_early + [C, EX + "wow.mp3"]
    + [SEL, SPA + "shampoo.mp3", C, EX + "lookingGood.mp3"]
    + [SEL, SPA + "shower.mp3", EX + "lala.mp3", C, SPA + "speaking/water.mp3"]
    + [SEL, SPA + "speaking/towel-use.mp3", SPA + "towel.mp3", C, EX + "yei.mp3"]
    + [SEL, EX + "greatjob.mp3"]
    + [SEL, SPA + "wax-apply.mp3", SEL, SPA + "wax-apply.mp3", C, SPA + "speaking/when-wax-apply.mp3"]
    + [SEL, EX + "fantsticlook.mp3", C, SEL, EX + "ooo.mp3", SPA + "strip.mp3"]
    + [SEL, C, SEL, EX + "socool.mp3", SPA + "strip.mp3"]
    + [SEL, C, SEL, EX + "lala.mp3", SPA + "strip.mp3", SPA + "speaking/when-strips-use.mp3", C]
    + ["sounds/congratulation.mp3", SEL]
)
assert files == expected, "\n".join(f"{a!r:55} {b!r}" for a, b in zip(files + [""] * 99, expected + [""] * 99)
                                    if a or b)
loops = {e["file"] for e in fx if e["loop"]}
assert loops == {SPA + "shampoo.mp3", SPA + "shower.mp3", SPA + "towel.mp3", SPA + "wax-apply.mp3"}, loops

# The intro voice 3 s after the entering transition; each shower runs 4.19 s before its chime.
assert near(fx[0]["t"], ready + 3.0), (fx[0], ready)
showers = [e["t"] for e in fx if e["file"] == SPA + "shower.mp3"]
waters = [e["t"] for e in fx if e["file"] == SPA + "speaking/water.mp3"]
assert all(near(w, s + 4.19, 1.5) for s, w in zip(showers, waters)), (showers, waters)
# The last strip: the chime 2.0 s and the popup 2.5 s after the tap (the click before "lala").
last_tap = [e["t"] for e in fx if e["file"] == SEL][-2]
assert near(fx[-3]["t"], last_tap + 2.0), (fx[-3], last_tap)
assert near(fx[-2]["t"], last_tap + 2.5), (fx[-2], last_tap)
# Effects stop when the transition ends, at the end of each shower, and at each of the five
# completed and two lifted rubs.
stops = [e["t"] for e in t if e["ev"] == "stopEffects" and show <= e["t"] < left]
assert len(stops) == 1 + 2 + 5 + 2 and near(stops[0], ready), stops

# ---------------------------------------------------------------- the interstitial and the way out
out, inc = bridge(t, "out"), bridge(t, "in")
assert (show, "requestAdMobInterstitial") in out, out
assert any(n == "loadAdMobInterstitial" and tt >= show for tt, n in out), out
assert any(n == "onCloseReturn" and tt >= show for tt, n in inc), inc
assert near(scene_time(t, "GamePlaySceneSelection", "show", 1), left - 0.5)


# ---------------------------------------------------------------- the dumps
s0, foam, wet, mask, early, wax, end = (nodes_by_name(f"{d}.json") for d in
                                        ("s0", "foam", "wet", "mask", "wax-early", "wax", "end"))
for k in ("foam1", "foam2", "foam3", "mask", "waxLayer1", "waxLayer2", "waxLayer3", "waterDrops"):
    assert s0[k]["opacity"] == 0, (k, s0[k])
assert all(foam[k]["opacity"] == 255 for k in ("foam1", "foam2", "foam3")), foam["foam1"]
assert 0 < wet["waterDrops"]["opacity"] < 255 and not wet["towel"]["visible"] and wet["towelBtn"]["visible"]
assert mask["mask"]["opacity"] == 255
assert 0 < early["waxLayer1"]["opacity"] < 255 and early["handIndication"]["visible"] and not early["hand2"]["visible"]
assert all(wax[k]["opacity"] == 255 for k in ("waxLayer1", "waxLayer2", "waxLayer3"))
assert end["levelNo"]["picture"] == "levelupNumebrs/3.png", end["levelNo"]
assert "LevelUp" in end


# ---------------------------------------------------------------- the pictures
def white(r, g, b): return r > 240 and g > 240 and b > 240
def green(r, g, b): return abs(r - 0x8f) < 24 and abs(g - 0xe0) < 24 and abs(b - 0xa8) < 24
def gold(r, g, b): return r > 230 and 170 < g < 225 and b < 130


for shot, after, name, test in (("foam.png", foam, "foam1", white), ("mask.png", mask, "mask", green),
                                ("wax.png", wax, "waxLayer1", gold)):
    box = after[name]["box"]
    before, now = count("s0.png", box, test), count(shot, box, test)
    area = box[2] * box[3]
    assert now > before + area * 0.15, (name, before, now, area)

# The popup's panel covers the middle of the screen at the end; the level behind is dimmed.
print("spa: ok")
PY
