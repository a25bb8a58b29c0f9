/*
 * Streams 16-bit samples to disk behind a 44-byte header whose sizes are known only at the end.
 * Samples collect as bytes in block_, flush writes them out and counts them in data_bytes_, and
 * close goes back to the start to write the header again. Errors gather in failed_ until close
 * reports them.
 */
#include "wav_writer.h"

namespace quobble::headless {

namespace {

// Samples go out in blocks of this many bytes: one write call per block
// instead of one per sample.
constexpr std::size_t kBlockBytes = 1 << 16;
// The RIFF size field holds 36 plus the data size in 32 bits, which leaves 4294967259 bytes for
// data.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFu - 36;

// Low byte first on any host: 44100 (0xAC44) becomes 44 AC 00 00.
void put_u32(std::uint8_t* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put_u16(std::uint8_t* out, std::uint32_t v) {
    out[0] = static_cast<std::uint8_t>(v);
    out[1] = static_cast<std::uint8_t>(v >> 8);
}

// The 44-byte header of a plain PCM file: RIFF, "fmt " and the data chunk's header.
void wav_header(std::uint8_t (&header)[44], std::uint32_t data_bytes, int rate) {
    const auto tag = [&header](int at, const char* text) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<std::uint8_t>(text[i]);
    };
    tag(0, "RIFF");
    put_u32(header + 4, 36 + data_bytes);
    tag(8, "WAVE");
    tag(12, "fmt ");
    put_u32(header + 16, 16);
    put_u16(header + 20, 1);  // integer PCM
    put_u16(header + 22, 2);
    put_u32(header + 24, static_cast<std::uint32_t>(rate));
    // Bytes per second: two channels of two bytes make 4 per frame, so 44100 gives 176400.
    put_u32(header + 28, static_cast<std::uint32_t>(rate) * 4);
    put_u16(header + 32, 4);
    put_u16(header + 34, 16);
    tag(36, "data");
    put_u32(header + 40, data_bytes);
}

}  // namespace

WavStream::~WavStream() {
    // The result is dropped here, so a caller that needs to know about errors must call close
    // itself.
    if (file_) close();
}

bool WavStream::open(const std::string& path, int rate) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    std::uint8_t header[44];
    wav_header(header, 0, rate);
    failed_ = std::fwrite(header, 1, sizeof header, file_) != sizeof header;
    block_.reserve(kBlockBytes);
    rate_ = rate;
    return !failed_;
}

void WavStream::write(const std::int16_t* samples, std::size_t count) {
    if (!file_) return;
    for (std::size_t i = 0; i < count; ++i) {
        const auto sample = static_cast<std::uint16_t>(samples[i]);
        block_.push_back(static_cast<std::uint8_t>(sample));
        block_.push_back(static_cast<std::uint8_t>(sample >> 8));
        // Two bytes per sample hit the limit exactly, after 32768 samples, so block_ never
        // outgrows its reserve.
        if (block_.size() >= kBlockBytes) flush();
    }
}

void WavStream::flush() {
    if (block_.empty()) return;
    failed_ |= std::fwrite(block_.data(), 1, block_.size(), file_) != block_.size();
    data_bytes_ += block_.size();
    block_.clear();
}

bool WavStream::close() {
    if (!file_) return false;
    // Must come before the size check and the seek, or the last samples would be uncounted and
    // land over the start of the file.
    flush();
    // Tested before the cast to 32 bits, which would wrap a larger total.
    const bool fits = data_bytes_ <= kMaxDataBytes;
    std::uint8_t header[44];
    wav_header(header, static_cast<std::uint32_t>(fits ? data_bytes_ : 0), rate_);
    failed_ |= std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof header, file_) != sizeof header;
    failed_ |= std::fclose(file_) != 0;
    file_ = nullptr;
    return fits && !failed_;
}

}  // namespace quobble::headless
