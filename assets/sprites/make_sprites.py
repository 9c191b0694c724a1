#!/usr/bin/env python3
"""Writes the game's sprites as SVG files under assets/sprites/, with slices.json (nine-slice
borders and pivots) and README.md (the catalogue). The content names (perfumes, materials,
bottle bodies and caps, skins) come from assets/configs/*.json.

Run it with scripts/make-content, or alone: python3 assets/sprites/make_sprites.py
The build rasterises the SVG files with rsvg-convert; nothing here runs at build time.
"""

import json
import os
import sys

sys.dont_write_bytecode = True  # keep the folder free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(HERE, ".."))

from gen import app_icon, bottles, catalog, materials, rewards, scenes, skins, ui  # noqa: E402
from make.templates import load_table, out_dir, write_text  # noqa: E402

MARK = "<!-- made by make_sprites.py -->"


def content_names():
    return {
        "perfumes": [row["Sprite"] for row in load_table("Perfume")],
        "show": [row["ShowImg"] for row in load_table("Level")],
        "materials": [row["Icon"] for row in load_table("RawMaterial")],
        "bodies": [row["Name"] for row in load_table("Body")],
        "caps": [row["Name"] for row in load_table("Cap")],
        "skins": [(row["Sprite"], row["Type"]) for row in load_table("Skin")],
    }


def build():
    cat = catalog.Catalog()
    names = content_names()
    app_icon.register(cat)
    ui.register(cat)
    rewards.register(cat)
    scenes.register(cat)
    bottles.register(cat, sorted(set(names["perfumes"] + names["show"])), names["bodies"],
                     names["caps"])
    materials.register(cat, names["materials"])
    skins.register(cat, names["skins"])
    return cat


def number(v):
    v = round(float(v), 2)
    return int(v) if v.is_integer() else v


def write(cat):
    out = os.path.join(out_dir(), "sprites")
    written = set()
    for path, item in sorted(cat.sprites.items()):
        file = "sprites/" + path + ".svg"
        write_text(file, item["svg"].text().replace("\n", "\n" + MARK + "\n", 1))
        written.add(os.path.normpath(os.path.join(out_dir(), file)))
    # Drop pictures this script made earlier and no longer makes.
    for root, _, files in os.walk(out):
        for name in files:
            file = os.path.normpath(os.path.join(root, name))
            if not name.endswith(".svg") or file in written:
                continue
            with open(file, encoding="utf-8") as f:
                if MARK in f.read(4096):
                    os.remove(file)

    slices = {}
    for path, item in sorted(cat.sprites.items()):
        entry = {}
        if item["border"]:
            entry["border"] = [number(v) for v in item["border"]]
        if item["pivot"]:
            entry["pivot"] = [round(float(v), 3) for v in item["pivot"]]
        if entry:
            slices["Sprites/" + path] = entry
    write_text("sprites/slices.json",
               "{\n" + ",\n".join('  "%s": %s' % (k, json.dumps(v)) for k, v in slices.items()) +
               "\n}\n")

    lines = [
        "# Sprites",
        "",
        "Every picture of the game, as SVG. All of them are written by `make_sprites.py` (run",
        "`scripts/make-content` after changing the art or the tables); do not edit the SVG files",
        "by hand. The build rasterises them with `rsvg-convert` into `<build>/sprites/`, and",
        "`plat::SpriteLibrary` packs them into texture pages when a page is first used. A sprite",
        "is found by its resource path, `Sprites/<Folder>/<Name>`.",
        "An installed game ships each raster beside its SVG. For another assets folder",
        "(`--assets`) the library runs `rsvg-convert` itself, at the first use of a page, into",
        "a folder of the user's cache (`~/.cache/olfactra/sprites/`). Built pages are kept",
        "beside the rasters (`pages/`), so a later start reads one file per page.",
        "",
        "`slices.json` gives nine-slice borders (left, bottom, right, top, in pixels) and pivots",
        "(x from the left, y from the bottom, 0..1).",
        "",
        "| resource path | size | nine-slice border | what |",
        "| --- | --- | --- | --- |",
    ]
    for path, item in sorted(cat.sprites.items()):
        svg = item["svg"]
        border = ", ".join("%g" % v for v in item["border"]) if item["border"] else ""
        lines.append("| `Sprites/%s` | %dx%d | %s | %s |" % (path, svg.width, svg.height, border,
                                                           item["note"]))
    write_text("sprites/README.md", "\n".join(lines) + "\n")
    return len(cat.sprites)


if __name__ == "__main__":
    count = write(build())
    print("make_sprites: %d sprites" % count)
