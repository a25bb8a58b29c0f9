/*
 * Reduces rendered music to a mono signal and measures it. read_wav_mono builds the signal from a
 * file and mono_of from two channel buffers; both add the channels without halving, so stereo from
 * either source has the same scale. The measuring functions take frame numbers as ranges, and
 * find_onsets returns frame numbers, so its results can serve as bounds for the other two. Nothing
 * is kept between calls.
 */
#include "module/audio_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace quobble::test {

namespace {

// The caller makes sure that four bytes exist at `at`. Each byte is widened before its shift, so
// the top one cannot run into the sign bit of an int.
std::uint32_t read_u32_le(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}

// Returns the value unsigned; sample readers cast it to 16 bits to get the sign back, as 0xFFFF
// becomes -1.
std::uint32_t read_u16_le(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8);
}

}  // namespace

Signal read_wav_mono(const std::string& path, int* rate) {
    // A file that cannot be opened gives no bytes and so fails the size check below.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        ADD_FAILURE() << path << " is not a WAV file";
        return {};
    }
    std::uint32_t channels = 0, bits = 0, format = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::uint32_t length = read_u32_le(bytes, at + 4);
        std::size_t data = at + 8;
        // A chunk that claims more than the file holds is cut to what is there, which keeps the
        // reads below in bounds.
        if (length > bytes.size() - data) length = static_cast<std::uint32_t>(bytes.size() - data);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && length >= 16) {
            format = read_u16_le(bytes, data);
            channels = read_u16_le(bytes, data + 2);
            *rate = static_cast<int>(read_u32_le(bytes, data + 4));
            bits = read_u16_le(bytes, data + 14);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // The fmt chunk has to come before the data; otherwise format is still 0 and the file
            // is refused.
            if (format != 1 || bits != 16 || channels < 1 || channels > 2) {
                ADD_FAILURE() << path << ": expected 16-bit PCM, one or two channels";
                return {};
            }
            // A partial frame at the end is dropped: 10 bytes of stereo give 2 frames.
            std::size_t frames = length / (2 * channels);
            Signal signal(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                double sum = 0;
                for (std::uint32_t c = 0; c < channels; ++c) {
                    sum += static_cast<std::int16_t>(read_u16_le(bytes, data + (i * channels + c) * 2));
                }
                signal[i] = sum;
            }
            return signal;
        }
        // Chunks start at even offsets, so an odd length is followed by a padding byte: length 5
        // moves on by 6.
        at = data + length + (length & 1);
    }
    ADD_FAILURE() << path << " has no data chunk";
    return {};
}

// right must be at least as long as left. The values are widened before adding, so two large ones
// cannot overflow.
Signal mono_of(const std::vector<std::int32_t>& left, const std::vector<std::int32_t>& right) {
    Signal signal(left.size());
    for (std::size_t i = 0; i < left.size(); ++i) signal[i] = double(left[i]) + double(right[i]);
    return signal;
}

std::vector<int> find_onsets(const Signal& signal, double threshold, int quiet) {
    double peak = 0;
    for (double v : signal) peak = std::max(peak, std::fabs(v));
    double level = peak * threshold;
    std::vector<int> onsets;
    int silent = quiet;  // the start counts as silence
    for (std::size_t i = 0; i < signal.size(); ++i) {
        if (std::fabs(signal[i]) < level) {
            ++silent;
            continue;
        }
        // A loud frame counts as an onset only after a long enough run of low ones, so the short
        // dips of a wave through zero start no new note.
        if (silent >= quiet) onsets.push_back(static_cast<int>(i));
        silent = 0;
    }
    return onsets;
}

double frequency_between(const Signal& signal, int begin, int end) {
    // The loop looks back at frame i - 1, so it cannot begin at 0.
    if (begin < 1) begin = 1;
    if (end > static_cast<int>(signal.size())) end = static_cast<int>(signal.size());
    double first = -1, last = -1;
    int crossings = 0;
    for (int i = begin; i < end; ++i) {
        double a = signal[std::size_t(i - 1)], b = signal[std::size_t(i)];
        if (a < 0 && b >= 0) {
            // With -1 at frame 9 and 3 at frame 10 the crossing lies at 9 + 1 / 4 = 9.25. b - a is
            // positive here because a is below zero and b is not.
            double at = (i - 1) + (-a) / (b - a);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 3) return 0;
    // n crossings enclose n - 1 periods: 5 crossings spread over 400 frames give 4 x 44100 / 400 =
    // 441 Hz.
    return (crossings - 1) * 44100.0 / (last - first);
}

// n counts the frames really read after clipping to the signal, so a range partly outside it does
// not lower the level.
double level_between(const Signal& signal, int begin, int end) {
    double sum = 0;
    int n = 0;
    for (int i = std::max(begin, 0); i < end && i < static_cast<int>(signal.size()); ++i, ++n) sum += signal[std::size_t(i)] * signal[std::size_t(i)];
    return n > 0 ? std::sqrt(sum / n) : 0;
}

}  // namespace quobble::test
