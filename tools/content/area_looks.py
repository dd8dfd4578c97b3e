#!/usr/bin/env python3
"""Writes each area's look under assets/Templates/Looks/AreaNN/: its palette as materials, a backdrop
texture (a soft vertical gradient with distant hills and faint bands, so the backdrop is more than a
flat colour), and one template per piece of static geometry (Backdrop, Floor, Wall, Ramp, Funnel,
Bowl, Channel), each an instance of Templates/Geometry/<piece> with the area's materials.

A level of an area builds its static geometry from Templates/Looks/AreaNN/<piece>, so the look is
defined once per area, here, and a new palette is one entry in AREAS. Element colours (RED, BLUE),
balls and goals keep their own materials on every palette; the backdrop stays darker than the lit
goals. --levels rewrites the level scenes of the areas named to use their area's look.

    python3 tools/content/area_looks.py [--assets DIR] [--levels 1,2,3]
"""

import argparse
import json
import math
import pathlib
import re
import struct
import zlib

# Per area (counted from 1): backdrop gradient top and bottom, hills, floor stone, trim (sRGB).
AREAS = {
    1: {"top": (0.93, 0.80, 0.62), "bottom": (0.78, 0.62, 0.50), "hills": (0.70, 0.54, 0.44),
        "stone": (0.82, 0.76, 0.66), "trim": (0.52, 0.45, 0.40)},
    2: {"top": (0.46, 0.64, 0.86), "bottom": (0.74, 0.83, 0.90), "hills": (0.60, 0.70, 0.80),
        "stone": (0.82, 0.84, 0.87), "trim": (0.40, 0.47, 0.57)},
    3: {"top": (0.32, 0.52, 0.48), "bottom": (0.62, 0.74, 0.64), "hills": (0.46, 0.60, 0.52),
        "stone": (0.78, 0.79, 0.72), "trim": (0.34, 0.42, 0.39)},
    4: {"top": (0.34, 0.30, 0.50), "bottom": (0.64, 0.56, 0.70), "hills": (0.50, 0.43, 0.58),
        "stone": (0.76, 0.73, 0.79), "trim": (0.38, 0.34, 0.46)},
    # Portals at dusk, cannons in an ochre yard, gravity fields under a night sky.
    5: {"top": (0.62, 0.42, 0.56), "bottom": (0.90, 0.72, 0.74), "hills": (0.72, 0.52, 0.62),
        "stone": (0.84, 0.79, 0.80), "trim": (0.46, 0.36, 0.44)},
    6: {"top": (0.52, 0.50, 0.34), "bottom": (0.84, 0.80, 0.60), "hills": (0.64, 0.60, 0.42),
        "stone": (0.80, 0.78, 0.70), "trim": (0.40, 0.38, 0.30)},
    7: {"top": (0.16, 0.24, 0.38), "bottom": (0.50, 0.60, 0.70), "hills": (0.30, 0.40, 0.52),
        "stone": (0.74, 0.77, 0.80), "trim": (0.30, 0.35, 0.42)},
}
PIECES = {
    "Backdrop": {"": "Backdrop"},
    "Floor": {"": "Stone"},
    "Ramp": {"": "Stone"},
    "Wall": {"": "Trim"},
    "Funnel": {"": "Trim"},
    "Bowl": {"Rim": "Trim", "Base": "Stone"},
    "Channel": {"Bottom": "Stone", "BackRim": "Trim", "FrontRim": "Trim"},
}
TEXTURE_SIZE = 128


