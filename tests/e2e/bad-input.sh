#!/usr/bin/env bash
# A malformed script stops the runner before anything runs, naming the file and the line; a bad
# option or value is refused with a message. Both exit with 2. A script that waits for a screen
# that never comes does not pass for a finished run: it names the line and exits with 1.
set -euo pipefail
runner=$1
work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work"

printf '# fine so far\n1 tap 10 10\n2 tapp 10 10\n3 quit\n' > bad.script
status=0
"$runner" --headless --demo --script bad.script --data data --trace trace.jsonl 2>err.txt || status=$?
test "$status" = 2
grep -qx "script bad.script:3: unknown verb 'tapp'" err.txt
test ! -e trace.jsonl   # nothing started

status=0
"$runner" --headless --demo --script missing.script --data data 2>err.txt || status=$?
test "$status" = 2
grep -q "script missing.script: cannot be read" err.txt

printf '0.5 tap 1 1\nafter Nowhere +1 quit\n' > stuck.script
status=0
"$runner" --headless --demo --script stuck.script --data data 2>err.txt || status=$?
test "$status" = 1
grep -q "script stuck.script:2: Nowhere did not get ready" err.txt

for args in "--seed x" "--window 10" "--window 0x5" "--until -1" "--banner-height -3" \
            "--interstitial-close soon" "--promo-server ftp://x" "--trace" "--nonsense" "stray"; do
  status=0
  # shellcheck disable=SC2086
  "$runner" --headless --demo $args 2>err.txt || status=$?
  test "$status" = 2 || { echo "exit $status for: $args"; exit 1; }
  grep -q "lumisette: " err.txt || { echo "no message for: $args"; exit 1; }
done
