#!/usr/bin/env bash
# The same pixels on both processors: one scripted walk (the main menu, the level map, then
# every level in turn through the levels' next buttons) is played headless by the host's runner
# and by the cross-compiled one (under the emulator), with the same seed, and every screenshot
# of the one must have the pixels of the other's; and a short walk on a frame of 1.5 times the
# design size, which draws the 2x pictures.
# Usage: same-pixels.sh HOST_RUNNER TARGET_RUNNER WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=$(realpath "$1")
target=$(realpath "$2")
work=$3
rm -rf "$work" && mkdir -p "$work/host" "$work/target" && cd "$work"

source "$here/lib/level-walk.sh"
{
  level_walk
  echo "+0.5 quit"
} > walk.script
{
  echo "after MainMenu +1.5 shot mainmenu-2x.png"
  echo "+0.1 tap playBtn"
  echo "after GamePlaySceneSelection +3.5 shot selection-2x.png"
  echo "+0.1 tap bg/Button_5"
  echo "+8 shot level6-2x.png"
  echo "+0.5 quit"
} > walk-2x.script

for side in host target; do
  runner=$host
  [ "$side" = target ] && runner=$target
  "$runner" --headless --seed 7 --script walk.script --data "$side/data" --shots "$side" \
    --trace "$side/trace.jsonl" 2>"$side/stderr.txt" || {
    echo "the $side runner failed:"; cat "$side/stderr.txt"; exit 1
  }
  "$runner" --headless --seed 7 --script walk-2x.script --window 1440x960 --data "$side/data-2x" --shots "$side" \
    --trace "$side/trace-2x.jsonl" 2>"$side/stderr-2x.txt" || {
    echo "the $side runner failed at 1440x960:"; cat "$side/stderr-2x.txt"; exit 1
  }
done

shots=(mainmenu selection level1 level2 level3 level4 level5 level6 level7 level8 level9 level10
       mainmenu-2x selection-2x level6-2x)
failed=0
for s in "${shots[@]}"; do
  for side in host target; do
    [ -f "$side/$s.png" ] || { echo "the $side runner wrote no $s.png"; failed=1; }
  done
  [ -f "host/$s.png" ] && [ -f "target/$s.png" ] || continue
  python3 "$here/pngsame.py" "host/$s.png" "target/$s.png" || failed=1
done
[ "$failed" = 0 ] || exit 1
echo "same pixels: ${#shots[@]} screenshots"
