"""Loudness of a sound as a listener hears it, and one loudness for every voice line.

The measure is the integrated loudness of ITU-R BS.1770 (the one of EBU R 128
and of ffmpeg's ebur128 filter): the signal is K-weighted (a high shelf of
+4 dB above about 1.7 kHz, the head's effect, and a high-pass at 38 Hz), its
mean square is taken over blocks of 400 ms every 100 ms, blocks below
-70 LUFS are dropped, and then every block more than 10 LU below the mean of
the rest: the pauses between words and phrases. What is left is the speech.

A troll's name lasts about 300 ms, less than one block, so a line is
measured played three times in a row: for a long line that changes nothing,
since its pauses are gated away; a short one fills whole blocks.
"""

import math

BLOCK_SECONDS = 0.4
STEP_SECONDS = 0.1
ABSOLUTE_GATE = -70.0
RELATIVE_GATE = 10.0
PLAYS = 3

# Every voice line is brought to this integrated loudness (LUFS), with its
# peak kept at or below PEAK_CEILING dBFS.
VOICE_LOUDNESS = -20.0
PEAK_CEILING = -1.0


def _biquad(samples, b0, b1, b2, a1, a2):
    out = []
    z1 = z2 = 0.0
    for x in samples:
        y = b0 * x + z1
        z1 = b1 * x - a1 * y + z2
        z2 = b2 * x - a2 * y
        out.append(y)
    return out


def _k_weighting(rate):
    """The two sections of the K-weighting filter for a sample rate, from its
    analogue prototype (the published 48 kHz coefficients at 48 kHz)."""
    # High shelf: +4 dB above ~1682 Hz.
    gain_db, q, centre = 3.999843853973347, 0.7071752369554196, 1681.974450955533
    a = 10.0 ** (gain_db / 40.0)
    w0 = 2.0 * math.pi * centre / rate
    alpha = math.sin(w0) / (2.0 * q)
    cos = math.cos(w0)
    root = 2.0 * math.sqrt(a) * alpha
    shelf = [a * ((a + 1) + (a - 1) * cos + root), -2 * a * ((a - 1) + (a + 1) * cos),
             a * ((a + 1) + (a - 1) * cos - root), (a + 1) - (a - 1) * cos + root,
             2 * ((a - 1) - (a + 1) * cos), (a + 1) - (a - 1) * cos - root]
    # High-pass at ~38 Hz.
    q, centre = 0.5003270373238773, 38.13547087602444
    w0 = 2.0 * math.pi * centre / rate
    alpha = math.sin(w0) / (2.0 * q)
    cos = math.cos(w0)
    high_pass = [(1 + cos) / 2, -(1 + cos), (1 + cos) / 2, 1 + alpha, -2 * cos, 1 - alpha]
    return [[c / section[3] for i, c in enumerate(section) if i != 3] for section in (shelf, high_pass)]


def loudness(samples, rate):
    """Integrated loudness (LUFS) of 16-bit samples played PLAYS times in a row;
    -inf for silence."""
    signal = [s / 32768.0 for s in samples] * PLAYS
    for b0, b1, b2, a1, a2 in _k_weighting(rate):
        signal = _biquad(signal, b0, b1, b2, a1, a2)
    block = round(BLOCK_SECONDS * rate)
    step = round(STEP_SECONDS * rate)
    squares = [0.0]
    for value in signal:
        squares.append(squares[-1] + value * value)
    powers = [(squares[start + block] - squares[start]) / block
              for start in range(0, len(signal) - block + 1, step)]
    if not powers and signal:
        powers = [squares[-1] / len(signal)]

    def lufs(power):
        return -0.691 + 10.0 * math.log10(power) if power > 0 else -math.inf

    kept = [p for p in powers if lufs(p) > ABSOLUTE_GATE]
    if not kept:
        return -math.inf
    gate = lufs(sum(kept) / len(kept)) - RELATIVE_GATE
    kept = [p for p in kept if lufs(p) > gate]
    return lufs(sum(kept) / len(kept))


def peak_dbfs(samples):
    top = max((abs(s) for s in samples), default=0)
    return 20.0 * math.log10(top / 32768.0) if top else -math.inf


# ---- levelling ---------------------------------------------------------------------

# The limiter looks this far each way from a sample that would rise above
# the ceiling, and lowers the gain smoothly over that time: 5 ms, short
# enough to leave the syllables alone and long enough not to be heard as a
# click. Only a few lines with one sharp consonant far above their speech
# need it at all (the README's table).
LIMIT_WINDOW_SECONDS = 0.005
LEVELLING_ROUNDS = 3


def _moving_minimum(values, reach):
    """Each value replaced by the smallest within `reach` of it."""
    from collections import deque
    out = [0.0] * len(values)
    window = deque()  # indices with increasing values
    for i in range(len(values) + reach):
        if i < len(values):
            while window and values[window[-1]] >= values[i]:
                window.pop()
            window.append(i)
        centre = i - reach
        if centre < 0:
            continue
        while window[0] < centre - reach:
            window.popleft()
        out[centre] = values[window[0]]
    return out


def _moving_mean(values, reach):
    sums = [0.0]
    for value in values:
        sums.append(sums[-1] + value)
    out = []
    for i in range(len(values)):
        low, high = max(0, i - reach), min(len(values), i + reach + 1)
        out.append((sums[high] - sums[low]) / (high - low))
    return out


def limit_peaks(samples, rate, ceiling_dbfs):
    """The samples with every peak above the ceiling brought down to it by a
    smooth gain: the minimum of the gains each sample needs, over a window
    each way, averaged over half that window, so the gain at a peak is never
    above what the peak needs."""
    ceiling = 32768.0 * 10.0 ** (ceiling_dbfs / 20.0)
    needed = [min(1.0, ceiling / abs(s)) if s else 1.0 for s in samples]
    if min(needed, default=1.0) >= 1.0:
        return list(samples)
    reach = max(1, round(LIMIT_WINDOW_SECONDS * rate))
    gains = _moving_mean(_moving_minimum(needed, reach), reach // 2)
    return [s * g for s, g in zip(samples, gains)]


def _to_int16(values):
    return [max(-32768, min(32767, int(round(v)))) for v in values]


def level_voice(samples, rate):
    """A voice line brought to VOICE_LOUDNESS, its peaks kept at or below
    PEAK_CEILING: the gain first, then the limiter for what still rises above."""
    levelled = list(samples)
    gain = 1.0
    for _ in range(LEVELLING_ROUNDS):
        measured = loudness(levelled, rate)
        if measured == -math.inf or abs(measured - VOICE_LOUDNESS) < 0.05:
            break
        # The limiter takes a little of the loudness it lets through: the next
        # round makes that up.
        gain *= 10.0 ** ((VOICE_LOUDNESS - measured) / 20.0)
        levelled = _to_int16(limit_peaks([s * gain for s in samples], rate, PEAK_CEILING))
    return levelled


def level_effect(samples, rate):
    """An effect made no louder than the voice, so that no effect drowns out
    what Mummy says next; a quieter one keeps its level."""
    measured = loudness(samples, rate)
    if measured <= VOICE_LOUDNESS:
        return list(samples)
    gain = 10.0 ** ((VOICE_LOUDNESS - measured) / 20.0)
    return _to_int16([s * gain for s in samples])
