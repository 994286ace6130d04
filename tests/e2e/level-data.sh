#!/usr/bin/env bash
# The levels' data files are read when a level is built, from the assets the runner is pointed
# at: in a copy of the built assets, the news level's "popupDelay" is changed and its popup
# comes that much later after the bag is packed, with no rebuild. In a second copy the news
# level's data lacks a key and has a value of the wrong type, and the spa's data file is gone:
# each is logged and traced with the file and the key, and both levels still leave by home. In a
# third the news level's data file is gone: it still leaves by home and by next.
source "$(dirname "$0")/lib/driver.sh" "$@"
assets=$(built_assets)
cp -r "$assets" tuned
cp -r "$assets" broken
cp -r "$assets" gone
python3 - <<'PY'
import json
def edit(path, change):
    with open(path) as f:
        doc = json.load(f)
    change(doc)
    with open(path, "w") as f:
        json.dump(doc, f, indent=2)
edit("tuned/levels/GamePlaySceneNews.json", lambda d: d["frame"].update(popupDelay=1.5))
def breakNews(d):
    del d["frame"]["popupDelay"]
    d["frame"]["soundButton"] = "top left"
edit("broken/levels/GamePlaySceneNews.json", breakNews)
PY
rm broken/levels/GamePlaySceneSpa.json gone/levels/GamePlaySceneNews.json

walk_on() {  # COPY SCRIPT UNTIL: the script on that copy of the assets, with a data folder of its own
  play "$2" "$1.jsonl" "$1.txt" --assets "$1" --data "data-$1" --until "$3"
}

# The news level played to its end: the three acts, then the seven items into the bag.
cat > pack.script <<'SCRIPT'
after MainMenu +1.0 tap playBtn
after GamePlaySceneSelection +3.5 tap Button_0
after GamePlaySceneNews +5.5 tap btns/ring1
+9.7 tap btns/ring2
+4.0 tap mobile/mobile/four
+0.2 tap mobile/mobile/one
+0.2 tap mobile/mobile/nine
+0.2 tap mobile/mobile/six
+11.0 tap btns/ring3
+2.1 drag glasses bagPart 0.5
+1.5 drag ring bagPart 0.5
+1.5 drag lipStick bagPart 0.5
+1.5 drag crown bagPart 0.5
+1.5 drag purse bagPart 0.5
+1.5 drag makeUpBox bagPart 0.5
+1.5 drag lotion bagPart 0.5
+8.0 quit
SCRIPT
walk_on tuned pack.script 200

# Both other walks leave the news level by home first; then the broken copy opens the spa from
# the map and leaves it by home, and the copy without the news level's data opens the news level
# again and leaves by next.
news_and_home='after MainMenu +1.0 tap playBtn
after GamePlaySceneSelection +3.5 tap Button_0
after GamePlaySceneNews +1.0 tap back_btn'
cat > home.script <<SCRIPT
$news_and_home
after GamePlaySceneSelection +3.5 tap Button_2
after GamePlaySceneSpa +1.0 tap home
after GamePlaySceneSelection +1.0 quit
SCRIPT
walk_on broken home.script 60

cat > gone.script <<SCRIPT
$news_and_home
after GamePlaySceneSelection +3.5 tap Button_0
after GamePlaySceneNews +1.0 tap next_btn
after GamePlaySceneDressUp +1.0 quit
SCRIPT
walk_on gone gone.script 60

check <<'PY'
from tracecheck import effects, first, load, no_missing, scene_time, shows

# The tuned copy: the popup 1.5 s after the last release (the drag of the lotion ends 0.5 s
# after its start, the last selection click), not the 5 s of the built assets.
trace = load("tuned.jsonl")
no_missing(trace)
fx = effects(trace, scene_time(trace, "GamePlaySceneNews", "ready"))
popup = first(fx, "sounds/congratulation.mp3")
last_pick = [t for t, f in fx if f == "sounds/selection.mp3"][-1]
assert abs(popup - (last_pick + 0.5) - 1.5) < 0.1, (last_pick, popup)

# The broken copy: each fault is traced with the file and the key, and logged.
trace = load("broken.jsonl")
missing = sorted(e["name"] for e in trace if e["ev"] == "missing")
assert missing == ["levels/GamePlaySceneNews.json: frame.popupDelay",
                   "levels/GamePlaySceneNews.json: frame.soundButton",
                   "levels/GamePlaySceneSpa.json"], missing
assert all(e["what"] == "file" for e in trace if e["ev"] == "missing")
logs = "\n".join(e["text"] for e in trace if e["ev"] == "log")
for line in ['level data levels/GamePlaySceneNews.json: "frame.popupDelay" is missing',
             'level data levels/GamePlaySceneNews.json: "frame.soundButton" should be a point [x, y]',
             "level data levels/GamePlaySceneSpa.json: not found"]:
    assert line in logs, (line, logs)
# Both levels still leave by home.
assert shows(trace) == ["Policy", "Splash", "MainMenu", "GamePlaySceneSelection", "GamePlaySceneNews",
                        "GamePlaySceneSelection", "GamePlaySceneSpa", "GamePlaySceneSelection"], shows(trace)

# The news level without its data file: reported once per visit, and home and next still lead on.
trace = load("gone.jsonl")
assert {e["name"] for e in trace if e["ev"] == "missing"} >= {"levels/GamePlaySceneNews.json"}
assert shows(trace) == ["Policy", "Splash", "MainMenu", "GamePlaySceneSelection", "GamePlaySceneNews",
                        "GamePlaySceneSelection", "GamePlaySceneNews", "GamePlaySceneDressUp"], shows(trace)
PY
