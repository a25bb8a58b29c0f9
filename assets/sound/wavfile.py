"""Plain 16-bit mono PCM WAV files: the only kind the sound maker writes."""

import array
import io
import sys
import wave

RATE = 22050


def wav_bytes(samples, rate=RATE):
    """The bytes of a 16-bit mono WAV file holding samples (ints -32768..32767)."""
    data = array.array("h", samples)
    if sys.byteorder != "little":
        data.byteswap()
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(data.tobytes())
    return buffer.getvalue()


def read_mono16(path):
    """(rate, samples) of a 16-bit WAV file; several channels are averaged."""
    with wave.open(str(path), "rb") as source:
        if source.getsampwidth() != 2:
            raise ValueError(f"{path}: expected 16-bit samples")
        channels = source.getnchannels()
        rate = source.getframerate()
        data = array.array("h", source.readframes(source.getnframes()))
    if sys.byteorder != "little":
        data.byteswap()
    if channels == 1:
        return rate, list(data)
    frames = len(data) // channels
    return rate, [int(sum(data[i * channels:(i + 1) * channels]) / channels) for i in range(frames)]
