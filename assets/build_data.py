#!/usr/bin/env python3
"""Builds the game's data folder from the sources in assets/.

    python3 assets/build_data.py --out <data dir> --cache <cache dir>

What it makes:
  data/LICENSE                   the data's licence (CC BY 4.0) with its full text
                                 from LICENSES/CC-BY-4.0.txt
  data/font.png                  from assets/font/font.txt
  data/pointer.png               from assets/pointer/pointer.txt
  data/<folder>/game.txt         assets/folders/<folder>/game.txt plus a [sounds]
                                 section made from the folder's sounds.txt
  data/<folder>/<name>.png       from assets/folders/<folder>/pictures/<name>.svg
                                 (opaque, the size the SVG gives)
  data/<folder>/sprites/NN.png   from assets/folders/<folder>/sprites/NN.svg
                                 (every pixel fully opaque or fully clear)
  the folder's sounds and music  by assets/sound/build_sounds.py

Pictures are SVG documents rendered with rsvg-convert. They may use the shared
parts in assets/art/ by reference (<use href="mummy.svg#mummy"/>): before the
render the driver copies the <defs> of every shared part into the picture and
points such references at the copies, so parts may use each other freely (ids
must be unique across assets/art/); parts in sub-folders of assets/art/ are
read by rsvg-convert itself ("trolls/01.svg#troll").

A game folder may keep parts of its own in `parts.svg` beside its pictures:
its <defs> are added like the shared parts' (<use href="parts.svg#id"/>), for
pictures of that folder only, so two pictures that must agree to the pixel
draw the same parts.

Other text files of a game folder (`words.txt`, `letters.txt`; not game.txt
or sounds.txt) are copied into the data folder as they are.

Words: a <g data-word="..."/> element is replaced by the word drawn in the
game's own stroke letters (assets/art/letters.svg), and a <g data-pixel-text=
"..." data-x= data-y=/> by the text in the game's 8x8 font (for words too small
for strokes), so no system font is involved and every machine draws the same
picture.

Every made file is kept in the cache under the hash of everything it was made
from; an unchanged source costs one hash and one comparison. Files this driver
made on an earlier run and no longer makes are removed.
"""

import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

ASSETS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, ASSETS)
from png_files import decode_png, encode_png  # noqa: E402

sys.path.insert(0, os.path.join(ASSETS, "font"))
sys.path.insert(0, os.path.join(ASSETS, "pointer"))
from build_font import FontError, build_font_png, parse_font  # noqa: E402
from build_pointer import PointerError, build_pointer_png  # noqa: E402

ART = os.path.join(ASSETS, "art")
FOLDERS = os.path.join(ASSETS, "folders")
SOUND_BUILDER = os.path.join(ASSETS, "sound", "build_sounds.py")
CC_BY_TEXT = os.path.join(os.path.dirname(ASSETS), "LICENSES", "CC-BY-4.0.txt")
# Part of every cache key: bump it when the way files are made changes.
RECIPE_VERSION = "quobble-data-3"
ALPHA_CUT = 128  # the game draws a pixel when its alpha is at least this


class BuildError(Exception):
    pass


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def tooling():
    """The code that makes the files: a change to it remakes everything."""
    names = ["build_data.py", "png_files.py", "font/build_font.py", "pointer/build_pointer.py"]
    return b"".join(read_bytes(os.path.join(ASSETS, name)) for name in names)


def digest(*parts):
    h = hashlib.sha256(RECIPE_VERSION.encode())
    for part in parts:
        h.update(len(part).to_bytes(8, "little"))
        h.update(part)
    return h.hexdigest()


