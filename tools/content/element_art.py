#!/usr/bin/env python3
"""Writes the element art under assets/Templates/Elements/: the meshes of the element templates
(paddles, arms, blocks, the fan's housing and rotor, the cannon's barrel and base) and the two
pattern textures that tell RED and BLUE apart without colour (RED: diagonal stripes, BLUE: dots).

Meshes are written with outward winding (Cross(b - a, c - a) points out of the surface), per-vertex
normals and UVs. Run from anywhere: python3 tools/content/element_art.py [--assets DIR]
"""

import argparse
import json
import math
import pathlib
import struct
import zlib


class MeshBuilder:
    def __init__(self):
        self.vertices, self.normals, self.uvs, self.indices = [], [], [], []

    def quad(self, a, b, c, d, normal, uv_scale=(1.0, 1.0)):
        """A quad a-b-c-d (counter-clockwise seen from outside) facing `normal`."""
        base = len(self.vertices)
        for p, uv in zip((a, b, c, d), ((0, 0), (1, 0), (1, 1), (0, 1))):
            self.vertices.append(p)
            self.normals.append(normal)
            self.uvs.append((uv[0] * uv_scale[0], uv[1] * uv_scale[1]))
        self.triangle(base, base + 1, base + 2, normal)
        self.triangle(base, base + 2, base + 3, normal)

    def triangle(self, i, j, k, normal):
        a, b, c = self.vertices[i], self.vertices[j], self.vertices[k]
        cross = _cross(_sub(b, a), _sub(c, a))
        if _dot(cross, normal) < 0:
            j, k = k, j
        self.indices += [i, j, k]

    def box(self, size, center=(0, 0, 0), taper=1.0):
        """A box; `taper` scales the +x end's y and z extent (a flipper paddle)."""
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        cx, cy, cz = center

        def p(sx, sy, sz):
            t = taper if sx > 0 else 1.0
            return (cx + sx * hx, cy + sy * hy * t, cz + sz * hz * t)

        uv = (max(size[0], 1), max(size[1], 1))
        self.quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), (1, 0, 0), uv)
        self.quad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), (-1, 0, 0), uv)
        self.quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), (0, 1, 0), uv)
        self.quad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), (0, -1, 0), uv)
        self.quad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), (0, 0, 1), uv)
        self.quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), (0, 0, -1), uv)
        return self

    def cylinder(self, radius, height, segments=24, center=(0, 0, 0), inner=0.0):
        """A cylinder along y; with `inner` > 0 a tube (a ring with that inner radius)."""
        cx, cy, cz = center
        y0, y1 = cy - height / 2, cy + height / 2
        for i in range(segments):
            a0 = 2 * math.pi * i / segments
            a1 = 2 * math.pi * (i + 1) / segments
            d0 = (math.cos(a0), 0.0, math.sin(a0))
            d1 = (math.cos(a1), 0.0, math.sin(a1))
            o0 = (cx + d0[0] * radius, cz + d0[2] * radius)
            o1 = (cx + d1[0] * radius, cz + d1[2] * radius)
            mid = ((d0[0] + d1[0]) / 2, 0.0, (d0[2] + d1[2]) / 2)
            self.quad((o0[0], y0, o0[1]), (o1[0], y0, o1[1]), (o1[0], y1, o1[1]), (o0[0], y1, o0[1]), _unit(mid),
                      (4, 1))
            if inner > 0:
                i0 = (cx + d0[0] * inner, cz + d0[2] * inner)
                i1 = (cx + d1[0] * inner, cz + d1[2] * inner)
                self.quad((i0[0], y1, i0[1]), (i1[0], y1, i1[1]), (i1[0], y0, i1[1]), (i0[0], y0, i0[1]),
                          _unit((-mid[0], 0, -mid[2])))
                self.quad((o0[0], y1, o0[1]), (o1[0], y1, o1[1]), (i1[0], y1, i1[1]), (i0[0], y1, i0[1]), (0, 1, 0))
                self.quad((i0[0], y0, i0[1]), (i1[0], y0, i1[1]), (o1[0], y0, o1[1]), (o0[0], y0, o0[1]), (0, -1, 0))
            else:
                for y, n in ((y1, (0, 1, 0)), (y0, (0, -1, 0))):
                    base = len(self.vertices)
                    for q in ((cx, y, cz), (o0[0], y, o0[1]), (o1[0], y, o1[1])):
                        self.vertices.append(q)
                        self.normals.append(n)
                        self.uvs.append((0.5 + (q[0] - cx) / (2 * radius), 0.5 + (q[2] - cz) / (2 * radius)))
                    self.triangle(base, base + 1, base + 2, n)
        return self

    def blades(self, count, length, width, thickness, pitch_degrees):
        """A rotor: `count` flat blades around y, each twisted by `pitch_degrees`."""
        for b in range(count):
            angle = 2 * math.pi * b / count
            start = len(self.vertices)
            self.box((length, thickness, width), (length / 2 + 0.12, 0, 0))
            twist = math.radians(pitch_degrees)
            for i in range(start, len(self.vertices)):
                x, y, z = self.vertices[i]
                y, z = y * math.cos(twist) - z * math.sin(twist), y * math.sin(twist) + z * math.cos(twist)
                x, z = x * math.cos(angle) - z * math.sin(angle), x * math.sin(angle) + z * math.cos(angle)
                self.vertices[i] = (x, y, z)
                nx, ny, nz = self.normals[i]
                ny, nz = ny * math.cos(twist) - nz * math.sin(twist), ny * math.sin(twist) + nz * math.cos(twist)
                nx, nz = nx * math.cos(angle) - nz * math.sin(angle), nx * math.sin(angle) + nz * math.cos(angle)
                self.normals[i] = (nx, ny, nz)
        return self.cylinder(0.16, thickness * 2.5, 16)

    def json(self):
        r = lambda v: [round(c, 5) for c in v]
        return {"vertices": [r(v) for v in self.vertices], "normals": [r(n) for n in self.normals],
                "uvs": [r(u) for u in self.uvs], "indices": self.indices}


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _unit(v):
    m = math.sqrt(_dot(v, v)) or 1.0
    return (v[0] / m, v[1] / m, v[2] / m)


