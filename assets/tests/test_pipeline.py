"""Tests of the asset pipeline: scene-file validation, output placement, the asset check and
a build without the sound tools.  Run: python3 -m unittest discover -s assets/tests"""
import contextlib
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)
sys.path.insert(0, ASSETS)

from lib import leveldata                        # noqa: E402
from lib import scene as s                       # noqa: E402
from lib.context import Context, picture_path, scene_path, particle_path, sound_path  # noqa: E402


def good_scene():
    root = s.node("root", size=(960, 640), children=[s.sprite("logo", "a.png")])
    return s.scene(root, [s.anim("in", 0, 30)], [s.track("logo", "scale", [(0, 0), (30, 1, "backOut")])])


class LevelDataTest(unittest.TestCase):
    # Read as the news level's file, against the news level's table and the frame's.
    def read(self, doc):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "GamePlaySceneX.json")
            with open(path, "w") as f:
                f.write(doc if isinstance(doc, str) else json.dumps(doc))
            return leveldata.read(path, name="levels/GamePlaySceneNews.json")

    def test_every_level_file_passes(self):
        folder = os.path.join(ASSETS, "levels")
        files = sorted(f for f in os.listdir(folder) if f.endswith(".json"))
        self.assertEqual(len(files), 10)
        for fn in files:
            self.assertEqual(leveldata.read(os.path.join(folder, fn))[1], [], fn)

    def test_faults_name_the_file_and_the_key(self):
        with open(os.path.join(ASSETS, "levels", "GamePlaySceneNews.json")) as f:
            good = json.load(f)
        cases = [
            ('"frame.popupDelay" is missing', lambda d: d["frame"].pop("popupDelay")),
            ('"frame.popupDelay" should be a number or null', lambda d: d["frame"].update(popupDelay="5")),
            ('"frame.soundButton" should be a point', lambda d: d["frame"].update(soundButton=[60])),
            ('"frame.exitZ" should be a whole number', lambda d: d["frame"].update(exitZ=True)),
            ('"frame.popUpDelay" is no key', lambda d: d["frame"].update(popUpDelay=5)),
            # A level's own key renamed in the file: the table's name is missing, the new one unknown.
            ('"tv.popupAfter" is missing', lambda d: d["tv"].update(popupAfterwards=d["tv"].pop("popupAfter"))),
            ('"tv.popupAfterwards" is no key', lambda d: d["tv"].update(popupAfterwards=d["tv"].pop("popupAfter"))),
            ('"bag.items.ring.voice" should be a text', lambda d: d["bag"]["items"]["ring"].update(voice=3)),
            ('"frame" must be an object', lambda d: d.update(frame=[])),
            ("nested deeper", lambda d: d.update(deep=json.loads("[" * 40 + "]" * 40))),
        ]
        for want, change in cases:
            doc = json.loads(json.dumps(good))
            change(doc)
            faults = self.read(doc)[1]
            self.assertTrue(any(want in f and "levels/GamePlaySceneX.json" in f for f in faults), (want, faults))
        self.assertIn("not JSON", self.read("{")[1][0])

    def test_tables_are_read_from_the_sources(self):
        source = """// constexpr NumberKey inAComment{"x.y", 0.f};
namespace levelKey {
constexpr DataFileKeys file{"levels/GamePlaySceneA.json"};
constexpr NumberKey after{"tv.after", 0.f};
constexpr TextOrNoneKey voice{"tv.voice", ""};
constexpr PointKey twice{"tv.after", {}};
constexpr NumberKey
    split{"tv.split", 0.f};
constexpr PointsKey path{names};
}
"""
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "A.cpp"), "w") as f:
                f.write(source)
            with open(os.path.join(d, "Frame.h"), "w") as f:
                f.write('constexpr DataFileKeys file{"levels/*.json"};\nconstexpr FlagKey live{"frame.live", true};\n')
            found, faults = leveldata.tables(d)
        self.assertEqual(leveldata.keys_of("levels/GamePlaySceneA.json", found),
                         {"frame.live": leveldata.FLAG, "tv.after": leveldata.NUMBER,
                          "tv.voice": leveldata.TEXT_OR_NONE, "tv.split": leveldata.NUMBER})
        self.assertEqual(leveldata.keys_of("levels/GamePlaySceneB.json", found), {"frame.live": leveldata.FLAG})
        self.assertEqual(len(faults), 2, faults)
        self.assertIn('A.cpp:6: "tv.after" is declared twice', faults[0])
        self.assertIn("A.cpp:9: a key the check cannot read", faults[1])


