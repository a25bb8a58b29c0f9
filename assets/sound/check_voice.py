#!/usr/bin/env python3
"""Checks Mummy's voice lines in a built data folder: how well an offline speech
recogniser understands each line, and how the voice's length compares with the
time Mummy's mouth moves for it.

    check_voice.py --data build/data [--folder chase]... [--natural]

For every `text:`, `say:` and `troll:` line of the folders' sounds.txt it prints the
words, what the recogniser heard, the word error rate (wrong, missing and extra
words over the words said), the voice's length and the mouth's time (from the
line's `| mouth` note). The totals give the error rate over all lines and over
the sentences alone (lines of two words or more); troll names are not in the
recogniser's dictionary, so single names count for little.

`--natural` measures the voice as the synthesiser makes it, at its own pace and
without any processing: the figure the game's lines should come close to (the
troll's lines are made that way already and are measured as they are).

The recogniser is only a stand-in for a small child's ear, but a line it
cannot follow is a line worth listening to again. It needs Debian's
`pocketsphinx` and `pocketsphinx-en-us`; it is a tool for data authors and no
part of the build or the tests.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import voice  # noqa: E402
from sound_list import parse_sound_list, text_section  # noqa: E402
from wavfile import read_mono16  # noqa: E402

FOLDERS = os.path.join(os.path.dirname(HERE), "folders")
RECOGNISER = "pocketsphinx_continuous"
RECOGNISER_RATE = 16000
SILENCE_AROUND = "0.3"


def words_of(text):
    """Lower-case words without punctuation, as the recogniser writes them."""
    return re.findall(r"[a-z']+", text.lower().replace("-", " "))


def word_errors(said, heard):
    """The fewest substitutions, deletions and insertions that turn `said` into `heard`."""
    row = list(range(len(heard) + 1))
    for i, word in enumerate(said, start=1):
        previous, row[0] = row[0], i
        for j, other in enumerate(heard, start=1):
            previous, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, previous + (word != other))
    return row[-1]


def recognise(wav_path, work_dir):
    resampled = os.path.join(work_dir, "heard.wav")
    # The game's files start on the first sound; the recogniser needs a moment of
    # silence around the words to find them, as a listener has the quiet before.
    subprocess.run(["sox", wav_path, "-r", str(RECOGNISER_RATE), "-c", "1", "-b", "16", resampled,
                    "pad", SILENCE_AROUND, SILENCE_AROUND], check=True)
    done = subprocess.run([RECOGNISER, "-infile", resampled, "-logfn", os.devnull],
                          check=True, capture_output=True, text=True)
    return " ".join(done.stdout.split())


def voice_lines(folder):
    """(entry, spoken words, shown text) of each line Mummy (or the troll) says in a source folder."""
    source = os.path.join(FOLDERS, folder)
    with open(os.path.join(source, "sounds.txt"), encoding="utf-8") as listing:
        entries = parse_sound_list(listing.read())
    texts = {}
    if os.path.exists(os.path.join(source, "game.txt")):
        with open(os.path.join(source, "game.txt"), encoding="utf-8") as game:
            texts = text_section(game.read())
    lines = []
    for entry in entries:
        if entry.kind not in ("text", "say", "troll"):
            continue
        shown = texts.get(entry.argument.lower(), entry.argument) if entry.kind != "say" else entry.argument
        lines.append((entry, voice.spoken_words(shown), shown))
    return lines


def natural_files(folder, lines, work_dir):
    """Makes each line at the voice's own pace, unprocessed; returns {file: path}."""
    os.makedirs(os.path.join(work_dir, folder), exist_ok=True)
    jobs = [(words, os.path.join(work_dir, folder, entry.file)) for entry, words, _ in lines if entry.kind != "troll"]
    voice.make_natural_lines(jobs)
    mummy = [entry for entry, _, _ in lines if entry.kind != "troll"]
    return dict((entry.file, path) for entry, (_, path) in zip(mummy, jobs))


def seconds_of(path):
    rate, samples = read_mono16(path)
    return len(samples) / rate


def check(folders, data_dir, natural):
    totals = {"all": [0, 0], "sentences": [0, 0]}
    print(f"{'line':32} {'WER':>5} {'voice':>6} {'mouth':>6} {'ends':>6}  said / heard")
    with tempfile.TemporaryDirectory(prefix="quobble-check-") as work:
        for folder in folders:
            lines = voice_lines(folder)
            made = natural_files(folder, lines, work) if natural else {}
            for entry, words, shown in lines:
                path = made.get(entry.file) or os.path.join(data_dir, folder, entry.file)
                said = words_of(words)
                heard = recognise(path, work)
                errors = word_errors(said, words_of(heard))
                for name in ("all", "sentences") if len(said) > 1 else ("all",):
                    totals[name][0] += errors
                    totals[name][1] += len(said)
                length = seconds_of(path)
                mouth = entry.mouth_seconds(shown)
                mouth_text = f"{mouth:6.2f} {length - mouth:+6.2f}" if mouth else f"{'-':>6} {'-':>6}"
                print(f"{folder + '/' + entry.file:32} {100.0 * errors / len(said):4.0f}% {length:6.2f} "
                      f"{mouth_text}  {words} / {heard}")
    for name, (errors, count) in totals.items():
        if count:
            print(f"word error rate, {name}: {100.0 * errors / count:.1f}% ({errors} of {count} words)")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True, help="the built data folder")
    parser.add_argument("--folder", action="append", help="a game folder (default: all with sounds.txt)")
    parser.add_argument("--natural", action="store_true", help="measure the unprocessed voice instead")
    args = parser.parse_args(argv)
    if not shutil.which(RECOGNISER):
        print(f"check_voice: {RECOGNISER} is missing: apt-get install pocketsphinx pocketsphinx-en-us",
              file=sys.stderr)
        return 1
    folders = args.folder or sorted(name for name in os.listdir(FOLDERS)
                                    if os.path.exists(os.path.join(FOLDERS, name, "sounds.txt")))
    check(folders, args.data, args.natural)
    return 0


if __name__ == "__main__":
    sys.exit(main())