MESHES = {
    # Pivot at the origin, the paddle reaching 2 units along +x and narrowing towards its tip.
    "FlipperPaddle": lambda: MeshBuilder().box((2.2, 0.42, 0.6), (1.0, 0, 0), taper=0.55),
    "PivotCap": lambda: MeshBuilder().cylinder(0.3, 0.7, 20),
    # A swinging arm from its pivot along +x.
    "RotationArm": lambda: MeshBuilder().box((3.0, 0.34, 0.6), (1.35, 0, 0)),
    "SliderBlock": lambda: MeshBuilder().box((1.8, 0.4, 0.8)),
    "SliderRail": lambda: MeshBuilder().box((4.6, 0.12, 0.3)),
    "Platform": lambda: MeshBuilder().box((1.6, 0.3, 1.2)),
    "PlatformTrim": lambda: MeshBuilder().box((1.8, 0.12, 1.4)),
    "TweenSlab": lambda: MeshBuilder().box((2.0, 0.3, 1.0)),
    "FanHousing": lambda: MeshBuilder().cylinder(1.05, 0.35, 32, inner=0.9),
    "FanRotor": lambda: MeshBuilder().blades(3, 0.75, 0.36, 0.05, 28),
    "CannonBarrel": lambda: MeshBuilder().cylinder(0.42, 2.0, 24, inner=0.3),
    "CannonBase": lambda: MeshBuilder().box((1.4, 0.7, 1.8)),
    "MeterLight": lambda: MeshBuilder().box((0.22, 0.14, 0.06)),
}


def png(width, height, pixel):
    """An RGB PNG from pixel(x, y) -> (r, g, b) bytes."""
    rows = b"".join(b"\x00" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def stripes(x, y):
    # Bold diagonal bands: full value and 62 %, soft-edged so they hold up when filtered.
    t = ((x + y) % 32) / 32.0
    edge = min(abs(t - 0.25), abs(t - 0.75))
    v = 255 if t < 0.25 or t >= 0.75 else 158
    if edge < 0.03:
        v = 206
    return (v, v, v)


def dots(x, y):
    # A grid of round dots at 58 % on full value, one dot per 16 pixels.
    dx, dy = (x % 16) - 7.5, (y % 16) - 7.5
    d = math.sqrt(dx * dx + dy * dy)
    v = 148 if d < 4.6 else (200 if d < 5.4 else 255)
    return (v, v, v)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", default=str(pathlib.Path(__file__).resolve().parents[2] / "assets"))
    args = parser.parse_args()
    root = pathlib.Path(args.assets) / "Templates" / "Elements"
    (root / "Meshes").mkdir(parents=True, exist_ok=True)
    (root / "Textures").mkdir(parents=True, exist_ok=True)
    for name, build in MESHES.items():
        (root / "Meshes" / f"{name}.mesh.json").write_text(json.dumps(build().json(), separators=(",", ":")) + "\n")
    (root / "Textures" / "RedStripes.png").write_bytes(png(64, 64, stripes))
    (root / "Textures" / "BlueDots.png").write_bytes(png(64, 64, dots))


if __name__ == "__main__":
    main()
