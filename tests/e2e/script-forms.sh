#!/usr/bin/env bash
# The script forms a newcomer reaches for: `rub TOOL on TARGET` takes the spa's sponge, rubs it
# across the girl until the shampoo is done and lets go, and plays the relaxing level's five
# rubbing tasks as docs/script-nodes.md lists them (a towel taken by its button, the massage
# hand by the girl's back); a misspelt node ends the run with one error that names the line and
# the nearest names, and no other line before it.
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > rub.script <<'S'
after MainMenu +1 tap playBtn
after GamePlaySceneSelection +3.5 tap bg/Button_2
after GamePlaySceneSpa +4.5 tap roseBtn
+1.5 rub sponge on dummy
+1 quit
S
play rub.script rub.jsonl rub.err --until 60 --data data
check <<'PY'
from tracecheck import effect_events, load, no_missing
t = load("rub.jsonl")
no_missing(t)
files = [e["file"] for e in effect_events(t, 0, 1e9)]
shampoo = files.index("sounds/spa-scene/shampoo.mp3")
assert files[shampoo + 1:shampoo + 3] == ["sounds/completion.mp3", "sounds/spa-scene/speaking/when-shampoo-rub.mp3"], files
PY

cat > relaxing.script <<'S'
after MainMenu +1 tap playBtn
after GamePlaySceneSelection +3.5 tap Button_3
after GamePlaySceneRelaxing +5.7 rub soap on dummy
+0.5 tap showerBtn
+5 rub towelBtn on dummy
+1.6 rub brush on dummy
+0.5 tap showerBtn
+5 rub towelBtn on dummy
+1 tap oilSponge
+3.2 rub dummy on dummy
+1 quit
S
play relaxing.script relaxing.jsonl relaxing.err --data data
check <<'PY'
from tracecheck import effect_events, load, no_missing
t = load("relaxing.jsonl")
no_missing(t)
files = [e["file"] for e in effect_events(t, 0, 1e9)]
# Soap, two showers, two towels, the mask and the massage: each ends with the completion sound.
assert files.count("sounds/completion.mp3") == 7, files
PY

cat > typo.script <<'S'
after MainMenu +1 tap playBtn
after GamePlaySceneSelection +3.5 tap bg/Button_2
after GamePlaySceneSpa +4.5 tap rosBtn
S
if "$runner" --headless --until 60 --data data --script typo.script 2>typo.err >/dev/null; then
  echo "a misspelt node did not fail the run"; exit 1
fi
grep -q "typo.script:3: no node 'rosBtn' in the running screen GamePlaySceneSpa (did you mean roseBtn?)" typo.err ||
  { echo "the error does not name the nearest node:"; cat typo.err; exit 1; }
if grep -q "missing child" typo.err; then echo "the missing node is printed twice:"; cat typo.err; exit 1; fi
echo ok
