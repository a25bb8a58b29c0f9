"""Turns the pointer's character grid (pointer.txt) into pointer.png (called by build_data.py)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from png_files import encode_png  # noqa: E402


class PointerError(Exception):
    pass


def parse_pointer(text):
    """Returns (width, height, RGBA pixels); every pixel is fully opaque or fully clear."""
    legend = {".": (0, 0, 0, 0)}
    rows = []
    for number, line in enumerate(text.split("\n"), 1):
        line = line.rstrip()
        if not line or line.startswith("#"):
            continue
        words = line.split()
        if words[0] == "legend":
            if len(words) != 3 or len(words[1]) != 1 or len(words[2]) != 6:
                raise PointerError("line %d: legend <char> <RRGGBB>" % number)
            value = int(words[2], 16)
            legend[words[1]] = (value >> 16, (value >> 8) & 0xFF, value & 0xFF, 255)
            continue
        rows.append((number, line))
    if not rows:
        raise PointerError("the pointer has no rows")
    width = max(len(line) for _, line in rows)
    pixels = []
    for number, line in rows:
        for c in line.ljust(width, "."):
            if c not in legend:
                raise PointerError("line %d: %r is not in the legend" % (number, c))
            pixels.append(legend[c])
    if pixels[0][3] != 255:
        raise PointerError("the top-left pixel is the hot spot and must be ink")
    return width, len(rows), pixels


def build_pointer_png(source_text):
    width, height, pixels = parse_pointer(source_text)
    return encode_png(width, height, pixels)

