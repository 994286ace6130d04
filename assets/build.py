#!/usr/bin/env python3
"""Builds every asset of the game into one folder.

    python3 assets/build.py --out BUILD/assets [-j N]

Each module in assets/screens/ has a build(ctx) that adds its pictures, scene files and
particle files to the context (lib/context.py); assets/sounds.txt lists the sounds. The
driver checks the scene files, writes what changed, rasterises out-of-date SVGs with
rsvg-convert (each at 1x and at 2x, "a.png" and "a@2x.png") and makes out-of-date sounds, both in parallel, removes outputs no module makes
any more and writes OUT/manifest.json."""
import argparse
import concurrent.futures as cf
import hashlib
import importlib.util
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from lib import scene as scn                     # noqa: E402
from lib import sounds as snd                    # noqa: E402
from lib.context import Context, dump_json       # noqa: E402
from lib import leveldata                        # noqa: E402
from lib.particles import plist                  # noqa: E402

SRC_DIR = ".src"       # inside OUT: the SVG sources and sound keys that decide rebuilds
DENSITIES = (1, 2)     # every picture is rasterised at 1x and at 2x ("a@2x.png")


def dense_path(path, density):
    """The picture's file at a density: "misc/home.png", "misc/home@2x.png"."""
    return path if density == 1 else f"{path[:-4]}@{density}x.png"


def load_modules():
    folder = os.path.join(HERE, "screens")
    mods = []
    for fn in sorted(os.listdir(folder)):
        if fn.endswith(".py") and not fn.startswith("_"):
            found = importlib.util.spec_from_file_location(f"screens.{fn[:-3]}", os.path.join(folder, fn))
            mod = importlib.util.module_from_spec(found)
            found.loader.exec_module(mod)
            if hasattr(mod, "build"):
                mods.append((fn[:-3], mod))
    return mods


def read_sounds(ctx, path):
    ctx.module = "sounds.txt"
    with open(path, encoding="utf-8") as f:
        for no, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = [p.strip() for p in line.split("|")]
            if len(parts) != 3 or not parts[0].endswith(".mp3"):
                raise ValueError(f"sounds.txt:{no}: want 'name.mp3 | kind | words or recipe'")
            ctx.sound(*parts)


def check_references(ctx):
    faults = []
    for path, (sc, _mod) in ctx.scenes.items():
        scn.validate(sc, path)
        for pic in scn.pictures_of(sc):
            if ctx.resolve(pic, among=set(ctx.pictures)) is None:
                faults.append(f"{path}: picture '{pic}' is not made by any module")
        for pf in scn.particle_files_of(sc):
            if ctx.resolve(pf, among=set(ctx.plists)) is None:
                faults.append(f"{path}: particle file '{pf}' is not made by any module")
    for path, (em, _mod) in ctx.plists.items():
        tex = em.get("textureFileName")
        if tex and ctx.resolve(tex, folder=os.path.dirname(path), among=set(ctx.pictures)) is None:
            faults.append(f"{path}: texture '{tex}' is not made by any module")
    for path, (kind, arg, _mod) in ctx.sounds.items():
        if kind in ("effect", "music") and arg not in snd.RECIPES:
            faults.append(f"{path}: unknown sound recipe '{arg}'")
        elif kind not in ("effect", "music", "speech"):
            faults.append(f"{path}: unknown sound kind '{kind}'")
    return faults


def read_level_data(ctx, faults):
    """assets/levels/*.json, checked (lib/leveldata.py) and with every asset they name made by
    some module: output path -> text, copied as written."""
    folder = os.path.join(HERE, "levels")
    out = {}
    found, table_faults = leveldata.tables()
    faults.extend(table_faults)
    for fn in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not fn.endswith(".json"):
            continue
        path = os.path.join(folder, fn)
        doc, found_faults = leveldata.read(path, found=found)
        faults.extend(found_faults)
        if doc is None:
            continue
        for name in sorted(set(leveldata.asset_names(doc))):
            if ctx.resolve(name) is None:
                faults.append(f"levels/{fn}: names {name}, which no module makes")
        with open(path, encoding="utf-8") as f:
            out[f"levels/{fn}"] = f.read()
    return out


def write_if_changed(path, text):
    """Returns True when the file was (re)written."""
    data = text.encode("utf-8")
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".part"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def rasterise(svg_path, png_path, w, h):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    tmp = png_path + ".part"
    r = subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png", "-o", tmp, svg_path],
                       capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError(f"rsvg-convert failed on {svg_path}: {r.stderr.strip()}")
    os.replace(tmp, png_path)


