#!/usr/bin/env bash
# A scripted run of the demo application: the screens' phases in order, stored settings, log
# lines, a tap reaching the touch listener, the background freezing the game (its 2 s wait
# resumes after the foreground), the desktop host's answers on the virtual clock, a node the
# script names but the screen lacks (skipped with --lenient), a node dump, and the trace's form.
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > walk.script <<'SCRIPT'
# DemoStart is ready at 0; it fades to DemoEnd after 2 s of running time.
after DemoStart +0.5 tap badge       # the badge asks for an interstitial
+0.2 tap 10 10
1.5 background
+2 foreground                        # 2 s frozen: the fade starts at 4.0, not 2.0
after DemoEnd +0.3 dump end.json
+0 tap nothere
+0 host {"calling_method_name":"fromScript","calling_method_params":{"bundleid":"#7"}}
+0.1 back
after DemoStart +0.5 drag 100 100 badge 0.2
+0 quit
SCRIPT

play walk.script trace.jsonl stderr.txt --demo --lenient --data data --interstitial-close 0.5

check <<'PY'
import json

from tracecheck import load, times

trace = load("trace.jsonl")
last = -1.0
for e in trace:
    assert set(("t", "ev")) <= e.keys(), e
    assert e["t"] >= last, f"time goes back at {e}"
    assert round(e["t"], 3) == e["t"], e
    last = e["t"]

def at(ev, **fields):
    return times(trace, ev, **fields)

scenes = [(e["name"], e["phase"], e["t"]) for e in trace if e["ev"] == "scene"]
assert scenes == [
    ("DemoStart", "show", 0.0), ("DemoStart", "ready", 0.0),
    ("DemoEnd", "show", 4.0), ("DemoStart", "exit", 4.5), ("DemoEnd", "ready", 4.5),
    ("DemoStart", "show", 4.933), ("DemoEnd", "exit", 5.433), ("DemoStart", "ready", 5.433),
], scenes

# The tap at 0.5 goes down on the next frame and up on the one after.
assert at("log", text="demo: touch at 700 160") == [0.533]
assert at("set", key="demoTaps", type="int", value=1) == [0.567]
assert at("set", key="demoLaunched", type="bool", value=True) == [0.0]
assert at("log", text="demo: touch at 10 10") == [0.767]

# Frozen between background and foreground: nothing of the game's happens.
assert at("log", text="demo: background") == [1.5] and at("log", text="demo: foreground") == [3.5]
assert not [e for e in trace if 1.5 < e["t"] < 3.5], "events while in the background"

# The host: the interstitial closes 0.5 s after it is asked for; the banner is answered at once.
asked = at("bridge", dir="out", json='{"calling_method_name":"loadAdMobInterstitial","calling_method_params":{"bundleid":"loadADMob"}}')
closed = at("bridge", dir="in", json='{"calling_method_name":"onCloseReturn"}')
assert asked[0] == 0.567 and closed == [1.067], (asked, closed)
assert at("bridge", dir="in", json='{"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"100"}}') == [4.033]
assert at("bridge", dir="in", json='{"calling_method_name":"fromScript","calling_method_params":{"bundleid":"#7"}}') == [4.833]

# A node the screen lacks: reported, and the tap skipped.
assert at("missing", what="child", name="nothere") == [4.8]
assert any(e["ev"] == "log" and e["text"].startswith("script walk.script:7: no node 'nothere'") for e in trace)

# The back key and the drag's end reach the listeners; quit comes with the frame after the drag.
assert at("log", text="demo: back key") == [4.933]
assert at("set", key="demoTaps", type="int", value=2) == [6.167]
assert trace[-1] == {"t": 6.167, "ev": "quit"}, trace[-1]

dump = json.load(open("end.json"))
assert dump["scene"] == "DemoEnd" and dump["t"] == 4.8
layer = dump["root"]["children"][0]
assert layer["name"] == "DemoEnd" and layer["type"] == "layer"
back = next(c for c in layer["children"] if c["name"] == "back")
assert back["type"] == "sprite" and back["picture"] == "demo/back.png" and back["visible"] and back["opacity"] == 255
x, y, w, h = back["box"]
assert abs(x + w / 2 - 480) < 0.01 and abs(y + h / 2 - 200) < 0.01 and w > 80, back["box"]
PY
test -s data/settings.db
grep -q "script walk.script:7: no node 'nothere'" stderr.txt
