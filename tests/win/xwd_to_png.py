#!/usr/bin/env python3
"""Saves a region of an X screen dump (the XWD file Xvfb keeps with -fbdir) as a PNG, and prints
how many colours the region holds, which tells a drawn window from an empty one.

  xwd_to_png.py <Xvfb_screen0> <out.png> [x y width height]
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
    src, out = sys.argv[1], sys.argv[2]
    data, offset, width, height, stride, byte_order = read_xwd(src)
    x, y, w, h = (int(v) for v in sys.argv[3:7]) if len(sys.argv) >= 7 else (0, 0, width, height)
    x, y = max(0, x), max(0, y)
    w, h = min(w, width - x), min(h, height - y)
    rows = []
    colours = set()
    for row in range(y, y + h):
        start = offset + row * stride + x * 4
        line = data[start:start + w * 4]
        if byte_order == 0:  # least significant byte first: B, G, R, unused
            rgb = bytes(b for i in range(0, len(line), 4) for b in (line[i + 2], line[i + 1], line[i]))
        else:
            rgb = bytes(b for i in range(0, len(line), 4) for b in (line[i + 1], line[i + 2], line[i + 3]))
        if row % 8 == 0:
            colours.update(rgb[i:i + 3] for i in range(0, len(rgb), 24))
        rows.append(b"\0" + rgb)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)
    print(len(colours))


if __name__ == "__main__":
    main()