def newer(a, b):
    """True when a exists and is at least as new as b."""
    try:
        return os.path.getmtime(a) >= os.path.getmtime(b)
    except FileNotFoundError:
        return False


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("-j", "--jobs", type=int, default=min(8, os.cpu_count() or 2))
    args = ap.parse_args()
    out = os.path.abspath(args.out)

    if shutil.which("rsvg-convert") is None:
        print("assets: rsvg-convert is required (Debian package librsvg2-bin)", file=sys.stderr)
        return 1

    ctx = Context(out)
    for name, mod in load_modules():
        ctx.module = name
        mod.build(ctx)
    read_sounds(ctx, os.path.join(HERE, "sounds.txt"))
    faults = check_references(ctx)
    levels = read_level_data(ctx, faults)
    if faults:
        for f in faults:
            print(f"assets: {f}", file=sys.stderr)
        return 1

    os.makedirs(out, exist_ok=True)
    for path, (sc, _m) in ctx.scenes.items():
        write_if_changed(os.path.join(out, path), dump_json(sc))
    for path, (em, _m) in ctx.plists.items():
        write_if_changed(os.path.join(out, path), plist(em))
    for path, text in levels.items():
        write_if_changed(os.path.join(out, path), text)
    for path, (text, _m) in ctx.texts.items():
        write_if_changed(os.path.join(out, path), text)

    jobs = []
    with cf.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for path, (svg, w, h, _m) in ctx.pictures.items():
            src = os.path.join(out, SRC_DIR, path[:-4] + ".svg")
            write_if_changed(src, svg)
            for density in DENSITIES:
                png = os.path.join(out, dense_path(path, density))
                if not newer(png, src):
                    jobs.append(pool.submit(rasterise, src, png, w * density, h * density))
        missing = snd.missing_tools()
        sounds_made = set()
        if missing:
            print(f"assets: warning: {', '.join(missing)} not found; sounds skipped (the game plays them silently)",
                  file=sys.stderr)
        else:
            for path, (kind, arg, _m) in ctx.sounds.items():
                sounds_made.add(path)
                keyfile = os.path.join(out, SRC_DIR, path + ".key")
                key = hashlib.sha1(json.dumps([snd.VERSION, kind, arg]).encode()).hexdigest()
                mp3 = os.path.join(out, path)
                if os.path.exists(mp3) and os.path.exists(keyfile) and open(keyfile).read() == key:
                    continue

                def job(mp3=mp3, kind=kind, arg=arg, keyfile=keyfile, key=key):
                    snd.make(mp3, kind, arg)
                    write_if_changed(keyfile, key)
                jobs.append(pool.submit(job))
        errors = []
        for j in jobs:
            try:
                j.result()
            except Exception as e:            # report every failure, not only the first
                errors.append(str(e))
    if errors:
        for e in errors:
            print(f"assets: {e}", file=sys.stderr)
        return 1

    produced = set(ctx.pictures) | set(ctx.scenes) | set(ctx.plists) | sounds_made | set(levels) | set(ctx.texts)
    dense = {dense_path(p, d) for p in ctx.pictures for d in DENSITIES if d != 1}
    remove_stale(out, produced | dense)
    manifest = {
        "files": sorted(produced | dense),
        "scenes": {path: scn.summary(sc) for path, (sc, _m) in sorted(ctx.scenes.items())},
    }
    write_if_changed(os.path.join(out, "manifest.json"), dump_json(manifest))
    print(f"assets: {len(ctx.pictures)} pictures (at {', '.join(f'{d}x' for d in DENSITIES)}), "
          f"{len(ctx.scenes)} scene files, "
          f"{len(ctx.plists)} particle files, {len(sounds_made)} sounds, {len(levels)} level data files in {out}")
    return 0


def remove_stale(out, produced):
    keep = produced | {"manifest.json"}
    for root, dirs, files in os.walk(out):
        rel_root = os.path.relpath(root, out)
        if rel_root == SRC_DIR or rel_root.startswith(SRC_DIR + os.sep):
            continue
        for fn in files:
            rel = os.path.normpath(os.path.join(rel_root, fn)).replace(os.sep, "/")
            if rel not in keep:
                os.remove(os.path.join(root, fn))


if __name__ == "__main__":
    sys.exit(main())
