"""Mummy's voice: each line is synthesised from its own words, so what is shown and
what is heard never disagree.

The voice is festival's HTS voice "cmu_us_slt_arctic_hts" (a female US English
voice built from recorded speech). Of the free voices in Debian it sounds the
most natural: a smooth pitch contour, full bandwidth up to 11 kHz and clean
harmonics, where flite's slt is band-limited and buzzier and espeak-ng's
formant voice is plainly robotic. See assets/sound/README.md for the figures.

A line is made in two passes. The first, at the voice's own pace, measures how
long the words take; the second fits them to the time Mummy's mouth moves
for the line: by pauses between its phrases first (each phrase then said on
its own), then by pace (voice_fit.py). A line the game follows with a troll's
name leads into it: it is said with a stand-in name after it, so that it does
not fall as a finished question does, and cut before the stand-in. Then sox fades the cut ends, resamples to
22050 Hz and normalises the peak to -3 dBFS. Nothing else is done to the
voice: raising its pitch made it much harder to understand, and equalising
did not help (check_voice.py and the README's figures).
"""

import os
import re
import subprocess
import tempfile
import unicodedata
from dataclasses import dataclass

import voice_fit
from wavfile import read_mono16, wav_bytes

VOICE = "cmu_us_slt_arctic_hts"
OUTPUT_RATE = 22050

# Speech is kept from 10 ms before the first to 30 ms after the last sample
# within 45 dB of the line's peak: a quiet final consonant (the k of "look",
# the p of "Pip") is part of the word and must not be trimmed away.
SPAN_BELOW_PEAK_DB = 45.0
LEAD_IN = 0.010
TAIL = 0.030
# After trimming: fade the cut ends (5 ms in, 20 ms out), then the output
# format with the peak at -3 dBFS.
FADE_IN = "0.005"
FADE_OUT = "0.02"
SOX_TONE = ["gain", "-3", "rate", "-v", str(OUTPUT_RATE), "norm", "-3"]
# Said after a line that leads into a name, and cut off again.
STAND_IN_NAME = "Pip"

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


@dataclass(frozen=True)
class Line:
    words: str                    # what Mummy says (spoken_words of the text)
    mouth_seconds: float = None   # how long her mouth moves for it; None: not known
    into_name: bool = False       # the game says a name right after it

    def recipe(self):
        """Everything the recording depends on, for the cache."""
        mouth = "-" if self.mouth_seconds is None else f"{self.mouth_seconds:.2f}"
        return f"{self.words}\0{mouth}\0{int(self.into_name)}"

    def synthesised_text(self):
        if not self.into_name:
            return self.words
        return re.sub(r"[.!?]+$", "", self.words) + ", " + STAND_IN_NAME + "?"


