#!/usr/bin/env bash
# A photo the desktop host cannot put into the gallery is reported with the real reason, on the
# terminal and in the trace, and the run goes on to its end.
source "$(dirname "$0")/lib/driver.sh" "$@"
mkdir -p data
# The gallery's place is taken by a file.
echo "not a folder" > data/gallery

cat > walk.script <<'SCRIPT'
after DemoStart +0.2 tap badge
+0.2 tap camera
after DemoEnd +1 quit
SCRIPT

play walk.script trace.jsonl stderr.txt --demo --data data

grep -q '"ev":"capture".*"ok":true' trace.jsonl
grep -q 'savePhoto' trace.jsonl
grep -q 'desktop host: could not save the photo.*: Not a directory' stderr.txt
grep -q '"text":"desktop host: could not save the photo.*: Not a directory"' trace.jsonl
! grep -q 'could not save the photo.*Success' stderr.txt
test "$(cat data/gallery)" = "not a folder"
tail -n 1 trace.jsonl | grep -q '"ev":"quit"'