class Output:
    """Writes data files only when their bytes change and remembers what it wrote."""

    def __init__(self, root, cache):
        self.root = root
        self.cache = cache
        self.written = set()
        self.changed = []

    def put(self, relative, data):
        path = os.path.join(self.root, relative)
        self.written.add(relative)
        if os.path.exists(path) and read_bytes(path) == data:
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        temporary = path + ".part"
        with open(temporary, "wb") as f:
            f.write(data)
        os.replace(temporary, path)
        self.changed.append(relative)

    def cached(self, relative, key, make):
        """Puts the file made by make(), taking it from the cache when key was made before."""
        store = os.path.join(self.cache, "made", key[:2], key + os.path.splitext(relative)[1])
        if os.path.exists(store):
            data = read_bytes(store)
        else:
            data = make()
            os.makedirs(os.path.dirname(store), exist_ok=True)
            with open(store + ".part", "wb") as f:
                f.write(data)
            os.replace(store + ".part", store)
        self.put(relative, data)

    def remove_stale(self):
        """Deletes files an earlier run wrote that this run did not make."""
        listing = os.path.join(self.cache, "written-" + digest(os.path.abspath(self.root).encode())[:16] + ".txt")
        if os.path.exists(listing):
            with open(listing, encoding="utf-8") as f:
                for relative in f.read().split("\n"):
                    if relative and relative not in self.written:
                        path = os.path.join(self.root, relative)
                        if os.path.isfile(path):
                            os.remove(path)
                            self.changed.append(relative + " (removed)")
        with open(listing, "w", encoding="utf-8") as f:
            f.write("\n".join(sorted(self.written)) + "\n")


# ---- words in stroke letters ------------------------------------------------

LETTER = re.compile(r'<path\s+id="letter-([^"]+)"\s+data-advance="([0-9.]+)"\s+d="([^"]*)"')
WORD = re.compile(r'<g\s([^>]*?)data-word="([^"]*)"([^>]*?)/>')
ATTRIBUTE = re.compile(r'([\w-]+)="([^"]*)"')
LETTER_HEIGHT = 10.0  # the capitals of letters.svg stand 10 units tall
# Characters that cannot be part of an SVG id go by name.
LETTER_NAMES = {"!": "exclamation", "?": "question", "'": "apostrophe", ".": "full-stop", ",": "comma",
                "-": "hyphen"}
SPACE_ADVANCE = 4.0


def font_glyphs():
    return parse_font(read_bytes(os.path.join(ASSETS, "font", "font.txt")).decode("utf-8"))


def load_letters():
    text = read_bytes(os.path.join(ART, "letters.svg")).decode("utf-8")
    letters = {name: (float(advance), d) for name, advance, d in LETTER.findall(text)}
    if not letters:
        raise BuildError("assets/art/letters.svg defines no letters")
    return letters


def word_svg(attributes, letters):
    text = attributes["data-word"]
    height = float(attributes.get("data-height", "10"))
    scale = height / LETTER_HEIGHT
    weight = float(attributes.get("data-weight", "2.4"))
    edge = float(attributes.get("data-edge", "1.6"))
    ink = attributes.get("data-ink", "#ffffff")
    outline = attributes.get("data-outline", "#3b1d0e")
    width = 0.0
    placed = []
    for c in text:
        if c == " ":
            width += SPACE_ADVANCE
            continue
        name = LETTER_NAMES.get(c, c)
        if name not in letters:
            raise BuildError("no stroke letter for %r (word %r)" % (c, text))
        advance, d = letters[name]
        placed.append((width, d))
        width += advance
    # data-x, data-y: the centre of the word's capital box on the picture.
    left = float(attributes["data-x"]) - width * scale / 2
    top = float(attributes["data-y"]) - height / 2
    paths = "".join('<path transform="translate(%g 0)" d="%s"/>' % (x, d) for x, d in placed)
    return ('<g transform="translate(%g %g) scale(%g)" fill="none" stroke-linecap="round" '
            'stroke-linejoin="round"><g stroke="%s" stroke-width="%g">%s</g>'
            '<g stroke="%s" stroke-width="%g">%s</g></g>'
            % (left, top, scale, outline, weight + 2 * edge, paths, ink, weight, paths))


