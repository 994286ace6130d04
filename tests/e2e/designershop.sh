#!/usr/bin/env bash
# A play-through of level 7, the tailor's designer shop, entered from the level selection: a tap
# on the cloth before the intro is over (nothing), then the cloth, the pencil, the chalk, the
# scissors and their two cuts, the machine, the measuring and the fitting; the stone menu opened
# twice with a tick tapped while it is open (nothing), and the tick that brings the popup 1.3 s
# later; its next leads to level 8. The trace must hold the level's sounds in their order, one
# click per step, the interstitial's preparation and no failed lookup; the shots are kept for a
# look.
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > shop.script <<'SCRIPT'
after MainMenu +1.0 tap playBtn
after GamePlaySceneSelection +3.5 tap bg/Button_6
after GamePlaySceneDesignerShop +10.5 tap selectedCloth     # the intro is not over: nothing
after GamePlaySceneDesignerShop +11.0 tap selectedCloth
+4.2 shot 01-table.png
+0 tap ring1
+1.5 shot 02-pencil.png
+2.4 tap chalk
+1.5 shot 03-chalk.png
+1.5 tap ring2
+3.5 tap scissor
+3.0 tap scissor
+3.0 shot 04-second-cut.png
+4.5 tap machineBtn
+2.0 shot 05-sewing.png
+9.0 tap girl2
+3.0 shot 06-measuring.png
+7.0 tap mainGirl
+2.5 shot 07-fitting.png
+4.0 tap ring3
+0.5 shot 08-stones.png
+0 tap gridStone2
+0.5 tap ring3
+0.3 tap tickBtn                                           # the menu is open: nothing
+0.3 tap gridStone5
+0.5 shot 09-stone.png
+0 tap tickBtn
+3.0 shot 10-popup.png
+0 dump end.json
+0.5 tap LevelUp/next
after GamePlaySceneShopping +0.5 quit
SCRIPT

play shop.script trace.jsonl stderr.txt --data data --shots . --until 200

check <<'PY'
from tracecheck import (dump_root, effect_events, find, first, level_times, load, no_missing,
                        played_in_order, scene_times, sent)

trace = load("trace.jsonl")
no_missing(trace)

show, ready, leave = level_times(trace, "GamePlaySceneDesignerShop")
effects = effect_events(trace, ready, leave)
files = [e["file"] for e in effects]

# The level's sounds, in the order of its steps.
played_in_order(effects, [
    "sounds/tailor-shop/speaking/start.mp3", "sounds/tailor-shop/speaking/when-tailor-see-girl.mp3",
    "sounds/popups3/tailor-shop-popup.mp3", "sounds/tailor-shop/speaking/pencil-draw.mp3",
    "sounds/tailor-shop/PencilSounds.mp3", "sounds/completion.mp3", "sounds/tailor-shop/speaking/scissor.mp3",
    "sounds/tailor-shop/scissor-loop.mp3", "sounds/expressions/socool.mp3", "sounds/expressions/hohoi.mp3",
    "sounds/tailor-shop/speaking/when-cut-dress.mp3", "sounds/expressions/wawow.mp3",
    "sounds/tailor-shop/sewing-machine.mp3", "sounds/popups3/tailor-shop.mp3",
    "sounds/tailor-shop/while-measurement.mp3", "sounds/tailor-shop/speaking/when-girl-go-on-tailor-seat.mp3",
    "sounds/popups3/tailor-shop-2.mp3", "sounds/tailor-shop/stone-apply.mp3",
    "sounds/tailor-shop/speaking/ilikeit.mp3", "sounds/tailor-shop/speaking/cool.mp3",
    "sounds/congratulation.mp3"])
assert abs(first(effects, "sounds/tailor-shop/speaking/start.mp3") - ready - 3.0) < 0.04
# The tool sounds loop until the step's burst stops them.
for e in effects:
    if e["file"] in ("sounds/tailor-shop/PencilSounds.mp3", "sounds/tailor-shop/scissor-loop.mp3",
                     "sounds/tailor-shop/sewing-machine.mp3", "sounds/tailor-shop/while-measurement.mp3"):
        assert e["loop"], e

# One click for each of the fourteen steps (the second menu and stone among them) and the popup's
# next; the early cloth and the tick under the open menu gave none.
clicks = [e["t"] for e in effects if e["file"] == "sounds/selection.mp3"]
assert len(clicks) == 14 + 1, clicks
assert clicks[0] - ready > 10.87, (clicks[0], ready)
assert files.count("sounds/tailor-shop/stone-apply.mp3") == 2, files

# The popup comes 1.3 s after the tick (the last click before the popup's own).
popup = first(effects, "sounds/congratulation.mp3")
assert abs(popup - clicks[-2] - 1.3) < 0.05, (clicks[-2], popup)

# The interstitial is prepared when the level is shown.
out = sent(trace, show, leave)
assert "requestAdMobInterstitial" in out, out

# The popup's next leads to level 8.
assert scene_times(trace, "GamePlaySceneShopping", "show"), "next did not lead to level 8"

root = dump_root("end.json")
shop = find(root, "GamePlaySceneDesignerShop")
assert find(shop, "stoneOnDress")["picture"] == "designerShop/stones/5.png"
assert find(shop, "dressHanging")["visible"]
for hidden in ("tickBtn", "ring3", "grid", "cloth4Stitch", "gridStone5"):
    assert not find(shop, hidden)["visible"], hidden
assert find(root, "LevelUp") is not None
PY
