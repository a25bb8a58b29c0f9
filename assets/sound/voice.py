"""Mummy's voice: each line is synthesised from its own words, so what is shown and
what is heard never disagree.

The voice is festival's HTS voice "cmu_us_slt_arctic_hts" (a female US English
voice built from recorded speech). Of the free voices in Debian it sounds the
most natural: a smooth pitch contour, full bandwidth up to 11 kHz and clean
harmonics, where flite's slt is band-limited and buzzier and espeak-ng's
formant voice is plainly robotic. See assets/sound/README.md for the figures.

A line is made in two passes. The first, at the voice's own pace, measures how
long the words take; the second sets the pace so the line lasts about
TARGET_SECONDS_PER_CHAR per character: the games move Mummy's mouth for 3 to 5
ticks (60 to 100 ms) per character, and small children follow an unhurried
voice better. Sentences come out slower than the voice's own pace; a single
short word, which the voice draws out, a little faster. Then sox trims the
silence at both ends (keeping quiet final consonants), raises the pitch a
little, warms the tone, resamples to 22050 Hz and normalises the peak to
-3 dBFS.
"""

import os
import re
import subprocess
import tempfile
import unicodedata

from wavfile import read_mono16

VOICE = "cmu_us_slt_arctic_hts"
TARGET_SECONDS_PER_CHAR = 0.065
SLOWEST_RATE = 0.60   # HTS speaking rate: 1.0 is the voice's own pace
FASTEST_RATE = 1.25   # a word said alone is drawn out; a little haste makes it natural
OUTPUT_RATE = 22050

# Speech is kept from 10 ms before the first to 30 ms after the last sample
# within 45 dB of the line's peak: a quiet final consonant (the k of "look",
# the p of "Pip") is part of the word and must not be trimmed away.
SPAN_BELOW_PEAK_DB = 45.0
LEAD_IN = 0.010
TAIL = 0.030
# After trimming: fade the cut ends (5 ms in, 20 ms out), a pitch 1.5
# semitones higher, a little more body at 220 Hz and less hiss above 6 kHz,
# then the output format with the peak at -3 dBFS.
SOX_TONE = ["pitch", "150", "bass", "+3", "220", "treble", "-2", "6000",
            "rate", "-v", str(OUTPUT_RATE), "norm", "-3"]

PLACEHOLDERS = ("{troll}", "{n}", "{score}")
TYPOGRAPHY = {"\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"', "\u2026": "...",
              "\u2013": "-", "\u2014": "-"}


def spoken_words(text):
    """The words Mummy says for a shown text: placeholders are left out (their value
    is not known when the sound is made) and typography is made plain ASCII."""
    for placeholder in PLACEHOLDERS:
        text = text.replace(placeholder, " ")
    for fancy, plain in TYPOGRAPHY.items():
        text = text.replace(fancy, plain)
    text = unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode("ascii")
    text = re.sub(r"\s+", " ", text).strip()
    text = re.sub(r"\s+([,.!?;:])", r"\1", text)       # "Well done !" -> "Well done!"
    return re.sub(r"[,;:]+([.!?])", r"\1", text)        # "Well done,!" -> "Well done!"


def _scheme_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def _festival(jobs, work_dir):
    """Synthesises (words, speaking rate, wav path) jobs in one festival run, since
    loading the voice takes most of festival's time."""
    lines = [f"(voice_{VOICE})"]
    for words, rate, path in jobs:
        lines.append(f"(set! hts_engine_params (append {VOICE}::hts_engine_params "
                     f"(list (list \"-r\" {rate:.4f}))))")
        lines.append(f"(utt.save.wave (utt.synth (Utterance Text {_scheme_string(words)})) "
                     f"{_scheme_string(str(path))} 'riff)")
    script = os.path.join(work_dir, "lines.scm")
    with open(script, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")
    subprocess.run(["festival", "-b", script], check=True, stdout=subprocess.DEVNULL)
    for _, _, path in jobs:
        if not os.path.exists(path):
            raise RuntimeError(f"festival made no sound for {path}")


def speech_span(path):
    """(first, end, total) sample indices of the speech in a file, and its rate: the
    speech runs from the first to the last sample within SPAN_BELOW_PEAK_DB of the peak."""
    rate, samples = read_mono16(path)
    top = max((abs(s) for s in samples), default=0)
    level = top * 10.0 ** (-SPAN_BELOW_PEAK_DB / 20.0)
    loud = [i for i, s in enumerate(samples) if abs(s) > level] if top else []
    if not loud:
        return 0, 0, len(samples), rate
    return loud[0], loud[-1] + 1, len(samples), rate


def speech_seconds(path):
    first, end, _, rate = speech_span(path)
    return (end - first) / rate


def speaking_rate(natural_seconds, characters):
    """The HTS rate that brings a line to the target length, within the rate limits."""
    wanted = TARGET_SECONDS_PER_CHAR * max(1, characters)
    if natural_seconds <= 0.0:
        return 1.0
    return max(SLOWEST_RATE, min(FASTEST_RATE, natural_seconds / wanted))


def make_lines(requests):
    """Writes one finished WAV per (words, output path) request."""
    if not requests:
        return
    with tempfile.TemporaryDirectory(prefix="quobble-voice-") as work:
        natural = [(words, 1.0, os.path.join(work, f"natural{i}.wav")) for i, (words, _) in enumerate(requests)]
        _festival(natural, work)
        paced = []
        for i, (words, _) in enumerate(requests):
            rate = speaking_rate(speech_seconds(natural[i][2]), len(words))
            paced.append((words, rate, os.path.join(work, f"paced{i}.wav")))
        _festival(paced, work)
        for (_, _, raw), (_, out) in zip(paced, requests):
            first, end, total, rate = speech_span(raw)
            first = max(0, first - round(LEAD_IN * rate))
            end = min(total, end + round(TAIL * rate))
            kept = ["trim", f"{first}s", f"={end}s", "fade", "t", "0.005", f"{end - first}s", "0.02"]
            subprocess.run(["sox", "-R", "-D", raw, "-b", "16", "-e", "signed-integer", "-c", "1", out]
                           + kept + SOX_TONE, check=True)