PIXEL_TEXT = re.compile(r'<g\s([^>]*?)data-pixel-text="([^"]*)"([^>]*?)/>')


def pixel_text_svg(attributes, glyphs):
    """Text in the game's own 8x8 font, one square per ink pixel: crisp at any size small enough."""
    left, top = int(attributes["data-x"]), int(attributes["data-y"])
    ink = attributes.get("data-ink", "#ffffff")
    squares = []
    for column, byte in enumerate(attributes["data-pixel-text"].encode("latin-1")):
        for y, row in enumerate(glyphs[byte]):
            for x in range(8):
                if row & (0x80 >> x):
                    squares.append('<rect x="%d" y="%d" width="1" height="1"/>' % (left + column * 8 + x, top + y))
    return '<g fill="%s" shape-rendering="crispEdges">%s</g>' % (ink, "".join(squares))


def expand_words(svg_text, letters, glyphs):
    def replace_word(match):
        attributes = dict(ATTRIBUTE.findall(match.group(1) + match.group(3)))
        attributes["data-word"] = match.group(2)
        return word_svg(attributes, letters)

    def replace_pixel_text(match):
        attributes = dict(ATTRIBUTE.findall(match.group(1) + match.group(3)))
        attributes["data-pixel-text"] = match.group(2)
        return pixel_text_svg(attributes, glyphs)
    return PIXEL_TEXT.sub(replace_pixel_text, WORD.sub(replace_word, svg_text))


# ---- pictures and frame images ------------------------------------------------

def art_parts():
    return sorted(name for name in os.listdir(ART) if name.endswith(".svg"))


def art_tree_bytes():
    """Every file under assets/art, with its path: part of every picture's cache key."""
    parts = []
    for base, folders, files in os.walk(ART):
        folders.sort()
        for name in sorted(files):
            path = os.path.join(base, name)
            parts.append(os.path.relpath(path, ART).encode() + b"\0" + read_bytes(path))
    return b"".join(parts)


def rsvg_version():
    try:
        result = subprocess.run(["rsvg-convert", "--version"], capture_output=True, text=True, check=True)
    except (OSError, subprocess.CalledProcessError) as error:
        raise BuildError("rsvg-convert (Debian package librsvg2-bin) is needed: %s" % error)
    return result.stdout.strip()


DEFS = re.compile(r"<defs>(.*?)</defs>", re.DOTALL)
SVG_OPEN = re.compile(r"<svg\b[^>]*>")
PART_REFERENCE = re.compile(r'(href=")[\w-]+\.svg#')


def with_shared_parts(svg_text, folder_parts=None):
    """The picture with the shared parts' (and its folder's parts') definitions
    inside it and its references pointing at them."""
    shared = []
    part_files = [os.path.join(ART, name) for name in art_parts()]
    if folder_parts:
        part_files.append(folder_parts)
    for path in part_files:
        shared.extend(DEFS.findall(read_bytes(path).decode("utf-8")))
    opening = SVG_OPEN.search(svg_text)
    if not opening:
        raise BuildError("not an SVG document")
    inserted = "<defs>" + "".join(shared) + "</defs>"
    text = svg_text[:opening.end()] + inserted + svg_text[opening.end():]
    return PART_REFERENCE.sub(r"\1#", text)


def folder_parts_of(svg_path):
    """The parts.svg of the game folder a picture or frame image belongs to, or None."""
    path = os.path.join(os.path.dirname(os.path.dirname(svg_path)), "parts.svg")
    return path if os.path.exists(path) else None


