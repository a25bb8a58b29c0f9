#!/usr/bin/env python3
"""Writes the input script of a long random session in one game, for the
headless runner: the intro skipped, the game chosen from the menu, then a
random hand for the rest of the run: quick clicks anywhere on the picture,
now and then a long press or a typed key, the mouse wandering between them.
Left clicks answer every play-again question with yes, so the session stays
in the game and plays it again and again. The numbers come from a generator
written out here, so the same game and seed give the same script on every
system and every Python.

    random_session.py GAME [--seed N] [--ticks N] > session.txt
    quobble-headless --seed 7 --ticks N --input session.txt --trace
"""

import argparse
import sys

# The middle of each game's button on the menu (title/game.txt [buttons]).
MENU_BUTTONS = {"gotroll": (62, 148), "bangman": (265, 148), "choochoo": (165, 167), "chase": (165, 183)}
# Keys a hand on the keyboard might hit: the game must take no notice.
KEYS = (32, 13, ord("a"), ord("e"), ord("t"))


class Lcg:
    """A 32-bit linear congruential generator."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def below(self, limit):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) % limit


def session(game, seed, ticks):
    x, y = MENU_BUTTONS[game]
    lines = [f"# {game}: a random session of {ticks} ticks (random_session.py, seed {seed})",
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
        lines.append(f"{tick} {x} {y} 0")  # the mouse goes there first
        press = tick + 10 + random.below(30)
        hold = 1 + random.below(6) if kind > 1 else 40 + random.below(100)
        lines.append(f"{press} {x} {y} 1")
        lines.append(f"{press + hold} {x} {y} 0")
        tick = press + hold + 1 + random.below(80)
    return "\n".join(lines) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game", choices=sorted(MENU_BUTTONS))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--ticks", type=int, default=60000)
    args = parser.parse_args(argv)
    sys.stdout.write(session(args.game, args.seed, args.ticks))
    return 0


if __name__ == "__main__":
    sys.exit(main())
