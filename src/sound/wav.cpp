#include "sound/wav.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "base/memory.h"

// Format notes. A WAV file is a RIFF container, little-endian throughout:
//   "RIFF", a 32-bit size (never trusted), "WAVE", then chunks of
//   a 4-byte type, a 32-bit data length and the data, padded to an even length.
// Two chunks matter here. "fmt " carries the format tag at data offset 0, the
// channel count at 2, the sample rate at 4 and the bits per sample at 14; an
// extensible format (tag 0xFFFE) names its real format in the first two bytes
// of the sub-format identifier at offset 24. "data" holds the frames, each of
// one sample per channel. Everything else (LIST, fact, cue ...) is skipped.

namespace quobble {

namespace {

constexpr std::uint32_t kFormatPcm = 1;
constexpr std::uint32_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kFmtBasic = 16;
constexpr std::size_t kFmtExtensible = 26;
constexpr std::size_t kSubFormatOffset = 24;
constexpr std::uint32_t kMaxChannels = 8;

std::uint32_t read_u16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }

std::uint32_t read_u32(const std::uint8_t* p) { return read_u16(p) | read_u16(p + 2) << 16; }

bool has_tag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct WavFormat {
    std::uint32_t tag = 0;  // 0 until a usable "fmt " chunk is seen
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t bits = 0;
};

struct WavLayout {
    WavFormat format;
    const std::uint8_t* data = nullptr;
    std::size_t data_length = 0;
};

// Reads a "fmt " chunk whose data starts at `body` with `available` bytes of
// the file behind it. A chunk too short to hold the basic fields changes nothing.
void read_format(const std::uint8_t* body, std::uint32_t declared, std::size_t available, WavFormat& format) {
    if (declared < kFmtBasic || available < kFmtBasic) return;
    format.tag = read_u16(body);
    format.channels = read_u16(body + 2);
    format.rate = read_u32(body + 4);
    format.bits = read_u16(body + 14);
    if (format.tag == kFormatExtensible && declared >= kFmtExtensible && available >= kFmtExtensible) {
        format.tag = read_u16(body + kSubFormatOffset);
    }
}

// Walks the chunks after the RIFF header up to the "data" chunk. Fails when a
// chunk before it runs past the end of the file or no header fits any more.
WavError walk_chunks(const std::uint8_t* bytes, std::size_t length, WavLayout& layout) {
    std::size_t at = 12;
    for (;;) {
        if (length - at < kChunkHeader) return WavError::NoDataChunk;
        const std::uint8_t* header = bytes + at;
        const std::uint32_t declared = read_u32(header + 4);
        const std::size_t body = at + kChunkHeader;
        const std::size_t available = length - body;
        if (has_tag(header, "data")) {
            layout.data = bytes + body;
            layout.data_length = declared < available ? declared : available;
            return WavError::None;
        }
        if (has_tag(header, "fmt ")) read_format(bytes + body, declared, available, layout.format);
        if (declared > available) return WavError::ChunkPastEnd;
        // The pad byte of an odd-length chunk may be missing at the very end;
        // then no further header fits and the walk fails anyway.
        at = body + declared + (declared & 1u);
        if (at > length) return WavError::NoDataChunk;
    }
}

WavError check_format(const WavFormat& format) {
    if (format.tag != kFormatPcm) return WavError::NotPcm;
    if (format.channels < 1 || format.channels > kMaxChannels) return WavError::BadChannelCount;
    // The rate is kept in a signed 32-bit field; a rate that does not fit
    // there cannot be played back and is refused with the zero rate.
    if (format.rate == 0 || format.rate > std::uint32_t(std::numeric_limits<std::int32_t>::max()))
        return WavError::BadRate;
    const bool sized = format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32;
    return sized ? WavError::None : WavError::BadSampleSize;
}

// One channel's sample on the signed 16-bit scale: 8-bit data is unsigned
// around 128; wider data keeps its most significant 16 bits (its last two bytes).
std::int32_t sample_at(const std::uint8_t* sample, std::uint32_t bytes_per_sample) {
    if (bytes_per_sample == 1) return (std::int32_t(sample[0]) - 128) * 256;
    const std::uint32_t high = read_u16(sample + bytes_per_sample - 2);
    return std::int32_t(std::int16_t(std::uint16_t(high)));
}

// Averages a frame's channels, truncating toward zero.
std::int16_t mono_of_frame(const std::uint8_t* frame, std::uint32_t channels, std::uint32_t bytes_per_sample) {
    std::int32_t sum = 0;
    for (std::uint32_t c = 0; c < channels; ++c) sum += sample_at(frame + c * bytes_per_sample, bytes_per_sample);
    return std::int16_t(sum / std::int32_t(channels));
}

// Converts every frame of one layout. The channel count and sample size are
// constants here, so the average divides by a constant and the loop runs
// without branches.
template <std::uint32_t kChannels, std::uint32_t kBytes>
void convert_frames(const std::uint8_t* data, std::size_t frames, std::int16_t* out) {
    constexpr std::size_t kFrameSize = std::size_t(kChannels) * kBytes;
    for (std::size_t i = 0; i < frames; ++i) out[i] = mono_of_frame(data + i * kFrameSize, kChannels, kBytes);
}

// 16-bit mono, the data folder's own format: the samples as they are.
void copy_mono16(const std::uint8_t* data, std::size_t frames, std::int16_t* out) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, data, frames * 2);
    } else {
        convert_frames<1, 2>(data, frames, out);
    }
}

