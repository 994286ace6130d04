#!/usr/bin/env bash
# ./run's own handling: path options are taken from the caller's folder (the runner is started
# from the repository's root), "-" stays standard output, other values are left alone; the
# build's lines go to standard error and a build with nothing to do says nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$2
rm -rf "$work" && mkdir -p "$work/bin" && cd "$work"
source "$root/scripts/run-lib.sh"

fail() { echo "$*"; exit 1; }
check() {  # CALLER EXPECTED -- ARGS...
  local caller=$1 expected=$2; shift 3
  run_resolve_args "$caller" "$@"
  [ "${run_args[*]}" = "$expected" ] || fail "run $*: got '${run_args[*]}', expected '$expected'"
}
check /home/a "--headless --script /home/a/l3.script --trace -" -- --headless --script l3.script --trace -
check /home/a "--trace=/home/a/t.jsonl --data=/tmp/d" -- --trace=t.jsonl --data=/tmp/d
check /home/a "--shots /home/a/pics --seed 7 --window 1280x800" -- --shots pics --seed 7 --window 1280x800
check /home/a "--record /home/a/r.script --assets /home/a/art --audio-out /home/a/a.wav" -- \
  --record r.script --assets art --audio-out a.wav
check /home/a "--java --shot 3.5 /home/a/s.png --data /home/a/d --width 800" -- --java --shot 3.5 s.png --data d --width 800
check /home/a "--promo-server http://127.0.0.1:1/ --until 10" -- --promo-server http://127.0.0.1:1/ --until 10

# A stand-in for cmake: one build with work, one with none, one that fails.
cat > bin/cmake <<'S'
#!/bin/sh
case "$FAKE_BUILD" in
  work) echo "[0/2] Re-checking globbed directories..."; echo "[1/2] Building CXX object a.o"; echo "[2/2] Linking b" ;;
  none) echo "[0/2] Re-checking globbed directories..."; echo "ninja: no work to do." ;;
  fail) echo "[1/2] Building CXX object a.o"; echo "a.cpp:1: error: nope"; exit 1 ;;
esac
S
chmod +x bin/cmake
PATH="$work/bin:$PATH"
out=$(FAKE_BUILD=work run_build lumisette 2>err) || fail "a build with work failed"
[ -z "$out" ] || fail "the build wrote to standard output: $out"
grep -q "Linking b" err || fail "the build's lines are not on standard error"
grep -q "Re-checking" err && fail "the globbing check line is shown"
out=$(FAKE_BUILD=none run_build lumisette 2>err) || fail "a build with nothing to do failed"
[ -z "$out$(cat err)" ] || fail "a build with nothing to do is not quiet: $out$(cat err)"
if FAKE_BUILD=fail run_build lumisette 2>err; then fail "a failed build was not reported"; fi
grep -q "error: nope" err || fail "a failed build's lines are lost"
echo ok