class ValidateTest(unittest.TestCase):
    def test_good_file_passes(self):
        s.validate(good_scene(), "x.csb")

    def test_faults_are_named(self):
        cases = [
            ("format", lambda d: d.update(format="other")),
            ("version", lambda d: d.update(version=2)),
            ("twice", lambda d: d["animations"].append(s.anim("in", 0, 5))),
            ("start <= end", lambda d: d["animations"].append(s.anim("back", 9, 5))),
            ("unknown node", lambda d: d["tracks"].append(s.track("nobody", "scale", [(0, 1)]))),
            ("unknown property", lambda d: d["tracks"].append(s.track("logo", "size", [(0, 1)]))),
            ("not sorted", lambda d: d["tracks"][0].update(keys=[s.key(9, 1), s.key(0, 0)])),
            ("unknown ease", lambda d: d["tracks"][0]["keys"][0].update(ease="bounce")),
            ("no keys", lambda d: d["tracks"][0].update(keys=[])),
            ("opacity", lambda d: d["root"]["children"][0].update(opacity=300)),
            ("no picture", lambda d: d["root"]["children"][0].pop("picture")),
            ("unknown type", lambda d: d["root"]["children"][0].update(type="label")),
        ]
        for what, breakit in cases:
            with self.subTest(what):
                d = good_scene()
                breakit(d)
                with self.assertRaisesRegex(ValueError, "^x.csb: .*" + what):
                    s.validate(d, "x.csb")


class ContextTest(unittest.TestCase):
    def test_placement_follows_the_search_paths(self):
        self.assertEqual(picture_path("soundOn.png"), "misc/soundOn.png")
        self.assertEqual(picture_path("levelupNumebrs/3.png"), "levelupNumebrs/3.png")
        self.assertEqual(scene_path("main.csb"), "scenes/main.csb")
        self.assertEqual(particle_path("explosion.plist"), "starsPop/explosion.plist")
        self.assertEqual(particle_path("particles/tinyExp.plist"), "particles/tinyExp.plist")
        self.assertEqual(sound_path("bg.mp3"), sound_path("sounds/bg.mp3"))
        self.assertEqual(sound_path("gym/speaking/start.mp3"), "sounds/gym/speaking/start.mp3")
        ctx = Context("/nowhere")
        ctx.picture("home.png", 66, 66, "<svg/>")
        ctx.sound("bg.mp3", "music", "bgloop")
        self.assertEqual(ctx.resolve("home.png"), "misc/home.png")
        self.assertEqual(ctx.resolve("sounds/bg.mp3"), "sounds/bg.mp3")
        self.assertEqual(ctx.resolve("bg.mp3"), "sounds/bg.mp3")
        self.assertIsNone(ctx.resolve("away.png"))

    def test_same_name_twice_must_agree(self):
        ctx = Context("/nowhere")
        ctx.module = "one"
        ctx.picture("home.png", 66, 66, "<svg/>")
        ctx.module = "two"
        ctx.picture("home.png", 66, 66, "<svg/>")          # identical: fine
        with self.assertRaisesRegex(ValueError, "one and two"):
            ctx.picture("home.png", 88, 88, "<svg/>")


