"""Reads pixels of a PNG written by `ruvize render` (8-bit RGB or RGBA, not interlaced).

Usage: python3 render_pixels.py FILE.png COMMAND ARGS...
  size                       prints "W H"
  at X Y                     prints "R G B" of the pixel
  near X Y R G B             exit 0 when a pixel within one of (X, Y) has that colour
  count R G B                prints how many pixels have that colour
  digest                     prints the SHA-256 of the RGB pixels, row by row
  rows X R G B               prints the rows (top first) where column X has that colour
"""
import hashlib
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG file")
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SystemExit("unsupported PNG layout")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        previous = line
    pixel = lambda x, y: tuple(rows[y][x * channels:x * channels + 3])
    return width, height, pixel, rows, channels


def main():
    width, height, pixel, rows, channels = read_png(sys.argv[1])
    command, args = sys.argv[2], [int(a) for a in sys.argv[3:]]
    if command == "size":
        print(width, height)
    elif command == "at":
        print(*pixel(args[0], args[1]))
    elif command == "near":
        x, y, colour = args[0], args[1], tuple(args[2:5])
        found = any(pixel(x + dx, y + dy) == colour
                    for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                    if 0 <= x + dx < width and 0 <= y + dy < height)
        sys.exit(0 if found else 1)
    elif command == "count":
        colour = tuple(args[0:3])
        print(sum(pixel(x, y) == colour for y in range(height) for x in range(width)))
    elif command == "digest":
        digest = hashlib.sha256()
        for row in rows:
            digest.update(bytes(b for i, b in enumerate(row) if i % channels < 3))
        print(digest.hexdigest())
    elif command == "rows":
        x, colour = args[0], tuple(args[1:4])
        print(*[y for y in range(height) if pixel(x, y) == colour])


main()