def png(width, height, rows):
    """An 8-bit RGB PNG from rows of (r, g, b) byte triples."""
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def backdrop_rows(look, seed):
    """Top row first: the gradient, two ranges of soft hills in the lower part, faint bands."""
    rows = []
    n = TEXTURE_SIZE
    for y in range(n):
        v = y / (n - 1)  # 0 at the top
        row = []
        for x in range(n):
            u = x / n
            colour = mix(look["top"], look["bottom"], v * v * (3 - 2 * v))
            # Faint horizontal bands, like distant haze layers.
            colour = mix(colour, look["bottom"], 0.06 * (0.5 + 0.5 * math.sin(v * 40.0)))
            for depth, (height, amount) in enumerate(((0.62, 0.45), (0.74, 0.8))):
                ridge = height + 0.05 * math.sin(2 * math.pi * (u * (2 + depth) + seed * 0.37 + depth * 0.5)) \
                    + 0.025 * math.sin(2 * math.pi * (u * (5 + 2 * depth) + seed * 0.11))
                if v > ridge:
                    edge = min(1.0, (v - ridge) * n / 2.0)  # a two-pixel soft edge
                    colour = mix(colour, look["hills"], amount * edge)
            row.append(tuple(max(0, min(255, round(c * 255))) for c in colour))
        rows.append(row)
    return rows


def material(shader, colour, **extra):
    m = {"shader": shader, "color": [round(c, 3) for c in colour] + [1.0]}
    m.update(extra)
    return m


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_bytes() != (text if isinstance(text, bytes) else text.encode()):
        path.write_bytes(text if isinstance(text, bytes) else text.encode())


def write_look(assets, area, look):
    base = f"Templates/Looks/Area{area:02d}"
    root = assets / base
    write(root / "Textures" / "Backdrop.png",
          png(TEXTURE_SIZE, TEXTURE_SIZE, backdrop_rows(look, area)))
    materials = {
        # Unlit: the backdrop shows its painted gradient as it is, never brighter than the lit goals.
        "Backdrop": material("Unlit", (1.0, 1.0, 1.0), texture=f"{base}/Textures/Backdrop"),
        "Stone": material("Standard", look["stone"], smoothness=0.25),
        "Trim": material("Standard", look["trim"], smoothness=0.4),
    }
    for name, m in materials.items():
        write(root / "Materials" / f"{name}.material.json", json.dumps(m) + "\n")
    for piece, parts in PIECES.items():
        overrides = [{"path": path, "component": "MeshRenderer",
                      "fields": {"m_sharedMaterial": f"{base}/Materials/{mat}"}} for path, mat in parts.items()]
        instance = {"template": f"Templates/Geometry/{piece}", "name": piece, "overrides": overrides}
        if piece == "Backdrop":
            # A larger painted plane far behind, so that no camera sees past the backdrop's edges.
            instance["children"] = [{
                "name": "Distance", "static": True, "position": [0, 0, 6], "scale": [3, 3, 1],
                "components": [
                    {"type": "MeshFilter", "fields": {"m_mesh": "Meshes/Box"}},
                    {"type": "MeshRenderer", "fields": {"m_sharedMaterial": f"{base}/Materials/Backdrop",
                                                        "m_castShadows": False}}]}]
        write(root / f"{piece}.template.json", json.dumps({"objects": [instance]}, indent=2) + "\n")


def restyle_levels(assets, area):
    """Points the area's level scenes at the area's look instead of the plain geometry."""
    pattern = re.compile(r'"Templates/(?:Geometry|Looks/Area\d\d)/(' + "|".join(PIECES) + r')"')
    for scene in sorted((assets / "Scenes").glob(f"L{area:02d}_*.scene.json")):
        text = scene.read_text()
        new = pattern.sub(lambda m: f'"Templates/Looks/Area{area:02d}/{m.group(1)}"', text)
        if new != text:
            scene.write_text(new)
            print(f"{scene.name}: uses the look of area {area}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", default=str(pathlib.Path(__file__).resolve().parents[2] / "assets"))
    parser.add_argument("--levels", default="", help="areas whose level scenes to point at their look")
    args = parser.parse_args()
    assets = pathlib.Path(args.assets)
    for area, look in sorted(AREAS.items()):
        write_look(assets, area, look)
    for area in filter(None, args.levels.split(",")):
        restyle_levels(assets, int(area))


if __name__ == "__main__":
    main()
