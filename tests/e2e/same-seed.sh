#!/usr/bin/env bash
# Two runs with the same seed and script write the same trace, byte for byte; another seed
# changes the game's random draws.
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > walk.script <<'SCRIPT'
after DemoStart +0.3 rub badge 6
+0.2 tap badge
after DemoEnd +0.2 back
after DemoStart +1 quit
SCRIPT

run() {  # seed, name
  play walk.script "$2.jsonl" /dev/null --demo --seed "$1" --data "data-$2"
}
run 5 a
run 5 b
run 6 c
cmp a.jsonl b.jsonl
! cmp -s a.jsonl c.jsonl
grep -q '"ev":"scene","name":"DemoStart","phase":"ready"' a.jsonl
