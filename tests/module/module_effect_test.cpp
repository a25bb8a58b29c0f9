// Effects, asserted tick by tick: periods, overrides, volumes and positions.
#include <gtest/gtest.h>

#include <vector>

#include "module/module_fixture.h"
#include "module/module_writer.h"
#include "sound/module_effects.h"
#include "sound/module_player.h"

namespace quobble::test {
namespace {

// A tone long enough never to end within a test, at volume 40.
ModuleWriter with_tone(int finetune = 0) {
    ModuleWriter writer;
    // Sample 1 repeats its 64 bytes without end and is the one that takes the finetune.
    writer.looped_sample(1, square_wave(64, 8, 100), 0, 64, 40).finetune = static_cast<std::uint8_t>(finetune);
    // Sample 2 has no loop, so its position grows steadily and shows directly how far it has
    // played. The tests on restarts and offsets use it for that reason.
    writer.sample(2, square_wave(60000, 16, 100), 50);
    return writer;
}

// Period of channel 0 as heard on each tick 0..speed-1 of row 0 (or a later row).
std::vector<int> heard_periods(PlayingModule& song, int ticks, int channel = 0) {
    // One tick is run before each reading, so the first entry belongs to the next tick of the
    // song, whichever row that is in. An override of 0 means there is none, and the channel's own
    // period is heard.
    std::vector<int> periods;
    for (int t = 0; t < ticks; ++t) {
        song.ticks(1);
        const ModuleChannel& c = song.channel(channel);
        periods.push_back(c.period_override != 0 ? c.period_override : c.period);
    }
    return periods;
}

// Volume 0 is a real override here, so the absence of one is negative, unlike the 0 used for
// periods.
std::vector<int> heard_volumes(PlayingModule& song, int ticks, int channel = 0) {
    std::vector<int> volumes;
    for (int t = 0; t < ticks; ++t) {
        song.ticks(1);
        const ModuleChannel& c = song.channel(channel);
        volumes.push_back(c.volume_override >= 0 ? c.volume_override : c.volume);
    }
    return volumes;
}

TEST(ModuleNotes, PeriodStepAndFinetune) {
    // Finetune values 8 to 15 stand for -8 to -1 and lengthen the period, which lowers the pitch:
    // 15 turns 428 into 431, while 7 shortens it to 406. The step follows from the tuned period
    // and is rounded down.
    struct Case {
        int finetune, period, tuned, step;
    };
    const Case cases[] = {
        {0, 428, 428, 12315},  // 3546895 x 65536 / (428 x 44100), about 8287 Hz
        {15, 428, 431, 12229}, {8, 428, 453, 11635}, {7, 428, 406, 12982}, {1, 856, 849, 6208},
        {0, 113, 113, 46645},  {0, 1712, 1712, 3078},
    };
    for (const Case& c : cases) {
        ModuleWriter writer = with_tone(c.finetune);
        writer.note(0, 0, 0, 1, c.period);
        PlayingModule song(writer);
        song.ticks(1);
        EXPECT_EQ(song.channel(0).period, c.tuned) << c.finetune << " " << c.period;
        // note_period holds the tuned value too, not the 428 or so written in the pattern.
        EXPECT_EQ(song.channel(0).note_period, c.tuned);
        EXPECT_EQ(song.channel(0).step, static_cast<std::uint32_t>(c.step)) << c.finetune << " " << c.period;
        EXPECT_TRUE(song.channel(0).active);
        EXPECT_EQ(song.channel(0).volume, 40);
    }
}

// A sample number alone changes the sample and volume, not the position.
TEST(ModuleNotes, SampleNumberWithoutPeriodKeepsThePosition) {
    ModuleWriter writer = with_tone();
    // The 2000-byte loop lets the position run well past the 64 bytes of sample 1 before the
    // switch.
    writer.looped_sample(3, square_wave(2000, 8, 100), 0, 2000, 20);
    writer.note(0, 0, 0, 3, 428);
    writer.note(0, 1, 0, 1, 0);
    PlayingModule song(writer);
    std::int32_t left[882] = {}, right[882] = {};
    // 882 frames are one tick, 1/50 s at 44100 Hz, and six ticks are one row.
    for (int t = 0; t < 6; ++t) render_module(song.player, left, right, 882);
    std::uint32_t before = song.channel(0).position;
    // 6 x 882 x 12315 = 65170980, and its upper part is 994, below 2000, so sample 3 has not
    // looped yet.
    EXPECT_EQ(before, (6u * 882 * 12315) >> 16);
    // A single frame is enough to enter row 1 and switch samples. 994 % 64 = 34, and the fraction
    // 28196 plus the step 12315 stays below 65536, so the position expected below is 34.
    render_module(song.player, left, right, 1);
    EXPECT_EQ(song.channel(0).sample, 1);
    EXPECT_EQ(song.channel(0).volume, 40);
    EXPECT_TRUE(song.channel(0).active);
    // 994 lies past the 64-byte loop of sample 1: it wraps into the loop before any read
    EXPECT_EQ(song.channel(0).position, ((before % 64) * 65536 + (6u * 882 * 12315 & 0xFFFF) + 12315) >> 16);
}

// Sample numbers are five bits in the file but only 1..31 exist; the others
// name nothing and leave the channel's sample alone.
TEST(ModuleNotes, SampleNumbersAboveThirtyOneNameNoSample) {
    ModuleWriter writer = with_tone();
    writer.note(0, 0, 0, 1, 428);
    writer.note(0, 1, 0, 0x41, 0);
    writer.note(0, 2, 0, 0xFF, 214);
    PlayingModule song(writer);
    // Twelve ticks play rows 0 and 1, and the thirteenth is the row tick of row 2. Its period 214
    // is still taken and plays with sample 1.
    song.ticks(13);
    EXPECT_EQ(song.channel(0).sample, 1);
    EXPECT_EQ(song.channel(0).period, 214);
    EXPECT_TRUE(song.channel(0).active);
}

TEST(ModuleEffects, Arpeggio) {
    // The ticks repeat in threes: the plain period, x semitones up, then y semitones up. For 0x37
    // from 428 that is 428, 360 (+3) and 285 (+7). An offset of 0 plays the channel's period
    // itself, as 1000 does with 0x0C.
    struct Case {
        int period, parameter;
        std::vector<int> heard;
    };
    const Case cases[] = {
        {428, 0x37, {428, 360, 285, 428, 360, 285}},
        {431, 0x37, {431, 360, 285, 431, 360, 285}},  // finetuned notes use the nearest lower period's row
        {120, 0x37, {120, 120, 120, 120, 120, 120}},  // beyond the table: no offset
        {120, 0x10, {120, 113, 120, 120, 113, 120}},
        {428, 0x00, {428, 428, 428, 428, 428, 428}},
        {1000, 0x0C, {1000, 1000, 428, 1000, 1000, 428}},  // above the table: from its first entry
    };
    for (const Case& c : cases) {
        ModuleWriter writer = with_tone();
        writer.note(0, 0, 0, 1, c.period, 0x0, c.parameter);
        PlayingModule song(writer);
        EXPECT_EQ(heard_periods(song, 6), c.heard) << c.period << " " << c.parameter;
        // The offsets are heard through the override; the channel's own period must come out
        // unchanged.
        EXPECT_EQ(song.channel(0).period, c.period);
    }
}

TEST(ModuleEffects, SlidesUpAndDown) {
    // The row tick does not slide, so six ticks hold five steps, and the result is kept within 113
    // to 856: 130 goes 122, 114 and then, instead of 106, 113. A parameter of 0 moves nothing.
    struct Case {
        int period, effect, parameter;
        std::vector<int> heard;
    };
    const Case cases[] = {
        {428, 0x1, 0x05, {428, 423, 418, 413, 408, 403}},
        {428, 0x2, 0x05, {428, 433, 438, 443, 448, 453}},
        {130, 0x1, 0x08, {130, 122, 114, 113, 113, 113}},
        {840, 0x2, 0x08, {840, 848, 856, 856, 856, 856}},
        {428, 0x1, 0x00, {428, 428, 428, 428, 428, 428}},
    };
    for (const Case& c : cases) {
        ModuleWriter writer = with_tone();
        writer.note(0, 0, 0, 1, c.period, c.effect, c.parameter);
        PlayingModule song(writer);
        EXPECT_EQ(heard_periods(song, 6), c.heard) << c.effect << " " << c.parameter;
    }
}

TEST(ModuleEffects, FineSlidesOnceAtTheRowTick) {
    struct Case {
        int period, x, y, after;
    };
    const Case cases[] = {{428, 1, 5, 423}, {428, 2, 5, 433}, {115, 1, 15, 113}, {850, 2, 15, 856}};
    for (const Case& c : cases) {
        ModuleWriter writer = with_tone();
        writer.note(0, 0, 0, 1, c.period);
        // Puts the command on the note written just before, so the slide applies to the new period
        // on the same tick. 115 - 15 = 100 is raised to the limit 113.
        writer.extended(0, 0, 0, c.x, c.y);
        PlayingModule song(writer);
        EXPECT_EQ(heard_periods(song, 6), std::vector<int>(6, c.after)) << c.x << " " << c.y;
    }
}

TEST(ModuleEffects, TonePortamentoAimsWithoutRestarting) {
    ModuleWriter writer = with_tone();
    // Starts sample 2, which has no loop, so a restart could not be mistaken for a wrap.
    writer.note(0, 0, 0, 2, 428);
    writer.note(0, 1, 0, 0, 214, 0x3, 0x40);
    writer.note(0, 2, 0, 0, 300, 0x3, 0x00);  // reuses speed 0x40
    writer.note(0, 3, 0, 0, 0, 0x5, 0x02);    // goes on, with a volume slide down 2
    PlayingModule song(writer);
    std::int32_t left[882] = {}, right[882] = {};
    // Plays row 0 to its end. Position and fraction are then joined into one 16.16 value for an
    // exact comparison.
    for (int t = 0; t < 6; ++t) render_module(song.player, left, right, 882);
    std::uint64_t before = std::uint64_t(song.channel(0).position) * 65536 + song.channel(0).fraction;
    // Renders the first frame of row 1, which runs its row tick: the target is set, but the period
    // does not move yet.
    render_module(song.player, left, right, 1);
    // no restart: one more frame's step on from where the note was
    EXPECT_EQ(std::uint64_t(song.channel(0).position) * 65536 + song.channel(0).fraction, before + 12315);
    EXPECT_EQ(song.channel(0).target_period, 214);
    EXPECT_EQ(song.channel(0).portamento_speed, 0x40);
    // note_period stays with the note that was last started, not with the target.
    EXPECT_EQ(song.channel(0).note_period, 428);
    // The row tick is already behind, so these are the five sliding ticks: 428 falls by 64 to 364,
    // 300 and 236, then stops at 214 instead of 172.
    EXPECT_EQ(heard_periods(song, 5), (std::vector<int>{364, 300, 236, 214, 214}));
    // The target now lies above the period, so the same speed works upward: 214, 278, then 300
    // rather than 342.
    EXPECT_EQ(heard_periods(song, 6), (std::vector<int>{214, 278, 300, 300, 300, 300}));
    song.player.channels[0].volume = 50;
    // Uses up the row tick, which slides neither period nor volume. The five ticks after it each
    // take 2 from the volume of 50.
    EXPECT_EQ(heard_periods(song, 1), std::vector<int>{300});
    EXPECT_EQ(heard_volumes(song, 5), (std::vector<int>{48, 46, 44, 42, 40}));
}

// A portamento note on a channel that never played starts nothing: only the
// period moves, from 0.
TEST(ModuleEffects, TonePortamentoOnASilentChannel) {
    ModuleWriter writer = with_tone();
    writer.note(0, 0, 0, 1, 428, 0x3, 0x10);
    PlayingModule song(writer);
    // The steps of 16 head for 428 from 0, and the lower limit of 113 that plain slides keep does
    // not apply on the way.
    EXPECT_EQ(heard_periods(song, 6), (std::vector<int>{0, 16, 32, 48, 64, 80}));
    EXPECT_FALSE(song.channel(0).active);
}

TEST(ModuleEffects, Vibrato) {
    ModuleWriter writer = with_tone();
    // Speed 4 and depth 8. The row tick plays the plain period and does not advance the phase;
    // each later tick uses the phase and then adds the speed.
    writer.note(0, 0, 0, 1, 428, 0x4, 0x48);
    writer.note(0, 1, 0, 0, 0, 0x4, 0xFF);
    writer.note(0, 2, 0, 0, 0, 0x4, 0x00);  // keeps speed and depth
    writer.note(0, 3, 0, 1, 428, 0x6, 0x01);
    PlayingModule song(writer);
    // phases 0, 4, 8, 12, 16 at depth 8
    EXPECT_EQ(heard_periods(song, 6), (std::vector<int>{428, 428, 434, 439, 442, 443}));
    // phases 20, 35, 50, 1, 16 at depth 15: the second half of the wave goes down
    EXPECT_EQ(heard_periods(song, 6), (std::vector<int>{428, 428 + 27, 428 - 8, 428 - 29, 428 + 2, 428 + 29}));
    // The row began at phase 20, and five ticks of 15 make 95, which wraps at 64 to 31.
    EXPECT_EQ(song.channel(0).vibrato_phase, 31);
    // phases 31, 46, 61, 12, 27
    EXPECT_EQ(heard_periods(song, 6), (std::vector<int>{428, 428 + 2, 428 - 29, 428 - 8, 428 + 27, 428 + 14}));
    // a new note starts the wave again; 6xy slides the volume as well
    EXPECT_EQ(heard_periods(song, 2), (std::vector<int>{428, 428}));
    // The new note reset the phase to 0 on the row tick. Tick 1 used that phase, then added the
    // remembered speed 15. The parameter 0x01 belongs to the volume slide, 40 - 1 = 39, and leaves
    // speed and depth alone.
    EXPECT_EQ(song.channel(0).vibrato_phase, 15);
    EXPECT_EQ(song.channel(0).volume, 39);
    EXPECT_EQ(song.channel(0).period, 428);
}

TEST(ModuleEffects, Tremolo) {
    ModuleWriter writer = with_tone();
    // A base volume of 20 leaves room to see the wave reach both limits, 0 and 64.
    writer.note(0, 0, 0, 1, 428, 0xC, 20);
    writer.note(0, 1, 0, 0, 0, 0x7, 0x4F);
    // A zero nibble keeps its own earlier value, so the speed becomes 15 while the depth remains
    // 15.
    writer.note(0, 2, 0, 0, 0, 0x7, 0xF0);  // keeps depth 15
    writer.note(0, 3, 0, 0, 0, 0x0, 0x00);
    PlayingModule song(writer);
    song.ticks(6);
    // phases 0, 4, 8, 12, 16 at depth 15: +0, +22, +42, +55, +59
    EXPECT_EQ(heard_volumes(song, 6), (std::vector<int>{20, 20, 42, 62, 64, 64}));
    // The tremolo acts through volume_override, so the channel's volume is untouched and the next
    // wave starts from 20 again.
    EXPECT_EQ(song.channel(0).volume, 20);
    // the row tick plays the plain volume; then phases 20, 35, 50, 1, 16:
    // +55, -17, -58, +5, +59
    EXPECT_EQ(heard_volumes(song, 6), (std::vector<int>{20, 64, 3, 0, 25, 64}));
    // Row 3 has no tremolo, so the override must be gone and not linger from the last tick.
    song.ticks(2);
    EXPECT_EQ(song.channel(0).volume_override, -1);
    EXPECT_EQ(song.channel(0).volume, 20);
}

TEST(ModuleEffects, VolumeSlidesAndSetVolume) {
    // Slides skip the row tick and stop at 0 and 64: 0x0F takes 60 to 45, 30, 15 and then 0.
    // Setting the volume acts on the row tick and is capped as well, 0x7F becoming 64.
    struct Case {
        int effect, parameter;
        std::vector<int> heard;
    };
    const Case cases[] = {
        {0xA, 0x20, {60, 62, 64, 64, 64, 64}},  {0xA, 0x03, {60, 57, 54, 51, 48, 45}},
        {0xA, 0x23, {60, 62, 64, 64, 64, 64}},  // x wins when both are given
        {0xA, 0x0F, {60, 45, 30, 15, 0, 0}},    {0xC, 0x40, {64, 64, 64, 64, 64, 64}},
        {0xC, 0x7F, {64, 64, 64, 64, 64, 64}},  {0xC, 0x00, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ModuleWriter writer = with_tone();
        // Starting at 60 instead of 40 puts the upper limit two steps of 2 away.
        writer.header(1).volume = 60;
        writer.note(0, 0, 0, 1, 428, c.effect, c.parameter);
        PlayingModule song(writer);
        EXPECT_EQ(heard_volumes(song, 6), c.heard) << c.effect << " " << c.parameter;
    }
}

TEST(ModuleEffects, FineVolumeSlides) {
    struct Case {
        int x, y, after;
    };
    const Case cases[] = {{0xA, 3, 43}, {0xB, 3, 37}, {0xA, 15, 55}, {0xB, 15, 25}};
    for (const Case& c : cases) {
        ModuleWriter writer = with_tone();
        writer.note(0, 0, 0, 1, 428);
        writer.extended(0, 0, 0, c.x, c.y);
        // No sample number here, since one would put the volume back to 40 and hide the sum of the
        // slides.
        writer.note(0, 1, 0, 0, 0);
        writer.extended(0, 1, 0, c.x, c.y);
        writer.extended(0, 2, 0, c.x, c.y);
        PlayingModule song(writer);
        EXPECT_EQ(heard_volumes(song, 6), std::vector<int>(6, c.after)) << c.x;
        // These ticks play rows 1 and 2, one more slide each. 43 goes to 46 and 49, while 55 + 30
        // is held at 64 and 25 - 30 at 0.
        song.ticks(12);
        int expected = c.x == 0xA ? (c.after + 2 * c.y > 64 ? 64 : c.after + 2 * c.y)
                                  : (c.after - 2 * c.y < 0 ? 0 : c.after - 2 * c.y);
        EXPECT_EQ(song.channel(0).volume, expected) << c.x;
    }
}

TEST(ModuleEffects, SampleOffset) {
    // The parameter counts blocks of 256 bytes. 0xEA gives 234 x 256 = 59904, just inside the
    // 60000 bytes of sample 2, and 0xEB gives 60160, just outside.
    struct Case {
        int parameter;
        bool with_period;
        std::uint32_t position;
        bool active;
    };
    const Case cases[] = {
        {0x02, true, 512, true},       {0x00, true, 0, true},  // no earlier offset: from 0
        {0xEA, true, 59904, true},     {0xEB, true, 60160, false},  // not below the 60000 bytes: silent
        {0x10, false, 0, false},       // without a period nothing moves
    };
    for (const Case& c : cases) {
        ModuleWriter writer = with_tone();
        writer.note(0, 0, 0, 2, c.with_period ? 428 : 0, 0x9, c.parameter);
        PlayingModule song(writer);
        song.ticks(1);
        EXPECT_EQ(song.channel(0).position, c.position) << c.parameter;
        EXPECT_EQ(song.channel(0).active, c.active) << c.parameter;
        // The offset is stored in each case, even when the channel is silent or no period was
        // given to apply it.
        EXPECT_EQ(song.channel(0).sample_offset, std::uint32_t(c.parameter) * 256) << c.parameter;
    }
}

TEST(ModuleEffects, SampleOffsetIsRemembered) {
    ModuleWriter writer = with_tone();
    writer.note(0, 0, 0, 2, 428, 0x9, 0x03);
    writer.note(0, 1, 0, 0, 428, 0x9, 0x00);
    PlayingModule song(writer);
    std::int32_t left[882] = {}, right[882] = {};
    for (int t = 0; t < 6; ++t) render_module(song.player, left, right, 882);
    // Row 0 has moved on from the offset, so finding exactly 768 (3 x 256) after the next row tick
    // proves a jump back.
    EXPECT_GT(song.channel(0).position, 768u);
    song.ticks(1);
    EXPECT_EQ(song.channel(0).position, 768u);
    EXPECT_EQ(song.channel(0).fraction, 0u);
}

// Without a sample the offset is kept as the position; a sample given later
// without a note then finds it past its end, and the channel stays silent.
TEST(ModuleEffects, SampleOffsetBeforeAnySample) {
    ModuleWriter writer = with_tone();
    writer.note(0, 0, 0, 0, 428, 0x9, 0x20);
    writer.note(0, 1, 0, 2, 0);
    PlayingModule song(writer);
    song.ticks(1);
    // The parameter 0x20 times 256 is 0x2000, stored although there is no sample to play.
    EXPECT_EQ(song.channel(0).position, 0x2000u);
    EXPECT_FALSE(song.channel(0).active);
    // The sixth tick is the row tick of row 1. Naming a sample there without a period does not
    // start a channel that is not active.
    song.ticks(6);
    EXPECT_FALSE(song.channel(0).active);
}

// Positions after each tick of a long sample, rendered: a restart shows as a
// position of one tick's travel.
std::vector<std::uint32_t> positions_by_tick(PlayingModule& song, int ticks) {
    std::vector<std::uint32_t> positions;
    // The rendered sound is thrown away. Rendering is needed because running ticks alone does not
    // move the sample position.
    std::int32_t left[882] = {}, right[882] = {};
    for (int t = 0; t < ticks; ++t) {
        render_module(song.player, left, right, 882);
        positions.push_back(song.channel(0).position);
    }
    return positions;
}

// The distance in samples that a note of period 428 covers. Multiplying before the shift keeps the
// fraction across ticks: travel(1) is 165, but travel(2) is 331, not 330. The 64-bit product has
// room for large tick counts.
constexpr std::uint32_t travel(int ticks) { return static_cast<std::uint32_t>((std::uint64_t(ticks) * 882 * 12315) >> 16); }

TEST(ModuleEffects, Retrigger) {
    ModuleWriter writer = with_tone();
    // 0x92 is command 9 with an interval of 2: the note starts on the row tick and again on ticks
    // 2 and 4.
    writer.note(0, 0, 0, 2, 428, 0xE, 0x92);
    writer.note(0, 1, 0, 0, 0, 0xE, 0x94);
    PlayingModule song(writer);
    EXPECT_EQ(positions_by_tick(song, 6), (std::vector<std::uint32_t>{travel(1), travel(2), travel(1), travel(2),
                                                                      travel(1), travel(2)}));
    // without a note the row tick plays on; tick 4 restarts
    EXPECT_EQ(positions_by_tick(song, 6), (std::vector<std::uint32_t>{travel(3), travel(4), travel(5), travel(6),
                                                                      travel(1), travel(2)}));
}

TEST(ModuleEffects, NoteCut) {
    // y is the tick on which the volume drops to 0. 0 silences the row tick itself, and 7 is never
    // reached in a row of six ticks.
    struct Case {
        int y;
        std::vector<int> heard;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0}}, {3, {40, 40, 40, 0, 0, 0}}, {1, {40, 0, 0, 0, 0, 0}}, {7, {40, 40, 40, 40, 40, 40}},
    };
    for (const Case& c : cases) {
        ModuleWriter writer = with_tone();
        writer.note(0, 0, 0, 1, 428, 0xE, 0xC0 | c.y);
        PlayingModule song(writer);
        EXPECT_EQ(heard_volumes(song, 6), c.heard) << c.y;
    }
}

TEST(ModuleEffects, NoteDelay) {
    ModuleWriter writer = with_tone();
    writer.note(0, 0, 0, 2, 214);
    writer.note(0, 1, 0, 1, 428, 0xE, 0xD2);
    PlayingModule song(writer);
    song.ticks(6);
    // A volume that neither sample has, so the 40 below can only come from sample 1.
    song.player.channels[0].volume = 10;
    song.ticks(1);
    // the row tick takes the sample number and its volume, not the note
    EXPECT_EQ(song.channel(0).period, 214);
    EXPECT_EQ(song.channel(0).sample, 1);
    EXPECT_EQ(song.channel(0).volume, 40);
    // The period waits here until tick 2, while the channel still plays at 214.
    EXPECT_EQ(song.channel(0).delayed_period, 428);
    EXPECT_EQ(song.channel(0).delayed_sample, 1);
    // An arbitrary non-zero position inside sample 1: it must survive tick 1 and go back to 0 when
    // the delayed note starts.
    song.player.channels[0].position = 30;
    song.ticks(1);
    EXPECT_EQ(song.channel(0).period, 214);
    EXPECT_EQ(song.channel(0).position, 30u);
    song.ticks(1);
    EXPECT_EQ(song.channel(0).period, 428);
    EXPECT_EQ(song.channel(0).note_period, 428);
    EXPECT_EQ(song.channel(0).position, 0u);
    EXPECT_TRUE(song.channel(0).active);
}

TEST(ModuleEffects, NoteDelayBeyondTheRowNeverPlays) {
    ModuleWriter writer = with_tone();
    // A delay of 8 ticks lies beyond the last tick of the row, number 5.
    writer.note(0, 0, 0, 1, 428, 0xE, 0xD8);
    PlayingModule song(writer);
    EXPECT_EQ(heard_periods(song, 6), std::vector<int>(6, 0));
    EXPECT_FALSE(song.channel(0).active);
    // The waiting note must not carry over into the next row either.
    song.ticks(6);
    EXPECT_FALSE(song.channel(0).active);
}

TEST(ModuleEffects, NoteDelayTunesTheDelayedNote) {
    ModuleWriter writer = with_tone(15);
    // The pattern holds 428, and finetune 15 makes it 431 even though the note starts one tick
    // late.
    writer.note(0, 0, 0, 1, 428, 0xE, 0xD1);
    PlayingModule song(writer);
    EXPECT_EQ(heard_periods(song, 2), (std::vector<int>{0, 431}));
}

TEST(ModuleEffects, ExtendedCommandsAreRenumbered) {
    struct Case {
        // The last two bytes of a pattern cell. For effect 0xE the upper half of b3 picks the
        // command and only the lower half remains as parameter, so 0x0E 0x12 is a fine slide up by
        // 2. Other effects keep the whole byte, as 0x0A 0x12 shows.
        std::uint8_t b2, b3;
        int effect, parameter;
    };
    const Case cases[] = {
        {0x0E, 0x12, kEffectFineSlideUp, 2},     {0x0E, 0x6F, kEffectPatternLoop, 15},
        {0x0E, 0xD3, kEffectNoteDelay, 3},       {0x0E, 0xE1, kEffectPatternDelay, 1},
        {0x0A, 0x12, kEffectVolumeSlide, 0x12},  {0x1F, 0x7D, kEffectSetSpeed, 0x7D},
    };
    for (const Case& c : cases) {
        // The sample number is split over two bytes: its upper half is in the first, here 0x10,
        // and its lower half in the upper half of b2, so 0x1F gives sample 0x11. The lower half of
        // the first byte and the second form the period, 0x1AC = 428.
        const std::uint8_t bytes[4] = {0x11, 0xAC, c.b2, c.b3};
        ModuleNote note = read_note(bytes);
        EXPECT_EQ(note.effect, c.effect);
        EXPECT_EQ(note.parameter, c.parameter);
        EXPECT_EQ(note.period, 0x1AC);
        EXPECT_EQ(note.sample, 0x10 | (c.b2 >> 4));
    }
}

}  // namespace
}  // namespace quobble::test
