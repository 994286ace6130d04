#!/usr/bin/env bash
# The same game with either C++ library: a runner built with LLVM's library (libc++) plays the
# same seeded walks as the usual one (GCC's library) and must write the same trace, byte for
# byte, and the same pictures. The walks draw at random where the game does: the level
# selection's cheer, the levels' chatter and stars, the exit dialog's row, the demo's particles.
# Usage: libcxx-same-trace.sh USUAL_RUNNER LIBCXX_RUNNER WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usual=$(realpath "$1")
libcxx=$(realpath "$2")
work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work"

source "$here/lib/level-walk.sh"
{
  level_walk
  echo "+0.5 back"
  echo "+1 back"
  echo "+1.5 shot exit.png"
  echo "+0.5 quit"
} > levels.script
cat > demo.script <<'SCRIPT'
after DemoStart +0.3 rub badge 6
+0.2 tap badge
+0.4 shot demo.png
after DemoEnd +0.2 back
after DemoStart +1 quit
SCRIPT

failed=0
play() {  # name, seed, script, extra runner options...
  local name=$1 seed=$2 script=$3
  shift 3
  for side in usual libcxx; do
    local runner=$usual
    [ "$side" = libcxx ] && runner=$libcxx
    mkdir -p "$side/$name"
    "$runner" --headless --seed "$seed" --script "$script" --data "$side/$name/data" --shots "$side/$name" \
      --trace "$side/$name/trace.jsonl" "$@" 2>"$side/$name/stderr.txt" || {
      echo "$name: the $side runner failed:"; cat "$side/$name/stderr.txt"; failed=1; return
    }
  done
  if ! cmp -s "usual/$name/trace.jsonl" "libcxx/$name/trace.jsonl"; then
    echo "$name: the traces differ:"
    diff "usual/$name/trace.jsonl" "libcxx/$name/trace.jsonl" | head -n 20
    failed=1
  fi
  for shot in "usual/$name"/*.png; do
    [ -f "$shot" ] || continue
    python3 "$here/pngsame.py" "$shot" "libcxx/$name/$(basename "$shot")" || failed=1
  done
}
play levels-7 7 levels.script
play levels-11 11 levels.script
play demo-5 5 demo.script --demo --lenient
[ "$failed" = 0 ] || exit 1
echo "same traces with either C++ library: levels (seeds 7, 11), demo (seed 5)"
