"""Reading and writing the PNG files of the data folder with the standard library.

Pictures are held as (width, height, pixels) where pixels is a flat list of
(r, g, b, a) tuples, rows top to bottom. The writer always produces 8-bit RGBA
(colour type 6) or RGB (colour type 2), no interlace and no extra chunks, so the
same pixels always give the same bytes.
"""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png(width, height, pixels, opaque=False):
    """Encodes RGBA tuples; with opaque the alpha is dropped and an RGB file is written."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter type None: simple, and zlib still packs flat art well
        for r, g, b, a in pixels[y * width:(y + 1) * width]:
            rows += bytes((r, g, b)) if opaque else bytes((r, g, b, a))
    colour_type = 2 if opaque else 6
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + _chunk(b"IEND", b""))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(raw, width, height, bpp):
    stride = width * bpp
    out = bytearray(stride * height)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = prev[i]
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                upleft = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + _paeth(left, up, upleft)) & 0xFF
            elif kind != 0:
                raise ValueError("unknown PNG filter %d" % kind)
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return out


def decode_png(data):
    """Decodes the 8-bit, non-interlaced PNGs that rsvg-convert and this module write."""
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG file")
    pos = 8
    idat = bytearray()
    width = height = colour_type = None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0 or colour_type not in CHANNELS:
                raise ValueError("unsupported PNG layout")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if width is None:
        raise ValueError("PNG without a header")
    bpp = CHANNELS[colour_type]
    raw = _unfilter(zlib.decompress(bytes(idat)), width, height, bpp)
    pixels = []
    for i in range(0, len(raw), bpp):
        if bpp == 4:
            pixels.append(tuple(raw[i:i + 4]))
        elif bpp == 3:
            pixels.append((raw[i], raw[i + 1], raw[i + 2], 255))
        elif bpp == 2:
            pixels.append((raw[i], raw[i], raw[i], raw[i + 1]))
        else:
            pixels.append((raw[i], raw[i], raw[i], 255))
    return width, height, pixels
