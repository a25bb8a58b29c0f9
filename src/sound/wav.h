// WAV sound effects: integer PCM, 8/16/24/32 bits, 1..8 channels, decoded once
// at game load into mono signed 16-bit samples at the file's own rate.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/owned_block.h"

namespace quobble {

inline constexpr int kSoundSlots = 64;  // sound numbers 1..64

struct SoundSlot {
    std::int32_t rate = 0;
    std::int32_t count = 0;
    const std::int16_t* samples = nullptr;  // null while the slot is empty; not owned
};

// Why a file is not a sound the game can play.
enum class WavError : std::uint8_t {
    None,
    NotRiffWave,        // no "RIFF" ... "WAVE" header
    ChunkPastEnd,       // a chunk before the data runs past the end of the file
    NoDataChunk,        // the file ends before a "data" chunk
    NotPcm,             // no usable "fmt " chunk, or a format other than integer PCM
    BadChannelCount,    // not 1 to 8 channels
    BadRate,            // a sample rate of 0 or beyond 2^31 - 1
    BadSampleSize,      // not 8, 16, 24 or 32 bits per sample
    OverBudget,         // the samples would take more memory than the caller allows
    OutOfMemory,
};

// A short text for the error, such as "no data chunk".
const char* wav_error_text(WavError error);

struct WavDecode {
    OwnedBlock<std::int16_t> samples;  // empty on failure
    std::int32_t rate = 0;
    std::int32_t count = 0;
    WavError error = WavError::None;
};

// Decodes a whole file. The samples take count x 2 bytes, at least 2 (a
// sound of no samples holds one zero). A sound whose samples would take more
// than `budget` bytes is refused before anything is allocated.
WavDecode decode_wav_file(const std::uint8_t* bytes, std::size_t length, std::size_t budget = SIZE_MAX);

// What a file holds besides its samples, at most, for the samples to be
// played where they lie: the header, and whatever chunks follow the data.
inline constexpr std::size_t kMaxWavOverhead = 4096;

struct WavSamplesInFile {
    const std::int16_t* samples = nullptr;  // inside the file; null when it must be decoded
    std::int32_t rate = 0;
    std::int32_t count = 0;
};

// The file's samples where they lie, when it already holds them as they are
// played: 16-bit mono, little-endian, at least one, on an even offset, with
// at most kMaxWavOverhead bytes besides them. The same samples, rate and
// count as decode_wav_file gives, without a copy; null samples otherwise
// (decode the file then).
WavSamplesInFile find_samples_in_file(const std::uint8_t* bytes, std::size_t length);

}  // namespace quobble
