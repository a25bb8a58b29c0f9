"""The sound effects, made by code: each name of a `sfx:` line maps to a recipe here.

Every effect is a list of floats at the effect rate, then normalised to the
common peak and given short edge fades by the caller (see `make_effect`).
The effects are cartoon sounds for small children: nothing harsh or scary.
"""

from synth import (attack_release, echo, exp_decay, fade_edges, highpass, lowpass, make_rng,
                   midi_frequency, mix_into, multiply, noise, normalise, partials, scale,
                   seconds_to_samples, sine_sweep, swept_bandpass, to_int16)
import math

RATE = 22050
PEAK = 0.708  # -3 dBFS, the same peak as Mummy's lines

# Struck instruments for the chimes: (partial ratio, amplitude, half-life in seconds).
# Higher partials die away sooner, which is what makes a struck bar sound struck.
GLOCKENSPIEL = [(1.0, 1.0, 0.45), (2.76, 0.35, 0.18), (5.40, 0.15, 0.08), (8.93, 0.06, 0.04)]
MARIMBA = [(1.0, 1.0, 0.16), (3.93, 0.25, 0.05), (9.2, 0.05, 0.02)]
CELESTA = [(1.0, 1.0, 0.35), (2.0, 0.3, 0.2), (3.0, 0.12, 0.1), (4.0, 0.06, 0.06)]


def struck(note, seconds, instrument):
    """One struck note of a chime instrument."""
    freq = midi_frequency(note)
    count = seconds_to_samples(seconds, RATE)
    out = [0.0] * count
    for ratio, amp, half_life in instrument:
        if freq * ratio >= 0.45 * RATE:
            continue
        tone = partials(freq * ratio, count, RATE, [(1.0, amp)])
        mix_into(out, multiply(tone, exp_decay(count, RATE, half_life)), 0)
    return multiply(out, attack_release(count, RATE, 0.003, 0.02))


def tune(notes, beat, ring=1.0, room=0.35):
    """Plays (beat, note, instrument, gain) events; notes ring for `ring` seconds."""
    out = []
    for start, note, instrument, gain in notes:
        mix_into(out, struck(note, ring, instrument), seconds_to_samples(start * beat, RATE), gain)
    return echo(out, RATE, 0.11, room, 3)


# The intro's chimes, one per credit page. Notes are MIDI numbers (72 is the C above
# middle C); every chime is in C major and ends on a bright, open chord.
G, M, C = GLOCKENSPIEL, MARIMBA, CELESTA
CHIMES = {
    "chime1": [(0, 72, G, 0.8), (1, 76, G, 0.8), (2, 79, G, 0.8), (3, 84, G, 1.0),
               (5, 72, M, 0.5), (5, 76, M, 0.5), (5, 79, M, 0.5)],
    "chime2": [(0, 67, M, 0.8), (1, 67, M, 0.8), (2, 69, M, 0.8), (3, 72, M, 1.0),
               (3, 84, G, 0.5), (4.5, 88, G, 0.4)],
    "chime3": [(0, 96, G, 0.5), (0.5, 91, G, 0.5), (1, 88, G, 0.5), (1.5, 84, G, 0.6),
               (2, 79, G, 0.6), (3, 72, M, 0.9), (3, 76, M, 0.6)],
    "chime4": [(i * 0.5, n, M, 0.7) for i, n in enumerate((72, 74, 76, 77, 79, 81, 83, 84))]
              + [(4.5, 84, G, 0.8), (4.5, 76, C, 0.5), (4.5, 79, C, 0.5)],
    "chime5": [(0, 79, C, 0.8), (1, 76, C, 0.7), (2, 79, C, 0.8), (3, 81, C, 0.8), (4, 79, C, 0.8),
               (5, 76, C, 0.7), (6, 72, C, 0.8), (7, 74, C, 0.7), (8, 76, C, 0.9), (8, 84, G, 0.5)],
    "chime6": [(0, 77, M, 0.6), (0, 81, M, 0.6), (1, 79, M, 0.6), (1, 83, M, 0.6),
               (2, 84, M, 0.7), (2, 88, M, 0.7), (3.5, 96, G, 0.4)],
    "chime7": [(0, 84, G, 0.8), (0.5, 88, G, 0.7), (1, 91, G, 0.7), (2, 84, C, 0.6), (2, 79, C, 0.5)],
    "chime8": [(i * 0.5, n, G, 0.6) for i, n in enumerate((60, 64, 67, 72, 76, 79, 84))]
              + [(4, 72, M, 0.7), (4, 76, M, 0.6), (4, 79, M, 0.6), (4, 84, G, 0.8)],
}


