#!/usr/bin/env python3
"""Measures every sound of built data folders the way a listener hears it and
prints a Markdown table: each voice line's and effect's integrated loudness
(LUFS) and sample peak (dBFS), measured by ffmpeg's ebur128 filter, an
independent check of loudness.py, which levels them.

    measure_loudness.py --data build/data [--before OLD_DATA] [--folder chase]...

With --before, the table holds both folders side by side. Each sound is
measured played three times in a row, as loudness.py does, so that a name
shorter than one 400 ms block of the measure is measured whole. Needs ffmpeg.
"""

import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)
sys.path.insert(0, HERE)

from sound_list import parse_sound_list  # noqa: E402

FOLDERS = ("title", "intro", "bangman", "chase", "choochoo", "gotroll")
WHO = {"text": "Mummy", "say": "Mummy", "troll": "troll", "sfx": "effect"}
SUMMARY = re.compile(r"I:\s+(?P<i>-?[\d.]+|-inf) LUFS.*?Peak:\s+(?P<peak>-?[\d.]+|-inf) dBFS", re.DOTALL)


def measure(path):
    """(integrated loudness in LUFS, sample peak in dBFS) of a WAV file."""
    result = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-stream_loop", "2", "-i", path,
                             "-af", "ebur128=peak=sample", "-f", "null", "-"],
                            capture_output=True, text=True, check=True)
    summary = SUMMARY.search(result.stderr[result.stderr.rfind("Summary:"):])
    if not summary:
        raise RuntimeError(f"ffmpeg gave no summary for {path}")
    return float(summary["i"]), float(summary["peak"])


def sounds_of(folder):
    """(file, who says it, what) for each WAV of the folder's sounds.txt."""
    with open(os.path.join(ASSETS, "folders", folder, "sounds.txt"), encoding="utf-8") as source:
        entries = parse_sound_list(source.read())
    return [(e.file, WHO[e.kind], e.argument) for e in entries if e.kind in WHO]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True, help="a built data folder")
    parser.add_argument("--before", help="another built data folder, measured alongside")
    parser.add_argument("--folder", action="append", help="only these game folders")
    args = parser.parse_args(argv)
    columns = ["Folder", "File", "Who", "Line"]
    if args.before:
        columns += ["Before LUFS", "Before peak"]
    columns += ["LUFS", "Peak"]
    print("| " + " | ".join(columns) + " |")
    print("|" + "---|" * len(columns))
    voices = []
    for folder in args.folder or FOLDERS:
        for name, who, what in sounds_of(folder):
            cells = [folder, name, who, what]
            for data in ([args.before] if args.before else []) + [args.data]:
                loudness, peak = measure(os.path.join(data, folder, name))
                cells += [f"{loudness:.1f}", f"{peak:.1f}"]
            if who != "effect":
                voices.append(float(cells[-2]))
            print("| " + " | ".join(cells) + " |")
    if voices:
        print(f"\n{len(voices)} voice lines: {min(voices):.1f} to {max(voices):.1f} LUFS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
