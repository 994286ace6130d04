#!/usr/bin/env bash
# --sample-feed: the runner serves the assets' sample feed on 127.0.0.1 and the game takes it
# as its promotion server. Both lists and the three pictures come from the loopback port; the
# main menu opens on the promotion picture, the thumbnail and the exit dialog's tiles and
# rate-us lead to their store pages. A promotion server given as well is a usage error.
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > feed.script <<'S'
after MainMenu +1.5 dump menu.json
+0 tap ad/cross
+1 tap newImg
+1 tap playBtn
after GamePlaySceneSelection +1 back
+1 dump exit.json
+0 tap exitAd_1
+1 back
+1 tap rateus
+1 quit
S
play feed.script feed.jsonl feed.err --sample-feed --data data --shots .

check <<'PY'
import os, re
from tracecheck import load, no_missing, nodes_by_name

t = load("feed.jsonl")
no_missing(t)
http = [(e["url"], e["status"]) for e in t if e["ev"] == "http"]
base = re.match(r"(http://127\.0\.0\.1:\d+)/", http[0][0]).group(1)
assert all(url.startswith(base + "/") and status == 200 for url, status in http), http
assert {url[len(base):] for url, _ in http} == {"/quorvane_extra/universal/start_universal_landscape.txt",
                                                 "/quorvane_extra/universal/back_exit.xml"}, http
downloads = sorted((e["url"][len(base):], e["ok"]) for e in t if e["ev"] == "download")
assert downloads == [("/pictures/adImage.png", True), ("/pictures/exitImage.png", True),
                     ("/pictures/newImage.png", True)], downloads
for f in ("adImage.png", "exitImage.png", "newImage.png"):
    assert os.path.getsize(os.path.join("data", f)) > 1000, f

# The promotion picture is the entry popup, the privacy button shows; the exit dialog has its tiles.
menu = nodes_by_name("menu.json")
assert menu["ad"]["visible"] and menu["ad"]["opacity"] == 255, menu["ad"]
assert menu["privacyBtn"]["visible"], menu["privacyBtn"]
assert menu["newImg"]["visible"] and menu["newImg"]["opacity"] == 255, menu["newImg"]
exit_dialog = nodes_by_name("exit.json")
for name in ("exitAd_0", "exitAd_1", "rateus"):
    assert name in exit_dialog, name
urls = [e["url"] for e in t if e["ev"] == "url"]
sample = r"market://details\?id=com\.quorvane\.sample\.(cupcakes|ponies|pets|stars)"
assert len(urls) == 3 and re.fullmatch(sample, urls[0]) and re.fullmatch(sample, urls[1]), urls
assert urls[2] == "market://details?id=com.quorvane.Lumisette", urls
print("sample-feed: ok")
PY

set +e
"$runner" --headless --sample-feed --promo-server http://127.0.0.1:1 --until 1 2>both.err
status=$?
set -e
[ "$status" = 2 ] && grep -q "give one" both.err || { echo "--sample-feed with --promo-server: exit $status"; cat both.err; exit 1; }