def render_svg(svg_path, letters):
    """Renders one SVG with the shared parts; returns (width, height, RGBA pixels)."""
    picture = read_bytes(svg_path).decode("utf-8")
    text = expand_words(with_shared_parts(picture, folder_parts_of(svg_path)), letters, font_glyphs())
    with tempfile.TemporaryDirectory(prefix="quobble-art-") as scratch:
        # Parts kept in sub-folders of assets/art stay separate documents that
        # rsvg-convert reads itself ("trolls/01.svg#troll"); it reads only files
        # at or below the picture's own folder, so they are copied beside it.
        for name in sorted(os.listdir(ART)):
            if os.path.isdir(os.path.join(ART, name)):
                shutil.copytree(os.path.join(ART, name), os.path.join(scratch, name))
        source = os.path.join(scratch, "picture-source.svg")
        with open(source, "w", encoding="utf-8") as f:
            f.write(text)
        target = os.path.join(scratch, "picture.png")
        result = subprocess.run(["rsvg-convert", "--format=png", "-o", target, source],
                                capture_output=True, text=True)
        if result.returncode != 0 or not os.path.exists(target):
            raise BuildError("rsvg-convert failed on %s: %s" % (svg_path, result.stderr.strip()))
        return decode_png(read_bytes(target))


def flatten_on_black(pixels):
    return [(r * a // 255, g * a // 255, b * a // 255, 255) for r, g, b, a in pixels]


def threshold_alpha(pixels):
    # No soft edges: the game skips every pixel below ALPHA_CUT and draws the
    # rest fully opaque, so the file says exactly that.
    return [(r, g, b, 255) if a >= ALPHA_CUT else (0, 0, 0, 0) for r, g, b, a in pixels]


def make_picture(svg_path, letters):
    width, height, pixels = render_svg(svg_path, letters)
    return encode_png(width, height, flatten_on_black(pixels), opaque=True)


def make_frame(svg_path, letters):
    width, height, pixels = render_svg(svg_path, letters)
    return encode_png(width, height, threshold_alpha(pixels))


def art_key(kind, svg_path, shared):
    parts = folder_parts_of(svg_path)
    return digest(kind.encode(), read_bytes(svg_path), shared, read_bytes(parts) if parts else b"")


# ---- game.txt and sounds ------------------------------------------------------

SOUND_LINE = re.compile(r"^\s*(\d+)\s+(\S+)\s*=")
SECTION = re.compile(r"^\s*\[\s*sounds\s*\]", re.IGNORECASE | re.MULTILINE)


def sounds_section(sounds_txt):
    """The [sounds] lines for every numbered entry of a sounds.txt."""
    lines = []
    for line in sounds_txt.split("\n"):
        match = SOUND_LINE.match(line)
        if match and not line.lstrip().startswith("#"):
            lines.append("%d = %s" % (int(match.group(1)), match.group(2)))
    return lines


def make_game_txt(folder_path):
    source = read_bytes(os.path.join(folder_path, "game.txt")).decode("utf-8")
    if SECTION.search(source):
        raise BuildError("%s/game.txt must not have a [sounds] section: sounds.txt makes it" % folder_path)
    sounds_path = os.path.join(folder_path, "sounds.txt")
    if os.path.exists(sounds_path):
        entries = sounds_section(read_bytes(sounds_path).decode("utf-8"))
        if entries:
            source = source.rstrip("\n") + "\n\n[sounds]\n" + "\n".join(entries) + "\n"
    return source.encode("utf-8")


def build_sounds(folder, folder_path, out_dir, cache):
    if not os.path.exists(os.path.join(folder_path, "sounds.txt")):
        return
    if not os.path.exists(SOUND_BUILDER):
        print("build_data: %s has sounds.txt but there is no sound builder yet" % folder)
        return
    command = [sys.executable, SOUND_BUILDER, "--src", folder_path, "--out", os.path.join(out_dir, folder),
               "--cache", cache]
    if subprocess.run(command).returncode != 0:
        raise BuildError("the sound builder failed for %s" % folder)


# ---- the whole data folder ----------------------------------------------------

DATA_LICENCE_NOTICE = """\
The files of this folder, the pictures, sounds, voices, music, texts and font
of the game Quobble, were made by the Quobble developers.

Copyright (c) 2026 The Quobble developers <team@quobble.org>

They are under the Creative Commons Attribution 4.0 International licence
(CC BY 4.0, https://creativecommons.org/licenses/by/4.0/): you may share and
adapt them for any purpose, even commercially, as long as you credit "The
Quobble developers", link to the licence and say whether you made changes.
The program itself is under the MIT licence (see the LICENSE file beside it
or in its source). The licence's full text follows.

-------------------------------------------------------------------------------

"""


def data_licence():
    """The folder travels on its own (zip, package), so it carries its licence with it."""
    return DATA_LICENCE_NOTICE.encode("utf-8") + read_bytes(CC_BY_TEXT)


def build_folder(folder, out, letters, shared):
    folder_path = os.path.join(FOLDERS, folder)
    out.put(os.path.join(folder, "game.txt"), make_game_txt(folder_path))
    for name in sorted(os.listdir(folder_path)):
        if name.endswith(".txt") and name not in ("game.txt", "sounds.txt"):
            out.put(os.path.join(folder, name), read_bytes(os.path.join(folder_path, name)))
    pictures = os.path.join(folder_path, "pictures")
    if os.path.isdir(pictures):
        for name in sorted(os.listdir(pictures)):
            if name.endswith(".svg"):
                svg = os.path.join(pictures, name)
                out.cached(os.path.join(folder, name[:-4] + ".png"), art_key("picture", svg, shared),
                           lambda svg=svg: make_picture(svg, letters))
    sprites = os.path.join(folder_path, "sprites")
    if os.path.isdir(sprites):
        for name in sorted(os.listdir(sprites)):
            if re.fullmatch(r"\d\d\.svg", name):
                svg = os.path.join(sprites, name)
                out.cached(os.path.join(folder, "sprites", name[:-4] + ".png"), art_key("frame", svg, shared),
                           lambda svg=svg: make_frame(svg, letters))


def build(out_dir, cache, with_sounds=True):
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(cache, exist_ok=True)
    out = Output(out_dir, cache)
    out.put("LICENSE", data_licence())
    font_source = read_bytes(os.path.join(ASSETS, "font", "font.txt"))
    code = tooling()
    out.cached("font.png", digest(b"font", font_source, code),
               lambda: build_font_png(font_source.decode("utf-8")))
    pointer_source = read_bytes(os.path.join(ASSETS, "pointer", "pointer.txt"))
    out.cached("pointer.png", digest(b"pointer", pointer_source, code),
               lambda: build_pointer_png(pointer_source.decode("utf-8")))
    letters = load_letters()
    shared = art_tree_bytes() + font_source + rsvg_version().encode() + code
    folders = sorted(name for name in os.listdir(FOLDERS)
                     if os.path.exists(os.path.join(FOLDERS, name, "game.txt")))
    # The window's icon on Linux (Quobble.exe carries the same picture in its resources).
    icon = os.path.join(ASSETS, "icon", "quobble.svg")
    out.cached("icon.png", art_key("frame", icon, shared), lambda: make_frame(icon, letters))
    for folder in folders:
        build_folder(folder, out, letters, shared)
    out.remove_stale()
    for folder in folders if with_sounds else []:
        build_sounds(folder, os.path.join(FOLDERS, folder), out_dir, cache)
    for relative in out.changed:
        print("build_data: made %s" % relative)


def main():
    parser = argparse.ArgumentParser(description="Builds the data folder from assets/.")
    parser.add_argument("--out", required=True, help="the data folder to fill")
    parser.add_argument("--cache", required=True, help="a folder for made files, kept between runs")
    parser.add_argument("--skip-sounds", action="store_true",
                        help="leave out the sound builder (to check the pictures alone)")
    args = parser.parse_args()
    try:
        build(args.out, args.cache, with_sounds=not args.skip_sounds)
    except (BuildError, FontError, PointerError, OSError, ValueError) as error:
        print("build_data: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
