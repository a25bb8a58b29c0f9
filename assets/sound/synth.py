"""Small signal-making helpers shared by the effect maker and the module's instruments.

Signals are plain lists of floats, nominally within -1..1, at a rate the caller
chooses. Everything is deterministic: noise comes from a seeded generator that
the caller owns, so the same recipe always gives the same samples.
"""

import math
import random

TWO_PI = 2.0 * math.pi


def seconds_to_samples(seconds, rate):
    return max(0, int(round(seconds * rate)))


def midi_frequency(note):
    """Frequency of a MIDI note number (69 is the A at 440 Hz)."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def silence(count):
    return [0.0] * count


def noise(count, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(count)]


def make_rng(seed):
    return random.Random(seed)


def partials(frequency, count, rate, harmonics, phase=0.0):
    """A sum of sine partials: harmonics is a list of (ratio, amplitude).

    Partials at or above 0.45 of the rate are left out so nothing folds back.
    """
    limit = 0.45 * rate
    kept = [(ratio, amp) for ratio, amp in harmonics if frequency * ratio < limit]
    out = [0.0] * count
    for ratio, amp in kept:
        step = TWO_PI * frequency * ratio / rate
        for i in range(count):
            out[i] += amp * math.sin(phase + step * i)
    return out


def sine_sweep(start_hz, end_hz, count, rate, curve=1.0):
    """A sine whose frequency glides from start to end (curve > 1 bends late)."""
    out = [0.0] * count
    phase = 0.0
    for i in range(count):
        t = (i / count) ** curve if count else 0.0
        phase += TWO_PI * (start_hz + (end_hz - start_hz) * t) / rate
        out[i] = math.sin(phase)
    return out


def exp_decay(count, rate, half_life):
    """An envelope that halves every half_life seconds.

    Its last 10 ms bend down to zero, so a decay cut short never ends in a click.
    """
    k = math.log(0.5) / max(half_life * rate, 1e-9)
    tail = max(1, min(count // 4, seconds_to_samples(0.01, rate)))
    return [math.exp(k * i) * min(1.0, (count - i) / tail) for i in range(count)]


def attack_release(count, rate, attack, release):
    """Linear rise over attack seconds and linear fall over the last release seconds."""
    a = max(1, seconds_to_samples(attack, rate))
    r = max(1, seconds_to_samples(release, rate))
    env = [1.0] * count
    for i in range(min(a, count)):
        env[i] = i / a
    for i in range(min(r, count)):
        env[count - 1 - i] = min(env[count - 1 - i], i / r)
    return env


def multiply(signal, envelope):
    return [s * e for s, e in zip(signal, envelope)]


def scale(signal, gain):
    return [s * gain for s in signal]


def mix_into(target, signal, offset, gain=1.0):
    """Adds signal into target from offset on, growing target when needed."""
    end = offset + len(signal)
    if end > len(target):
        target.extend([0.0] * (end - len(target)))
    for i, s in enumerate(signal):
        target[offset + i] += s * gain
    return target


def lowpass(signal, cutoff_hz, rate):
    """One-pole low-pass: a gentle 6 dB per octave slope."""
    a = math.exp(-TWO_PI * cutoff_hz / rate)
    y = 0.0
    out = []
    for s in signal:
        y = (1.0 - a) * s + a * y
        out.append(y)
    return out


def highpass(signal, cutoff_hz, rate):
    """One-pole high-pass: what the matching low-pass takes away."""
    low = lowpass(signal, cutoff_hz, rate)
    return [s - l for s, l in zip(signal, low)]


def swept_bandpass(signal, start_hz, end_hz, rate, q=2.0):
    """A state-variable band-pass whose centre glides from start to end."""
    low = band = 0.0
    damping = 1.0 / q
    out = []
    n = len(signal)
    for i, s in enumerate(signal):
        centre = start_hz + (end_hz - start_hz) * (i / n)
        f = 2.0 * math.sin(math.pi * min(centre, 0.2 * rate) / rate)
        high = s - low - damping * band
        band += f * high
        low += f * band
        out.append(band)
    return out


def echo(signal, rate, delay, feedback, repeats):
    """Adds fading copies of the signal after it (a small room's slap-back)."""
    step = seconds_to_samples(delay, rate)
    out = list(signal) + [0.0] * (step * repeats)
    gain = 1.0
    for k in range(1, repeats + 1):
        gain *= feedback
        mix_into(out, signal, step * k, gain)
    return out


def peak(signal):
    return max((abs(s) for s in signal), default=0.0)


def normalise(signal, target_peak):
    top = peak(signal)
    if top == 0.0:
        return list(signal)
    return scale(signal, target_peak / top)


def fade_edges(signal, rate, fade_in=0.002, fade_out=0.01):
    """Short linear fades so a sound never starts or stops with a click."""
    return multiply(signal, attack_release(len(signal), rate, fade_in, fade_out))


def to_int16(signal):
    """Rounds to 16-bit values, saturating instead of wrapping."""
    return [max(-32768, min(32767, int(round(s * 32767.0)))) for s in signal]


def to_int8(signal):
    """Rounds to signed 8-bit values, saturating instead of wrapping."""
    return [max(-128, min(127, int(round(s * 127.0)))) for s in signal]
