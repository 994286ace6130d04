#!/usr/bin/env bash
# --parental-gate: "More fun!" shows the gate layer and opens nothing when it is cancelled. The
# runner stores the option at each launch, so the next run without it on the same data folder
# opens the address at the tap.
set -euo pipefail
e2e=$(cd "$(dirname "$0")" && pwd)
runner=$1
work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work"

cat > gate.script <<'SCRIPT'
after MainMenu +1.5 tap modal/btnOk
+1 tap morefun
+0.5 dump gate.json
+0 tap ParentalGate/cancel
+0.5 dump after.json
+0 quit
SCRIPT
"$runner" --headless --parental-gate --script gate.script --data data --trace gate.jsonl 2>gate.err
printf 'after MainMenu +1.5 tap modal/btnOk\n+1 tap morefun\n+0.5 quit\n' > open.script
"$runner" --headless --script open.script --data data --trace open.jsonl 2>open.err

PYTHONPATH="$e2e" PYTHONDONTWRITEBYTECODE=1 python3 - <<'PY'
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