class CheckTest(unittest.TestCase):
    """check.py against a small hand-made output folder."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.out = os.path.join(self.tmp.name, "out")
        self.src = os.path.join(self.tmp.name, "src")
        os.makedirs(os.path.join(self.out, "scenes"))
        os.makedirs(os.path.join(self.out, "misc"))
        os.makedirs(os.path.join(self.out, "sounds", "gym"))
        os.makedirs(self.src)
        open(os.path.join(self.out, "misc", "home.png"), "w").close()
        open(os.path.join(self.out, "sounds", "gym", "start.mp3"), "w").close()
        host = s.scene(s.node("root", children=[s.node("title", children=[s.sprite("board", "home.png")]),
                                                s.button("Button_0", "home.png")]),
                       [s.anim("intro", 0, 10)])
        timeline = s.scene(s.node("title", children=[s.sprite("board", "home.png")]), [s.anim("titleAni", 0, 60)],
                           [s.track("board", "scale", [(0, 1), (60, 1)])])
        for name, sc in (("main.csb", host), ("title.csb", timeline)):
            with open(os.path.join(self.out, "scenes", name), "w") as f:
                json.dump(sc, f)

    def tearDown(self):
        self.tmp.cleanup()

    def run_check(self, source, expected):
        with open(os.path.join(self.src, "a.cpp"), "w") as f:
            f.write(source)
        exp = os.path.join(self.tmp.name, "expected.json")
        with open(exp, "w") as f:
            json.dump(expected, f)
        r = subprocess.run([sys.executable, os.path.join(ASSETS, "check.py"), "--out", self.out,
                            "--src", self.src, "--expected", exp], capture_output=True, text=True)
        return r.returncode, r.stdout.splitlines()

    def test_all_present(self):
        src = ('load("main.csb"); sprite("home.png"); play("gym/start.mp3"); play("sounds/gym/start.mp3");\n'
               'auto p = std::string("levelupNumebrs") + ".png"; save("GalleryImageName.png");\n')
        exp = {"scenes": {"main.csb": {"children": ["title/board", "Button_0"], "types": {"Button_0": "button"},
                                       "animations": ["intro"], "frames": [10]}},
               "timelines": [{"file": "title.csb", "on": "main.csb", "node": "title"}]}
        self.assertEqual(self.run_check(src, exp), (0, []))

    def test_each_missing_thing_is_one_line(self):
        src = 'load("menu.csb");\nsprite("levelupNumebrs/" + std::to_string(n) + ".png");\n'
        exp = {"scenes": {"main.csb": {"children": ["title/crown", "nobody"], "types": {"Button_0": "sprite"},
                                       "animations": ["outro"], "frames": [500]},
                          "gone.csb": {"children": ["x"]}},
               "timelines": [{"file": "title.csb", "on": "main.csb", "node": "Button_0"}]}
        rc, lines = self.run_check(src, exp)
        self.assertEqual(rc, 1)
        want = ["a.cpp:1: missing asset menu.csb",
                "missing asset levelupNumebrs/1.png (numbered family levelupNumebrs/N.png)",
                "main.csb: missing child title/crown", "main.csb: missing child nobody",
                "main.csb: child Button_0 is a button, not a sprite", "main.csb: missing animation outro",
                "main.csb: frame 500 is past the timeline's last frame 10", "missing scene file gone.csb",
                "title.csb: track node board is not below Button_0 in main.csb"]
        for w in want:
            self.assertIn(w, lines)
        self.assertEqual(len([l for l in lines if "levelupNumebrs" in l]), 10)


class BuildWithoutSoundToolsTest(unittest.TestCase):
    def test_pictures_and_scenes_are_built_and_sounds_skipped_with_one_warning(self):
        import build
        with tempfile.TemporaryDirectory() as out:
            err = io.StringIO()
            with mock.patch.object(build.snd, "missing_tools", return_value=["sox"]), \
                    mock.patch.object(sys, "argv", ["build.py", "--out", out]), \
                    contextlib.redirect_stderr(err), contextlib.redirect_stdout(io.StringIO()):
                rc = build.main()
            self.assertEqual(rc, 0)
            self.assertEqual(len(err.getvalue().strip().splitlines()), 1)
            self.assertIn("sox", err.getvalue())
            with open(os.path.join(out, "manifest.json")) as f:
                files = json.load(f)["files"]
            self.assertIn("scenes/main.csb", files)
            self.assertIn("misc/soundOn.png", files)
            self.assertFalse(any(f.endswith(".mp3") for f in files))
            # Every picture at 1x and at 2x, twice the pixels each way.
            def size(name):
                with open(os.path.join(out, name), "rb") as f:
                    head = f.read(24)
                return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
            pictures = [f for f in files if f.endswith(".png") and not f.endswith("@2x.png")]
            self.assertEqual(sorted(f for f in files if f.endswith("@2x.png")),
                             sorted(f[:-4] + "@2x.png" for f in pictures))
            w, h = size("misc/soundOn.png")
            self.assertEqual(size("misc/soundOn@2x.png"), (2 * w, 2 * h))
            r = subprocess.run([sys.executable, os.path.join(ASSETS, "check.py"), "--out", out, "--src", out,
                                "--expected", os.path.join(ASSETS, "expected.json")], capture_output=True, text=True)
            self.assertEqual((r.returncode, r.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
