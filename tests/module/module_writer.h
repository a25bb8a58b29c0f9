// Builds "M.K." modules in memory for the player's tests: 31 sample headers,
// an order table, patterns of 64 rows x 4 channels and the sample data.
#pragma once

#include <cstdint>
#include <vector>

namespace quobble::test {

struct WrittenSample {
    std::vector<std::int8_t> data;      // written padded or cut to length_words x 2 bytes
    std::uint32_t length_words = 0;
    std::uint8_t finetune = 0;          // the raw byte; the player keeps the low 4 bits
    std::uint8_t volume = 64;           // the raw byte; above 64 counts as 64
    std::uint32_t loop_start_words = 0;
    std::uint32_t loop_length_words = 1;  // 1 word: no loop, as trackers write it
};

class ModuleWriter {
public:
    ModuleWriter();

    // A sample of these bytes, not looping. Lengths are rounded up to whole words.
    WrittenSample& sample(int number, const std::vector<std::int8_t>& data, int volume = 64, int finetune = 0);
    // A sample that loops over its bytes loop_start..loop_start + loop_length - 1.
    WrittenSample& looped_sample(int number, const std::vector<std::int8_t>& data, std::uint32_t loop_start,
                                 std::uint32_t loop_length, int volume = 64);
    WrittenSample& header(int number) { return samples_[number - 1]; }

    void note(int pattern, int row, int channel, int sample, int period, int effect = 0, int parameter = 0);
    // An extended command Exy: effect 0xE, parameter x << 4 | y.
    void extended(int pattern, int row, int channel, int x, int y);

    void orders(const std::vector<int>& patterns);  // also sets the song length
    void song_length(int length) { song_length_ = length; }
    void order_entry(int index, int pattern) { orders_[index] = static_cast<std::uint8_t>(pattern); }

    std::vector<std::uint8_t> bytes() const;
    int pattern_count() const;

private:
    void put_effect(int pattern, int row, int channel, int effect, int parameter);

    WrittenSample samples_[31];
    std::uint8_t orders_[128] = {};
    int song_length_ = 1;
    std::vector<std::uint8_t> patterns_;  // 1024 bytes each, grown on demand
};

// Sample shapes for tests.
std::vector<std::int8_t> constant_wave(int length, int value);
std::vector<std::int8_t> square_wave(int length, int half_period, int amplitude);
// One cycle of a sine of `length` bytes.
std::vector<std::int8_t> sine_cycle(int length, int amplitude);

}  // namespace quobble::test
