#!/usr/bin/env bash
# Without a display the runner says so, plays the built-in demo walk headless and writes a
# picture of each screen it passes into a new folder whose name it prints.
set -euo pipefail
runner=$1
work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$runner" --demo --data data --trace trace.jsonl >out.txt 2>err.txt || status=$?
grep -q "no display\|no window support" out.txt
folder=$(sed -n 's/^lumisette: screenshots in //p' out.txt)
test -n "$folder" && test -d "$folder"
trap 'rm -rf "$folder"' EXIT
ready=$(grep -c '"phase":"ready"' trace.jsonl)
test "$ready" -ge 3   # DemoStart, DemoEnd, DemoStart again
if [ "$status" = 0 ]; then
  test "$(ls "$folder"/*.png | wc -l)" = "$ready"
  ls "$folder" | grep -q "^01-DemoStart.png$"
else
  # A build whose capture cannot write pictures says so and does not report success.
  test "$status" = 1
  grep -q "was not written" err.txt
fi
tail -n 1 trace.jsonl | grep -q '"ev":"quit"'
