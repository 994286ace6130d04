#!/usr/bin/env python3
"""The folders of the engine and of the game include one another without a loop, the engine
never includes the game, and each engine header names the engine folders it depends on.

Reads every #include "..." line of the C++ sources under engine/ and src/ and builds, for each,
the graph of folder -> included folder (an engine folder is its path below engine/, such as
"scene" or "backends/sdl"). Each graph must be acyclic: a loop is printed with the include lines
that make it, and the order the folders stack in is printed when there is none.

Each header of engine/ says, in its opening lines, which other engine folders it and its
source (the .cpp of the same name) include:

    // Depends on: core, render.        (or "// Depends on: none.")

and the line must name exactly those folders.

    python3 tests/layout/folders.py SOURCE_DIR
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
DEPENDS = re.compile(r'^//\s*Depends on:\s*(.*?)\.?\s*$')
SOURCES = (".h", ".cpp", ".hpp", ".cc")
OPENING_LINES = 6  # where a header's "Depends on" line must be


def folder_of(root: Path, path: Path, base: str) -> str:
    rel = path.relative_to(root / base)
    return "/".join(rel.parts[:-1]) or "."


def includes(path: Path):
    """(line number, line, included path) of each quoted include."""
    for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        m = INCLUDE.match(line)
        if m:
            yield n, line.strip(), m.group(1)


def target_folder(included: str, base: str) -> str:
    """The folder an include names, as seen from `base` ("engine/scene/Node.h" -> "scene")."""
    parts = included.split("/")[:-1]
    if base == "engine":
        return "/".join(parts[1:]) if parts[:1] == ["engine"] else ""
    return "/".join(parts)


def graph(root: Path, base: str, known):
    edges = {}
    for path in sorted((root / base).rglob("*")):
        if path.suffix not in SOURCES:
            continue
        src = folder_of(root, path, base)
        for n, line, included in includes(path):
            dst = target_folder(included, base)
            if dst not in known or dst == src:
                continue
            edges.setdefault(src, {}).setdefault(dst, []).append(f"{path.relative_to(root)}:{n}: {line}")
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


def stacking(edges, nodes):
    """The folders in an order where each includes only those before it."""
    nodes = set(nodes) | set(edges) | {b for targets in edges.values() for b in targets}
    order, placed = [], set()
    while len(placed) < len(nodes):
        ready = sorted(n for n in nodes - placed if set(edges.get(n, {})) <= placed)
        order += ready
        placed |= set(ready)
    return order


def folders(root: Path, base: str):
    out = set()
    for path in (root / base).rglob("*"):
        if path.suffix in SOURCES:
            out.add(folder_of(root, path, base))
    return out


def header_faults(root: Path, known):
    """Engine headers whose "Depends on" line is missing or names other folders than they use."""
    faults = []
    for header in sorted((root / "engine").rglob("*.h")):
        own = folder_of(root, header, "engine")
        used = set()
        for path in (header, header.with_suffix(".cpp")):
            if path.exists():
                for _, _, included in includes(path):
                    dst = target_folder(included, "engine")
                    if dst in known and dst != own:
                        used.add(dst)
        said = None
        for line in header.read_text(errors="replace").splitlines()[:OPENING_LINES]:
            m = DEPENDS.match(line.strip())
            if m:
                text = m.group(1).strip()
                said = set() if text == "none" else {f.strip() for f in text.split(",") if f.strip()}
                break
        name = header.relative_to(root)
        want = ", ".join(sorted(used)) or "none"
        if said is None:
            faults.append(f"{name}: no \"// Depends on: {want}.\" line in its first {OPENING_LINES} lines")
        elif said != used:
            faults.append(f"{name}: says it depends on {', '.join(sorted(said)) or 'none'}, "
                          f"but it (with its source) includes {want}")
    return faults


def main() -> int:
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = 0
    orders = []
    for base in ("engine", "src"):
        known = folders(root, base)
        edges = graph(root, base, known)
        cycle = find_cycle(edges)
        if cycle:
            faults += 1
            print(f"{base}: the folders include one another in a loop: {' -> '.join(cycle)}")
            for a, b in zip(cycle, cycle[1:]):
                for line in edges[a][b][:3]:
                    print(f"  {line}")
        else:
            orders.append(f"{base} folders, lowest first: " + " < ".join(stacking(edges, known)))
    game = folders(root, "src")
    for path in sorted((root / "engine").rglob("*")):
        if path.suffix not in SOURCES:
            continue
        for n, line, included in includes(path):
            if included.split("/")[0] in game:
                faults += 1
                print(f"the engine includes the game: {path.relative_to(root)}:{n}: {line}")
    for fault in header_faults(root, folders(root, "engine")):
        faults += 1
        print(fault)
    if not faults:
        for order in orders:
            print(order)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
