#!/usr/bin/env bash
# --parental-gate: "More fun!" shows the gate layer and opens nothing when it is cancelled. The
# runner stores the option at each launch, so the next run without it on the same data folder
# opens the address at the tap.
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > gate.script <<'SCRIPT'
after MainMenu +1.5 tap modal/btnOk
+1 tap morefun
+0.5 dump gate.json
+0 tap ParentalGate/cancel
+0.5 dump after.json
+0 quit
SCRIPT
play gate.script gate.jsonl gate.err --parental-gate --data data
printf 'after MainMenu +1.5 tap modal/btnOk\n+1 tap morefun\n+0.5 quit\n' > open.script
play open.script open.jsonl open.err --data data

check <<'PY'
from tracecheck import dump_root, find, load, no_missing, times

gate = load("gate.jsonl")
no_missing(gate)
assert not times(gate, "url"), "an address opened through a cancelled gate"
assert find(dump_root("gate.json"), "ParentalGate"), "no gate over the menu"
assert not find(dump_root("after.json"), "ParentalGate"), "the gate stayed after the cross"
assert times(gate, "set", key="parentalGate", value=True)

opened = load("open.jsonl")
assert [e["url"] for e in opened if e["ev"] == "url"] == ["market://search?q=pub:Quorvane"]
assert times(opened, "set", key="parentalGate", value=False)
print("parental gate: ok")
PY
