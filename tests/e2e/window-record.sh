#!/usr/bin/env bash
# --record in a real window (SDL on a virtual X display): clicks, F5 and Escape given to the
# window as the X server's own input are written as a script, and the headless runner's replay
# of it gives the same screens and bridge messages at the same times as the window did. Plays
# on real time (about 20 s); without Xvfb or the X test extension it says so and passes.
source "$(dirname "$0")/lib/driver.sh" "$@"

if ! command -v Xvfb >/dev/null || ! python3 -c 'import ctypes; ctypes.CDLL("libXtst.so.6")' 2>/dev/null; then
  echo "window-record: no Xvfb or libXtst here; skipped"
  exit 0
fi

cat > press.py <<'PY'
# Moves the pointer, clicks and presses keys through the X test extension, as a player would.
# After each action it waits for the recording to grow, and tries the action again (up to three
# times) when it does not: on a loaded machine the window may not have been listening yet.
import ctypes, sys, time
x11, xtst = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
d = ctypes.c_void_p(x11.XOpenDisplay(sys.argv[1].encode()))
assert d.value, "no display"
recording = sys.argv[2]
def flush(pause):
    x11.XFlush(d)
    time.sleep(pause)
def click(x, y):
    xtst.XTestFakeMotionEvent(d, -1, x, y, 0); flush(0.1)
    xtst.XTestFakeButtonEvent(d, 1, 1, 0); flush(0.05)
    xtst.XTestFakeMotionEvent(d, -1, x + 6, y + 3, 0); flush(0.1)
    xtst.XTestFakeButtonEvent(d, 1, 0, 0); flush(0.05)
def key(sym):
    code = x11.XKeysymToKeycode(d, sym)
    xtst.XTestFakeKeyEvent(d, code, 1, 0); flush(0.1)
    xtst.XTestFakeKeyEvent(d, code, 0, 0); flush(0.05)
def lines():
    with open(recording) as f:
        return sum(1 for l in f if l.strip() and not l.startswith("#"))
for step in sys.argv[3:]:
    kind, _, arg = step.partition(":")
    if kind == "wait":
        time.sleep(float(arg))
        continue
    for attempt in range(3):
        before = lines()
        if kind == "click": click(*map(int, arg.split(",")))
        elif kind == "f5": key(0xFFC2)
        elif kind == "escape": key(0xFF1B)
        deadline = time.time() + 8
        while lines() == before and time.time() < deadline:
            time.sleep(0.1)
        if lines() > before:
            break
        print(f"press: {step} reached no recording; again", file=sys.stderr)
    else:
        sys.exit(f"press: {step} never reached the window")
PY

Xvfb -displayfd 3 -screen 0 960x640x24 -nolisten tcp 3>display.txt >xvfb.log 2>&1 &
xvfb=$!
lumi=
finish() {
  [ -n "$lumi" ] && kill "$lumi" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap finish EXIT
for _ in $(seq 50); do [ -s display.txt ] && break; sleep 0.1; done
display=":$(cat display.txt)"

# The window's system libraries (D-Bus, the X drivers SDL loads) keep allocations to the end
# of the process; the leak check of sanitizer builds is left to the headless runs.
DISPLAY=$display SDL_AUDIODRIVER=dummy ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
  "$runner" --verbose --record window.script --trace window.jsonl --data data1 >window.out 2>window.err &
lumi=$!
# The splash logs this a second before the title screen comes.
for _ in $(seq 600); do grep -q "load next scene crash" window.err 2>/dev/null && break; sleep 0.1; done
grep -q "load next scene crash" window.err || { echo "the window never reached the splash's end"; exit 1; }
# The play button, F5 on the map, a level button, the exit dialog opened and closed.
python3 press.py "$display" window.script wait:3 click:374,402 wait:4 f5 wait:5 click:293,513 wait:4 escape wait:1.5 escape wait:1
kill -TERM "$lumi"   # the window closes as if its close button was pressed
wait "$lumi"
lumi=

play window.script replay.jsonl replay.err --data data2

check <<'PY'
import re

from tracecheck import load

def seen(name):
    return [(e["t"], e["ev"], e.get("name"), e.get("phase"), e.get("dir"), e.get("json"))
            for e in load(name) if e["ev"] in ("scene", "bridge", "quit")]

window, replay = seen("window.jsonl"), seen("replay.jsonl")
assert window == replay, next((a, b) for a, b in zip(window + [None], replay + [None]) if a != b)
lines = [l for l in open("window.script").read().splitlines() if l and not l.startswith("#")]
verbs = [re.sub(r"^(after \S+ )?\+\S+ ", "", l).split(" ")[0] for l in lines]
for verb in ("down", "move", "up", "reload", "back", "quit"):
    assert verb in verbs, (verb, lines)
assert verbs[-1] == "quit", lines
PY
