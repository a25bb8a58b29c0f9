// Loading modules: what is accepted, and how short files are cut down.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "module/module_fixture.h"
#include "module/module_writer.h"
#include "sound/module_player.h"

namespace quobble::test {
namespace {

// The loader takes a 32-bit size, so the vector's size is narrowed here in one place; the files in
// these tests are only a few kilobytes long.
std::uint32_t size_of(const std::vector<std::uint8_t>& bytes) { return static_cast<std::uint32_t>(bytes.size()); }

// A base file shared by several tests: sample 1 has 100 bytes at volume 40 and finetune 3 without
// a loop, sample 2 has 64 bytes and loops over bytes 16..47. With the single order entry 0 there
// is one pattern, so the layout is a 1084-byte header, 1024 bytes of pattern data, then both
// samples end to end. Tests adjust the returned writer before they take its bytes.
ModuleWriter two_sample_module() {
    ModuleWriter writer;
    writer.sample(1, square_wave(100, 4, 50), 40, 3);
    writer.looped_sample(2, square_wave(64, 8, 90), 16, 32, 64);
    writer.orders({0});
    return writer;
}

TEST(ModuleLoader, ReadsHeadersOrdersAndSamplesInPlace) {
    ModuleWriter writer = two_sample_module();
    writer.orders({0, 1, 0});
    writer.header(1).volume = 200;  // more than 64 counts as 64
    std::vector<std::uint8_t> bytes = writer.bytes();
    ModulePlayer player;
    load_module(player, bytes.data(), size_of(bytes));

    ASSERT_TRUE(player.loaded);
    EXPECT_FALSE(player.playing);
    EXPECT_EQ(player.song_length, 3);
    EXPECT_EQ(player.orders, bytes.data() + 952);
    EXPECT_EQ(player.patterns, bytes.data() + 1084);
    // The highest order entry is 1, so two patterns come before the samples, whose data begins at
    // byte 1084 + 2048 = 3132. The checks compare addresses, not contents: the player points into
    // `bytes`, which must therefore outlive its use and must not be reallocated.
    const std::uint8_t* data = bytes.data() + 1084 + 2 * 1024;
    EXPECT_EQ(player.samples[1].data, reinterpret_cast<const std::int8_t*>(data));
    EXPECT_EQ(player.samples[1].length, 100u);
    EXPECT_EQ(player.samples[1].finetune, 3u);
    EXPECT_EQ(player.samples[1].volume, 64);
    EXPECT_FALSE(sample_loops(player.samples[1]));
    EXPECT_EQ(player.samples[2].data, reinterpret_cast<const std::int8_t*>(data + 100));
    EXPECT_EQ(player.samples[2].length, 64u);
    EXPECT_EQ(player.samples[2].loop_start, 16u);
    EXPECT_EQ(player.samples[2].loop_length, 32u);
    EXPECT_TRUE(sample_loops(player.samples[2]));
    EXPECT_EQ(player.samples[3].length, 0u);
}

TEST(ModuleLoader, FinetuneKeepsTheLowNibble) {
    ModuleWriter writer = two_sample_module();
    // The high nibble F is dropped, so 0xF9 loads as 9 and not as 249.
    writer.header(1).finetune = 0xF9;
    std::vector<std::uint8_t> bytes = writer.bytes();
    ModulePlayer player;
    load_module(player, bytes.data(), size_of(bytes));
    ASSERT_TRUE(player.loaded);
    EXPECT_EQ(player.samples[1].finetune, 9u);
}

// Every order entry counts towards the pattern count, played or not.
TEST(ModuleLoader, PatternCountCoversUnplayedOrderEntries) {
    ModuleWriter writer = two_sample_module();
    writer.orders({0});
    // Entry 100 lies beyond the one played position but names pattern 2, so three patterns are
    // stored and sample 1 starts at 1084 + 3072 = 4156. Counting played entries alone would put it
    // at 2108, inside the pattern data.
    writer.order_entry(100, 2);
    std::vector<std::uint8_t> bytes = writer.bytes();
    ModulePlayer player;
    load_module(player, bytes.data(), size_of(bytes));
    ASSERT_TRUE(player.loaded);
    EXPECT_EQ(player.song_length, 1);
    EXPECT_EQ(player.samples[1].data, reinterpret_cast<const std::int8_t*>(bytes.data() + 1084 + 3 * 1024));
}

// One way to damage a good file: `spoil` changes the bytes in place, `error` is what the loader
// must then return, and `name` labels the case in failure messages.
struct Refusal {
    const char* name;
    void (*spoil)(std::vector<std::uint8_t>& bytes);
    ModuleError error;
};

TEST(ModuleLoader, RefusesWhatIsNotAFourChannelModule) {
    // The undamaged file uses patterns 0 and 1 and so needs 1084 + 2048 = 3132 bytes before its
    // samples; the cut case leaves 3131. The last case writes 3 into the final order entry, which
    // is not played but raises the pattern count to four. That needs 5180 bytes, more than the
    // file has.
    const Refusal refusals[] = {
        {"shorter than the header", [](std::vector<std::uint8_t>& b) { b.resize(1083); }, ModuleError::TooShort},
        {"no tag", [](std::vector<std::uint8_t>& b) { b[1080] = 0; }, ModuleError::NotMK},
        {"another tag", [](std::vector<std::uint8_t>& b) { std::memcpy(&b[1080], "FLT4", 4); }, ModuleError::NotMK},
        {"eight channels", [](std::vector<std::uint8_t>& b) { std::memcpy(&b[1080], "8CHN", 4); }, ModuleError::NotMK},
        {"lower case tag", [](std::vector<std::uint8_t>& b) { std::memcpy(&b[1080], "m.k.", 4); }, ModuleError::NotMK},
        {"pattern data cut", [](std::vector<std::uint8_t>& b) { b.resize(1084 + 2 * 1024 - 1); },
         ModuleError::PatternsCutShort},
        {"order names a pattern beyond the file", [](std::vector<std::uint8_t>& b) { b[952 + 127] = 3; },
         ModuleError::PatternsCutShort},
    };
    for (const Refusal& refusal : refusals) {
        ModuleWriter writer = two_sample_module();
        writer.orders({0, 1});
        std::vector<std::uint8_t> bytes = writer.bytes();
        ModulePlayer player;
        // The good file is loaded and playing before it is damaged, so each case also shows that a
        // refused file stops and unloads the previous song.
        load_module(player, bytes.data(), size_of(bytes));
        start_module(player, true);
        ASSERT_TRUE(player.playing) << refusal.name;
        // Making a vector smaller does not reallocate it, so the addresses the player still holds
        // stay in the same buffer until the reload.
        refusal.spoil(bytes);
        const ModuleError error = load_module_file(player, bytes.data(), size_of(bytes));
        EXPECT_EQ(error, refusal.error) << refusal.name << ": " << module_error_text(error);
        EXPECT_FALSE(player.loaded) << refusal.name;
        EXPECT_FALSE(player.playing) << refusal.name;
        start_module(player, true);
        EXPECT_FALSE(player.playing) << refusal.name;
    }
}

TEST(ModuleLoader, NoFileUnloads) {
    ModuleWriter writer = two_sample_module();
    std::vector<std::uint8_t> bytes = writer.bytes();
    ModulePlayer player;
    load_module(player, bytes.data(), size_of(bytes));
    start_module(player, true);
    EXPECT_EQ(load_module_file(player, nullptr, 0), ModuleError::NoFile);
    EXPECT_FALSE(player.loaded);
    EXPECT_FALSE(player.playing);
    EXPECT_EQ(player.file, nullptr);
    // Rendering adds to the buffers, so they start at zero and an unloaded player must leave them
    // so. `left | right` is zero only when both are.
    std::int32_t left[16] = {}, right[16] = {};
    render_module(player, left, right, 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(left[i] | right[i], 0);
}

TEST(ModuleLoader, PatternsWithoutSampleDataAreEnough) {
    ModuleWriter writer = two_sample_module();
    std::vector<std::uint8_t> bytes = writer.bytes();
    // The file ends at byte 2108, right after its one pattern. The headers still claim 100 and 64
    // bytes, but lengths are cut to what is present, here 0, and this is not an error.
    bytes.resize(1084 + 1024);
    ModulePlayer player;
    load_module(player, bytes.data(), size_of(bytes));
    ASSERT_TRUE(player.loaded);
    for (int k = 1; k <= 31; ++k) EXPECT_EQ(player.samples[k].length, 0u) << k;
}

// A file cut inside its sample data: the cut sample keeps what is present, its
// loop is shortened to fit, later samples keep nothing.
TEST(ModuleLoader, TruncatedSamplesKeepWhatIsPresent) {
    ModuleWriter writer;
    writer.sample(1, square_wave(200, 4, 50));
    writer.header(1).loop_start_words = 20;   // bytes 40..
    writer.header(1).loop_length_words = 40;  // ..119
    writer.sample(2, square_wave(50, 4, 50));
    writer.orders({0});
    std::vector<std::uint8_t> bytes = writer.bytes();
    // Only 70 bytes of sample data remain. Sample 1 shrinks from 200 bytes to 70 and its loop from
    // 40..119 to 40..69, which is 30 bytes; sample 2 would begin at offset 200 and gets nothing.
    bytes.resize(1084 + 1024 + 70);
    ModulePlayer player;
    load_module(player, bytes.data(), size_of(bytes));
    ASSERT_TRUE(player.loaded);
    EXPECT_EQ(player.samples[1].length, 70u);
    EXPECT_EQ(player.samples[1].loop_start, 40u);
    EXPECT_EQ(player.samples[1].loop_length, 30u);
    EXPECT_EQ(player.samples[2].length, 0u);
}

TEST(ModuleLoader, LoopsAreKeptInsideTheSample) {
    struct Case {
        std::uint32_t loop_start_words, loop_length_words, loop_start, loop_length;
        bool loops;
    };
    // Loop values go in as two-byte words and come out as bytes: 40 and 20 words mean bytes
    // 80..119, cut at 100 to leave 20. A start past the end is kept, with length 0. Two bytes or
    // fewer do not count as a loop.
    const Case cases[] = {
        {10, 20, 20, 40, true},   // fits
        {40, 20, 80, 20, true},   // ends past the 100 bytes: cut to 20
        {49, 5, 98, 2, false},    // cut to one word: no loop
        {60, 5, 120, 0, false},   // starts past the end
        {0, 1, 0, 2, false},      // the usual "no loop" of one word
    };
    for (const Case& c : cases) {
        ModuleWriter writer;
        writer.sample(1, square_wave(100, 4, 50));
        writer.header(1).loop_start_words = c.loop_start_words;
        writer.header(1).loop_length_words = c.loop_length_words;
        std::vector<std::uint8_t> bytes = writer.bytes();
        ModulePlayer player;
        load_module(player, bytes.data(), size_of(bytes));
        ASSERT_TRUE(player.loaded);
        EXPECT_EQ(player.samples[1].loop_start, c.loop_start) << c.loop_start_words;
        EXPECT_EQ(player.samples[1].loop_length, c.loop_length) << c.loop_start_words;
        EXPECT_EQ(sample_loops(player.samples[1]), c.loops) << c.loop_start_words;
    }
}

// The running data position follows the header lengths, so a sample header
// that claims more than the file holds pushes the next samples out of the file.
TEST(ModuleLoader, SampleDataFollowsHeaderLengths) {
    ModuleWriter writer;
    writer.sample(1, square_wave(10, 2, 20));
    writer.sample(2, square_wave(6, 2, 20));
    writer.sample(3, square_wave(8, 2, 20));
    std::vector<std::uint8_t> bytes = writer.bytes();
    ModulePlayer player;
    load_module(player, bytes.data(), size_of(bytes));
    // No order list is set, yet the file has one pattern, so sample data starts at 2108. Sample 2
    // follows after 10 bytes and sample 3 after 10 + 6 = 16.
    const std::uint8_t* data = bytes.data() + 1084 + 1024;
    EXPECT_EQ(player.samples[2].data, reinterpret_cast<const std::int8_t*>(data + 10));
    EXPECT_EQ(player.samples[3].data, reinterpret_cast<const std::int8_t*>(data + 16));
    EXPECT_EQ(player.samples[3].length, 8u);
}

// Song lengths above the 128 order entries would read the tag "M.K." as
// pattern numbers (77 for "M"); the song stops at the end of the order table.
TEST(ModuleLoader, SongLengthStopsAtTheOrderTable) {
    ModuleWriter writer = two_sample_module();
    writer.song_length(255);
    std::vector<std::uint8_t> bytes = writer.bytes();
    ModulePlayer player;
    load_module(player, bytes.data(), size_of(bytes));
    ASSERT_TRUE(player.loaded);
    EXPECT_EQ(player.song_length, 128);
    start_module(player, false);
    int ticks = 0;
    // The limit on ticks turns a song that never ends into a failure instead of a hang.
    while (player.playing && ticks < 200000) {
        process_module_tick(player);
        ++ticks;
        if (!player.song_finished) {
            ASSERT_LT(player.order, 128);
        }
    }
    // 128 positions of 64 rows at 6 ticks make 49152 ticks; one further call finds the end and
    // stops the player.
    EXPECT_EQ(ticks, 128 * 64 * 6 + 1);
}

TEST(ModuleLoader, StartNeedsALoadedModuleAndHaltKeepsThePlace) {
    ModulePlayer player;
    start_module(player, true);
    EXPECT_FALSE(player.playing);

    ModuleWriter writer = two_sample_module();
    writer.note(0, 0, 0, 1, 428);
    PlayingModule song(writer, true);
    // Six ticks complete row 0 and three more are spent on row 1, which leaves the player at row
    // 1, tick 3.
    song.ticks(9);
    halt_module(song.player);
    EXPECT_FALSE(song.player.playing);
    EXPECT_EQ(song.player.row, 1);
    EXPECT_EQ(song.player.tick, 3);
    song.ticks(5);  // a halted player does not move
    EXPECT_EQ(song.player.tick, 3);
    // Starting again rewinds instead of resuming. The note on row 0 sounds only once the next tick
    // is processed, so channel 0 is inactive here, and -1 stands for no volume override.
    start_module(song.player, false);
    EXPECT_TRUE(song.player.playing);
    EXPECT_EQ(song.player.row, 0);
    EXPECT_EQ(song.player.tick, 0);
    EXPECT_FALSE(song.channel(0).active);
    EXPECT_EQ(song.channel(0).volume_override, -1);
}

}  // namespace
}  // namespace quobble::test
