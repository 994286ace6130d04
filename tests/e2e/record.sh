#!/usr/bin/env bash
# A scripted play recorded with --record and played again: the level selection's exit dialog
# opened and closed with the back key, the news level rebuilt by a reload, taps, a hold with a
# move and a release, drags, the app sent to the background and back, a message from the Java
# side, the level-complete popup's next. The replay of the recording must give the same screens
# and the same bridge messages at the same times, and a recording of the replay must be the
# same script.
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > play.script <<'SCRIPT'
after MainMenu +1.0 tap playBtn
after GamePlaySceneSelection +1 back
+1 back
after GamePlaySceneSelection +3.5 tap Button_0
after GamePlaySceneNews +1 reload
after GamePlaySceneNews +5.5 tap btns/ring1
+2 background
+1.5 foreground
+7.7 tap btns/ring2
+4.0 tap mobile/mobile/four
+0.2 tap mobile/mobile/one
+0.2 tap mobile/mobile/nine
+0.2 tap mobile/mobile/six
+5.2 host {"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"100"}}
+6.0 tap btns/ring3
+2.1 hold lipStick
+0.1 move 560 380
+0.1 release
+0.5 drag glasses bagPart 0.5
+1.5 drag ring bagPart 0.5
+1.5 drag lipStick bagPart 0.5
+1.5 drag crown bagPart 0.5
+1.5 drag purse bagPart 0.5
+1.5 drag makeUpBox bagPart 0.5
+1.5 drag lotion bagPart 0.5
+6.0 tap LevelUp/next
after GamePlaySceneDressUp +0.5 quit
SCRIPT

# A recording that cannot be written stops the runner before anything runs.
status=0
"$runner" --headless --script play.script --data data0 --record no/such/folder/x.script 2>err.txt || status=$?
test "$status" = 2
grep -qx "lumisette: --record: cannot write no/such/folder/x.script" err.txt

play play.script play.jsonl play.err --data data1 --record recorded.script
play recorded.script replay.jsonl replay.err --data data2 --record again.script

check <<'PY'
import re

from tracecheck import load, scene_times

def seen(name):
    return [(e["t"], e["ev"], e.get("name"), e.get("phase"), e.get("dir"), e.get("json"))
            for e in load(name) if e["ev"] in ("scene", "bridge", "quit")]

play, replay = seen("play.jsonl"), seen("replay.jsonl")
assert play == replay, next((a, b) for a, b in zip(play + [None], replay + [None]) if a != b)

trace = load("play.jsonl")
# The play went where the script meant: the news twice (the reload), its popup's next to level 2.
assert len(scene_times(trace, "GamePlaySceneNews", "ready")) == 2
assert scene_times(trace, "GamePlaySceneDressUp", "ready")
assert any(e["ev"] == "bridge" and "returnFromBanner" in e["json"] and e["t"] > 20 for e in trace)

def commands(name):
    return [l for l in open(name).read().splitlines() if l and not l.startswith("#")]

recorded = commands("recorded.script")
assert recorded == commands("again.script"), "a recording of the replay differs"
verbs = {re.sub(r"^(after \S+ )?\+\S+ ", "", l).split(" ")[0] for l in recorded}
assert verbs == {"down", "move", "up", "back", "reload", "background", "foreground", "host", "quit"}, verbs
assert sum(l.startswith("after GamePlaySceneNews +") for l in recorded) > 20, recorded
assert recorded[-1].startswith("after GamePlaySceneDressUp +0.5"), recorded[-1]
PY
