"""The module's synthesized 8-bit instruments.

Pitch: a module plays a sample at period 428 (the note C-2) at 3546895 / 428 =
8287.1 samples per second. Tonal instruments are drawn so that C-2 sounds as a
chosen reference pitch: with a cycle of 31.667 samples C-2 is middle C's octave
above (C4, 261.7 Hz, half a cent sharp). 12 cycles fit in exactly 380 samples,
so a loop of 380 samples (an even length, as the format needs) holds whole
cycles and may change slowly across them (pulse-width movement) without a
click at the loop point. The bass is drawn an octave lower (760 samples for 12
cycles) so its notes C-1 to B-2 sound from C2 to B3.

Drums are not pitched: they are drawn at the rate they play at when triggered
with the note C-3 (period 214, 16574 samples per second).

Each instrument returns (samples as floats -1..1, loop start, loop length), with
loop length 0 for a sample that plays once.
"""

import math

from synth import (attack_release, exp_decay, highpass, lowpass, make_rng, mix_into, multiply,
                   noise, scale, seconds_to_samples, sine_sweep)

CYCLES_PER_LOOP = 12
TREBLE_LOOP = 380   # 12 cycles of C4 at the C-2 rate
BASS_LOOP = 760     # 12 cycles of C3 at the C-2 rate
DRUM_RATE = 3546895 / 214


def _periodic(length, cycles, harmonic_amplitudes):
    """Additive waveform over `length` samples holding `cycles` whole cycles.

    harmonic_amplitudes(n, position) gives harmonic n's amplitude at a position
    0..1 through the loop, so the timbre may move while the loop stays seamless.
    """
    out = [0.0] * length
    for i in range(length):
        t = i / length
        phase = 2.0 * math.pi * cycles * t
        out[i] = sum(amp * math.sin(n * phase) for n, amp in harmonic_amplitudes(t))
    return out


def _pulse_harmonics(duty, brightness, top):
    """Band-limited pulse harmonics, each softened by a gentle roll-off."""
    return [(n, (2.0 / (n * math.pi)) * math.sin(n * math.pi * duty) * brightness ** (n - 1))
            for n in range(1, top + 1)]


def soft_square():
    """The lead: a mellow pulse whose width breathes between 50% and 35% across the
    loop, after an attack loop that starts brighter and a little louder."""
    def steady(t):
        return _pulse_harmonics(0.425 + 0.075 * math.cos(2.0 * math.pi * t), 0.78, 11)

    def attack(t):
        return _pulse_harmonics(0.425 + 0.075 * math.cos(2.0 * math.pi * t), 0.78 + 0.1 * (1.0 - t), 11)

    head = _periodic(TREBLE_LOOP, CYCLES_PER_LOOP, attack)
    head = [s * (1.25 - 0.25 * i / TREBLE_LOOP) for i, s in enumerate(head)]
    body = _periodic(TREBLE_LOOP, CYCLES_PER_LOOP, steady)
    return head + body, TREBLE_LOOP, TREBLE_LOOP


def _plucked(loop, loops_of_decay, harmonics, sustain):
    """A plucked tone: bright at the start, upper harmonics dying away faster, then a
    steady loop at the sustain level. The decay meets the loop exactly at its start."""
    head_len = loop * loops_of_decay

    def shape(n, amp, t_head):
        # Harmonic n falls from amp to amp * sustain_n over the head; higher ones fall further.
        final = amp * sustain / n
        return final + (amp - final) * (1.0 - t_head) ** (1.0 + 0.5 * n)

    head = [0.0] * head_len
    for i in range(head_len):
        t = i / head_len
        phase = 2.0 * math.pi * CYCLES_PER_LOOP * i / loop
        head[i] = sum(shape(n, amp, t) * math.sin(n * phase) for n, amp in harmonics)
    body = _periodic(loop, CYCLES_PER_LOOP, lambda t: [(n, amp * sustain / n) for n, amp in harmonics])
    return head + body, head_len, loop


def pluck_bass():
    """A round plucked bass: a sawtooth-like attack settling to a soft sustain."""
    harmonics = [(n, 1.0 / n) for n in range(1, 9)]
    return _plucked(BASS_LOOP, 4, harmonics, 0.45)


def bell_keys():
    """A bright keyboard-bell for the chords: fundamental, octave and twelfth, with a
    quick sparkle in the upper harmonics that settles to a sweet sustain."""
    harmonics = [(1, 1.0), (2, 0.55), (3, 0.35), (4, 0.2), (6, 0.12)]
    return _plucked(TREBLE_LOOP, 6, harmonics, 0.5)


def kick():
    """A soft round kick: a sine falling from 150 Hz to 45 Hz."""
    count = seconds_to_samples(0.22, DRUM_RATE)
    body = sine_sweep(150.0, 45.0, count, DRUM_RATE, curve=0.4)
    return multiply(body, exp_decay(count, DRUM_RATE, 0.06)), 0, 0


def snare():
    """A light snare: a short tone under a burst of brushed noise."""
    rng = make_rng(5)
    count = seconds_to_samples(0.18, DRUM_RATE)
    tone = multiply(sine_sweep(220.0, 160.0, count, DRUM_RATE), exp_decay(count, DRUM_RATE, 0.03))
    hiss = lowpass(highpass(noise(count, rng), 700.0, DRUM_RATE), 6000.0, DRUM_RATE)
    hiss = multiply(hiss, exp_decay(count, DRUM_RATE, 0.045))
    out = scale(tone, 0.5)
    return mix_into(out, hiss, 0, 1.2), 0, 0


def hat():
    """A closed hi-hat: a tick of bright noise."""
    rng = make_rng(9)
    count = seconds_to_samples(0.05, DRUM_RATE)
    hiss = highpass(highpass(noise(count, rng), 5000.0, DRUM_RATE), 5000.0, DRUM_RATE)
    return multiply(hiss, multiply(exp_decay(count, DRUM_RATE, 0.012),
                                   attack_release(count, DRUM_RATE, 0.001, 0.005))), 0, 0


INSTRUMENTS = {
    "soft-square": soft_square,
    "pluck-bass": pluck_bass,
    "bell-keys": bell_keys,
    "kick": kick,
    "snare": snare,
    "hat": hat,
}
