// Measuring rendered music: where notes start and what pitch they have, so
// that two players' renders of one module can be compared without expecting
// the same samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quobble::test {

// A mono signal at 44100 Hz.
using Signal = std::vector<double>;

// Reads a 16-bit PCM WAV file of one or two channels (both summed). Fails the
// calling test and returns nothing when the file is missing or of another kind.
Signal read_wav_mono(const std::string& path, int* rate);
Signal mono_of(const std::vector<std::int32_t>& left, const std::vector<std::int32_t>& right);

// Frames at which a sound starts after at least `quiet` frames of silence;
// silence is below `threshold` (a fraction of the signal's peak).
std::vector<int> find_onsets(const Signal& signal, double threshold = 0.05, int quiet = 200);

// The fundamental frequency over frames [begin, end) from the upward zero
// crossings, each placed between its two frames by linear interpolation;
// 0 when fewer than three crossings are found.
double frequency_between(const Signal& signal, int begin, int end);

// The root mean square level over frames [begin, end).
double level_between(const Signal& signal, int begin, int end);

}  // namespace quobble::test
