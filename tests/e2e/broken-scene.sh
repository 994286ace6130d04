#!/usr/bin/env bash
# Levels whose files cannot be read still let the player out. On the built assets behind a few
# broken files (a tree of links to them, with the broken ones written in place): the news
# level's scene file has a position of 1e308, the spa's is cut short, and the relaxing level's
# data file is gone. Each is named in the trace; news leaves by home and the spa by next, on
# built-in buttons where the scene files put theirs, and the relaxing level keeps its intro voice
# (no sound asked for by an empty name) and leaves by home.
source "$(dirname "$0")/lib/driver.sh" "$@"
assets=$(built_assets)

cp -rs "$assets" broken
rm broken/scenes/news.csb broken/scenes/spa.csb broken/levels/GamePlaySceneRelaxing.json
ASSETS="$assets" python3 - <<'PY'
import json, os
assets = os.environ["ASSETS"]
with open(os.path.join(assets, "scenes/news.csb")) as f:
    news = json.load(f)
news["root"]["children"][0]["position"] = [1e308, 0]
with open("broken/scenes/news.csb", "w") as f:
    json.dump(news, f)
with open(os.path.join(assets, "scenes/spa.csb")) as f:
    spa = f.read()
with open("broken/scenes/spa.csb", "w") as f:
    f.write(spa[: len(spa) // 2])
PY

cat > out.script <<'SCRIPT'
after MainMenu +1.0 tap playBtn
after GamePlaySceneSelection +3.5 tap bg/Button_0
after GamePlaySceneNews +1.0 tap back_btn
after GamePlaySceneSelection +3.5 tap bg/Button_2
after GamePlaySceneSpa +1.0 tap next
after GamePlaySceneRelaxing +3.5 tap home
after GamePlaySceneSelection +1.0 quit
SCRIPT
play out.script trace.jsonl stderr.txt --assets broken --data data --until 120

check <<'PY'
from tracecheck import effects, load, near, scene_time, shows

trace = load("trace.jsonl")
assert shows(trace) == ["Policy", "Splash", "MainMenu", "GamePlaySceneSelection", "GamePlaySceneNews",
                        "GamePlaySceneSelection", "GamePlaySceneSpa", "GamePlaySceneRelaxing",
                        "GamePlaySceneSelection"], shows(trace)
files = {e["name"] for e in trace if e["ev"] == "missing" and e["what"] == "file"}
assert files == {"news.csb", "spa.csb", "levels/GamePlaySceneRelaxing.json"}, files
logs = "\n".join(e["text"] for e in trace if e["ev"] == "log")
for line in ["scene file news.csb: root(root)/children[0]", "number out of range: 1e+308",
             "scene file spa.csb: not JSON", 'GamePlaySceneNews: no "back_btn" button from its scene file',
             "level data levels/GamePlaySceneRelaxing.json: not found"]:
    assert line in logs, (line, logs)
sounds = [e["name"] for e in trace if e["ev"] == "missing" and e["what"] == "sound"]
assert not sounds, sounds
ready = scene_time(trace, "GamePlaySceneRelaxing", "ready")
voice = [t for t, f in effects(trace, ready) if f == "sounds/spa-scene/speaking/start.mp3"]
assert len(voice) == 1 and near(voice[0], ready + 3.0), (ready, voice)
PY
