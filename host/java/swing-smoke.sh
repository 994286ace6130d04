#!/usr/bin/env bash
# The Swing host under a virtual display: it starts the game with its sample feed, draws frames
# and writes the window's picture, which must show the game (not a black or empty window). Then
# a second run plays to the level map, opens the exit dialog with the back key and says yes: the
# window must close and the process exit with 0 by itself (a host that freezes there fails;
# `timeout` only keeps such a host from hanging the suite).
# Usage: swing-smoke.sh JAVA CLASSPATH LIBRARY ASSETS PRELOAD WORK
set -euo pipefail
java=$1 classpath=$2 library=$3 assets=$4 preload=$5 work=$6
command -v xvfb-run >/dev/null || { echo "swing-smoke: no xvfb-run; skipped"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
env=()
if [ -n "$preload" ]; then
  env=(LD_PRELOAD="$preload"
       ASAN_OPTIONS="handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1:detect_leaks=0")
fi
env "${env[@]}" xvfb-run -a -s "-screen 0 1024x768x24" "$java" -Xcheck:jni \
  -Dlumisette.library="$library" -Dlumisette.assets="$assets" -cp "$classpath" \
  com.quorvane.lumisette.desktop.SwingHost --data "$work/data" --sample-feed --shot 2 "$work/window.png" >"$work/out.txt" 2>&1 || {
  cat "$work/out.txt"; exit 1; }
cat "$work/out.txt"
! grep -q 'WARNING' "$work/out.txt"
grep -q 'the sample feed is served at http://127.0.0.1:' "$work/out.txt"
python3 - "$work/window.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", data[16:24])
assert (w, h) == (960, 640), (w, h)
# A black or one-colour window has next to no distinct bytes in its (filtered) rows.
idat = b"".join(data[i + 8:i + 8 + struct.unpack(">I", data[i:i + 4])[0]]
                for i in range(8, len(data)) if data[i + 4:i + 8] == b"IDAT")
raw = zlib.decompress(idat)
assert len(set(raw)) > 32, "the window shows no picture"
print("swing-smoke: the window shows the game")
PY

# Play (374, 402), then back and "yes" (350, 418) on the map's exit dialog; no --shot: only the
# end of the game closes the window.
status=0
env "${env[@]}" timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" "$java" -Xcheck:jni \
  -Dlumisette.library="$library" -Dlumisette.assets="$assets" -cp "$classpath" \
  com.quorvane.lumisette.desktop.SwingHost --data "$work/data" --tap 9 374 402 --key 15 4 --tap 16.5 350 418 \
  >"$work/quit.txt" 2>&1 || status=$?
cat "$work/quit.txt"
[ "$status" = 0 ] || { echo "swing-smoke: the host did not exit with 0 after yes (status $status)"; exit 1; }
grep -q 'the game has ended; closing the window' "$work/quit.txt"
! grep -q 'WARNING' "$work/quit.txt"
echo "swing-smoke: yes in the exit dialog closes the window"
