#!/usr/bin/env bash
# The promotion feed against a loopback server started here: both lists and three pictures are
# fetched, cached and marked ready; the main menu shows the promotion picture; the back key
# closes it, and opens and closes the exit dialog (with its tiles) on the level selection and
# in a level. Then the same walk with a server that refuses every connection: the panels stay
# on their fallbacks and the splash moves on at the same time.
source "$(dirname "$0")/lib/driver.sh" "$@"
mkdir -p www/quorvane_extra/universal
assets=$(built_assets)

python3 - "$work/www" <<'PY' &
import http.server, functools, sys, os
root = sys.argv[1]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=root)
handler.func.log_message = lambda *a: None
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
with open(os.path.join(root, "..", "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(root, "..", "port.tmp"), os.path.join(root, "..", "port"))
server.serve_forever()
PY
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -f port ] && break; sleep 0.05; done
port=$(cat port)
base="http://127.0.0.1:$port"

cp "$assets/misc/adImage.png" www/ad.png
cp "$assets/misc/newImage.png" www/new.png
cp "$assets/misc/exitImage.png" www/exit.png
printf 'first=off|second=off|useCase=3|load=4|show=2|ids=com.a.one,com.a.two,com.a.three,com.a.four|thumb=%s/new.png|promoId=com.a.promo|promo=%s/ad.png' \
  "$base" "$base" > www/quorvane_extra/universal/start_universal_landscape.txt
printf '<ids>com.e.one,com.e.two,com.e.three,com.e.four</ids><img>%s/exit.png</img>' "$base" \
  > www/quorvane_extra/universal/back_exit.xml

cat > walk.script <<'S'
after MainMenu +1.5 shot menu.png
+0 back
+1 tap playBtn
after GamePlaySceneSelection +1 back
+1 shot selection-exit.png
+0 back
after GamePlaySceneSelection +3.5 tap bg/Button_5
after GamePlaySceneMakeUp +2 back
+1 shot level-exit.png
+0 back
+1 quit
S
play walk.script trace.jsonl /dev/null --data data --shots . --promo-server "$base"

refused=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
cat > offline.script <<'S'
after MainMenu +1.5 shot menu-offline.png
+0 quit
S
play offline.script offline.jsonl /dev/null --data offline --shots . --promo-server "http://127.0.0.1:$refused"

check "$base" <<'PY'
import os, sys

from tracecheck import bridge, load, no_missing, scene_times

base = sys.argv[1]

t = load("trace.jsonl")
no_missing(t)
http = [(e["url"], e["status"]) for e in t if e["ev"] == "http"]
assert (base + "/quorvane_extra/universal/start_universal_landscape.txt", 200) in http, http
assert (base + "/quorvane_extra/universal/back_exit.xml", 200) in http, http
downloads = sorted((e["url"], e["ok"]) for e in t if e["ev"] == "download")
assert downloads == sorted([(base + "/ad.png", True), (base + "/exit.png", True), (base + "/new.png", True)]), downloads
sets = {}
for e in t:
    if e["ev"] == "set":
        sets[e["key"]] = e["value"]
for key in ("downloadAdImageComplete", "downloadExitImageComplete", "downloadThumbImageComplete"):
    assert sets[key] is True, (key, sets[key])
assert (sets["useCase"], sets["load"], sets["show"]) == (3, 4, 2), sets
for f in ("adImage.png", "exitImage.png", "newImage.png"):
    assert os.path.getsize(os.path.join("data", f)) > 1000, f

def scene_time(trace, name, phase, after=0.0):
    return min(when for when in scene_times(trace, name, phase) if when >= after)

# The back key on the selection and in the level: hide the banner on opening, show it on closing.
out = bridge(t, "out")
for screen in ("GamePlaySceneSelection", "GamePlaySceneMakeUp"):
    ready = scene_time(t, screen, "ready", 7.0)
    after = [m for (when, m) in out if ready + 0.9 < when < ready + 3.5]
    assert after[:1] == ["hideAd"] and "showAd" in after[1:], (screen, after)
for shot in ("menu.png", "selection-exit.png", "level-exit.png", "menu-offline.png"):
    assert os.path.getsize(shot) > 10000, shot

o = load("offline.jsonl")
no_missing(o)
assert [e["status"] for e in o if e["ev"] == "http"] == [0, 0], [e for e in o if e["ev"] == "http"]
assert not [e for e in o if e["ev"] == "download"]
menu = scene_time(o, "MainMenu", "show")
assert abs(menu - 6.4) <= 1 / 30 + 1e-9, menu
assert not os.path.exists("offline/adImage.png")
print("promo: ok")
PY
