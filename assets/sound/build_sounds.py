#!/usr/bin/env python3
"""Makes every sound file a game folder's sounds.txt asks for: Mummy's lines, the
sound effects and the music module.

    build_sounds.py --src assets/folders/<folder> --out <data dir>/<folder> --cache <cache dir>

Each file is made once per recipe: its cache name is a hash of what it is made
from (the spoken words, the effect name or the song's source files) and of the
code that makes it, so an unchanged folder is rebuilt from the cache at once
and only changed lines are spoken again. Output files whose bytes would not
change are left untouched.
"""

import argparse
import hashlib
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import effects  # noqa: E402
import loudness  # noqa: E402
import modwriter  # noqa: E402
import troll_voice  # noqa: E402
import voice  # noqa: E402
from sound_list import SoundListError, parse_sound_list, text_section  # noqa: E402
from wavfile import read_mono16, wav_bytes  # noqa: E402

MUSIC_DIR = os.path.join(HERE, "music")
# The code each kind of file depends on: a change to any of it remakes those files.
RECIPE_CODE = {
    "voice": ["voice.py", "voice_fit.py", "wavfile.py"],
    "troll": ["troll_voice.py", "voice.py", "wavfile.py"],
    "sfx": ["effects.py", "synth.py", "wavfile.py"],
    "module": ["modwriter.py", "instruments.py", "synth.py"],
    # a voice line or effect as made above, brought to its loudness
    "level": ["loudness.py", "wavfile.py"],
}
# What is levelled, and how: every voice to one loudness, effects no louder.
LEVELLING = {"voice": loudness.level_voice, "troll": loudness.level_voice, "sfx": loudness.level_effect}


def _digest_files(paths):
    digest = hashlib.sha256()
    for path in paths:
        digest.update(os.path.relpath(path, HERE).encode() + b"\0")
        with open(path, "rb") as source:
            digest.update(source.read())
        digest.update(b"\0")
    return digest.hexdigest()


def _song_files(source):
    folder = os.path.join(MUSIC_DIR, source)
    if not os.path.isfile(os.path.join(folder, "song.txt")):
        raise SoundListError(f"no song.txt in {folder}")
    found = []
    for root, _, names in os.walk(folder):
        found += [os.path.join(root, name) for name in names if name.endswith(".txt")]
    return sorted(found)


def cache_key(kind, what, extra_files=()):
    code = [os.path.join(HERE, name) for name in RECIPE_CODE[kind]]
    digest = hashlib.sha256(f"{kind}\0{what}\0".encode("utf-8"))
    digest.update(_digest_files(code + list(extra_files)).encode())
    return digest.hexdigest()[:32]


def _write_atomically(path, data):
    folder = os.path.dirname(path) or "."
    with tempfile.NamedTemporaryFile(dir=folder, delete=False) as out:
        out.write(data)
    os.chmod(out.name, 0o644)  # a temporary file starts private; data files are for everyone
    os.replace(out.name, path)


def _install(cached, target):
    """Copies a cached file to its place unless the same bytes are already there."""
    with open(cached, "rb") as source:
        data = source.read()
    if os.path.exists(target):
        with open(target, "rb") as current:
            if current.read() == data:
                return False
    _write_atomically(target, data)
    return True


def plan(entries, src):
    """(entry, kind, what to make, cache key) for each entry; `text:` and `troll:`
    keys are looked up in the folder's game.txt and spoken like `say:` words,
    Mummy's fitted to the mouth's time when the entry gives it."""
    texts = None
    planned = []
    for entry in entries:
        if entry.kind in ("text", "say", "troll"):
            words = entry.argument
            if entry.kind in ("text", "troll"):
                if texts is None:
                    with open(os.path.join(src, "game.txt"), encoding="utf-8") as game:
                        texts = text_section(game.read())
                if entry.argument.lower() not in texts:
                    raise SoundListError(f"{entry.file}: no [text] key {entry.argument!r} in game.txt")
                words = texts[entry.argument.lower()]
            line = voice.Line(voice.spoken_words(words), entry.mouth_seconds(words), entry.then_name)
            if not line.words:
                raise SoundListError(f"{entry.file}: nothing left to say")
            if entry.kind == "troll":
                planned.append((entry, "troll", line.words, cache_key("troll", line.words)))
            else:
                planned.append((entry, "voice", line, cache_key("voice", line.recipe())))
        elif entry.kind == "sfx":
            if entry.argument not in effects.EFFECTS:
                raise SoundListError(f"{entry.file}: unknown effect {entry.argument!r}; "
                                     f"known: {', '.join(sorted(effects.EFFECTS))}")
            planned.append((entry, "sfx", entry.argument, cache_key("sfx", entry.argument)))
        else:
            files = _song_files(entry.argument)
            planned.append((entry, "module", entry.argument, cache_key("module", entry.argument, files)))
    return planned


