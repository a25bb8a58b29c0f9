/*
 * Builds a four-channel MOD image in memory, from cells, orders and samples given one at a time.
 * The setters keep pattern cells already encoded as file bytes and sample sizes in 16-bit words;
 * bytes() then joins header, order table, patterns and sample data without changing the writer.
 * The order table decides how many patterns are written. The free functions make signed 8-bit
 * waves to pass in as sample data.
 */
#include "module/module_writer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quobble::test {

namespace {

void put_u16_be(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<std::uint8_t>(value >> 8);
    out[at + 1] = static_cast<std::uint8_t>(value);
}

}  // namespace

// One empty pattern: 64 rows of 4 channels with 4 bytes a cell.
ModuleWriter::ModuleWriter() : patterns_(1024, 0) {}

// Sample numbers start at 1, as in pattern cells. An odd size rounds up to whole words: 5 bytes
// give 3 words, and bytes() adds the missing zero.
WrittenSample& ModuleWriter::sample(int number, const std::vector<std::int8_t>& data, int volume, int finetune) {
    WrittenSample& s = samples_[number - 1];
    s.data = data;
    s.length_words = static_cast<std::uint32_t>((data.size() + 1) / 2);
    s.volume = static_cast<std::uint8_t>(volume);
    s.finetune = static_cast<std::uint8_t>(finetune);
    s.loop_start_words = 0;
    // A loop length of one word is the format's mark for a sample that does not loop.
    s.loop_length_words = 1;
    return s;
}

// Loop start and length are in bytes here. They are set after sample(), which resets the loop.
WrittenSample& ModuleWriter::looped_sample(int number, const std::vector<std::int8_t>& data, std::uint32_t loop_start,
                                           std::uint32_t loop_length, int volume) {
    WrittenSample& s = sample(number, data, volume);
    s.loop_start_words = loop_start / 2;
    s.loop_length_words = loop_length / 2;
    return s;
}

// Replaces only the effect and its parameter, so a sample and period already in the cell survive.
void ModuleWriter::put_effect(int pattern, int row, int channel, int effect, int parameter) {
    std::size_t at = std::size_t(pattern) * 1024 + std::size_t(row) * 16 + std::size_t(channel) * 4;
    // Grows by whole patterns and keeps the cells already written.
    if (patterns_.size() < at + 4) patterns_.resize((std::size_t(pattern) + 1) * 1024, 0);
    patterns_[at + 2] = static_cast<std::uint8_t>((patterns_[at + 2] & 0xF0) | (effect & 0x0F));
    patterns_[at + 3] = static_cast<std::uint8_t>(parameter);
}

void ModuleWriter::note(int pattern, int row, int channel, int sample, int period, int effect, int parameter) {
    std::size_t at = std::size_t(pattern) * 1024 + std::size_t(row) * 16 + std::size_t(channel) * 4;
    if (patterns_.size() < at + 4) patterns_.resize((std::size_t(pattern) + 1) * 1024, 0);
    // The sample number is split around the period: sample 18, period 428 (0x1AC), effect 0xF and
    // parameter 3 give 11 AC 2F 03.
    patterns_[at] = static_cast<std::uint8_t>((sample & 0xF0) | ((period >> 8) & 0x0F));
    patterns_[at + 1] = static_cast<std::uint8_t>(period);
    patterns_[at + 2] = static_cast<std::uint8_t>(((sample & 0x0F) << 4) | (effect & 0x0F));
    patterns_[at + 3] = static_cast<std::uint8_t>(parameter);
}

// y must fit in four bits, or it would spill into x.
void ModuleWriter::extended(int pattern, int row, int channel, int x, int y) {
    put_effect(pattern, row, channel, 0xE, (x << 4) | y);
}

void ModuleWriter::orders(const std::vector<int>& patterns) {
    // Stale entries would otherwise still count in pattern_count().
    std::fill(std::begin(orders_), std::end(orders_), 0);
    for (std::size_t i = 0; i < patterns.size() && i < 128; ++i) orders_[i] = static_cast<std::uint8_t>(patterns[i]);
    song_length_ = static_cast<int>(patterns.size());
}

int ModuleWriter::pattern_count() const {
    return *std::max_element(std::begin(orders_), std::end(orders_)) + 1;
}

std::vector<std::uint8_t> ModuleWriter::bytes() const {
    std::vector<std::uint8_t> out(1084, 0);
    for (int k = 0; k < 31; ++k) {
        const WrittenSample& s = samples_[k];
        std::size_t at = 20 + 30 * std::size_t(k);
        put_u16_be(out, at + 22, s.length_words);
        out[at + 24] = s.finetune;
        out[at + 25] = s.volume;
        put_u16_be(out, at + 26, s.loop_start_words);
        put_u16_be(out, at + 28, s.loop_length_words);
    }
    out[950] = static_cast<std::uint8_t>(song_length_);
    out[951] = 127;
    std::copy(std::begin(orders_), std::end(orders_), out.begin() + 952);
    out[1080] = 'M';
    out[1081] = '.';
    out[1082] = 'K';
    out[1083] = '.';
    std::vector<std::uint8_t> patterns = patterns_;
    // Sample data follows directly, so the pattern block must match the order table: unwritten
    // patterns become empty, and those above the highest order are dropped.
    patterns.resize(std::size_t(pattern_count()) * 1024, 0);
    out.insert(out.end(), patterns.begin(), patterns.end());
    for (const WrittenSample& s : samples_) {
        std::size_t bytes = std::size_t(s.length_words) * 2;
        for (std::size_t i = 0; i < bytes; ++i) {
            out.push_back(static_cast<std::uint8_t>(i < s.data.size() ? s.data[i] : 0));
        }
    }
    return out;
}

std::vector<std::int8_t> constant_wave(int length, int value) {
    return std::vector<std::int8_t>(std::size_t(length), static_cast<std::int8_t>(value));
}

std::vector<std::int8_t> square_wave(int length, int half_period, int amplitude) {
    std::vector<std::int8_t> out(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) out[std::size_t(i)] = static_cast<std::int8_t>((i / half_period) % 2 ? -amplitude : amplitude);
    return out;
}

// One full cycle: length 4 and amplitude 64 give 0, 64, 0, -64.
std::vector<std::int8_t> sine_cycle(int length, int amplitude) {
    std::vector<std::int8_t> out(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        out[std::size_t(i)] = static_cast<std::int8_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * i / length)));
    }
    return out;
}

}  // namespace quobble::test
