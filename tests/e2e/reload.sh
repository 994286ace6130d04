#!/usr/bin/env bash
# The script verb "reload" in the game: the main menu and the news level are each built again on
# the next frame, with no fade; the rebuilt menu answers its play button, "after SCREEN" counts
# from the rebuilt visit, and the rebuilt level starts from its beginning (its intro voice 3 s
# after the new visit, not after the first one).
source "$(dirname "$0")/lib/driver.sh" "$@"

cat > reload.script <<'SCRIPT'
after MainMenu +1 reload
after MainMenu +1 tap playBtn
after GamePlaySceneSelection +3.5 tap Button_0
after GamePlaySceneNews +2 reload
after GamePlaySceneNews +4 dump news.json
+0 quit
SCRIPT

play reload.script trace.jsonl stderr.txt --data data

check <<'PY'
from tracecheck import dump_root, effects, find, load, near, no_missing, scene_times

trace = load("trace.jsonl")
no_missing(trace)
logs = [(e["t"], e["text"]) for e in trace if e["ev"] == "log" and e["text"].startswith("reload: ")]
assert [text for _t, text in logs] == [
    "reload: MainMenu built again from the files on disk",
    "reload: GamePlaySceneNews built again from the files on disk"], logs

for (at, _text), name in zip(logs, ["MainMenu", "GamePlaySceneNews"]):
    # The old visit ends and the new one is ready together, on the frame after the reload.
    phases = [(e["t"], e["phase"]) for e in trace if e["ev"] == "scene" and e["name"] == name]
    shows = [t for t, p in phases if p == "show"]
    readies = [t for t, p in phases if p == "ready"]
    exits = [t for t, p in phases if p == "exit"]
    assert len(readies) == 2 and len(shows) == 2, phases
    assert near(shows[1], at) and shows[1] == readies[1] == exits[0], phases

# The play button of the rebuilt menu leads on (the first menu is gone by then).
menu_again = scene_times(trace, "MainMenu", "ready")[1]
assert scene_times(trace, "GamePlaySceneSelection", "show")[0] > menu_again + 1.0

first, again = scene_times(trace, "GamePlaySceneNews", "ready")
intro = [t for t, f in effects(trace) if f == "sounds/news/speaking/start.mp3"]
assert len(intro) == 1 and near(intro[0], again + 3.0), (intro, first, again)
assert find(dump_root("news.json"), "GamePlaySceneNews") is not None
PY
