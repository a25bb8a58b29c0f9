#include "wav_writer.h"

#include <algorithm>
#include <cstdio>

namespace quobble::headless {

namespace {

// Samples go out in blocks of this many bytes: one write call per block
// instead of one per sample.
constexpr std::size_t kBlockBytes = 1 << 16;

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_tag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::vector<std::uint8_t> wav_header(std::uint32_t data_bytes, int rate) {
    std::vector<std::uint8_t> header;
    put_tag(header, "RIFF");
    put_u32(header, 36 + data_bytes);
    put_tag(header, "WAVE");
    put_tag(header, "fmt ");
    put_u32(header, 16);
    put_u16(header, 1);  // integer PCM
    put_u16(header, 2);
    put_u32(header, static_cast<std::uint32_t>(rate));
    put_u32(header, static_cast<std::uint32_t>(rate) * 4);
    put_u16(header, 4);
    put_u16(header, 16);
    put_tag(header, "data");
    put_u32(header, data_bytes);
    return header;
}

// The samples as little-endian bytes, a block at a time.
bool write_samples(std::FILE* file, const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> block(kBlockBytes);
    for (std::size_t first = 0; first < samples.size();) {
        const std::size_t count = std::min(samples.size() - first, kBlockBytes / 2);
        for (std::size_t i = 0; i < count; ++i) {
            const auto sample = static_cast<std::uint16_t>(samples[first + i]);
            block[2 * i] = static_cast<std::uint8_t>(sample);
            block[2 * i + 1] = static_cast<std::uint8_t>(sample >> 8);
        }
        if (std::fwrite(block.data(), 1, 2 * count, file) != 2 * count) return false;
        first += count;
    }
    return true;
}

}  // namespace

bool write_wav_stereo(const std::string& path, const std::vector<std::int16_t>& samples, int rate) {
    const std::vector<std::uint8_t> header = wav_header(static_cast<std::uint32_t>(samples.size() * 2), rate);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written =
        std::fwrite(header.data(), 1, header.size(), file) == header.size() && write_samples(file, samples);
    return std::fclose(file) == 0 && written;
}

}  // namespace quobble::headless
