// Mixing: placement, interpolation, loops and ends, compared with a
// frame-by-frame mixer written straight from the rules.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "module/module_fixture.h"
#include "module/module_writer.h"
#include "sound/module_player.h"

namespace quobble::test {
namespace {

// The slow mixer: one frame at a time, the step worked out per frame with a
// 64-bit division, every read checked against the sample. Only the sequencer
// (process_module_tick) is shared with the player.
void slow_render(ModulePlayer& player, std::int32_t* left, std::int32_t* right, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!player.playing) return;
        // A tick is processed only when the previous one has used up its frames. Its length is
        // read afterwards, so a tempo change made by the tick already applies to it. `playing` is
        // tested again because the tick may have ended the song, and then the remaining frames
        // stay untouched.
        if (player.frames_left <= 0) {
            process_module_tick(player);
            if (!player.playing) return;
            player.frames_left = player.frames_per_tick;
        }
        player.frames_left -= 1;
        std::int32_t sum_left = 0, sum_right = 0;
        for (int k = 0; k < 4; ++k) {
            ModuleChannel& c = player.channels[k];
            if (!c.active || c.sample < 1 || c.sample > 31) continue;
            const ModuleSample& s = player.samples[c.sample];
            // An override of 0 means none for the period, while for the volume below it is a
            // negative value, since 0 is a volume a song can ask for. Periods under 50 are skipped
            // before the division, without moving the position.
            std::int32_t period = c.period_override != 0 ? c.period_override : c.period;
            if (period < 50) continue;
            // The step is in 1/65536 of a byte per frame. Period 428 gives 232449310720 / 18874800
            // = 12315, rounded down; the product does not fit 32 bits.
            std::uint64_t step = (std::uint64_t(3546895) * 65536) / (std::uint64_t(period) * 44100);
            bool loops = s.loop_length > 2;
            std::uint32_t loop_end = s.loop_start + s.loop_length;
            // The position can lie outside the loop, for instance after a change of sample, so it
            // is brought back before any read. With start 100 and length 50, position 260 becomes
            // 100 + 160 % 50 = 110.
            if (loops && c.position >= loop_end) c.position = s.loop_start + (c.position - s.loop_start) % s.loop_length;
            if (!loops && c.position >= s.length) {
                c.active = false;
                continue;
            }
            ASSERT_LT(c.position, s.length);
            std::uint32_t next = c.position + 1;
            // The second byte of the interpolation is the loop's first byte at the loop's end, and
            // silence at the end of a sample that does not loop.
            if (loops && next >= loop_end) next = s.loop_start;
            std::int64_t s0 = s.data[c.position];
            std::int64_t s1 = next < s.length ? s.data[next] : 0;
            std::int64_t f = c.fraction;
            std::int64_t mixed = (65536 - f) * s0 + f * s1;
            // Division in C++ rounds towards zero, so negative values take a separate path that
            // rounds down: -1 gives -((1 + 65535) / 65536) = -1, not 0. The sums are divided by 4
            // in the same way at the end of the frame.
            std::int32_t value = static_cast<std::int32_t>(mixed >= 0 ? mixed / 65536 : -((-mixed + 65535) / 65536));
            value *= c.volume_override >= 0 ? c.volume_override : c.volume;
            // Channels 0 and 3 lean left, 1 and 2 lean right, with weights 6 and 2 before the
            // division by 4.
            bool left_side = k == 0 || k == 3;
            sum_left += value * (left_side ? 6 : 2);
            sum_right += value * (left_side ? 2 : 6);
            // The carry out of the low 16 bits moves the position: fraction 60000 plus step 12315
            // is 72315, which is one byte on with fraction 6779. Loop wrap and sample end are
            // settled in the same frame, so the channel state matches the player's between calls.
            std::uint64_t t = c.fraction + step;
            c.position += static_cast<std::uint32_t>(t >> 16);
            c.fraction = static_cast<std::uint32_t>(t & 0xFFFF);
            if (loops) {
                while (c.position >= loop_end) c.position -= s.loop_length;
            } else if (c.position >= s.length) {
                c.active = false;
            }
        }
        left[i] += sum_left >= 0 ? sum_left / 4 : -((-sum_left + 3) / 4);
        right[i] += sum_right >= 0 ? sum_right / 4 : -((-sum_right + 3) / 4);
    }
}

