#!/usr/bin/env python3
"""Writes a headless runner input script: the intro skipped, one game chosen
from the menu, then a random hand clicking anywhere on the picture (now and
then holding the button, typing a key) for the rest of the run. The same
game and seed always give the same script, on every system.

    random_session.py GAME SEED TICKS > session.txt
"""
import sys

# The menu's buttons, at their zones' centres in 320x200 coordinates.
MENU_BUTTONS = {"gotroll": (62, 148), "bangman": (265, 148), "choochoo": (165, 167), "chase": (165, 183)}
KEYS = (32, 13, ord("a"), ord("e"), ord("t"))


class Lcg:
    """A 32-bit linear congruential generator: fixed here, unlike a library's."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def below(self, limit):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) % limit


def session(game, seed, ticks):
    x, y = MENU_BUTTONS[game]
    lines = [f"# {game}, a random hand from seed {seed}.",
             f"# Run with: --seed 7 --ticks {ticks}",
             "20 160 100 1", "25 160 100 0", "60 160 100 1", "65 160 100 0",
             f"700 {x} {y} 1", f"705 {x} {y} 0"]
    random = Lcg(seed)
    tick = 760
    while tick < ticks:
        x, y = random.below(320), random.below(200)
        kind = random.below(10)
        if kind == 0:
            lines.append(f"{tick} key {KEYS[random.below(len(KEYS))]}")
            tick += 1 + random.below(40)
            continue
        hold = 1 + random.below(6) if kind > 1 else 40 + random.below(100)
        lines.append(f"{tick} {x} {y} 1")
        lines.append(f"{tick + hold} {x} {y} 0")
        tick += hold + 1 + random.below(80)
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in MENU_BUTTONS:
        sys.exit(__doc__)
    sys.stdout.write(session(sys.argv[1], int(sys.argv[2]), int(sys.argv[3])))
