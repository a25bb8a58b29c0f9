"""Turns the readable font source (font.txt) into font.png (called by build_data.py).

font.png is 128x128: glyph g sits in the 8x8 cell at column g mod 16, row
g / 16. Ink is opaque white, paper fully transparent, so the game's rule
(red + green + blue >= 384 and alpha >= 128) sees exactly the '#' cells.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from png_files import encode_png  # noqa: E402

GLYPHS = 256
CELL = 8
INK = (255, 255, 255, 255)
PAPER = (0, 0, 0, 0)
# Every character a game text can hold after UTF-8 conversion must have a face.
# So must the answer pictures (128 to 131) that the play-again lines show.
REQUIRED = list(range(32, 127)) + list(range(128, 132)) + list(range(160, 256))


class FontError(Exception):
    pass


def _read_rows(lines, start, where):
    rows = []
    for offset in range(CELL):
        index = start + offset
        if index >= len(lines):
            raise FontError("%s: the file ends inside the definition" % where)
        row = lines[index].rstrip("\n")
        if len(row) != CELL or any(c not in "#." for c in row):
            raise FontError("line %d: a row must be 8 cells of '#' or '.'" % (index + 1))
        rows.append(row)
    return rows


def _bits(rows):
    return [int(row.replace("#", "1").replace(".", "0"), 2) for row in rows]


def parse_font(text):
    """Returns a list of 256 glyphs, each 8 row bytes (bit 7 = leftmost cell)."""
    lines = text.split("\n")
    glyphs = [None] * GLYPHS
    shapes = {}  # base and mark names, and the one-character labels of glyphs
    pending = []
    i = 0
    while i < len(lines):
        words = lines[i].split()
        if not words or words[0].startswith("#"):
            i += 1
            continue
        kind = words[0]
        where = "line %d" % (i + 1)
        if kind in ("glyph", "base", "mark"):
            if len(words) < 2:
                raise FontError("%s: %s needs a name" % (where, kind))
            bits = _bits(_read_rows(lines, i + 1, where))
            if kind == "glyph":
                code = int(words[1])
                if not 0 <= code < GLYPHS or glyphs[code] is not None:
                    raise FontError("%s: glyph %d is out of range or defined twice" % (where, code))
                glyphs[code] = bits
                if len(words) > 2 and len(words[2]) == 1:
                    shapes[words[2]] = bits
            else:
                shapes[words[1]] = bits
            i += 1 + CELL
            continue
        if kind == "compose":
            if len(words) < 4:
                raise FontError("%s: compose needs a code, a base and a mark" % where)
            pending.append((where, int(words[1]), words[2], words[3]))
            i += 1
            continue
        raise FontError("%s: unknown definition %r" % (where, kind))
    for where, code, base, mark in pending:
        if base not in shapes or mark not in shapes:
            raise FontError("%s: unknown base or mark" % where)
        if not 0 <= code < GLYPHS or glyphs[code] is not None:
            raise FontError("%s: glyph %d is out of range or defined twice" % (where, code))
        glyphs[code] = [b | m for b, m in zip(shapes[base], shapes[mark])]
    missing = [code for code in REQUIRED if glyphs[code] is None]
    if missing:
        raise FontError("glyphs missing: %s" % ", ".join(str(c) for c in missing))
    return [g if g is not None else [0] * CELL for g in glyphs]


def font_pixels(glyphs):
    size = 16 * CELL
    pixels = [PAPER] * (size * size)
    for code, rows in enumerate(glyphs):
        left, top = (code % 16) * CELL, (code // 16) * CELL
        for y, row in enumerate(rows):
            for x in range(CELL):
                if row & (0x80 >> x):
                    pixels[(top + y) * size + left + x] = INK
    return size, size, pixels


def build_font_png(source_text):
    width, height, pixels = font_pixels(parse_font(source_text))
    return encode_png(width, height, pixels)