TEST(ModuleMix, ChannelPlacement) {
    // A constant wave makes interpolation irrelevant, so only volume and weights count: 100 at
    // volume 64 gives 9600 on the main side and 3200 on the other.
    const std::int32_t main_side = 100 * 64 * 6 / 4, other_side = 100 * 64 * 2 / 4;
    const std::int32_t expected[4][2] = {
        {main_side, other_side}, {other_side, main_side}, {other_side, main_side}, {main_side, other_side}};
    for (int k = 0; k < 4; ++k) {
        ModuleWriter writer;
        writer.looped_sample(1, constant_wave(64, 100), 0, 64);
        writer.note(0, 0, k, 1, 428);
        PlayingModule song(writer);
        std::int32_t left[8] = {}, right[8] = {};
        render_module(song.player, left, right, 8);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(left[i], expected[k][0]) << k;
            EXPECT_EQ(right[i], expected[k][1]) << k;
        }
    }
    ModuleWriter writer;
    writer.looped_sample(1, constant_wave(64, -128), 0, 64);
    for (int k = 0; k < 4; ++k) writer.note(0, 0, k, 1, 428);
    PlayingModule song(writer);
    // Each channel contributes -128 * 64 = -8192. The weights on either side add up to 16, and
    // -131072 / 4 is -32768. The starting values 5 and -5 show that this is added to the buffer.
    std::int32_t left[1] = {5}, right[1] = {-5};
    render_module(song.player, left, right, 1);
    EXPECT_EQ(left[0], 5 - 32768);   // all four at full scale: exactly the 16-bit range
    EXPECT_EQ(right[0], -5 - 32768);
}

// Step 12315: the fractions of the first frames are 0, 12315, 24630, 36945.
TEST(ModuleMix, LinearInterpolationRoundsDown) {
    struct Case {
        std::vector<std::int8_t> data;
        std::vector<std::int32_t> values;
    };
    // For the rise from 0 to 100 the exact values are 18.79, 37.58 and 56.37, so the fractions are
    // dropped. For the rise from -100 to -50 the second value is -90.6 and must become -91;
    // rounding towards zero would give -90.
    const Case cases[] = {
        {{0, 100, 100, 100}, {0, 18, 37, 56}},
        {{-100, -50, -50, -50}, {-100, -91, -82, -72}},
        {{127, -128, -128, -128}, {127, 79, 31, -17}},
    };
    for (const Case& c : cases) {
        ModuleWriter writer;
        std::vector<std::int8_t> data = c.data;
        data.resize(64, c.data.back());
        writer.looped_sample(1, data, 0, 64);
        writer.note(0, 0, 0, 1, 428);
        PlayingModule song(writer);
        std::int32_t left[4] = {}, right[4] = {};
        render_module(song.player, left, right, 4);
        for (int i = 0; i < 4; ++i) {
            // 64 * 6 and 64 * 2 are both multiples of 4, so this shift is exact and any rounding
            // seen here comes from the interpolation.
            EXPECT_EQ(left[i], (c.values[std::size_t(i)] * 64 * 6) >> 2) << i;
            EXPECT_EQ(right[i], (c.values[std::size_t(i)] * 64 * 2) >> 2) << i;
        }
    }
}

// Loop start 100 and loop length 50: once there, bytes 100..149 over and over.
TEST(ModuleMix, LoopPlaysItsBytesOverAndOver) {
    ModuleWriter writer;
    writer.looped_sample(1, square_wave(200, 5, 60), 100, 50);
    writer.note(0, 0, 0, 1, 113);
    PlayingModule song(writer);
    bool reached = false;
    // Period 113 moves about 0.71 bytes a frame, so the loop is reached after some 141 frames and
    // then repeated more than 200 times. The position is read after each single frame, which means
    // the wrap must be done before the call returns, not at the next read.
    for (int i = 0; i < 20000; ++i) {
        std::int32_t left = 0, right = 0;
        render_module(song.player, &left, &right, 1);
        std::uint32_t position = song.channel(0).position;
        if (position >= 100) reached = true;
        ASSERT_LT(position, 150u) << i;
        if (reached) {
            ASSERT_GE(position, 100u) << i;
        }
        ASSERT_TRUE(song.channel(0).active);
    }
    EXPECT_TRUE(reached);
}

// The interpolation partner of a loop's last byte is its first byte.
TEST(ModuleMix, LoopEndInterpolatesTowardsLoopStart) {
    ModuleWriter writer;
    std::vector<std::int8_t> data(64, 0);
    data[10] = 100;
    writer.looped_sample(1, data, 10, 20);
    writer.note(0, 0, 0, 1, 428);
    PlayingModule song(writer);
    song.ticks(1);
    // The first tick has started the note. Frames left over in the tick keep the render below from
    // processing another one, so the position and fraction set by hand are the ones it uses.
    song.player.frames_left = 882;
    song.player.channels[0].position = 29;
    // Byte 29 is the last of the loop 10..29. Halfway between its 0 and the 100 at byte 10 lies
    // 50; reading on to byte 30 would give 0.
    song.player.channels[0].fraction = 32768;
    std::int32_t left = 0, right = 0;
    render_module(song.player, &left, &right, 1);
    EXPECT_EQ(left, (50 * 64 * 6) >> 2);
}

