#!/usr/bin/env bash
# What the terminal shows. A headless run through the menus into a level writes none of the
# game's own lines to the terminal, while the trace and DATA/lumisette.log have every one of
# them; --verbose shows them too. A hostile host (a message nested 100,000 levels deep, one of
# 10 MB, a storm of bad ones) is refused line by line without stopping the game: the terminal
# folds the storm, the trace keeps at most 8 KB of any message, and the trace ends with quit.
source "$(dirname "$0")/lib/driver.sh" "$@"

python3 - <<'PY'
deep = '{"calling_method_name":"returnFromBanner","calling_method_params":{"a":' + "[" * 100000 + "]" * 100000 + "}}"
huge = '{"calling_method_name":"returnFromBanner","calling_method_params":{"a":"' + "x" * (10 << 20) + '"}}'
lines = [
    "after MainMenu +1.0 drag 900 600 940 620 0.3",
    "+0.5 tap playBtn",
    "after GamePlaySceneSelection +1 host " + deep,
    "+0 host " + huge,
]
lines += ['+0 host {"calling_method_name":"noSuchCallback"}'] * 200
lines += [
    "after GamePlaySceneSelection +3.5 tap Button_2",
    "after GamePlaySceneSpa +0.5 tap 480 320",
    "+0.5 quit",
    '+0 host {"calling_method_name":"afterQuit"}',
]
open("walk.script", "w").write("\n".join(lines) + "\n")
PY

play walk.script trace.jsonl stderr.txt --data data
"$runner" --headless --verbose --until 8 --data data2 2>verbose.txt

check <<'PY'
import json
from tracecheck import load, shows

trace = load("trace.jsonl")
err = open("stderr.txt").read().splitlines()
logfile = open("data/lumisette.log").read()

# The game played on past the hostile messages.
assert shows(trace)[-1] == "GamePlaySceneSpa", shows(trace)

# The game's own lines: all in the trace and the log file, none on the terminal.
own = [e["text"] for e in trace if e["ev"] == "log" and e.get("level") != "warn"]
for line in ("load next scene crash", "enter1", "eye position  = "):
    assert any(t.startswith(line) for t in own), line
    assert line in logfile, line
    assert not any(l.startswith(line) for l in err), (line, err)
assert any(t.isdigit() for t in own), "a digit per touch"
assert not any(l.isdigit() for l in err), err

# The hostile host: refused with the usual line, each reason on the terminal.
assert any("dropped a message from the host (longer than 64 KB)" in l for l in err), err
drops = [l for l in err if "no callback registered under that name" in l]
assert 1 <= len(drops) <= 12, drops
assert any(l.endswith(" times)") and "(repeated " in l for l in drops), drops
assert sum(1 for e in trace if e["ev"] == "log" and "noSuchCallback" in e["text"]) == 200

# Outside text in the trace: at most 8 KB of it, with its length.
inbound = [e for e in trace if e["ev"] == "bridge" and e["dir"] == "in"]
assert max(len(e["json"]) for e in inbound) <= 8192
assert sorted(e["jsonBytes"] for e in inbound if "jsonBytes" in e) == [200073, (10 << 20) + 75]
assert all(len(json.dumps(e)) < 9000 for e in trace)

# The trace ends with quit: the message queued with it is not traced.
assert trace[-1]["ev"] == "quit", trace[-1]
assert not any("afterQuit" in json.dumps(e) for e in trace)

verbose = open("verbose.txt").read()
assert "load next scene crash" in verbose, verbose
PY
