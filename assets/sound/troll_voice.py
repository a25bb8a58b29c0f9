"""The little troll's voice in bangman: another speaker than Mummy, so that a
child who cannot read hears two characters talking.

The troll is flite's male US voice "rms", said at the voice's own pace and
finished like Mummy's lines (cut to the speech, faded, resampled, normalised;
voice.py). It needs no fitting: the game holds each troll line for 5 ticks
(100 ms) a character, and the voice takes about 80 ms. Nothing is done to its
pitch: raising it by three semitones made a speech recogniser miss 43% of the
words instead of 30%, by five semitones 89% (see README.md).
"""

import os
import subprocess
import tempfile

import voice
from wavfile import read_mono16

VOICE = "rms"


def make_troll_lines(requests):
    """Writes one finished WAV in the troll's voice per (words, output path) request."""
    if not requests:
        return
    with tempfile.TemporaryDirectory(prefix="quobble-troll-") as work:
        for i, (words, out) in enumerate(requests):
            raw = os.path.join(work, f"troll{i}.wav")
            subprocess.run(["flite", "-voice", VOICE, "-t", words, "-o", raw], check=True,
                           stdout=subprocess.DEVNULL)
            rate, samples = read_mono16(raw)
            first, end = voice.speech_span(samples)
            first = max(0, first - round(voice.LEAD_IN * rate))
            end = min(len(samples), end + round(voice.TAIL * rate))
            voice._finish(rate, samples[first:end], work, out)
