#include "wav_writer.h"

#include <cstdio>

namespace quobble::headless {

namespace {

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_tag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool write_wav_stereo(const std::string& path, const std::vector<std::int16_t>& samples, int rate) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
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
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    for (std::int16_t s : samples) {
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) >> 8)};
        written = written && std::fwrite(bytes, 1, 2, file) == 2;
    }
    return std::fclose(file) == 0 && written;
}

}  // namespace quobble::headless