void convert_any(const std::uint8_t* data, std::size_t frames, std::uint32_t channels, std::uint32_t bytes,
                 std::int16_t* out) {
    const std::size_t frame_size = std::size_t(channels) * bytes;
    for (std::size_t i = 0; i < frames; ++i) out[i] = mono_of_frame(data + i * frame_size, channels, bytes);
}

void convert_samples(const std::uint8_t* data, std::size_t frames, std::uint32_t channels, std::uint32_t bytes,
                     std::int16_t* out) {
    if (channels == 1 && bytes == 2) return copy_mono16(data, frames, out);
    if (channels == 2 && bytes == 2) return convert_frames<2, 2>(data, frames, out);
    if (channels == 1 && bytes == 1) return convert_frames<1, 1>(data, frames, out);
    if (channels == 2 && bytes == 1) return convert_frames<2, 1>(data, frames, out);
    convert_any(data, frames, channels, bytes, out);
}

WavError read_layout(const std::uint8_t* bytes, std::size_t length, WavLayout& layout) {
    if (!bytes || length < 12 || !has_tag(bytes, "RIFF") || !has_tag(bytes + 8, "WAVE")) return WavError::NotRiffWave;
    const WavError error = walk_chunks(bytes, length, layout);
    return error == WavError::None ? check_format(layout.format) : error;
}

// The count is a signed 32-bit number; a longer sound keeps its first part.
std::size_t frame_count(const WavLayout& layout) {
    const std::size_t frames = layout.data_length / (std::size_t(layout.format.channels) * (layout.format.bits / 8));
    return std::min(frames, std::size_t(std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

const char* wav_error_text(WavError error) {
    switch (error) {
        case WavError::None: return "no error";
        case WavError::NotRiffWave: return "not a RIFF WAVE file";
        case WavError::ChunkPastEnd: return "a chunk runs past the end of the file";
        case WavError::NoDataChunk: return "no data chunk";
        case WavError::NotPcm: return "not integer PCM";
        case WavError::BadChannelCount: return "not 1 to 8 channels";
        case WavError::BadRate: return "bad sample rate";
        case WavError::BadSampleSize: return "not 8, 16, 24 or 32 bits per sample";
        case WavError::OverBudget: return "too large for the memory left";
        case WavError::OutOfMemory: return "out of memory";
    }
    return "unknown error";
}

WavDecode decode_wav_file(const std::uint8_t* bytes, std::size_t length, std::size_t budget) {
    WavDecode result;
    WavLayout layout;
    result.error = read_layout(bytes, length, layout);
    if (result.error != WavError::None) return result;
    const WavFormat& format = layout.format;

    const std::uint32_t bytes_per_sample = format.bits / 8;
    const std::size_t frames = frame_count(layout);
    const std::size_t sample_bytes = frames == 0 ? 2 : frames * 2;
    if (sample_bytes > budget) {
        result.error = WavError::OverBudget;
        return result;
    }

    // Every sample is written below (an empty sound's one is set here), so
    // the block need not be zeroed first.
    auto samples = OwnedBlock<std::int16_t>::unfilled(sample_bytes / 2);
    if (!samples) {
        result.error = WavError::OutOfMemory;
        return result;
    }
    samples[0] = 0;
    convert_samples(layout.data, frames, format.channels, bytes_per_sample, samples.get());
    result.samples = std::move(samples);
    result.rate = std::int32_t(format.rate);
    result.count = std::int32_t(frames);
    return result;
}

WavSamplesInFile find_samples_in_file(const std::uint8_t* bytes, std::size_t length) {
    if constexpr (std::endian::native != std::endian::little) return {};
    WavLayout layout;
    if (read_layout(bytes, length, layout) != WavError::None) return {};
    if (layout.format.channels != 1 || layout.format.bits != 16) return {};
    const std::size_t frames = frame_count(layout);
    const bool aligned = reinterpret_cast<std::uintptr_t>(layout.data) % alignof(std::int16_t) == 0;
    if (frames == 0 || !aligned || length - frames * 2 > kMaxWavOverhead) return {};
    return WavSamplesInFile{reinterpret_cast<const std::int16_t*>(layout.data), std::int32_t(layout.format.rate),
                            std::int32_t(frames)};
}

}  // namespace quobble
