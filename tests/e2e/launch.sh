#!/usr/bin/env bash
# A launch on a fresh data folder: the thirteen start-up writes at 0, Policy, the splash at 0.4 s
# with its nine writes, the jingle after its fade-in, and the main menu's show phase at 6.4 s;
# then a relaunch on the same folder writes the same start-up values again.
source "$(dirname "$0")/lib/driver.sh" "$@"

play - first.jsonl /dev/null --until 8 --data data
play - second.jsonl /dev/null --until 1 --data data

check <<'PY'
from tracecheck import load, no_missing

launch = ["scaleY", "adData", "totalCoins", "currentLevel", "soundState", "effectState", "touchState",
          "bannerAllowed", "kSelectionHandAppear", "hand", "useCase", "load", "show"]
splash = ["rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath", "adImagePath", "newImagePath",
          "laodingImages", "downloadAdImageComplete", "downloadExitImageComplete", "downloadThumbImageComplete"]

for name in ("first.jsonl", "second.jsonl"):
    t = load(name)
    writes = [e["key"] for e in t if e["ev"] == "set" and e["t"] == 0.0]
    assert writes[-13:] == launch, (name, writes)

t = load("first.jsonl")
order = []
for e in t:
    if e["ev"] == "scene":
        order.append((e["name"] + "." + e["phase"], e["t"]))
    elif e["ev"] == "effect":
        order.append(("jingle:" + e["file"], e["t"]))
    elif e["ev"] == "set" and e["key"] in splash:
        order.append(("splash-write", e["t"]))
names = [o[0] for o in order]
assert names[:2] == ["Policy.show", "Policy.ready"], names
assert names[2:11] == ["splash-write"] * 9, names
assert names[11] == "Splash.show" and order[11][1] == 0.4, order
assert "jingle:allPubSounds/quorvane.mp3" in names
jingle = order[names.index("jingle:allPubSounds/quorvane.mp3")][1]
ready = order[names.index("Splash.ready")][1]
assert abs(jingle - ready - 1.0) < 1e-6, (jingle, ready)
menu = order[names.index("MainMenu.show")][1]
assert abs(menu - 6.4) <= 1 / 30 + 1e-9, menu
no_missing(t)
print("launch: ok")
PY