TEST(ModuleMix, SampleWithoutLoopStopsAtItsEnd) {
    ModuleWriter writer;
    writer.sample(1, constant_wave(100, 80));
    writer.header(1).loop_start_words = 10;
    writer.header(1).loop_length_words = 1;  // 2 bytes: not a loop
    writer.note(0, 0, 0, 1, 428);
    PlayingModule song(writer);
    std::vector<std::int32_t> left(1000), right(1000);
    render_module(song.player, left.data(), right.data(), 1000);
    // 100 bytes at 12315/65536 bytes a frame: frames 0..532 read bytes 0..99
    int last = -1;
    // Frame 532 stands at 532 * 12315 = 6551580, which is byte 99 with fraction 63516. The
    // remaining weight of 2020 / 65536 turns 80 into 2, still audible as a non-zero frame; one
    // step further is past byte 99.
    for (int i = 0; i < 1000; ++i) {
        if (left[std::size_t(i)] != 0) last = i;
    }
    EXPECT_EQ(last, 532);
    EXPECT_FALSE(song.channel(0).active);
    // its last byte fades towards silence, as nothing follows it
    EXPECT_LT(left[532], left[520]);
}

TEST(ModuleMix, TooShortPeriodsAreSilentButKeepTheirPlace) {
    ModuleWriter writer;
    writer.looped_sample(1, constant_wave(64, 80), 0, 64);
    // Period 49 is just below the limit and 50 is the shortest that sounds. The first render
    // covers the six ticks of row 0, so the single frame after it belongs to row 1, whose step of
    // 105419 is about 1.6 bytes.
    writer.note(0, 0, 0, 1, 49);
    writer.note(0, 1, 0, 0, 50);
    PlayingModule song(writer);
    std::vector<std::int32_t> left(882 * 6), right(882 * 6);
    render_module(song.player, left.data(), right.data(), 882 * 6);
    for (std::int32_t v : left) ASSERT_EQ(v, 0);
    EXPECT_TRUE(song.channel(0).active);
    EXPECT_EQ(song.channel(0).position, 0u);
    EXPECT_EQ(song.channel(0).step, 0u);
    render_module(song.player, left.data(), right.data(), 1);
    EXPECT_NE(left[0], 0);
    EXPECT_EQ(song.channel(0).step, 105419u);
}

// A module that uses every effect with random parameters, samples of all
// kinds (looping, not, empty, one word, odd loops) and sample changes
// without notes.
ModuleWriter busy_module(std::uint32_t seed) {
    // The standard fixes the output of this generator, and plain remainders are used on it, so a
    // seed gives the same module everywhere. Adding, removing or reordering a draw below changes
    // every later cell.
    std::mt19937 random(seed);
    ModuleWriter writer;
    writer.looped_sample(1, sine_cycle(32, 120), 0, 32, 64);
    writer.sample(2, square_wave(3000, 7, 90), 50);
    writer.looped_sample(3, square_wave(1001, 3, 127), 401, 600, 64);
    writer.sample(4, {}, 64);
    writer.sample(5, {100, -100}, 64);
    writer.looped_sample(6, sine_cycle(4000, 100), 1000, 4, 30);
    writer.header(6).finetune = 9;
    writer.orders({0, 1, 2, 1, 3});
    // 0xB and 0xD are not in this list, so no cell holds a jump or a break. The draw below takes
    // its remainder by 14, the number of entries, and must follow any change to them.
    const int effects[] = {0x0, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x9, 0xA, 0xC, 0xE, 0xF, 0x8};
    for (int pattern = 0; pattern < 4; ++pattern) {
        for (int row = 0; row < 64; ++row) {
            for (int k = 0; k < 4; ++k) {
                if (random() % 3 == 0) continue;
                // Samples 0 to 7 can be drawn: 0 names none and 7 has no data. Periods run from 40
                // to 939, so some fall under the limit of 50, and half of the cells carry none.
                int sample = static_cast<int>(random() % 8);
                int period = random() % 2 ? 0 : static_cast<int>(random() % 900) + 40;
                int effect = effects[random() % 14];
                int parameter = static_cast<int>(random() % 256);
                // Half of the 0xF commands get a parameter from 1 to 8, the rest keep any byte.
                // The next line limits a pattern delay to 0..3, for example 0xEE to 0xE2.
                if (effect == 0xF) parameter = random() % 2 ? static_cast<int>(random() % 8) + 1 : parameter;
                if (effect == 0xE && (parameter >> 4) == 0xE) parameter &= 0xF3;  // short delays
                writer.note(pattern, row, k, sample, period, effect, parameter);
            }
        }
    }
    return writer;
}

