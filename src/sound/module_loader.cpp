// Reading an "M.K." module in place.
//
// Format notes (all numbers big-endian):
//   0     20 bytes   song title (unused)
//   20    31 x 30    sample headers: 22-byte name, length in words, finetune
//                    (low 4 bits), volume, loop start in words, loop length in words
//   950   1          song length: order positions played
//   952   128        order table: a pattern number per position
//   1080  4          "M.K."
//   1084  1024 x P   patterns, P = highest pattern number in the whole order
//                    table + 1 (unplayed entries count too)
//   then             8-bit signed sample data, samples 1..31 back to back
// Files are often cut short at the end; the samples keep what is present.
#include <cstring>

#include "sound/module_player.h"

namespace quobble {

namespace {

constexpr std::uint32_t kSampleHeaders = 20;
constexpr std::uint32_t kSampleHeaderBytes = 30;
constexpr std::uint32_t kSongLengthAt = 950;
constexpr std::uint32_t kOrdersAt = 952;
constexpr std::uint32_t kTagAt = 1080;

std::uint32_t read_u16_be(const std::uint8_t* at) { return (std::uint32_t{at[0]} << 8) | at[1]; }

std::uint32_t count_patterns(const std::uint8_t* orders) {
    std::uint32_t highest = 0;
    for (int i = 0; i < kModuleOrders; ++i) {
        if (orders[i] > highest) highest = orders[i];
    }
    return highest + 1;
}

// One sample header, its data at `data_at`. Only the bytes present in the
// file count, and the loop is kept inside them.
ModuleSample read_sample(const std::uint8_t* file, std::uint32_t length, std::uint32_t header_at,
                         std::uint32_t data_at) {
    const std::uint8_t* header = file + header_at;
    ModuleSample sample;
    std::uint32_t sample_length = read_u16_be(header + 22) * 2;
    std::uint32_t present = data_at < length ? length - data_at : 0;
    sample.length = sample_length < present ? sample_length : present;
    sample.data = reinterpret_cast<const std::int8_t*>(file + (data_at < length ? data_at : length));
    sample.finetune = header[24] & 0x0F;
    sample.volume = header[25] > 64 ? 64 : header[25];
    sample.loop_start = read_u16_be(header + 26) * 2;
    sample.loop_length = read_u16_be(header + 28) * 2;
    if (sample.loop_start + sample.loop_length > sample.length) {
        sample.loop_length = sample.loop_start < sample.length ? sample.length - sample.loop_start : 0;
    }
    return sample;
}

}  // namespace

const char* module_error_text(ModuleError error) {
    switch (error) {
        case ModuleError::None: return "no error";
        case ModuleError::NoFile: return "no file";
        case ModuleError::TooShort: return "shorter than a module header";
        case ModuleError::NotMK: return "no \"M.K.\" tag";
        case ModuleError::PatternsCutShort: return "the file ends inside its patterns";
    }
    return "unknown error";
}

void load_module(ModulePlayer& player, const std::uint8_t* file, std::uint32_t length) {
    load_module_file(player, file, length);
}

ModuleError load_module_file(ModulePlayer& player, const std::uint8_t* file, std::uint32_t length) {
    player.playing = false;
    player.loaded = false;
    player.file = file;
    player.file_length = length;
    if (file == nullptr) return ModuleError::NoFile;
    if (length < kModuleHeaderBytes) return ModuleError::TooShort;
    if (std::memcmp(file + kTagAt, "M.K.", 4) != 0) return ModuleError::NotMK;
    std::uint32_t patterns = count_patterns(file + kOrdersAt);
    std::uint32_t data_at = kModuleHeaderBytes + patterns * kPatternBytes;
    if (data_at > length) return ModuleError::PatternsCutShort;

    // Positions past the order table would read pattern bytes as pattern numbers.
    std::int32_t song_length = file[kSongLengthAt];
    player.song_length = song_length > kModuleOrders ? kModuleOrders : song_length;
    player.orders = file + kOrdersAt;
    player.patterns = file + kModuleHeaderBytes;
    player.samples[0] = ModuleSample{};
    for (std::uint32_t k = 0; k < kModuleSamples; ++k) {
        player.samples[k + 1] = read_sample(file, length, kSampleHeaders + kSampleHeaderBytes * k, data_at);
        // The next sample starts where the header says this one ends, even when cut short.
        data_at += read_u16_be(file + kSampleHeaders + kSampleHeaderBytes * k + 22) * 2;
    }
    player.loaded = true;
    return ModuleError::None;
}

}  // namespace quobble
