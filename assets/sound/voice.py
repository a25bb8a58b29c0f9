"""Mummy's voice: each line is synthesised from its own words, so what is shown and
what is heard never disagree.

The voice is festival's HTS voice "cmu_us_slt_arctic_hts" (a female US English
voice built from recorded speech). Of the free voices in Debian it sounds the
most natural: a smooth pitch contour, full bandwidth up to 11 kHz and clean
harmonics, where flite's slt is band-limited and buzzier and espeak-ng's
formant voice is plainly robotic. See assets/sound/README.md for the figures.

A line is made in two passes. The first, at the voice's own pace, measures how
long the words take; the second slows the voice so the line lasts about
TARGET_SECONDS_PER_CHAR per character (never faster than the voice's own pace),
because small children follow slower speech better and the mouth animation
moves about that long per character. Then sox trims the silence at both ends,
raises the pitch a little, warms the tone, resamples to 22050 Hz and
normalises the peak to -3 dBFS.
"""

import os
import re
import subprocess
import tempfile
import unicodedata

from wavfile import read_mono16

VOICE = "cmu_us_slt_arctic_hts"
TARGET_SECONDS_PER_CHAR = 0.070
SLOWEST_RATE = 0.72   # HTS speaking rate: 1.0 is the voice's own pace
OUTPUT_RATE = 22050

# After synthesis: trim leading and trailing silence (-45 dBFS), fade the cut
# ends (20 ms at the end, 5 ms at the start), a pitch 1.5 semitones higher, a
# little more body at 220 Hz and less hiss above 6 kHz, then the output format.
SOX_EFFECTS = [
    "silence", "1", "0.01", "-45d", "reverse",
    "silence", "1", "0.01", "-45d", "fade", "0.02", "reverse", "fade", "0.005",
    "pitch", "150", "bass", "+3", "220", "treble", "-2", "6000",
    "rate", "-v", str(OUTPUT_RATE), "norm", "-3",
]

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
    return re.sub(r"\s+([,.!?;:])", r"\1", text)  # "Well done !" -> "Well done!"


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


def speech_seconds(path, threshold=0.006):
    """How long the speech in a file lasts, from the first to the last sample above
    the threshold (a fraction of full scale, about -45 dBFS)."""
    rate, samples = read_mono16(path)
    level = threshold * 32768
    loud = [i for i, s in enumerate(samples) if abs(s) > level]
    return (loud[-1] - loud[0] + 1) / rate if loud else 0.0


def speaking_rate(natural_seconds, characters):
    """The HTS rate that stretches a line to the target length, never faster than natural."""
    wanted = TARGET_SECONDS_PER_CHAR * max(1, characters)
    if natural_seconds <= 0.0:
        return 1.0
    return max(SLOWEST_RATE, min(1.0, natural_seconds / wanted))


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
            subprocess.run(["sox", "-R", "-D", raw, "-b", "16", "-e", "signed-integer", "-c", "1", out]
                           + SOX_EFFECTS, check=True)
