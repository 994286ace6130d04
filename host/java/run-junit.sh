#!/usr/bin/env bash
# Runs one JUnit class on a real JVM with -Xcheck:jni; any warning of the JNI checker fails it.
# The Java heap is fixed and touched up front, so the process's memory shows the native side's.
# Usage: run-junit.sh JAVA CLASSPATH LIBRARY ASSETS PRELOAD CLASS
set -uo pipefail
java=$1 classpath=$2 library=$3 assets=$4 preload=$5 class=$6
out=$(mktemp)
trap 'rm -f "$out"' EXIT

env=()
if [ -n "$preload" ]; then
  # The sanitizer's runtime goes first; the JVM's own signal use (null checks, safepoints) must
  # reach the JVM, and what the JVM allocates for good is not a leak of ours. A small
  # quarantine keeps the memory measurements meaningful.
  env=(LD_PRELOAD="$preload"
       ASAN_OPTIONS="handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1:detect_leaks=0:quarantine_size_mb=8:abort_on_error=0")
fi

env "${env[@]}" "$java" -Xcheck:jni -Xms128m -Xmx128m -XX:+AlwaysPreTouch -Djava.awt.headless=true \
  -Dlumisette.library="$library" -Dlumisette.assets="$assets" \
  -cp "$classpath" org.junit.runner.JUnitCore "$class" 2>&1 | tee "$out"
status=${PIPESTATUS[0]}

if grep -q 'WARNING' "$out"; then
  echo "run-junit: the JNI checker warned (above); failing" >&2
  exit 1
fi
exit "$status"
