#!/usr/bin/env bash
# Without a display the runner says so and walks through every screen headless: one named
# picture per screen (each level past its loading screen), in one folder under the data folder
# that it names and reuses, the last walk's pictures replaced. The demo walks its own screens.
source "$(dirname "$0")/lib/driver.sh" "$@"

walk() {  # OUT-PREFIX [OPTIONS...]
  local out=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR="$work/tmp" "$runner" --data data --trace "$out.jsonl" "$@" \
    >"$out.out" 2>"$out.err"
}
mkdir -p tmp data/screenshots
touch data/screenshots/99-Stale.png data/screenshots/notes.txt
walk game
grep -q "no display\|no window support" game.out
folder=$(sed -n 's/^lumisette: screenshots in //p' game.out)
test "$folder" = "$work/data/screenshots"
test ! -e data/screenshots/99-Stale.png && test -e data/screenshots/notes.txt
test -z "$(ls tmp)"   # no folder of its own in the temporary folder

screens="01-Policy 02-Splash 03-MainMenu 04-GamePlaySceneSelection 05-GamePlaySceneNews
06-GamePlaySceneDressUp 07-GamePlaySceneSpa 08-GamePlaySceneRelaxing 09-GamePlaySceneHairColor
10-GamePlaySceneMakeUp 11-GamePlaySceneDesignerShop 12-GamePlaySceneShopping
13-GamePlayScenePhotoShooting 14-GamePlaySceneFashion 15-exitMenu"
want=$(for s in $screens; do echo "$s.png"; done | sort)
test "$(ls "$folder" | grep '\.png$' | sort)" = "$want"
cp "$folder/07-GamePlaySceneSpa.png" spa-first.png

# Again: the same folder, the same names, every picture written anew.
sleep 1.1
walk again
test "$(sed -n 's/^lumisette: screenshots in //p' again.out)" = "$folder"
test "$(ls "$folder" | grep '\.png$' | sort)" = "$want"
test -z "$(find "$folder" -name '*.png' ! -newer game.jsonl)"
cmp -s spa-first.png "$folder/07-GamePlaySceneSpa.png"   # the walk is the same each time

check <<'PY'
from tracecheck import load, no_missing, scene_time, times

t = load("game.jsonl")
no_missing(t)
assert t[-1]["ev"] == "quit", t[-1]
# Each level's picture (7 s after it got ready) comes after its loading screen has closed.
closed = times(t, "set", key="isOnLoading", value=False)
for name in ["News", "DressUp", "Spa", "Relaxing", "HairColor", "MakeUp", "DesignerShop", "Shopping",
             "PhotoShooting", "Fashion"]:
    ready = scene_time(t, "GamePlayScene" + name, "ready")
    assert any(ready < c < ready + 7 for c in closed), (name, ready, closed)
# The title screen's picture comes after the privacy notice was closed.
assert times(t, "set", key="isAdShowing", value=False), "the privacy notice stayed up"
PY

# The demo's walk: its two screens.
walk demo --demo
test "$(ls data/screenshots | grep '\.png$' | sort | tr '\n' ' ')" = "01-DemoStart.png 02-DemoEnd.png 03-DemoStart.png "
tail -n 1 demo.jsonl | grep -q '"ev":"quit"'
