"""Reading a folder's sounds.txt (what each sound file is made from) and the
[text] lines of its game.txt that `text:` entries speak.

sounds.txt lines:
    # a comment
    <number> <file.wav> = text: <key>     Mummy says the [text] value of <key>
    <number> <file.wav> = say: <words>    Mummy says these words
    <number> <file.wav> = troll: <key>    the little troll says the [text] value of <key>
    <number> <file.wav> = sfx: <name>     a sound effect made by code
    music <file.mod> = module: <source>   a module built from assets/sound/music/<source>

A line Mummy says may end with how long the game moves her mouth for it, so
that the voice is fitted to that time, and with "| then name" when the game
says a troll's name as a sound of its own right after the line:
    ... = text: <key> | mouth 4 per char   4 ticks for each character of the shown text
    ... = say: <words> | mouth 80 ticks    80 ticks, whatever the words
    ... = text: <key> | mouth 45 ticks | then name
"""

import re
from dataclasses import dataclass

KINDS = ("text", "say", "troll", "sfx", "module")
ENTRY = re.compile(r"^(?P<slot>\d+|music)\s+(?P<file>\S+)\s*=\s*(?P<kind>[a-z]+)\s*:\s*(?P<arg>.*?)\s*$")
MOUTH = re.compile(r"^(?P<arg>.*?)\s*\|\s*mouth\s+(?P<ticks>\d+)\s+(?P<unit>ticks|per char)$")
THEN_NAME = re.compile(r"^(?P<arg>.*?)\s*\|\s*then name$")
TICK_SECONDS = 0.02


@dataclass(frozen=True)
class SoundEntry:
    slot: str       # the sound number as written, or "music"
    file: str       # file name inside the game folder
    kind: str       # one of KINDS
    argument: str   # text key, words, effect name or music source
    mouth_ticks: int = 0          # how long the mouth moves for the line; 0: not given
    mouth_per_char: bool = False  # mouth_ticks is per character of the shown text
    then_name: bool = False       # the game says a troll's name right after the line

    def mouth_seconds(self, shown_text):
        """How long Mummy's mouth moves while the line plays, or None when not given."""
        if not self.mouth_ticks:
            return None
        ticks = self.mouth_ticks * len(shown_text) if self.mouth_per_char else self.mouth_ticks
        return max(1, ticks) * TICK_SECONDS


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
        argument, mouth_ticks, per_char = match["arg"], 0, False
        then_name = THEN_NAME.match(argument)
        if then_name:
            argument = then_name["arg"]
        mouth = MOUTH.match(argument)
        if mouth:
            argument, mouth_ticks, per_char = mouth["arg"], int(mouth["ticks"]), mouth["unit"] == "per char"
        elif "| mouth" in argument:
            raise SoundListError(f"{where}: write the mouth's time as '| mouth N ticks' or '| mouth N per char'")
        entry = SoundEntry(match["slot"], match["file"], match["kind"], argument, mouth_ticks, per_char,
                           bool(then_name))
        if (mouth_ticks or then_name) and entry.kind not in ("text", "say"):
            raise SoundListError(f"{where}: only Mummy's lines have a mouth")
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
