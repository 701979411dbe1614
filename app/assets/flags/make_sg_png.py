#!/usr/bin/env python3
"""Draws the 3:2 Singapore flag as sg.png with nothing but the standard library.

Run once from this folder: python3 make_sg_png.py [width]. Geometry in units of the flag's height:
red upper half, white lower half, and in the upper hoist a white crescent (a white disc with a
red disc cut from it) beside five white stars on a circle, one star at the top.
"""
import math
import struct
import sys
import zlib

RED = (0xEF, 0x33, 0x40)
WHITE = (0xFF, 0xFF, 0xFF)

MOON = (0.3264, 0.25, 0.1880)     # white disc: centre x, centre y, radius
CUT = (0.3958, 0.25, 0.1777)      # red disc that leaves the crescent
STARS = (0.4358, 0.2604, 0.1007)  # the circle the stars sit on
STAR_RADIUS = 0.0434              # outer radius of one star
STAR_INNER = STAR_RADIUS * 0.382  # inner radius of a regular five-pointed star


def in_disc(x, y, disc):
    cx, cy, r = disc
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def star_polygon(cx, cy):
    points = []
    for k in range(10):
        r = STAR_RADIUS if k % 2 == 0 else STAR_INNER
        a = -math.pi / 2 + k * math.pi / 5
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def in_polygon(x, y, points):
    inside = False
    n = len(points)
    for i in range(n):
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def make_stars():
    cx, cy, r = STARS
    return [star_polygon(cx + r * math.cos(-math.pi / 2 + k * 2 * math.pi / 5),
                         cy + r * math.sin(-math.pi / 2 + k * 2 * math.pi / 5)) for k in range(5)]


def colour_at(x, y, stars):
    if y >= 0.5:
        return WHITE
    if in_disc(x, y, MOON) and not in_disc(x, y, CUT):
        return WHITE
    for star in stars:
        if in_polygon(x, y, star):
            return WHITE
    return RED


def render(width):
    height = width * 2 // 3
    stars = make_stars()
    samples = 4
    rows = []
    for py in range(height):
        row = bytearray([0])  # filter: none
        for px in range(width):
            total = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / height
                    y = (py + (sy + 0.5) / samples) / height
                    c = colour_at(x, y, stars)
                    for i in range(3):
                        total[i] += c[i]
            row += bytes(round(t / samples / samples) for t in total)
        rows.append(bytes(row))
    return width, height, b"".join(rows)


def write_png(path, width, height, data):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(data, 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    w, h, pixels = render(int(sys.argv[1]) if len(sys.argv) > 1 else 240)
    write_png("sg.png", w, h, pixels)