def _scheme_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def _festival(jobs, work_dir):
    """Synthesises (words, speaking rate, wav path) jobs in one festival run, since
    loading the voice takes most of festival's time. Next to each WAV it writes
    where each word ends, in seconds (path + ".words")."""
    if not jobs:
        return
    lines = [f"(voice_{VOICE})"]
    for words, rate, path in jobs:
        lines.append(f"(set! hts_engine_params (append {VOICE}::hts_engine_params "
                     f"(list (list \"-r\" {rate:.4f}))))")
        lines.append(f"(set! line (utt.synth (Utterance Text {_scheme_string(words)})))")
        lines.append(f"(utt.save.wave line {_scheme_string(str(path))} 'riff)")
        lines.append(f"(set! ends (fopen {_scheme_string(str(path) + '.words')} \"w\"))")
        lines.append("(mapcar (lambda (w) (format ends \"%f\\n\" (item.feat w \"word_end\"))) "
                     "(utt.relation.items line 'Word))")
        lines.append("(fclose ends)")
    script = os.path.join(work_dir, "lines.scm")
    with open(script, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")
    subprocess.run(["festival", "-b", script], check=True, stdout=subprocess.DEVNULL)
    for _, _, path in jobs:
        if not os.path.exists(path):
            raise RuntimeError(f"festival made no sound for {path}")


def speech_span(samples):
    """(first, end) sample indices of the speech: from the first to the last sample
    within SPAN_BELOW_PEAK_DB of the peak."""
    top = max((abs(s) for s in samples), default=0)
    level = top * 10.0 ** (-SPAN_BELOW_PEAK_DB / 20.0)
    loud = [i for i, s in enumerate(samples) if abs(s) > level] if top else []
    if not loud:
        return 0, len(samples)
    return loud[0], loud[-1] + 1


def _spoken_part(path, line):
    """(rate, samples) of a synthesised line, trimmed to its speech, and cut after
    the word before the stand-in name of a line that leads into one."""
    rate, samples = read_mono16(path)
    first, end = speech_span(samples)
    first = max(0, first - round(LEAD_IN * rate))
    end = min(len(samples), end + round(TAIL * rate))
    word_ends = voice_fit.read_word_ends(path + ".words")
    if line.into_name and len(word_ends) >= 2:
        end = min(end, round((word_ends[-2] + TAIL) * rate))
    return rate, samples[first:end]


def _finish(rate, samples, work_dir, out):
    raw = os.path.join(work_dir, "fitted.wav")
    with open(raw, "wb") as fitted:
        fitted.write(wav_bytes(samples, rate))
    subprocess.run(["sox", "-R", "-D", raw, "-b", "16", "-e", "signed-integer", "-c", "1", out,
                    "fade", "t", FADE_IN, f"{len(samples)}s", FADE_OUT] + SOX_TONE, check=True)


def _split_jobs(line, pace, work, name):
    """For each way to say the line phrase by phrase, the festival jobs that do it."""
    if line.into_name or line.mouth_seconds is None:
        return []
    return [[(phrase, pace, os.path.join(work, f"{name}_split{k}_phrase{n}.wav")) for n, phrase in enumerate(split)]
            for k, split in enumerate(voice_fit.phrase_splits(line.words))]


def _seconds(path, line):
    rate, samples = _spoken_part(path, line)
    return len(samples) / rate


def _joined(jobs, line):
    pieces = [_spoken_part(path, Line(words)) for words, _, path in jobs]
    rate = pieces[0][0]
    target = voice_fit.target_seconds(line.mouth_seconds)
    return rate, voice_fit.join_phrases([samples for _, samples in pieces], rate, target)


def make_lines(requests):
    """Writes one finished WAV per (Line, output path) request. The first festival
    run says every line, and every phrase of a line that has several, at the
    voice's own pace; the second says what needs another pace."""
    if not requests:
        return
    with tempfile.TemporaryDirectory(prefix="quobble-voice-") as work:
        whole = [(line.synthesised_text(), 1.0, os.path.join(work, f"line{i}.wav"))
                 for i, (line, _) in enumerate(requests)]
        splits = [_split_jobs(line, 1.0, work, f"line{i}") for i, (line, _) in enumerate(requests)]
        _festival(whole + [job for line_splits in splits for split in line_splits for job in split], work)
        plans = []   # per line: (said phrase by phrase, its jobs)
        repaced = []
        for i, (line, _) in enumerate(requests):
            pace, chosen = 1.0, -1
            if line.mouth_seconds is not None:
                splits_seconds = [[_seconds(path, Line(words)) for words, _, path in split] for split in splits[i]]
                pace, chosen = voice_fit.plan_pace(_seconds(whole[i][2], line), splits_seconds,
                                                   voice_fit.target_seconds(line.mouth_seconds), line.words)
            jobs = splits[i][chosen] if chosen >= 0 else [whole[i]]
            if pace != 1.0:
                jobs = (_split_jobs(line, pace, work, f"paced{i}")[chosen] if chosen >= 0 else
                        [(line.synthesised_text(), pace, os.path.join(work, f"paced{i}.wav"))])
                repaced += jobs
            plans.append((chosen >= 0, jobs))
        _festival(repaced, work)
        for (line, out), (split, jobs) in zip(requests, plans):
            rate, samples = _joined(jobs, line) if split else _spoken_part(jobs[0][2], line)
            _finish(rate, samples, work, out)


def make_natural_lines(requests):
    """Writes each (words, output path) at the voice's own pace, untouched but for
    the output format: the measure of what processing may cost."""
    with tempfile.TemporaryDirectory(prefix="quobble-voice-") as work:
        _festival([(words, 1.0, out + ".raw.wav") for words, out in requests], work)
        for words, out in requests:
            subprocess.run(["sox", out + ".raw.wav", "-b", "16", "-c", "1", out, "rate", str(OUTPUT_RATE)],
                           check=True)
            os.remove(out + ".raw.wav")
            os.remove(out + ".raw.wav.words")
