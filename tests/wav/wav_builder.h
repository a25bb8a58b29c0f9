// Builds WAV files in memory, chunk by chunk, so that tests can make both
// well-formed files and every kind of damaged one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quobble::test {

class WavBuilder {
public:
    WavBuilder() {
        bytes_ = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    }

    // A chunk with its real length; odd lengths get their pad byte.
    WavBuilder& chunk(const std::string& type, const std::vector<std::uint8_t>& body) {
        return chunk_declared(type, std::uint32_t(body.size()), body);
    }

    // A chunk that declares `declared` bytes whatever the body holds.
    WavBuilder& chunk_declared(const std::string& type, std::uint32_t declared, const std::vector<std::uint8_t>& body,
                               bool pad = true) {
        bytes_.insert(bytes_.end(), type.begin(), type.end());
        put32(declared);
        bytes_.insert(bytes_.end(), body.begin(), body.end());
        if (pad && (body.size() & 1u)) bytes_.push_back(0);
        return *this;
    }

    WavBuilder& fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
        return chunk("fmt ", fmt_body(tag, channels, rate, bits));
    }

    // WAVE_FORMAT_EXTENSIBLE: 40 bytes, the sub-format GUID starting with `sub_format`.
    WavBuilder& fmt_extensible(std::uint16_t sub_format, std::uint16_t channels, std::uint32_t rate,
                               std::uint16_t bits) {
        std::vector<std::uint8_t> body = fmt_body(0xFFFE, channels, rate, bits);
        body[16] = 22;  // cbSize
        body[17] = 0;
        const std::uint8_t rest[22] = {std::uint8_t(bits), 0, 0, 0, 0, 0,  // valid bits, channel mask
                                       std::uint8_t(sub_format), std::uint8_t(sub_format >> 8), 0, 0, 0x00, 0x00,
                                       0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        body.insert(body.end(), rest, rest + 22);
        return chunk("fmt ", body);
    }

    WavBuilder& data(const std::vector<std::uint8_t>& body) { return chunk("data", body); }

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out = bytes_;
        const auto riff_size = std::uint32_t(out.size() - 8);
        for (int i = 0; i < 4; ++i) out[4 + i] = std::uint8_t(riff_size >> (8 * i));
        return out;
    }

    static std::vector<std::uint8_t> fmt_body(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                              std::uint16_t bits) {
        const std::uint32_t block = std::uint32_t(channels) * bits / 8;
        const std::uint32_t per_second = rate * block;
        std::vector<std::uint8_t> body(18, 0);
        auto put = [&body](std::size_t at, std::uint32_t value, int size) {
            for (int i = 0; i < size; ++i) body[at + i] = std::uint8_t(value >> (8 * i));
        };
        put(0, tag, 2);
        put(2, channels, 2);
        put(4, rate, 4);
        put(8, per_second, 4);
        put(12, block, 2);
        put(14, bits, 2);
        return body;
    }

private:
    void put32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(std::uint8_t(value >> (8 * i)));
    }

    std::vector<std::uint8_t> bytes_;
};

}  // namespace quobble::test
