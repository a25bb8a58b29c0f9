// Row timing: speeds and tempos, breaks, jumps, loops, delays and the song's end.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "module/module_fixture.h"
#include "module/module_writer.h"
#include "sound/module_effects.h"
#include "sound/module_player.h"

namespace quobble::test {
namespace {

using Position = std::pair<int, int>;  // order, row

ModuleWriter with_tone() {
    ModuleWriter writer;
    writer.looped_sample(1, constant_wave(64, 64), 0, 64, 40);
    return writer;
}

// The (order, row) of each row the sequencer starts, for the next `rows` rows.
std::vector<Position> rows_played(PlayingModule& song, int rows) {
    std::vector<Position> played;
    while (static_cast<int>(played.size()) < rows && song.player.playing) {
        bool starts_row = song.player.tick == 0 && song.player.row_pass == 0 && !song.player.song_finished;
        if (starts_row) played.emplace_back(song.player.order, song.player.row);
        process_module_tick(song.player);
    }
    return played;
}

// The first frame at which the left output is not silent; -1 if none.
int first_sound(PlayingModule& song, int frames) {
    std::vector<std::int32_t> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
    render_module(song.player, left.data(), right.data(), frames);
    for (int i = 0; i < frames; ++i) {
        if (left[static_cast<std::size_t>(i)] != 0) return i;
    }
    return -1;
}

TEST(ModuleTiming, SixTicksOfEightHundredEightyTwoFramesPerRow) {
    ModuleWriter writer = with_tone();
    PlayingModule song(writer);
    EXPECT_EQ(song.player.speed, 6);
    EXPECT_EQ(song.player.frames_per_tick, 882);
    song.ticks(5);
    EXPECT_EQ(song.player.row, 0);
    EXPECT_EQ(song.player.tick, 5);
    song.ticks(1);
    EXPECT_EQ(song.player.row, 1);
    EXPECT_EQ(song.player.tick, 0);
}

// Fxx on row 0 (channel 0), a note on row 1 (channel 1): the note is heard
// after six ticks of the new length, or after speed ticks of 882 frames.
TEST(ModuleTiming, SpeedsAndTempos) {
    struct Case {
        int parameter, speed, frames_per_tick, onset;
    };
    const Case cases[] = {
        {0x03, 3, 882, 3 * 882},    {0x01, 1, 882, 882},        {0x1F, 31, 882, 31 * 882},
        {0x00, 6, 882, 6 * 882},    {0x7D, 6, 882, 6 * 882},    {0x40, 6, 1722, 6 * 1722},
        {0x20, 6, 3445, 6 * 3445},  {0xFF, 6, 432, 6 * 432},    {0x21, 6, 3340, 6 * 3340},
    };
    for (const Case& c : cases) {
        ModuleWriter writer = with_tone();
        writer.note(0, 0, 0, 0, 0, 0xF, c.parameter);
        writer.note(0, 1, 1, 1, 428);
        PlayingModule song(writer);
        song.ticks(1);
        EXPECT_EQ(song.player.speed, c.speed) << c.parameter;
        EXPECT_EQ(song.player.frames_per_tick, c.frames_per_tick) << c.parameter;
        start_module(song.player, false);
        EXPECT_EQ(first_sound(song, 40 * 3445), c.onset) << c.parameter;
    }
}

// F02 on row 2: rows 0 and 1 last six ticks, row 2 and the rows after it two.
TEST(ModuleTiming, SpeedChangesFromTheirOwnRow) {
    ModuleWriter writer = with_tone();
    writer.note(0, 2, 0, 0, 0, 0xF, 0x02);
    PlayingModule song(writer);
    song.ticks(12);
    EXPECT_EQ(song.player.row, 2);
    EXPECT_EQ(song.player.speed, 6);
    song.ticks(2);
    EXPECT_EQ(song.player.speed, 2);
    EXPECT_EQ(song.player.row, 3);
    song.ticks(2);
    EXPECT_EQ(song.player.row, 4);
}

TEST(ModuleTiming, PatternBreaks) {
    struct Case {
        int parameter;
        Position next;
    };
    const Case cases[] = {
        {0x32, {1, 32}}, {0x00, {1, 0}}, {0x63, {1, 63}}, {0x64, {1, 0}}, {0x70, {1, 0}}, {0x0F, {1, 15}}, {0xFF, {1, 0}},
    };
    for (const Case& c : cases) {
        ModuleWriter writer = with_tone();
        writer.orders({0, 1});
        writer.note(0, 3, 2, 0, 0, 0xD, c.parameter);
        PlayingModule song(writer);
        std::vector<Position> played = rows_played(song, 5);
        ASSERT_EQ(played.size(), 5u);
        EXPECT_EQ(played[3], Position(0, 3)) << c.parameter;
        EXPECT_EQ(played[4], c.next) << c.parameter;
    }
}

TEST(ModuleTiming, PositionJumps) {
    ModuleWriter writer = with_tone();
    writer.orders({0, 1, 2, 1});
    writer.note(0, 1, 0, 0, 0, 0xB, 2);       // to position 2
    writer.note(2, 0, 3, 0, 0, 0xB, 1);       // back to position 1
    writer.note(2, 0, 1, 0, 0, 0xD, 0x10);    // with a break: row 10
    writer.note(1, 10, 0, 0, 0, 0xB, 9);      // past the end: the song wraps
    PlayingModule song(writer, true);
    std::vector<Position> played = rows_played(song, 6);
    std::vector<Position> expected = {{0, 0}, {0, 1}, {2, 0}, {1, 10}, {0, 0}, {0, 1}};
    EXPECT_EQ(played, expected);
}

// E60 on row 2 and E62 on row 4: rows 2 to 4 are heard three times in all.
TEST(ModuleTiming, PatternLoopPlaysTheRowsAgain) {
    ModuleWriter writer = with_tone();
    writer.extended(0, 2, 1, 6, 0);
    writer.extended(0, 4, 1, 6, 2);
    PlayingModule song(writer);
    std::vector<Position> played = rows_played(song, 13);
    std::vector<int> rows;
    for (const Position& p : played) rows.push_back(p.second);
    std::vector<int> expected = {0, 1, 2, 3, 4, 2, 3, 4, 2, 3, 4, 5, 6};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(song.channel(1).loop_count, 0);
}

TEST(ModuleTiming, PatternLoopWithoutStartGoesToRowZeroOfItsPosition) {
    ModuleWriter writer = with_tone();
    writer.orders({0, 1});
    writer.extended(1, 1, 0, 6, 1);
    PlayingModule song(writer);
    std::vector<Position> played = rows_played(song, 68);
    std::vector<Position> tail(played.end() - 4, played.end());
    std::vector<Position> expected = {{1, 0}, {1, 1}, {1, 0}, {1, 1}};
    EXPECT_EQ(tail, expected);
}

// EE2 on row 1: the row lasts three rows' worth of ticks, then row 2 plays normally.
TEST(ModuleTiming, PatternDelayHoldsTheRowOnce) {
    ModuleWriter writer = with_tone();
    writer.extended(0, 1, 3, 14, 2);
    PlayingModule song(writer);
    song.ticks(6);
    EXPECT_EQ(song.player.row, 1);
    song.ticks(17);
    EXPECT_EQ(song.player.row, 1);
    EXPECT_EQ(song.player.tick, 5);
    EXPECT_EQ(song.player.row_pass, 2);
    song.ticks(1);
    EXPECT_EQ(song.player.row, 2);
    EXPECT_EQ(song.player.row_pass, 0);
    song.ticks(6);
    EXPECT_EQ(song.player.row, 3);
}

// Row length in ticks for EEy at speed 6: (y + 1) x 6, the next row 6.
TEST(ModuleTiming, PatternDelayLengths) {
    for (int y = 0; y < 16; ++y) {
        ModuleWriter writer = with_tone();
        writer.extended(0, 0, 0, 14, y);
        PlayingModule song(writer);
        int ticks = 0;
        while (song.player.row == 0) {
            song.ticks(1);
            ++ticks;
        }
        EXPECT_EQ(ticks, (y + 1) * 6) << y;
        song.ticks(6);
        EXPECT_EQ(song.player.row, 2) << y;
    }
}

// Each pass of a held row begins like a row tick without its notes: the
// per-tick effects run on the other ticks of every pass, the fine slides apply
// once a pass, and a note delay starts its note on every pass.
TEST(ModuleTiming, PatternDelayPasses) {
    ModuleWriter writer = with_tone();
    writer.note(0, 0, 0, 1, 428, 0x2, 3);     // slide down 3 a tick
    writer.note(0, 0, 1, 1, 428, 0xE, 0xA2);  // fine volume up 2
    writer.note(0, 0, 2, 1, 428, 0xE, 0xD2);  // note delay 2
    writer.extended(0, 0, 3, 14, 1);
    PlayingModule song(writer);
    std::int32_t left[882] = {}, right[882] = {};
    for (int t = 0; t < 12; ++t) render_module(song.player, left, right, 882);
    EXPECT_EQ(song.player.row, 1);
    EXPECT_EQ(song.channel(0).period, 428 + 3 * 10);
    EXPECT_EQ(song.channel(1).volume, 44);
    // started at tick 0 and never again: 12 ticks of 882 frames at step 12315 over a 64-byte loop
    EXPECT_EQ(song.channel(1).position, ((std::uint64_t(12) * 882 * 12315) >> 16) % 64);
    // started again at tick 2 of the second pass: 4 ticks
    EXPECT_EQ(song.channel(2).position, ((std::uint64_t(4) * 882 * 12315) >> 16) % 64);
}

TEST(ModuleTiming, PatternDelayPassStartsWithThePlainNote) {
    ModuleWriter writer = with_tone();
    writer.note(0, 0, 0, 1, 428, 0x4, 0x8F);
    writer.extended(0, 0, 3, 14, 1);
    PlayingModule song(writer);
    song.ticks(6);
    EXPECT_EQ(song.player.row_pass, 1);
    EXPECT_NE(song.channel(0).period_override, 0);
    int phase = song.channel(0).vibrato_phase;
    song.ticks(1);
    EXPECT_EQ(song.player.tick, 1);
    EXPECT_EQ(song.channel(0).period_override, 0);
    EXPECT_EQ(song.channel(0).vibrato_phase, phase);
    song.ticks(1);
    EXPECT_EQ(song.channel(0).vibrato_phase, (phase + 8) & 63);
}

TEST(ModuleTiming, OneLoopingPositionRepeatsWithItsSpeed) {
    ModuleWriter writer = with_tone();
    writer.note(0, 5, 0, 0, 0, 0xF, 3);
    PlayingModule song(writer, true);
    song.ticks(5 * 6 + 58 * 3);
    EXPECT_EQ(song.player.row, 63);
    song.ticks(3);
    EXPECT_TRUE(song.player.playing);
    EXPECT_EQ(song.player.order, 0);
    EXPECT_EQ(song.player.row, 0);
    EXPECT_EQ(song.player.speed, 3);  // speed and tempo carry over into the repeat
    song.ticks(3);
    EXPECT_EQ(song.player.row, 1);
}

// A song that does not loop is heard to the end of its last tick, then stops.
TEST(ModuleTiming, SongWithoutLoopStopsAfterItsLastTick) {
    ModuleWriter writer = with_tone();
    writer.note(0, 0, 0, 1, 428);
    PlayingModule song(writer);
    const int song_frames = 64 * 6 * 882;
    std::vector<std::int32_t> left(song_frames + 2000), right(song_frames + 2000);
    render_module(song.player, left.data(), right.data(), static_cast<std::int32_t>(left.size()));
    EXPECT_FALSE(song.player.playing);
    EXPECT_NE(left[song_frames - 1], 0);
    for (std::size_t i = song_frames; i < left.size(); ++i) ASSERT_EQ(left[i], 0) << i;
    render_module(song.player, left.data(), right.data(), 100);
    EXPECT_FALSE(song.player.playing);
}

TEST(ModuleTiming, SongEndsAfterItsLastPosition) {
    ModuleWriter writer = with_tone();
    writer.orders({0, 0, 0});
    PlayingModule song(writer);
    std::vector<Position> played = rows_played(song, 1000);
    EXPECT_EQ(played.size(), 3u * 64);
    EXPECT_FALSE(song.player.playing);
}

// The first frames of a new song sound at once, at the sample's volume.
TEST(ModuleTiming, FirstTickSoundsAtTheSampleVolume) {
    ModuleWriter writer = with_tone();
    writer.note(0, 0, 0, 1, 428);
    PlayingModule song(writer);
    std::int32_t left[4] = {}, right[4] = {};
    render_module(song.player, left, right, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(left[i], (64 * 40 * 6) >> 2);
        EXPECT_EQ(right[i], (64 * 40 * 2) >> 2);
    }
    EXPECT_EQ(song.player.frames_left, 878);
}

}  // namespace
}  // namespace quobble::test
