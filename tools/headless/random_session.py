#!/usr/bin/env python3
"""Writes the input script of a long random session in one game, for the
headless runner: the intro skipped, the game chosen from the menu, then a
left click somewhere on the screen every second or so, the mouse wandering
between them, for as long as asked. Left clicks answer every play-again
question with yes, so the session stays in the game and plays it again and
again; the same seed always gives the same script.

    random_session.py GAME [--seed N] [--ticks N] > session.txt
    quobble-headless --seed 7 --ticks N --input session.txt --trace
"""

import argparse
import random
import sys

# The middle of each game's button on the menu (title/game.txt [buttons]).
MENU_BUTTONS = {"gotroll": (62, 148), "bangman": (265, 148), "choochoo": (165, 167), "chase": (165, 183)}


def session(game, seed, ticks):
    rng = random.Random(seed)
    lines = [f"# {game}: a random session of {ticks} ticks (random_session.py, seed {seed})",
             "20 160 100 1", "25 160 100 0", "60 160 100 1", "65 160 100 0"]
    x, y = MENU_BUTTONS[game]
    lines += [f"700 {x} {y} 1", f"705 {x} {y} 0"]
    tick = 800
    while tick < ticks:
        x, y = rng.randrange(320), rng.randrange(200)
        lines.append(f"{tick} {x} {y} 0")
        press = tick + rng.randrange(10, 40)
        lines.append(f"{press} {x} {y} 1")
        lines.append(f"{press + rng.randrange(3, 8)} {x} {y} 0")
        tick = press + rng.randrange(20, 60)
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
