"""The module writer: turns a readable song folder into a four-channel "M.K." module.

A song folder (assets/sound/music/<source>/) holds:

song.txt
    title <words>                      the module's title (20 characters at most)
    sample <nn> <name> = <instrument> volume <0..64> [finetune <-8..7>]
                                       sample nn (1..31) drawn by instruments.INSTRUMENTS
    order <pattern> <pattern> ...      the play order, by pattern file name (may repeat)

patterns/<pattern>.txt, one line per row, all 64 rows:
    RR | NOT SS EFF | NOT SS EFF | NOT SS EFF | NOT SS EFF
    RR is the row number 00..63; each of the four cells is a note (C-1 .. B-3, or
    --- for none), a sample number in hex (01..1F, or .. for none) and an effect
    with its parameter in hex (for example A02, 447, 037, D00; ... for none).
    Lines starting with # are comments.

File layout written (big-endian): title, 31 sample headers of 30 bytes, song
length, restart byte 127, the 128-entry order table, "M.K.", the patterns
(64 rows x 4 channels x 4 bytes) and the 8-bit signed sample data.
"""

import os
import re
import struct

from instruments import INSTRUMENTS
from synth import normalise, to_int8

ROWS = 64
CHANNELS = 4
NOTE_NAMES = ["C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"]
# Periods of the notes C-1 .. B-3 at finetune 0.
PERIODS = [856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
           428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
           214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113]
SAMPLE_PEAK = 0.98
CELL = re.compile(r"^(?P<note>[A-G][-#][1-3]|---)\s+(?P<sample>[0-9A-Fa-f]{2}|\.\.)\s+(?P<effect>[0-9A-Fa-f]{3}|\.\.\.)$")


class SongError(ValueError):
    pass


def note_period(name):
    """The period of a note name such as C-2 or F#3."""
    index = NOTE_NAMES.index(name[:2]) + 12 * (int(name[2]) - 1)
    return PERIODS[index]


def parse_cell(text, where):
    """(sample number, period, effect, parameter) of one written note."""
    match = CELL.match(text.strip())
    if not match:
        raise SongError(f"{where}: cannot read the note {text.strip()!r}")
    period = 0 if match["note"] == "---" else note_period(match["note"])
    sample = 0 if match["sample"] == ".." else int(match["sample"], 16)
    if sample > 31:
        raise SongError(f"{where}: samples run from 01 to 1F")
    effect_text = match["effect"]
    if effect_text == "...":
        return sample, period, 0, 0
    return sample, period, int(effect_text[0], 16), int(effect_text[1:], 16)


def encode_note(sample, period, effect, parameter):
    return bytes(((sample & 0xF0) | (period >> 8), period & 0xFF,
                  ((sample & 0x0F) << 4) | effect, parameter))


def parse_pattern(text, origin):
    """The 1024 bytes of one pattern file."""
    rows = []
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        where = f"{origin}:{number}"
        parts = line.split("|")
        if len(parts) != CHANNELS + 1:
            raise SongError(f"{where}: a row is a row number and {CHANNELS} notes separated by |")
        if not parts[0].strip().isdigit() or int(parts[0]) != len(rows):
            raise SongError(f"{where}: expected row {len(rows):02d}")
        rows.append(b"".join(encode_note(*parse_cell(cell, where)) for cell in parts[1:]))
    if len(rows) != ROWS:
        raise SongError(f"{origin}: a pattern has {ROWS} rows, not {len(rows)}")
    return b"".join(rows)


def parse_song(text, origin):
    """(title, {sample number: (name, instrument, volume, finetune)}, order names)."""
    title, samples, order = "", {}, []
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        where = f"{origin}:{number}"
        word, _, rest = line.partition(" ")
        if word == "title":
            title = rest.strip()
        elif word == "order":
            order = rest.split()
        elif word == "sample":
            match = re.match(r"^(\d+)\s+(\S+)\s*=\s*(\S+)\s+volume\s+(\d+)(?:\s+finetune\s+(-?\d+))?$", rest.strip())
            if not match:
                raise SongError(f"{where}: cannot read the sample line")
            number_, name, instrument, volume, finetune = match.groups()
            if not 1 <= int(number_) <= 31 or instrument not in INSTRUMENTS or int(volume) > 64:
                raise SongError(f"{where}: sample 1..31 with a known instrument and volume 0..64")
            fine = int(finetune or 0)
            if not -8 <= fine <= 7:
                raise SongError(f"{where}: finetune runs from -8 to 7")
            samples[int(number_)] = (name, instrument, int(volume), fine & 0x0F)
        else:
            raise SongError(f"{where}: unknown line {word!r}")
    if not order or len(order) > 128:
        raise SongError(f"{origin}: the order needs 1 to 128 patterns")
    return title, samples, order


def sample_bytes(instrument):
    """(8-bit data, loop start, loop length) in bytes, all even; a sample that plays
    once starts with two zero bytes and gets the customary one-word loop."""
    floats, loop_start, loop_length = INSTRUMENTS[instrument]()
    data = bytes(v & 0xFF for v in to_int8(normalise(floats, SAMPLE_PEAK)))
    if loop_length == 0:
        data = b"\x00\x00" + data
        loop_start, loop_length = 0, 2
    if len(data) % 2:
        data += b"\x00"
    if loop_start % 2 or loop_length % 2 or loop_start + loop_length > len(data):
        raise SongError(f"{instrument}: a loop must be even and inside the sample")
    if len(data) > 0x1FFFE:
        raise SongError(f"{instrument}: a sample holds at most 131070 bytes")
    return data, loop_start, loop_length


def build_module(folder):
    """The bytes of the module described by a song folder."""
    with open(os.path.join(folder, "song.txt"), encoding="utf-8") as source:
        title, samples, order = parse_song(source.read(), "song.txt")
    pattern_numbers, patterns = {}, []
    for name in order:
        if name not in pattern_numbers:
            path = os.path.join(folder, "patterns", name + ".txt")
            with open(path, encoding="utf-8") as source:
                patterns.append(parse_pattern(source.read(), f"patterns/{name}.txt"))
            pattern_numbers[name] = len(patterns) - 1
    header = bytearray(title.encode("ascii")[:20].ljust(20, b"\x00"))
    datas = []
    for number in range(1, 32):
        if number not in samples:
            header += b"\x00" * 22 + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
            continue
        name, instrument, volume, finetune = samples[number]
        data, loop_start, loop_length = sample_bytes(instrument)
        datas.append(data)
        header += name.encode("ascii")[:22].ljust(22, b"\x00")
        header += struct.pack(">HBBHH", len(data) // 2, finetune, volume, loop_start // 2, loop_length // 2)
    header += bytes((len(order), 127))
    header += bytes(pattern_numbers[name] for name in order).ljust(128, b"\x00")
    header += b"M.K."
    return bytes(header) + b"".join(patterns) + b"".join(datas)
