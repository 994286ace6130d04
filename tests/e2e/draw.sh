#!/usr/bin/env bash
# --draw composes every frame headless and traces each screen's compose times: one "frames"
# event at each screen's exit and, for the screens still up, just before the final "quit".
# Without --draw there are none. (The times themselves are not checked.)
source "$(dirname "$0")/lib/driver.sh" "$@"

"$runner" --help | grep -q -- "^  --draw\b" || { echo "--help does not list --draw"; exit 1; }
cat > walk.script <<'SCRIPT'
after MainMenu +1 tap playBtn
after GamePlaySceneSelection +1 quit
SCRIPT
play walk.script draw.jsonl draw.err --draw --window 480x320 --data data1
play walk.script plain.jsonl plain.err --data data2

check <<'PY'
import json

def load(name):
    return [json.loads(line) for line in open(name) if line.strip()]

draw, plain = load("draw.jsonl"), load("plain.jsonl")
assert not [e for e in plain if e["ev"] == "frames"], "frames events without --draw"
assert draw[-1]["ev"] == "quit", "the trace does not end with quit"
frames = [(i, e) for i, e in enumerate(draw) if e["ev"] == "frames"]
shown = [e["name"] for e in draw if e["ev"] == "scene" and e["phase"] == "show"]
assert [e["screen"] for _, e in frames] == shown, f"frames for {[e['screen'] for _, e in frames]}, shown {shown}"
for i, e in frames:
    assert set(e) == {"t", "ev", "screen", "n", "median_ms", "p95_ms", "max_ms"}, e
    assert isinstance(e["n"], int) and e["n"] > 0, e
    assert all(isinstance(e[k], (int, float)) for k in ("median_ms", "p95_ms", "max_ms")), e
    assert 0 <= e["median_ms"] <= e["p95_ms"] <= e["max_ms"], e
    before = draw[i - 1]
    exited = before["ev"] == "scene" and before["phase"] == "exit" and before["name"] == e["screen"]
    at_end = all(x["ev"] in ("frames", "quit") for x in draw[i:])
    assert exited or at_end, f"frames of {e['screen']} neither at its exit nor at the end"
# Each frame of the run is counted once: 30 a second from the first frame to the quit.
total = sum(e["n"] for _, e in frames)
expected = round(draw[-1]["t"] * 30)
assert abs(total - expected) <= 2, f"{total} frames counted over {draw[-1]['t']} s"
PY
