#!/usr/bin/env bash
# A scripted walk through the menus: the store search from more-fun (once per tap), the eyes
# following a drag, play with its banner message and the selection 1.3 s later, level buttons
# silent before 3.0 s, home back to the main menu, the hint hand on the first visit only, and a
# level button opening its level. No lookup of the menus may fail.
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > walk.script <<'SCRIPT'
after MainMenu +1.0 tap morefun
+0.3 tap morefun
+0.5 drag 900 600 940 620 0.3
+0.5 tap playBtn
after GamePlaySceneSelection +0.5 dump sel1.json
+0.5 tap Button_4                      # before the buttons are live: nothing
after GamePlaySceneSelection +3.5 tap buttonMenu/home
after MainMenu +1.0 tap playBtn
after GamePlaySceneSelection +0.5 dump sel2.json
after GamePlaySceneSelection +3.5 tap Button_2
after GamePlaySceneSpa +0.5 quit
SCRIPT

play walk.script trace.jsonl stderr.txt --data data --shots .

check <<'PY'
from tracecheck import bridge, dump_root, find, load, no_missing, shows, times

trace = load("trace.jsonl")

shown = shows(trace)
assert shown == ["Policy", "Splash", "MainMenu", "GamePlaySceneSelection", "MainMenu",
                 "GamePlaySceneSelection", "GamePlaySceneSpa"], shown

no_missing(trace)

# More-fun: the store search once per tap, the main menu still running.
urls = [e for e in trace if e["ev"] == "url"]
assert [u["url"] for u in urls] == ["market://search?q=pub:Quorvane"] * 2, urls

# The eyes follow the drag.
assert any(e["ev"] == "log" and e["text"].startswith("eye position  = ") for e in trace)

# The main menu hides the banner when it is shown; every play press shows it, and the selection
# is shown 1.3 s after the press (one frame of slack). (The host's banner report hides it too.)
sent = [(n, t) for t, n in bridge(trace, "out") if n in ("hideAd", "showAd")]
for when in times(trace, "scene", name="MainMenu", phase="show"):
    assert ("hideAd", when) in sent, (when, sent)
for when in times(trace, "scene", name="GamePlaySceneSelection", phase="show"):
    assert any(n == "showAd" and abs(when - t - 1.3) <= 0.034 + 1e-9 for n, t in sent), (when, sent)

# Level buttons are silent before 3.0 s: no cheer during the first visit's first seconds.
first_ready = times(trace, "scene", name="GamePlaySceneSelection", phase="ready")[0]
cheers = [e["t"] for e in trace if e["ev"] == "effect" and e["file"].startswith("sounds/ex_")]
assert all(t > first_ready + 3.0 for t in cheers), cheers
assert len(cheers) == 1, cheers

# The hint hand: shown on the first visit of the run, hidden on the second.
hand1 = find(dump_root("sel1.json"), "hintHand")
hand2 = find(dump_root("sel2.json"), "hintHand")
assert hand1 and hand2 and hand1["visible"] and not hand2["visible"], (hand1, hand2)
assert [e["value"] for e in trace if e["ev"] == "set" and e["key"] == "hand"] == [0, 1]

# The button numbered 2 opens level 3 about 1.2 s after the cheer.
spa = times(trace, "scene", name="GamePlaySceneSpa", phase="show")[0]
assert abs(spa - cheers[0] - 1.2) <= 0.034 + 1e-9, (cheers, spa)
PY