def made_path(cache_dir, kind, key):
    return os.path.join(cache_dir, key + (".mod" if kind == "module" else ".wav"))


def finished_path(cache_dir, kind, key):
    """Where the file that goes into the data folder is cached: a levelled
    sound under a key of its own, made from the made file's key."""
    if kind not in LEVELLING:
        return made_path(cache_dir, kind, key)
    return made_path(cache_dir, kind, cache_key("level", f"{kind}\0{key}"))


def level_missing(planned, cache_dir):
    """Levels every made voice line and effect that has no levelled file yet."""
    for _, kind, _, key in planned:
        target = finished_path(cache_dir, kind, key)
        if kind not in LEVELLING or os.path.exists(target):
            continue
        rate, samples = read_mono16(made_path(cache_dir, kind, key))
        _write_atomically(target, wav_bytes(LEVELLING[kind](samples, rate), rate))


def make_missing(planned, cache_dir):
    """Makes every planned file that is not in the cache yet, then levels the
    sounds; returns how many files were made (levelling not counted)."""
    missing = {}
    for _, kind, what, key in planned:
        path = made_path(cache_dir, kind, key)
        if not os.path.exists(path):
            missing[path] = (kind, what)
    voice_jobs = []
    troll_jobs = []
    for path, (kind, what) in missing.items():
        if kind == "sfx":
            _write_atomically(path, wav_bytes(effects.make_effect(what), effects.RATE))
        elif kind == "module":
            _write_atomically(path, modwriter.build_module(os.path.join(MUSIC_DIR, what)))
        elif kind == "troll":
            troll_jobs.append((what, path + ".part.wav"))
        else:
            voice_jobs.append((what, path + ".part.wav"))
    voice.make_lines(voice_jobs)
    troll_voice.make_troll_lines(troll_jobs)
    for _, part in voice_jobs + troll_jobs:
        os.replace(part, part[:-len(".part.wav")])
    level_missing(planned, cache_dir)
    return len(missing)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", required=True, help="the game folder's sources (holds sounds.txt)")
    parser.add_argument("--out", required=True, help="the game folder in the data folder")
    parser.add_argument("--cache", required=True, help="a folder kept between builds")
    args = parser.parse_args(argv)
    list_path = os.path.join(args.src, "sounds.txt")
    if not os.path.exists(list_path):
        return 0
    try:
        with open(list_path, encoding="utf-8") as source:
            entries = parse_sound_list(source.read(), list_path)
        planned = plan(entries, args.src)
        cache_dir = os.path.join(args.cache, "sounds")
        os.makedirs(cache_dir, exist_ok=True)
        os.makedirs(args.out, exist_ok=True)
        made = make_missing(planned, cache_dir)
    except (SoundListError, modwriter.SongError, OSError, RuntimeError,
            subprocess.CalledProcessError) as error:
        print(f"build_sounds: {error}", file=sys.stderr)
        return 1
    changed = 0
    for entry, kind, _, key in planned:
        changed += _install(finished_path(cache_dir, kind, key), os.path.join(args.out, entry.file))
    folder = os.path.basename(os.path.normpath(args.src))
    print(f"sounds of {folder}: {len(planned)} files, {made} made, {changed} updated")
    return 0


if __name__ == "__main__":
    sys.exit(main())
