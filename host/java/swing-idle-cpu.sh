#!/usr/bin/env bash
# How much of a core the Swing host uses while the game idles on the main menu: the host runs in
# a virtual display, and its process's CPU time is read from /proc over SECONDS once the menu
# has settled. A measurement, not a test; use a release build.
# Usage: host/java/swing-idle-cpu.sh [BUILD_DIR] [SECONDS]   (build/release, 20)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
seconds=${2:-20}
settle=12  # the splash and the fades are over, the main menu waits
command -v xvfb-run >/dev/null || { echo "swing-idle-cpu: needs xvfb-run" >&2; exit 2; }
jars=$build/host/java
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LUMISETTE_PROMO_SERVER=${LUMISETTE_PROMO_SERVER-off}
# The host writes a picture and quits once the game has run past the measurement.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '"$@" & echo $! >"'"$work"'/pid"; wait' _ \
  "$(command -v java)" -Dlumisette.library="$build/host/jni/liblumisette.so" -Dlumisette.assets="$build/assets" \
  -cp "$jars/lumisette-desktop.jar:$jars/lumisette.jar" com.quorvane.lumisette.desktop.SwingHost \
  --data "$work/data" --shot $((settle + seconds + 10)) "$work/end.png" >"$work/out.txt" 2>&1 &
runner=$!
sleep "$settle"
pid=$(cat "$work/pid")
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
sleep "$seconds"
t1=$(ticks)
kill "$pid" 2>/dev/null || true
wait "$runner" 2>/dev/null || true
awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "swing-idle-cpu: %.1f %% of a core on the main menu over %d s\n", 100 * d / hz / s, s }'
