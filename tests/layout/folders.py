#!/usr/bin/env python3
"""The game's folders include one another without a loop, and the engine never includes them.

Reads every #include "FOLDER/..." line of the C++ sources under src/ and builds the graph of
folder -> included folder. The graph must be acyclic: a loop is printed with the include lines
that make it, and the order the folders stack in is printed when there is none.

    python3 tests/layout/folders.py SOURCE_DIR
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(root: Path, path: Path, base: str) -> str:
    rel = path.relative_to(root / base)
    return "/".join(rel.parts[:-1]) or "."


def graph(root: Path, base: str, known):
    edges = {}
    for path in sorted((root / base).rglob("*")):
        if path.suffix not in (".h", ".cpp", ".hpp", ".cc"):
            continue
        src = folder_of(root, path, base)
        for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            dst = "/".join(target.split("/")[:-1])
            if dst not in known or dst == src:
                continue
            edges.setdefault(src, {}).setdefault(dst, []).append(f"{path.relative_to(root)}:{n}: {line.strip()}")
    return edges


def find_cycle(edges):
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(edges.get(node, {})):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def stacking(edges):
    """The folders in an order where each includes only those before it."""
    nodes = set(edges) | {b for targets in edges.values() for b in targets}
    order, placed = [], set()
    while len(placed) < len(nodes):
        ready = sorted(n for n in nodes - placed if set(edges.get(n, {})) <= placed)
        order += ready
        placed |= set(ready)
    return order


def folders(root: Path, base: str):
    out = set()
    for path in (root / base).rglob("*"):
        if path.suffix in (".h", ".cpp"):
            out.add(folder_of(root, path, base))
    return out


def main() -> int:
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = 0
    for base in ("src",):
        edges = graph(root, base, folders(root, base))
        cycle = find_cycle(edges)
        if cycle:
            faults += 1
            print(f"{base}: the folders include one another in a loop: {' -> '.join(cycle)}")
            for a, b in zip(cycle, cycle[1:]):
                for line in edges[a][b][:3]:
                    print(f"  {line}")
    for path in sorted((root / "engine").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if m and m.group(1).split("/")[0] in folders(root, "src"):
                faults += 1
                print(f"the engine includes the game: {path.relative_to(root)}:{n}: {line.strip()}")
    if not faults:
        print("src folders, lowest first: " + " < ".join(stacking(graph(root, "src", folders(root, "src")))))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