def chime(name):
    return tune(CHIMES[name], beat=0.13)


def whoosh():
    """Air rushing past: noise through a band-pass that sweeps upward."""
    count = seconds_to_samples(0.28, RATE)
    air = swept_bandpass(noise(count, make_rng(11)), 400.0, 2600.0, RATE, q=3.0)
    return multiply(air, attack_release(count, RATE, 0.09, 0.16))


def pop():
    """A soft cork-like pop: a short upward blip with a quick fade."""
    count = seconds_to_samples(0.07, RATE)
    blip = sine_sweep(320.0, 980.0, count, RATE, curve=0.6)
    return multiply(blip, exp_decay(count, RATE, 0.018))


def uncover():
    """A cover lifted off: a whoosh that ends in a pop."""
    out = scale(whoosh(), 0.6)
    return mix_into(out, pop(), seconds_to_samples(0.16, RATE), 1.0)


def card():
    """A card flicked off the pile and landing: a papery swish and a soft slap."""
    rng = make_rng(23)
    swish_len = seconds_to_samples(0.09, RATE)
    swish = highpass(noise(swish_len, rng), 1800.0, RATE)
    swish = multiply(swish, attack_release(swish_len, RATE, 0.02, 0.06))
    slap_len = seconds_to_samples(0.05, RATE)
    slap = lowpass(noise(slap_len, rng), 1500.0, RATE)
    slap = multiply(slap, exp_decay(slap_len, RATE, 0.008))
    out = scale(swish, 0.5)
    return mix_into(out, slap, seconds_to_samples(0.08, RATE), 1.6)


def shot():
    """A toy gun: a sharp crack over a falling 'pew' and a small thump."""
    rng = make_rng(37)
    count = seconds_to_samples(0.35, RATE)
    crack_len = seconds_to_samples(0.03, RATE)
    crack = multiply(highpass(noise(crack_len, rng), 1000.0, RATE), exp_decay(crack_len, RATE, 0.006))
    pew = multiply(sine_sweep(1400.0, 220.0, count, RATE, curve=0.5), exp_decay(count, RATE, 0.06))
    thump_len = seconds_to_samples(0.15, RATE)
    thump = multiply(sine_sweep(150.0, 55.0, thump_len, RATE), exp_decay(thump_len, RATE, 0.04))
    out = scale(pew, 0.45)
    mix_into(out, thump, 0, 0.8)
    return mix_into(out, crack, 0, 0.9)


def explosion():
    """A cartoon 'ka-boom': a crack, a deep thump, a rumble and a few falling crackles."""
    rng = make_rng(41)
    count = seconds_to_samples(1.8, RATE)
    rumble = lowpass(lowpass(noise(count, rng), 500.0, RATE), 300.0, RATE)
    rumble = multiply(rumble, exp_decay(count, RATE, 0.35))
    rumble = multiply(rumble, attack_release(count, RATE, 0.01, 0.4))
    out = scale(rumble, 6.0)
    thump_len = seconds_to_samples(0.5, RATE)
    thump = multiply(sine_sweep(90.0, 28.0, thump_len, RATE, curve=0.7), exp_decay(thump_len, RATE, 0.12))
    mix_into(out, thump, 0, 0.9)
    crack_len = seconds_to_samples(0.05, RATE)
    crack = multiply(noise(crack_len, rng), exp_decay(crack_len, RATE, 0.012))
    mix_into(out, crack, 0, 0.7)
    for k in range(9):
        start = seconds_to_samples(0.25 + 0.11 * k + rng.uniform(0.0, 0.06), RATE)
        bit_len = seconds_to_samples(0.025, RATE)
        bit = multiply(highpass(noise(bit_len, rng), 1200.0, RATE), exp_decay(bit_len, RATE, 0.005))
        mix_into(out, bit, start, 0.35 * math.exp(-0.25 * k))
    return out


def ding():
    """A bright 'well done' bell: two glockenspiel notes a fifth apart."""
    return tune([(0, 84, G, 0.8), (1, 91, G, 1.0)], beat=0.12, ring=1.2, room=0.25)


EFFECTS = {
    "uncover": uncover,
    "whoosh": whoosh,
    "pop": pop,
    "card": card,
    "shot": shot,
    "explosion": explosion,
    "ding": ding,
}
EFFECTS.update({name: (lambda n=name: chime(n)) for name in CHIMES})


def make_effect(name):
    """The finished 16-bit samples of the named effect, or None for an unknown name."""
    recipe = EFFECTS.get(name)
    if recipe is None:
        return None
    return to_int16(normalise(fade_edges(recipe(), RATE), PEAK))
