"""Story timelines: one scene file's animations told as a story, where each animation starts
from the state the one before it left and tracks hold their values in between."""
from lib import scene as s


class Story:
    """Rest values, then animations played one after another over keyed moves."""
    def __init__(self):
        self.state = {}
        self.keys = {}
        self.anims = []

    def rest(self, node, prop, value):
        self.state[(node, prop)] = value
        self.keys.setdefault((node, prop), [])

    def set(self, node, prop, value):
        """A change the level makes between two animations."""
        self.state[(node, prop)] = value

    def play(self, name, start, length, moves):
        """moves: {(node, prop): [(frame after start, value[, ease]), ...]}."""
        end = start + length
        for np, v in self.state.items():
            self.keys[np].append(s.key(start, v))
        for np, ks in moves.items():
            if np not in self.state:
                raise KeyError(f"story: {np} has no rest value")
            for k in ks:
                if not 0 <= k[0] <= length:
                    raise ValueError(f"story: {name} key at {k[0]} outside 0..{length}")
                self.keys[np].append(s.key(start + k[0], *k[1:]))
                self.state[np] = k[1]
        for np, v in self.state.items():
            self.keys[np].append(s.key(end, v, "step"))
        if name:
            self.anims.append(s.anim(name, start, end))

    def still(self, frame):
        self.play(None, frame, 0, {})

    def tracks(self):
        out = []
        for (node, prop), ks in self.keys.items():
            out.append(s.track(node, prop, sorted(ks, key=lambda k: k["frame"])))
        return out
