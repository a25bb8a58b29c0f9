"""Fitting a spoken line to the time Mummy's mouth moves for it.

The game moves the mouth for a time it fixes from the shown text, so the voice
should end close to when the mouth stops. How a line is fitted was chosen by
how well a speech recogniser follows the result (check_voice.py):

- A line longer than the mouth's time is said faster, up to FASTEST_PACE of
  the voice's own pace; a single word, a troll's name above all, never faster
  than the voice's own pace, since a name heard once must be caught.
- A shorter line first gets pauses: it is said phrase by phrase, each phrase
  whole and at the voice's own pace, with up to LONGEST_PAUSE of silence
  between them; its sentences first, and its clauses (after commas) only
  when that is not enough and no word is left alone, since a word said alone
  ("sweetie!") is the hardest to catch. Cutting silence into one recording where the voice runs
  the words together garbles them; a whole phrase stays clear.
- Only what pauses cannot fill is made up by a slower pace, down to
  SLOWEST_PACE: slowing the voice costs more clarity than pausing it.

A line of one phrase that is still short ends early rather than be drawn out
further: give it a comma or a full stop where a pause is natural.
"""

import re

SLOWEST_PACE = 0.85    # speaking rates: 1.0 is the voice's own pace
FASTEST_PACE = 1.2
FASTEST_WORD_PACE = 1.0
# The voice should end just before the mouth's last shape is over.
END_BEFORE_MOUTH = 0.08
SHORTEST_PAUSE = 0.08  # between phrases said one by one, as the voice pauses itself
LONGEST_PAUSE = 0.6    # longer sounds like the line has ended
SENTENCE_ENDS = ".!?"
CLAUSE_ENDS = ",;:"


def target_seconds(mouth_seconds):
    return max(0.0, mouth_seconds - END_BEFORE_MOUTH)


def _split(words, marks):
    pattern = re.compile(rf"[^{marks}]+[{marks}]*")
    return [found.strip() for found in pattern.findall(words) if found.strip(" " + marks)]


def phrase_splits(words):
    """The ways to say a line phrase by phrase, fewest phrases first: at the ends
    of its sentences, then also at its commas. Each has two phrases or more."""
    sentences = _split(words, SENTENCE_ENDS)
    clauses = _split(words, SENTENCE_ENDS + CLAUSE_ENDS)
    splits = [sentences] if len(sentences) > 1 else []
    # A word cut off at a comma and said alone ("Hello," "sweetie!") is the
    # hardest of all to catch: such a line is not split at its commas.
    if clauses != sentences and all(len(clause.split()) > 1 for clause in clauses if clause not in sentences):
        splits.append(clauses)
    return splits


def plan_pace(whole_seconds, splits_seconds, target, words):
    """(pace, which split or -1 for the whole line) for a line that lasts
    whole_seconds at the voice's own pace, or sum(split) seconds said phrase by
    phrase for each of splits_seconds, to last about `target` seconds. Pauses
    come first: the split with the fewest pauses that fills the time at the
    voice's own pace, else the one with the most, slowed down to fill it."""
    if whole_seconds <= 0.0 or target <= 0.0:
        return 1.0, -1
    fitting = [(k, sum(split), len(split) - 1) for k, split in enumerate(splits_seconds)
               if sum(split) + (len(split) - 1) * SHORTEST_PAUSE <= target]
    for k, spoken, gaps in fitting:
        if spoken + gaps * LONGEST_PAUSE >= target:
            return 1.0, k
    if fitting:
        k, spoken, gaps = fitting[-1]
        return max(SLOWEST_PACE, spoken / (target - gaps * LONGEST_PAUSE)), k
    fastest = FASTEST_WORD_PACE if len(words.split()) == 1 else FASTEST_PACE
    return max(SLOWEST_PACE, min(fastest, whole_seconds / target)), -1


def join_phrases(pieces, rate, target):
    """The phrases' samples joined by equal pauses that bring the line to `target`
    seconds, each pause between SHORTEST_PAUSE and LONGEST_PAUSE."""
    if len(pieces) < 2:
        return pieces[0] if pieces else []
    spoken = sum(len(piece) for piece in pieces) / rate
    pause = (target - spoken) / (len(pieces) - 1)
    silence = [0] * round(max(SHORTEST_PAUSE, min(LONGEST_PAUSE, pause)) * rate)
    joined = list(pieces[0])
    for piece in pieces[1:]:
        joined += silence + list(piece)
    return joined


def read_word_ends(path):
    """The end of each word in seconds, as festival wrote them."""
    with open(path, encoding="ascii") as listing:
        return [float(line.split()[0]) for line in listing if line.strip()]
