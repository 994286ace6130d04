"""The build context handed to every screen module's build(ctx).

A module adds pictures (SVG text), scene files (dicts from lib.scene), particle files (dicts
from lib.particles), plain text files and sounds under the names the game asks for; the context places each at
its output path (the layout the game's search paths expect) and refuses a name defined twice
with different content."""
import json

SEARCH_PATHS = ("Armatures", "misc", "scenes", "sounds", "starsPop")


def picture_path(name):
    """Bare picture names live in misc/, names with a folder at their own path."""
    return name if "/" in name else f"misc/{name}"


def scene_path(name):
    return name if "/" in name else f"scenes/{name}"


def particle_path(name):
    return name if "/" in name else f"starsPop/{name}"


def sound_path(name):
    """Sounds live under sounds/, so "bg.mp3" and "sounds/bg.mp3" are one file."""
    if name.startswith("sounds/") or name.startswith("allPubSounds/"):
        return name
    return f"sounds/{name}"


def candidates(name, folder=None):
    """The paths a name is looked up at, in order: relative to folder (particle textures),
    the default root, then each search path."""
    out = []
    if folder:
        out.append(f"{folder}/{name}")
    out.append(name)
    out += [f"{sp}/{name}" for sp in SEARCH_PATHS]
    return out


class Context:
    def __init__(self, out):
        self.out = out
        self.pictures = {}    # output path -> (svg text, width, height, module)
        self.scenes = {}      # output path -> (scene dict, module)
        self.plists = {}      # output path -> (emitter dict, module)
        self.sounds = {}      # output path -> (kind, words or recipe, module)
        self.texts = {}       # output path -> (text, module): plain files written as they are
        self.module = "?"

    def _put(self, table, path, value):
        old = table.get(path)
        if old is not None:
            if old[:-1] != value:
                raise ValueError(f"{path} defined differently by {old[-1]} and {self.module}")
            return
        table[path] = value + (self.module,)

    def picture(self, name, w, h, svg_text):
        """Add a picture of w x h points drawn by svg_text; returns the name for scene files."""
        self._put(self.pictures, picture_path(name), (svg_text, int(w), int(h)))
        return name

    def scene(self, name, sc):
        self._put(self.scenes, scene_path(name), (sc,))
        return name

    def particles(self, name, emitter):
        self._put(self.plists, particle_path(name), (emitter,))
        return name

    def sound(self, name, kind, arg):
        self._put(self.sounds, sound_path(name), (kind, arg))
        return name

    def text(self, path, text):
        """Add a plain file at its output path (the sample feed's lists), written as given."""
        self._put(self.texts, path, (text,))
        return path

    def produced(self):
        return set(self.pictures) | set(self.scenes) | set(self.plists) | set(self.sounds) | set(self.texts)

    def resolve(self, name, folder=None, among=None):
        """The output path a name resolves to, or None."""
        among = among if among is not None else self.produced()
        for c in candidates(name, folder):
            if c in among:
                return c
        return None

    def picture_size(self, name):
        p = self.resolve(name, among=set(self.pictures))
        return None if p is None else self.pictures[p][1:3]


def dump_json(obj):
    return json.dumps(obj, indent=1, sort_keys=False) + "\n"
