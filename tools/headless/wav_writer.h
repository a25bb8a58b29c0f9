// Collects the mixed output of the headless runner and writes it as a
// 44100 Hz 16-bit stereo WAV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quobble::headless {

bool write_wav_stereo(const std::string& path, const std::vector<std::int16_t>& frames, int rate);

}  // namespace quobble::headless
