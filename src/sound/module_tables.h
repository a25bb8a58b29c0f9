// The fixed numbers of the module player: the note periods of the tracker's
// three octaves, the finetune factors and the vibrato and tremolo sine.
#pragma once

#include <cstdint>

namespace quobble {

// Periods of C-1 to B-3 at finetune 0, highest period (lowest note) first.
inline constexpr std::int32_t kPeriodTable[36] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
};

// A note's period times this, over 65536, gives the finetuned period. Finetune
// 1..7 tunes up by eighths of a semitone (shorter periods), 8..15 means -8..-1.
inline constexpr std::uint32_t kFinetuneFactors[16] = {
    65536, 65065, 64596, 64132, 63670, 63212, 62757, 62305,
    69433, 68933, 68438, 67945, 67456, 66971, 66489, 66010,
};

// Half a sine wave scaled to 255; vibrato and tremolo negate it for phases 32..63.
inline constexpr std::int32_t kSineTable[32] = {
    0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212, 224, 235, 244, 250, 253,
    255, 253, 250, 244, 235, 224, 212, 197, 180, 161, 141, 120, 97,  74,  49,  24,
};

inline constexpr std::int32_t kMinSlidePeriod = 113;  // B-3: slides stop here
inline constexpr std::int32_t kMaxSlidePeriod = 856;  // C-1
inline constexpr std::int32_t kMinAudiblePeriod = 50; // shorter periods are silent
inline constexpr std::uint64_t kPalClock = 3546895;   // the tracker's clock in Hz
inline constexpr std::uint64_t kMixRate = 44100;

}  // namespace quobble
