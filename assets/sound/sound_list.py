"""Reading a folder's sounds.txt (what each sound file is made from) and the
[text] lines of its game.txt that `text:` entries speak.

sounds.txt lines:
    # a comment
    <number> <file.wav> = text: <key>     Mummy says the [text] value of <key>
    <number> <file.wav> = say: <words>    Mummy says these words
    <number> <file.wav> = sfx: <name>     a sound effect made by code
    music <file.mod> = module: <source>   a module built from assets/sound/music/<source>
"""

import re
from dataclasses import dataclass

KINDS = ("text", "say", "sfx", "module")
ENTRY = re.compile(r"^(?P<slot>\d+|music)\s+(?P<file>\S+)\s*=\s*(?P<kind>[a-z]+)\s*:\s*(?P<arg>.*?)\s*$")


@dataclass(frozen=True)
class SoundEntry:
    slot: str       # the sound number as written, or "music"
    file: str       # file name inside the game folder
    kind: str       # one of KINDS
    argument: str   # text key, words, effect name or music source


class SoundListError(ValueError):
    pass


def _check_file_name(name, kind, where):
    if "/" in name or "\\" in name or name.startswith("."):
        raise SoundListError(f"{where}: {name!r} must be a plain file name")
    wanted = ".mod" if kind == "module" else ".wav"
    if not name.lower().endswith(wanted):
        raise SoundListError(f"{where}: a {kind} entry writes a {wanted} file, not {name!r}")


def parse_sound_list(text, origin="sounds.txt"):
    """The entries of a sounds.txt text, in file order."""
    entries = []
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        where = f"{origin}:{number}"
        match = ENTRY.match(line)
        if not match:
            raise SoundListError(f"{where}: cannot read {line!r}")
        entry = SoundEntry(match["slot"], match["file"], match["kind"], match["arg"])
        if entry.kind not in KINDS:
            raise SoundListError(f"{where}: unknown kind {entry.kind!r}")
        if (entry.slot == "music") != (entry.kind == "module"):
            raise SoundListError(f"{where}: only the music line is a module")
        if entry.slot != "music" and not 1 <= int(entry.slot) <= 64:
            raise SoundListError(f"{where}: sound numbers run from 1 to 64")
        if not entry.argument:
            raise SoundListError(f"{where}: {entry.kind} needs an argument")
        _check_file_name(entry.file, entry.kind, where)
        entries.append(entry)
    return entries


def text_section(game_txt):
    """The [text] values of a game.txt, keyed in lower case; the last occurrence wins,
    and one pair of surrounding double quotes is removed, as the game reads them."""
    values = {}
    section = ""
    for raw in game_txt.lstrip("\ufeff").split("\n"):
        line = raw.strip(" \t\r")
        if not line or line[0] in "#;":
            continue
        if line[0] == "[":
            section = line[1:].split("]", 1)[0].lower()
            continue
        if "=" not in line or section != "text":
            continue
        key, value = line.split("=", 1)
        value = value.lstrip(" \t\r")
        if len(value) >= 2 and value[0] == '"' and value[-1] == '"':
            value = value[1:-1]
        values[key.rstrip(" \t\r").lower()] = value
    return values
