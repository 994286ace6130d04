#!/usr/bin/env bash
# Every level opens from the map and leads home again, and the map answers touches after each
# return; then the levels' own next buttons lead from level 1 to level 10 in turn. No lookup
# may fail on the way.
source "$(dirname "$0")/lib/driver.sh" "$@"

home_of() { [ "$1" = 1 ] && echo back_btn || echo home; }
next_of() { [ "$1" = 1 ] && echo next_btn || echo next; }
LEVELS="${LEVELS:-1 2 3 4 5 6 7 8 9 10}"

{
  echo "after MainMenu +1 tap playBtn"
  for n in $LEVELS; do
    echo "after GamePlaySceneSelection +3.5 tap bg/Button_$((n - 1))"
    echo "+4 tap $(home_of "$n")"
  done
  echo "after GamePlaySceneSelection +1 quit"
} > home.script

{
  echo "after MainMenu +1 tap playBtn"
  echo "after GamePlaySceneSelection +3.5 tap bg/Button_0"
  for n in 1 2 3 4 5 6 7 8 9; do echo "+4 tap $(next_of "$n")"; done
  echo "+2 quit"
} > next.script

play home.script home.jsonl home.err --data data1
play next.script next.jsonl next.err --data data2

LEVELS="$LEVELS" check <<'PY'
import os

from tracecheck import load, no_missing, shows

classes = {1: "GamePlaySceneNews", 2: "GamePlaySceneDressUp", 3: "GamePlaySceneSpa", 4: "GamePlaySceneRelaxing",
           5: "GamePlaySceneHairColor", 6: "GamePlaySceneMakeUp", 7: "GamePlaySceneDesignerShop",
           8: "GamePlaySceneShopping", 9: "GamePlayScenePhotoShooting", 10: "GamePlaySceneFashion"}
levels = [int(n) for n in os.environ["LEVELS"].split()]

def shown(name):
    trace = load(name)
    no_missing(trace)
    return shows(trace)

got = shown("home.jsonl")
want = ["Policy", "Splash", "MainMenu", "GamePlaySceneSelection"]
for n in levels:
    want += [classes[n], "GamePlaySceneSelection"]
assert got == want, got

got = shown("next.jsonl")
want = ["Policy", "Splash", "MainMenu", "GamePlaySceneSelection"] + [classes[n] for n in range(1, 11)]
assert got == want, got
print("all levels: ok")
PY
