#!/usr/bin/env python3
"""Draws the web app's icons (a golden shield carrying a small boat, on the game's dark sea blue) as
PNG files of the given sizes, with the standard library only. The picture keeps inside the central
80% so that it survives the masks that phones cut icons with.

usage: web-icons.py OUT_DIR SIZE [SIZE...]   writes OUT_DIR/icon-SIZE.png
"""
import math
import struct
import sys
import zlib

SEA = (0x14, 0x20, 0x29)
GOLD = (0xF5, 0xC5, 0x42)
SAIL = (0xE8, 0xF0, 0xF6)


def colour_at(u, v):
    """The colour at (u, v), both from -1 to 1, v pointing down."""
    half = 0.5 if v < 0.1 else 0.5 * math.sqrt(max(0.0, 1 - ((v - 0.1) / 0.58) ** 2))
    if not (v >= -0.55 + 0.08 * u * u and abs(u) <= half):
        return SEA
    if 0.05 <= v <= 0.25 and abs(u) <= 0.32 - 0.7 * (v - 0.05):
        return SEA  # the hull
    if abs(u + 0.02) <= 0.025 and -0.38 <= v <= 0.05:
        return SEA  # the mast
    if 0.03 <= u <= 0.03 + 0.26 * (v + 0.38) / 0.36 and -0.38 <= v <= -0.02:
        return SAIL
    if -0.27 <= u <= -0.05 and -0.3 + 0.9 * (-0.05 - u) <= v <= -0.02:
        return SAIL
    return GOLD


def draw(size, samples=3):
    rows = []
    for y in range(size):
        row = bytearray([0])  # filter: none
        for x in range(size):
            acc = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    u = ((x + (sx + 0.5) / samples) / size) * 2 - 1
                    v = ((y + (sy + 0.5) / samples) / size) * 2 - 1
                    c = colour_at(u / 0.8, v / 0.8)
                    for i in range(3):
                        acc[i] += c[i]
            row += bytes(round(a / samples ** 2) for a in acc)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out = sys.argv[1]
    for size in map(int, sys.argv[2:]):
        with open(f"{out}/icon-{size}.png", "wb") as f:
            f.write(png(size, draw(size)))


if __name__ == "__main__":
    main()
