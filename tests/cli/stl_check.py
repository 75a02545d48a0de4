"""Checks a binary STL written by `ruvize stock --stl`.

Usage: python3 stl_check.py FILE.stl
Prints "TRIANGLES VOLUME" (cubic millimetres, by the divergence theorem) and exits 1 unless the
mesh is watertight: every edge shared by exactly two triangles, once in each direction.
"""
import struct
import sys
from collections import Counter


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 84:
        raise SystemExit("too short for an STL file")
    (count,) = struct.unpack_from("<I", data, 80)
    if len(data) != 84 + 50 * count:
        raise SystemExit(f"{len(data)} bytes for {count} triangles")
    edges = Counter()
    volume = 0.0
    for k in range(count):
        values = struct.unpack_from("<12f", data, 84 + 50 * k)
        a, b, c = values[3:6], values[6:9], values[9:12]
        volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
                   + a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0
        for p, q in ((a, b), (b, c), (c, a)):
            edges[(p, q)] += 1
    for (p, q), n in edges.items():
        if n != 1 or edges.get((q, p)) != 1:
            print(f"edge {p} -> {q} used {n} times, {edges.get((q, p), 0)} times back")
            return 1
    print(count, f"{volume:.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
