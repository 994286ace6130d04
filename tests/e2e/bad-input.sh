#!/usr/bin/env bash
# A malformed script stops the runner before anything runs, naming the file and the line; a bad
# option or value is refused with a message. Both exit with 2; so do an "after" that names no
# screen (the message lists them) and a shot or dump outside --shots. A script that waits for a
# screen that never comes, a node that is not there, a finger that is not down or a line not
# reached before --until do not pass for a finished run: the line is named and the exit is 1
# (--lenient keeps them as warnings).
source "$(dirname "$0")/lib/driver.sh" "$@"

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

# "after" names a screen of the game, or the parse fails listing them.
printf '0.5 tap 1 1\nafter Spa +1 quit\n' > spa.script
status=0
"$runner" --headless --script spa.script --data data 2>err.txt || status=$?
test "$status" = 2
grep -q "script spa.script:2: after: no screen is named 'Spa'; the screens are Policy, Splash, MainMenu, GamePlaySceneSelection, GamePlaySceneNews, .*GamePlaySceneSpa, .*GamePlaySceneFashion$" err.txt
status=0
"$runner" --headless --demo --script spa.script --data data 2>err.txt || status=$?
test "$status" = 2
grep -q "the screens are DemoStart, DemoEnd$" err.txt

# "shot" and "dump" write inside --shots only.
for line in "1 shot /tmp/x.png" "1 shot ../x.png" "1 dump a/../../x.json"; do
  printf '%s\n' "$line" > out.script
  status=0
  "$runner" --headless --demo --script out.script --data data --shots shots 2>err.txt || status=$?
  test "$status" = 2 || { echo "exit $status for: $line"; exit 1; }
  grep -q "script out.script:1: .* must stay inside the output folder" err.txt
done
printf '0.1 shot deep/er/a.png\n+0 quit\n' > inside.script
"$runner" --headless --demo --script inside.script --data data --shots shots 2>err.txt
test -s shots/deep/er/a.png

# A screen of the game that never comes: the line is named after a long wait, exit 1.
printf '0.5 tap 1 1\nafter GamePlaySceneSpa +1 quit\n' > stuck.script
status=0
"$runner" --headless --script stuck.script --data data 2>err.txt || status=$?
test "$status" = 1
grep -q "script stuck.script:2: GamePlaySceneSpa did not get ready" err.txt

# Lines that cannot act end the run with exit 1 and name the line; --lenient only warns.
strict_case() {  # SCRIPT-TEXT EXPECTED-MESSAGE [OPTIONS...]
  local text=$1 message=$2
  shift 2
  printf '%b' "$text" > case.script
  status=0
  "$runner" --headless --demo --script case.script --data data "$@" 2>err.txt || status=$?
  test "$status" = 1 || { echo "exit $status for: $text"; exit 1; }
  grep -q "^script case.script:$message" err.txt || { echo "no '$message' for: $text"; cat err.txt; exit 1; }
  status=0
  "$runner" --headless --demo --lenient --script case.script --data data "$@" 2>err.txt || status=$?
  test "$status" = 0 || { echo "lenient exit $status for: $text"; exit 1; }
  grep -q "script case.script:$message" err.txt
}
strict_case '0.5 tap 1 1\n+0.5 tap noSuchNode\n+1 quit\n' "2: no node 'noSuchNode' in the running screen DemoStart"
strict_case '0.5 drag 1 1 start/noSuch\n+1 quit\n' "1: no node 'start/noSuch'"
strict_case '0.5 moves badge 3\n+1 quit\n' "1: moves with no finger down"
strict_case '0.5 tap badge\n+0.2 release\n+1 quit\n' "2: release with no finger down"
strict_case '0.5 tap 1 1\n9 tap 2 2\n' "2: not reached before --until 3" --until 3

for args in "--seed x" "--window 10" "--window 0x5" "--until -1" "--banner-height -3" \
            "--interstitial-close soon" "--promo-server ftp://x" "--trace" "--nonsense" "stray"; do
  status=0
  # shellcheck disable=SC2086
  "$runner" --headless --demo $args 2>err.txt || status=$?
  test "$status" = 2 || { echo "exit $status for: $args"; exit 1; }
  grep -q "lumisette: " err.txt || { echo "no message for: $args"; exit 1; }
done
