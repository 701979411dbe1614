#!/usr/bin/env python3
"""Saves a region of an X screen dump (the XWD file Xvfb keeps with -fbdir) as a PNG, and prints
how many colours the region holds, which tells a drawn window from an empty one. With --bright it
prints instead the share of the region's pixels that are light (in percent), which tells a light
control drawn on a dark screen. With --blue it prints the centre ("x y", relative to the region)
of the region's strongly blue pixels and how many were sampled, which finds the power button on the
home screen and tells when it has faded in.

  xwd_to_png.py [--bright|--blue] <Xvfb_screen0> <out.png> [x y width height]
"""
import struct
import sys
import zlib


def read_xwd(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _, _, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    ncolors = fields[19]
    if bits_per_pixel != 32 or depth != 24:
        sys.exit(f"{path}: {depth}-bit depth at {bits_per_pixel} bits per pixel is not handled")
    offset = header_size + ncolors * 12
    return data, offset, width, height, bytes_per_line, byte_order


def main():
    args = sys.argv[1:]
    bright = args[:1] == ["--bright"]
    blue = args[:1] == ["--blue"]
    if bright or blue:
        args = args[1:]
    src, out = args[0], args[1]
    data, offset, width, height, stride, byte_order = read_xwd(src)
    x, y, w, h = (int(v) for v in args[2:6]) if len(args) >= 6 else (0, 0, width, height)
    x, y = max(0, x), max(0, y)
    w, h = min(w, width - x), min(h, height - y)
    rows = []
    colours = set()
    light = 0
    blue_x = blue_y = blue_n = 0
    # Channel offsets within a 4-byte pixel: least significant byte first is B, G, R, unused.
    r_at, g_at, b_at = (2, 1, 0) if byte_order == 0 else (1, 2, 3)
    for row in range(y, y + h):
        start = offset + row * stride + x * 4
        line = data[start:start + w * 4]
        red, green, blue_ = line[r_at::4], line[g_at::4], line[b_at::4]
        rgb = bytearray(w * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = red, green, blue_
        if bright:  # light: the sum of red, green and blue above 3 x 160
            light += sum(1 for p in zip(red, green, blue_) if p[0] + p[1] + p[2] > 480)
        if blue and row % 4 == 0:  # a sample is enough to find a large disc
            for i in range(0, w, 4):
                if blue_[i] > 200 and red[i] < 130 and green[i] < 150:
                    blue_x += i
                    blue_y += row - y
                    blue_n += 1
        if row % 8 == 0:
            colours.update(bytes(rgb[i:i + 3]) for i in range(0, len(rgb), 24))
        rows.append(b"\0" + bytes(rgb))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)
    if blue:
        print(f"{blue_x // blue_n} {blue_y // blue_n} {blue_n}" if blue_n else "none")
    else:
        print(100 * light // max(1, w * h) if bright else len(colours))


if __name__ == "__main__":
    main()
