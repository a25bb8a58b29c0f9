// Deterministic sample data for the picture tests and benchmarks: noise,
// text-like data and data made of runs and repeats.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quobble::test {

inline std::vector<std::uint8_t> random_bytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> out(size);
    for (auto& byte : out) byte = static_cast<std::uint8_t>(random() >> 24);
    return out;
}

// Words drawn from a small vocabulary with a skewed choice, like prose.
inline std::vector<std::uint8_t> text_bytes(std::size_t size, std::uint32_t seed) {
    static const char* const words[] = {"the",   "troll", "mummy", "sweetie", "chase", "train", "bang",
                                        "card",  "book",  "of",    "and",     "a",     "under", "cover",
                                        "shoe",  "again", "play",  "yes",     "no",    "four",  "letter",
                                        "guess", "fire",  "gun",   "sight",   "pile",  "draw",  "ask"};
    constexpr std::size_t kWords = sizeof words / sizeof words[0];
    std::mt19937 random(seed);
    std::geometric_distribution<std::size_t> pick(0.15);
    std::string text;
    while (text.size() < size) {
        text += words[pick(random) % kWords];
        text += random() % 9 == 0 ? ".\n" : " ";
    }
    return {text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size)};
}

// Long runs of one byte, short repeating patterns and copies of earlier
// stretches, some of them far back.
inline std::vector<std::uint8_t> run_bytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> out;
    out.reserve(size);
    while (out.size() < size) {
        const std::size_t length = 1 + random() % 300;
        switch (random() % 3) {
            case 0:
                out.insert(out.end(), length, static_cast<std::uint8_t>(random()));
                break;
            case 1: {
                const std::size_t period = 1 + random() % 7;
                for (std::size_t i = 0; i < length; ++i) out.push_back(static_cast<std::uint8_t>(i % period * 37));
                break;
            }
            default:
                if (out.empty()) break;
                const std::size_t from = random() % out.size();
                for (std::size_t i = 0; i < length; ++i) out.push_back(out[from + i % (out.size() - from)]);
                break;
        }
    }
    out.resize(size);
    return out;
}

// A mix of all three in blocks of 16 KiB.
inline std::vector<std::uint8_t> mixed_bytes(std::size_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> out;
    out.reserve(size);
    for (std::uint32_t part = 0; out.size() < size; ++part) {
        const std::size_t block = 16384;
        const std::uint32_t part_seed = seed * 31 + part;
        const auto piece = part % 3 == 0 ? text_bytes(block, part_seed)
                           : part % 3 == 1 ? run_bytes(block, part_seed)
                                           : random_bytes(block / 4, part_seed);
        out.insert(out.end(), piece.begin(), piece.end());
    }
    out.resize(size);
    return out;
}

}  // namespace quobble::test