TEST(ModuleMix, MatchesTheFrameByFrameMixer) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        ModuleWriter writer = busy_module(seed);
        PlayingModule song(writer, true);
        // The copy is taken after the start and before any rendering, so both mixers begin in the
        // same state. It points into the bytes owned by `song`, which must stay alive while it is
        // used.
        ModulePlayer slow = song.player;
        const int frames = 44100 * 20;
        std::vector<std::int32_t> left(frames), right(frames), slow_left(frames), slow_right(frames);
        render_module(song.player, left.data(), right.data(), frames);
        slow_render(slow, slow_left.data(), slow_right.data(), frames);
        int differences = 0;
        // After five differing frames the comparison stops, as one early error can shift
        // everything behind it.
        for (int i = 0; i < frames && differences < 5; ++i) {
            if (left[std::size_t(i)] != slow_left[std::size_t(i)] || right[std::size_t(i)] != slow_right[std::size_t(i)]) {
                ADD_FAILURE() << "seed " << seed << " frame " << i << ": " << left[std::size_t(i)] << " vs "
                              << slow_left[std::size_t(i)];
                ++differences;
            }
        }
        EXPECT_EQ(song.player.order, slow.order);
        EXPECT_EQ(song.player.row, slow.row);
    }
}

// A step that lands exactly on the last byte before the end: from there the
// byte pairs with the loop's start (or silence), and nothing past the end is
// read (the sample that does not loop ends the file).
TEST(ModuleMix, StepLandingOnTheLastByteBeforeTheEnd) {
    for (bool loops : {true, false}) {
        ModuleWriter writer;
        std::vector<std::int8_t> data(64);
        for (int i = 0; i < 64; ++i) data[std::size_t(i)] = static_cast<std::int8_t>(i * 4 - 120);
        if (loops) {
            writer.looped_sample(1, data, 8, 32);  // ends at byte 40, bytes after it differ
        } else {
            writer.sample(1, data);
        }
        writer.note(0, 0, 0, 1, 428);
        PlayingModule song(writer);
        song.ticks(1);
        song.player.frames_left = 882;
        const std::uint32_t end = loops ? 40 : 64;
        song.player.channels[0].position = end - 2;
        // From fraction 53221 the first frame blends the last two bytes, the second reads the last
        // byte alone at fraction 0, and the third, at fraction 12315, needs its partner. Fewer
        // than three frames would miss that read.
        song.player.channels[0].fraction = 65536 - 12315;  // one step reaches end - 1 exactly
        // The copy must come after the position and fraction are set, or the slow mixer would
        // start from the beginning of the note.
        ModulePlayer slow = song.player;
        std::int32_t left[3] = {}, right[3] = {}, slow_left[3] = {}, slow_right[3] = {};
        render_module(song.player, left, right, 3);
        slow_render(slow, slow_left, slow_right, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(left[i], slow_left[i]) << loops << " " << i;
            EXPECT_EQ(right[i], slow_right[i]) << loops << " " << i;
        }
    }
}

// However the mixer's calls cut the stream, the music is the same.
TEST(ModuleMix, CallSizesDoNotChangeTheMusic) {
    ModuleWriter writer = busy_module(7);
    PlayingModule whole(writer, true);
    PlayingModule pieces(writer, true);
    const int frames = 44100 * 5;
    std::vector<std::int32_t> left(frames), right(frames), piece_left(frames), piece_right(frames);
    render_module(whole.player, left.data(), right.data(), frames);
    std::mt19937 random(11);
    // The sizes include single frames, values on both sides of 882, the length of a tick at the
    // starting tempo, and calls that span several ticks. A partly played tick must carry over from
    // one call to the next.
    const int sizes[] = {1, 2, 7, 255, 256, 257, 881, 882, 883, 1024, 4096};
    int done = 0;
    while (done < frames) {
        int n = sizes[random() % 11];
        if (n > frames - done) n = frames - done;
        render_module(pieces.player, piece_left.data() + done, piece_right.data() + done, n);
        done += n;
    }
    EXPECT_EQ(left, piece_left);
    EXPECT_EQ(right, piece_right);
}

TEST(ModuleMix, AddsToWhatIsThere) {
    ModuleWriter writer;
    writer.looped_sample(1, constant_wave(64, 10), 0, 64);
    writer.note(0, 0, 1, 1, 428);
    PlayingModule song(writer);
    std::int32_t left[3] = {1000, -1000, 7}, right[3] = {1, 2, 3};
    render_module(song.player, left, right, 3);
    // Channel 1 leans right, so 10 at volume 64 adds 320 on the left and 960 on the right. After
    // the halt a second render adds nothing, and `left[2]` stays at 327.
    EXPECT_EQ(left[0], 1000 + 320);
    EXPECT_EQ(left[1], -1000 + 320);
    EXPECT_EQ(right[2], 3 + 960);
    halt_module(song.player);
    render_module(song.player, left, right, 3);
    EXPECT_EQ(left[2], 7 + 320);
}

}  // namespace
}  // namespace quobble::test
