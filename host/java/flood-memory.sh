#!/usr/bin/env bash
# The process's memory under a flood of host messages from a second thread (FloodMemory.java):
# prints the resident size before the flood, after it, after one step and after nativeDestroy.
# A measurement, not a test; use a release build (the sanitizers' own memory hides the figure).
# Usage: host/java/flood-memory.sh [BUILD_DIR] [LARGE_COUNT SMALL_COUNT]   (build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
shift || true
java=$(command -v java)
jars=$build/host/java
[ -f "$jars/lumisette-bench.jar" ] || { echo "flood-memory: build $build first (target lumisette_bench_jar)" >&2; exit 2; }
export LUMISETTE_PROMO_SERVER=${LUMISETTE_PROMO_SERVER-off}
exec "$java" -Xms128m -Xmx128m -XX:+AlwaysPreTouch -Djava.awt.headless=true \
  -Dlumisette.library="$build/host/jni/liblumisette.so" -Dlumisette.assets="$build/assets" \
  -cp "$jars/lumisette-bench.jar:$jars/lumisette.jar" com.quorvane.lumisette.FloodMemory "$@"
