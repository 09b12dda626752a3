#!/usr/bin/env python3
"""Draws the program's icons and cursors.

Every image is a small SVG drawn here: a coloured tile with a simple glyph.
SVG resources are written as they are; PNG, cursor and ICO resources are made
from the same SVG with ImageMagick (convert). Run it from any folder after
changing the list; it draws the files that are missing (--all: every file);
the results are committed.
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(os.path.dirname(HERE), "Resources")
CONVERT = shutil.which("convert") or "/usr/bin/convert"

STATE_COLOURS = {
    "SmallboxBrightGrey": "#d3d3d3", "SmallboxDarkGreen": "#1b7a1b", "SmallboxDarkGrey": "#5a5a5a",
    "SmallboxDarkRed": "#9b1010", "SmallboxYellow": "#e8c500",
    "ControllerDisconnected": "#9b1010", "ControllerConnecting": "#e8c500",
    "ControllerConnected": "#1b7a1b", "ControllerDisconnecting": "#e08a00",
}

FOLDER_COLOURS = {
    "Application": "#1d4f91", "Cursors": "#000000", "States": "#607080", "DockWidgets": "#2f6f9f",
    "Views": "#2f6f9f", "VectorEditor": "#6a3d9a", "Navigation": "#3a7d44", "Geometrical": "#b15928",
    "Graf_Tools": "#1f78b4", "Modifiers": "#33a02c", "Organizers": "#e08a00", "IOs": "#8c564b",
    "Dialogs": "#6a51a3", "XOther": "#4d6d7d", "Icons": "#2b5f75",
}

GLYPHS = [
    '<circle cx="16" cy="16" r="7" fill="none" stroke="white" stroke-width="3"/>',
    '<path d="M16 7 L25 24 L7 24 Z" fill="white"/>',
    '<path d="M9 9 L23 23 M23 9 L9 23" stroke="white" stroke-width="3"/>',
    '<rect x="9" y="9" width="14" height="14" fill="none" stroke="white" stroke-width="3"/>',
    '<path d="M16 6 L26 16 L16 26 L6 16 Z" fill="white"/>',
    '<path d="M8 11 H24 M8 16 H24 M8 21 H24" stroke="white" stroke-width="2.5"/>',
    '<path d="M8 24 Q16 4 24 24" fill="none" stroke="white" stroke-width="3"/>',
    '<circle cx="16" cy="16" r="5" fill="white"/>',
]

SPECIAL_GLYPHS = {
    "Add": '<path d="M16 7 V25 M7 16 H25" stroke="white" stroke-width="4"/>',
    "Remove": '<path d="M7 16 H25" stroke="white" stroke-width="4"/>',
    "UpBig": '<path d="M16 6 L26 18 H20 V26 H12 V18 H6 Z" fill="white"/>',
    "DownBig": '<path d="M16 26 L26 14 H20 V6 H12 V14 H6 Z" fill="white"/>',
    "RedX_16": '<path d="M9 9 L23 23 M23 9 L9 23" stroke="white" stroke-width="5"/>',
    # The path-order commands show what they do: a single arrow moves one
    # step, an arrow onto a bar moves to the end.
    "PathMoveUp": '<path d="M16 6 L24 16 H19 V26 H13 V16 H8 Z" fill="white"/>',
    "PathMakeLast": '<path d="M16 26 L24 16 H19 V6 H13 V16 H8 Z" fill="white"/>',
    "PathMakeFirst": '<path d="M8 6 H24 M16 9 L24 18 H19 V26 H13 V18 H8 Z" stroke="white" stroke-width="2" fill="white"/>',
    "PathMoveDown": '<path d="M8 26 H24 M16 23 L24 14 H19 V6 H13 V14 H8 Z" stroke="white" stroke-width="2" fill="white"/>',
    "Up": '<path d="M16 7 L25 19 H7 Z" fill="white"/>',
    "Down": '<path d="M16 25 L25 13 H7 Z" fill="white"/>',
    "UpToFirst": '<path d="M7 7 H25 M16 11 L25 23 H7 Z" stroke="white" stroke-width="2" fill="white"/>',
    "DownToLast": '<path d="M7 25 H25 M16 21 L25 9 H7 Z" stroke="white" stroke-width="2" fill="white"/>',
    "Undo": '<path d="M24 23 Q24 11 12 11 M12 6 L6 11 L12 16" fill="none" stroke="white" stroke-width="3"/>',
    "Redo": '<path d="M8 23 Q8 11 20 11 M20 6 L26 11 L20 16" fill="none" stroke="white" stroke-width="3"/>',
    "ZoomIn": '<circle cx="14" cy="14" r="7" fill="none" stroke="white" stroke-width="2.5"/>'
              '<path d="M19 19 L26 26 M10 14 H18 M14 10 V18" stroke="white" stroke-width="2.5"/>',
    "ZoomOut": '<circle cx="14" cy="14" r="7" fill="none" stroke="white" stroke-width="2.5"/>'
               '<path d="M19 19 L26 26 M10 14 H18" stroke="white" stroke-width="2.5"/>',
}


def colour_of(path):
    stem = os.path.splitext(os.path.basename(path))[0]
    if stem in STATE_COLOURS:
        return STATE_COLOURS[stem]
    if stem == "RedX_16":
        return "#c81e1e"
    folder = os.path.basename(os.path.dirname(path))
    return FOLDER_COLOURS.get(folder, "#2b5f75")


def glyph_of(path):
    stem = os.path.splitext(os.path.basename(path))[0]
    if stem in SPECIAL_GLYPHS:
        return SPECIAL_GLYPHS[stem]
    if stem.startswith("Smallbox"):
        return ""
    digest = hashlib.sha1(stem.encode()).digest()
    return GLYPHS[digest[0] % len(GLYPHS)]


def marks_of(path):
    # A row of small marks drawn from the path keeps tiles with the same glyph
    # and colour apart.
    digest = hashlib.sha1(path.encode()).digest()
    bits = int.from_bytes(digest[:2], "big")
    return "".join(f'<rect x="{4 + 2 * i}" y="28" width="2" height="2" fill="white"/>'
                   for i in range(12) if bits >> i & 1)


def tile_svg(path, size, marked=False):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 32 32">'
            f'<rect x="1" y="1" width="30" height="30" rx="6" fill="{colour_of(path)}"/>'
            f'{glyph_of(path)}{marks_of(path) if marked else ""}</svg>\n')


def cursor_svg(path):
    # Arrow tip at (1, 1), the cursors' hot spot, and the tool's glyph beside it.
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">'
            '<path d="M1 1 L1 15 L5 11 L8 17 L10 16 L7 10 L13 10 Z" fill="black" stroke="white"/>'
            f'<g transform="translate(14 14) scale(0.55)"><rect x="1" y="1" width="30" height="30" rx="6" '
            f'fill="#303030"/>{glyph_of(path)}</g></svg>\n')


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(data)


def to_raster(svg, target, size):
    subprocess.run([CONVERT, "-background", "none", "-density", "300", svg, "-resize", f"{size}x{size}",
                    target], check=True)


def main(resource_list, redraw_all):
    with open(resource_list, encoding="utf-8") as file:
        lines = [line.strip() for line in file]
    # Files listed after the "# marked" line carry identity marks.
    marked_from = lines.index("# marked") if "# marked" in lines else len(lines)
    paths = [(line, index > marked_from) for index, line in enumerate(lines) if line and not line.startswith("#")]
    with tempfile.TemporaryDirectory() as scratch:
        for relative, marked in paths:
            target = os.path.join(ROOT, relative)
            if os.path.exists(target) and not redraw_all:
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            stem, extension = os.path.splitext(relative)
            size = 18 if stem.endswith("_18x18") else 16 if stem.endswith("_16") else 32
            source = tile_svg(relative, size, marked) if not relative.startswith("Cursors/") else cursor_svg(relative)
            if extension == ".svg":
                write(target, source)
                continue
            svg = os.path.join(scratch, "image.svg")
            write(svg, source)
            if extension == ".png":
                to_raster(svg, target, size)
            elif extension == ".ico":
                sizes = []
                for each in (16, 32, 48, 256):
                    png = os.path.join(scratch, f"icon{each}.png")
                    to_raster(svg, png, each)
                    sizes.append(png)
                subprocess.run([CONVERT] + sizes + [target], check=True)


if __name__ == "__main__":
    arguments = [argument for argument in sys.argv[1:] if argument != "--all"]
    main(arguments[0] if arguments else os.path.join(HERE, "resources.txt"), "--all" in sys.argv[1:])
