#!/usr/bin/env bash
# Touches a screen turns away are traced as "refused" with the screen and the reason: a level
# button before the map's buttons are live, a task tapped before its turn, a tool let go before
# its task was done, a touch while the exit dialog has switched touch off. A script that then
# fails names the last refused tap in its error: its line, its node and the reason.
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > refused.script <<'S'
after MainMenu +1 tap playBtn
after GamePlaySceneSelection +1 tap Button_2
after GamePlaySceneSelection +3.5 tap Button_2
after GamePlaySceneSpa +4.5 tap showerBtn
+0.5 tap roseBtn
+1.5 hold sponge
+0.5 release
+0.5 back
+1 tap roseBtn
+0 back
+1 quit
S
play refused.script refused.jsonl refused.err --data data
check <<'PY'
from tracecheck import load, no_missing
t = load("refused.jsonl")
no_missing(t)
got = [(e["screen"], e["reason"]) for e in t if e["ev"] == "refused"]
assert got == [
    ("GamePlaySceneSelection", "the level buttons answer 3 s after the map shows"),
    ("GamePlaySceneSpa", "the task of showerBtn is not ready"),
    ("GamePlaySceneSpa", "sponge was let go before its task was done (it is rubbed over dummy)"),
    ("GamePlaySceneSpa", "touch is switched off"),
], got
PY

# The newcomer's script: the level button tapped too early does nothing, so the level never
# comes; the error says so and names the tap that was turned away.
cat > early.script <<'S'
after MainMenu +1 tap playBtn
after GamePlaySceneSelection +1 tap Button_2
after GamePlaySceneSpa +1 quit
S
if "$runner" --headless --data data --script early.script 2>early.err >/dev/null; then
  echo "a script that never reaches its level did not fail"; exit 1
fi
grep -qF "script early.script:3: GamePlaySceneSpa did not get ready within 120 s; stopping; the last refused tap was line 2 (tap Button_2): GamePlaySceneSelection: the level buttons answer 3 s after the map shows" early.err ||
  { echo "the error does not name the refused tap:"; cat early.err; exit 1; }
echo ok
