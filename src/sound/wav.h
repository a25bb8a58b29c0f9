// WAV sound effects: integer PCM, 8/16/24/32 bits, 1..8 channels, decoded once
// at game load into mono signed 16-bit samples at the file's own rate.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quobble {

inline constexpr int kSoundSlots = 64;  // sound numbers 1..64

struct SoundSlot {
    std::int32_t rate = 0;
    std::int32_t count = 0;
    const std::int16_t* samples = nullptr;  // null while the slot is empty; not owned
};

// Returns samples allocated with alloc_zeroed (count x 2 bytes, at least 2),
// owned by the caller, and stores rate and count; null on any failure.
std::int16_t* decode_wav(const std::uint8_t* bytes, std::size_t length, std::int32_t* rate, std::int32_t* count);

}  // namespace quobble
