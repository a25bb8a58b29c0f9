// The player against a reference tracker player: modules composed here are
// rendered by both, and the notes' onsets and pitches must agree.
//
// The reference is openmpt123 with linear interpolation, no volume ramping and
// no dither. Tolerances: onsets within 1 ms (44 frames), pitches within 0.5 %
// (about 9 cents) per tick, levels within 3 %. The test fails, and does not
// skip, when openmpt123 is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "module/audio_analysis.h"
#include "module/module_fixture.h"
#include "module/module_writer.h"
#include "sound/module_player.h"

namespace quobble::test {
namespace {

constexpr int kTick = 882;
constexpr int kOnsetTolerance = 44;
constexpr double kPitchTolerance = 0.005;
constexpr double kLevelTolerance = 0.03;

struct Renders {
    Signal ours;
    Signal theirs;
};

// A folder of its own for each test process (several builds may run the
// tests at once).
std::filesystem::path scratch_folder() {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("quobble_module_reference_" + std::to_string(::getpid()) + "_" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    return folder;
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Renders until the song ends (it does not loop), at most `max_frames`: the
// rest of each tick at once, then one frame, which starts the next tick or
// finds that the song has ended and renders nothing.
Signal render_ours(const ModuleWriter& writer, int max_frames) {
    PlayingModule song(writer, false);
    std::vector<std::int32_t> left, right;
    while (song.player.playing && static_cast<int>(left.size()) < max_frames) {
        std::size_t done = left.size();
        std::size_t n = song.player.frames_left > 0 ? static_cast<std::size_t>(song.player.frames_left) : 1;
        left.resize(done + n, 0);
        right.resize(done + n, 0);
        render_module(song.player, left.data() + done, right.data() + done, static_cast<std::int32_t>(n));
        if (!song.player.playing) {
            left.resize(done);
            right.resize(done);
        }
    }
    return mono_of(left, right);
}

Signal render_reference(const ModuleWriter& writer) {
    std::filesystem::path folder = scratch_folder();
    std::filesystem::path module = folder / "song.mod";
    std::vector<std::uint8_t> bytes = writer.bytes();
    std::ofstream(module, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
    std::string command = "openmpt123 --render --quiet --force --samplerate 44100 --no-float --dither 0 --filter 2 "
                          "--ramping 0 --ctl render.resampler.emulate_amiga=0 --end-time 120 -- '" +
                          module.string() + "' > '" + (folder / "log.txt").string() + "' 2>&1";
    int status = std::system(command.c_str());
    if (status != 0) {
        ADD_FAILURE() << "openmpt123 failed (status " << status << "); these tests need it.\n"
                      << command << "\n" << read_text(folder / "log.txt");
        std::filesystem::remove_all(folder);
        return {};
    }
    int rate = 0;
    Signal signal = read_wav_mono(module.string() + ".wav", &rate);
    EXPECT_EQ(rate, 44100);
    std::filesystem::remove_all(folder);
    return signal;
}

// Both renders of a song that ends. The reference may run on a little past
// the song's end; that part is left out.
Renders render_both(const ModuleWriter& writer, int max_frames = 44100 * 30) {
    Renders renders{render_ours(writer, max_frames), render_reference(writer)};
    if (renders.theirs.size() > renders.ours.size()) renders.theirs.resize(renders.ours.size());
    return renders;
}

// Both renders are there and equally long (the reference's cut to ours).
bool rendered(const Renders& renders) {
    return !renders.ours.empty() && renders.theirs.size() == renders.ours.size();
}

void expect_same_onsets(const Renders& renders) {
    std::vector<int> ours = find_onsets(renders.ours);
    std::vector<int> theirs = find_onsets(renders.theirs);
    ASSERT_EQ(ours.size(), theirs.size()) << ::testing::PrintToString(ours) << " vs " << ::testing::PrintToString(theirs);
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_NEAR(ours[i], theirs[i], kOnsetTolerance) << "onset " << i << " (tick " << ours[i] / double(kTick) << ")";
    }
}

// Pitch tick by tick over ticks [first, first + count), each measured inside
// the tick with a margin at both ends.
void expect_same_pitch(const Renders& renders, int first, int count, int tick_frames = kTick) {
    for (int t = first; t < first + count; ++t) {
        int begin = t * tick_frames + 40, end = (t + 1) * tick_frames - 40;
        double ours = frequency_between(renders.ours, begin, end);
        double theirs = frequency_between(renders.theirs, begin, end);
        ASSERT_GT(ours, 0) << "tick " << t;
        EXPECT_NEAR(ours / theirs, 1.0, kPitchTolerance) << "tick " << t << ": " << ours << " Hz vs " << theirs << " Hz";
    }
}

// The pitch of a steady note over whole ticks [first, last).
void expect_same_steady_pitch(const Renders& renders, int first, int last) {
    double ours = frequency_between(renders.ours, first * kTick, last * kTick);
    double theirs = frequency_between(renders.theirs, first * kTick, last * kTick);
    ASSERT_GT(ours, 0) << "ticks " << first << ".." << last;
    EXPECT_NEAR(ours / theirs, 1.0, kPitchTolerance) << "ticks " << first << ".." << last << ": " << ours
                                                     << " Hz vs " << theirs << " Hz";
}

// The level at the end of tick t: the peak of its last 46 frames, which
// always hold a crest of the 85-frame cycle of period 428. (The reference
// glides into and out of tremolo volumes over a whole tick instead of
// stepping at the tick's start; at the tick's end both have arrived.)
double end_of_tick_level(const Signal& signal, int tick) {
    double peak = 0;
    for (int i = (tick + 1) * kTick - 47; i < (tick + 1) * kTick - 1; ++i) {
        peak = std::max(peak, std::fabs(signal[static_cast<std::size_t>(i)]));
    }
    return peak;
}

// Levels tick by tick, relative to the level of tick `reference`.
void expect_same_levels(const Renders& renders, int reference, int first, int count) {
    double ours_ref = end_of_tick_level(renders.ours, reference);
    double theirs_ref = end_of_tick_level(renders.theirs, reference);
    for (int t = first; t < first + count; ++t) {
        double ours = end_of_tick_level(renders.ours, t) / ours_ref;
        double theirs = end_of_tick_level(renders.theirs, t) / theirs_ref;
        EXPECT_NEAR(ours, theirs, kLevelTolerance) << "tick " << t;
    }
}

// Sample 1: a 16-byte sine cycle, looped: 3546895 / (period x 16) Hz.
// Sample 2: the same with finetune -3. Sample 3: 20 cycles, not looped.
// Sample 4: 256 bytes of silence, then 20 cycles.
// Periods are those of the tracker's notes: the reference reads a period as
// the nearest note. Row 0 of channel 2 sets the tempo the song has anyway
// (F7D): a module without any such command looks older to the reference,
// which then plays pattern breaks as an older tracker did (always to row 0).
ModuleWriter with_instruments() {
    ModuleWriter writer;
    writer.note(0, 0, 2, 0, 0, 0xF, 0x7D);
    std::vector<std::int8_t> cycle = sine_cycle(16, 110);
    writer.looped_sample(1, cycle, 0, 16);
    writer.looped_sample(2, cycle, 0, 16).finetune = 13;
    std::vector<std::int8_t> burst;
    for (int i = 0; i < 20; ++i) burst.insert(burst.end(), cycle.begin(), cycle.end());
    writer.sample(3, burst);
    // 256 silent bytes, then the burst. Sized once up front: inserting into the
    // filled vector sets off GCC 12's false -Warray-bounds at -O3.
    std::vector<std::int8_t> late(256 + burst.size(), 0);
    std::copy(burst.begin(), burst.end(), late.begin() + 256);
    writer.sample(4, late);
    return writer;
}

// Puts a note on `row` and a cut (C00) on `row + length`.
void note_and_cut(ModuleWriter& writer, int pattern, int row, int length, int channel, int sample, int period,
                  int effect = 0, int parameter = 0) {
    writer.note(pattern, row, channel, sample, period, effect, parameter);
    writer.note(pattern, row + length, channel, 0, 0, 0xC, 0);
}

TEST(ModuleReference, NotesAndFinetune) {
    ModuleWriter writer = with_instruments();
    const int periods[] = {856, 428, 214, 113, 1712, 320};
    for (int i = 0; i < 6; ++i) note_and_cut(writer, 0, 4 * i, 3, i % 4, 1, periods[i]);
    note_and_cut(writer, 0, 24, 3, 1, 2, 428);
    note_and_cut(writer, 0, 28, 3, 2, 2, 856);
    writer.note(0, 32, 0, 0, 0, 0xD, 0);
    Renders renders = render_both(writer);
    ASSERT_TRUE(rendered(renders)) << renders.ours.size() << " frames vs " << renders.theirs.size();
    expect_same_onsets(renders);
    for (int i = 0; i < 8; ++i) expect_same_steady_pitch(renders, 24 * i + 1, 24 * i + 17);
}

// The reference sets a new tempo from the second tick of its row (as the
// original tracker did); this player from the row's first tick. So each tempo
// change moves the later onsets by the difference of one tick's length.
TEST(ModuleReference, SpeedsAndTempos) {
    ModuleWriter writer = with_instruments();
    const int settings[] = {0x03, 0x4B, 0x0A, 0x96, 0x01, 0x7D, 0x02, 0x40, 0x06};
    std::vector<int> shifts;  // ours minus theirs, for the onset on each row
    int shift = 0, frames_per_tick = kTick;
    int row = 0;
    for (int parameter : settings) {
        writer.note(0, row, 1, 0, 0, 0xF, parameter);
        note_and_cut(writer, 0, row, 2, 0, 1, 428);
        shifts.push_back(shift);
        if (parameter >= 32) {
            int tempo_frames = 220500 / (2 * parameter);
            shift += tempo_frames - frames_per_tick;
            frames_per_tick = tempo_frames;
        }
        row += 4;
    }
    writer.note(0, row, 0, 0, 0, 0xD, 0);
    Renders renders = render_both(writer);
    ASSERT_TRUE(rendered(renders)) << renders.ours.size() << " frames vs " << renders.theirs.size();
    std::vector<int> ours = find_onsets(renders.ours);
    std::vector<int> theirs = find_onsets(renders.theirs);
    ASSERT_EQ(ours.size(), shifts.size());
    ASSERT_EQ(theirs.size(), shifts.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_NEAR(ours[i] - shifts[i], theirs[i], kOnsetTolerance) << "onset " << i;
    }
}

TEST(ModuleReference, BreaksAndJumps) {
    ModuleWriter writer = with_instruments();
    writer.orders({0, 1, 2, 3});
    note_and_cut(writer, 0, 0, 1, 0, 1, 428);
    note_and_cut(writer, 0, 2, 1, 0, 1, 381);
    writer.note(0, 3, 1, 0, 0, 0xD, 0x10);   // to row 10 of position 1
    note_and_cut(writer, 1, 10, 1, 0, 1, 320);
    writer.note(1, 12, 2, 0, 0, 0xB, 3);     // to position 3, skipping 2
    note_and_cut(writer, 2, 0, 1, 0, 1, 856);
    note_and_cut(writer, 3, 0, 1, 0, 1, 285);
    writer.note(3, 2, 1, 0, 0, 0xB, 3);      // a jump and a break together
    writer.note(3, 2, 2, 0, 0, 0xD, 0x62);
    note_and_cut(writer, 3, 62, 1, 0, 1, 226);
    Renders renders = render_both(writer);
    ASSERT_TRUE(rendered(renders)) << renders.ours.size() << " frames vs " << renders.theirs.size();
    expect_same_onsets(renders);
    std::vector<int> onsets = find_onsets(renders.ours);
    ASSERT_EQ(onsets.size(), 5u);
    for (int onset : onsets) expect_same_pitch(renders, onset / kTick + 1, 4);
}

TEST(ModuleReference, PatternLoop) {
    ModuleWriter writer = with_instruments();
    writer.extended(0, 1, 1, 6, 0);
    note_and_cut(writer, 0, 1, 1, 0, 1, 428);
    note_and_cut(writer, 0, 3, 1, 0, 1, 320);
    writer.extended(0, 4, 1, 6, 2);
    note_and_cut(writer, 0, 6, 1, 0, 1, 214);
    writer.note(0, 8, 1, 0, 0, 0xD, 0);
    Renders renders = render_both(writer);
    ASSERT_TRUE(rendered(renders)) << renders.ours.size() << " frames vs " << renders.theirs.size();
    expect_same_onsets(renders);
    EXPECT_EQ(find_onsets(renders.ours).size(), 7u);
}

TEST(ModuleReference, PatternDelay) {
    ModuleWriter writer = with_instruments();
    writer.note(0, 0, 0, 1, 428, 0x2, 4);    // slides on through the held row
    writer.extended(0, 0, 3, 14, 2);
    writer.note(0, 1, 0, 0, 0, 0xC, 0);
    note_and_cut(writer, 0, 2, 1, 0, 1, 302);
    writer.extended(0, 3, 3, 14, 1);
    note_and_cut(writer, 0, 4, 1, 0, 1, 214);
    writer.note(0, 6, 1, 0, 0, 0xD, 0);
    Renders renders = render_both(writer);
    ASSERT_TRUE(rendered(renders)) << renders.ours.size() << " frames vs " << renders.theirs.size();
    expect_same_onsets(renders);
    expect_same_pitch(renders, 0, 18);
    expect_same_pitch(renders, 24, 5);
}

// A fine slide on a held row applies once a pass: the pitch steps down at
// ticks 0, 6 and 12, and the slide down runs on the other ticks of each pass.
TEST(ModuleReference, PatternDelayWithFineSlide) {
    ModuleWriter writer = with_instruments();
    writer.note(0, 0, 0, 1, 428);
    writer.extended(0, 0, 0, 2, 8);
    writer.extended(0, 0, 3, 14, 2);
    writer.note(0, 1, 0, 0, 0, 0x2, 2);
    writer.extended(0, 1, 3, 14, 1);
    writer.note(0, 2, 0, 0, 0, 0xC, 0);
    writer.note(0, 3, 1, 0, 0, 0xD, 0);
    Renders renders = render_both(writer);
    ASSERT_TRUE(rendered(renders)) << renders.ours.size() << " frames vs " << renders.theirs.size();
    expect_same_pitch(renders, 0, 30);
}

// A note delay on a held row starts its note on every pass.
TEST(ModuleReference, PatternDelayWithNoteDelay) {
    ModuleWriter writer = with_instruments();
    writer.note(0, 0, 1, 3, 214, 0xE, 0xD2);
    writer.extended(0, 0, 3, 14, 2);
    writer.note(0, 1, 1, 0, 0, 0xD, 0);
    Renders renders = render_both(writer);
    ASSERT_TRUE(rendered(renders)) << renders.ours.size() << " frames vs " << renders.theirs.size();
    expect_same_onsets(renders);
    EXPECT_EQ(find_onsets(renders.ours), (std::vector<int>{2 * kTick + 1, 8 * kTick + 1, 14 * kTick + 1}));
}

TEST(ModuleReference, NoteCutAndNoteDelay) {
    ModuleWriter writer = with_instruments();
    writer.note(0, 0, 0, 1, 428, 0xE, 0xC3);
    writer.note(0, 2, 0, 1, 320, 0xE, 0xD3);
    writer.note(0, 3, 0, 0, 0, 0xC, 0);
    writer.note(0, 5, 0, 1, 320, 0xE, 0xD8);  // never plays
    writer.note(0, 7, 0, 1, 214, 0xE, 0xC0 | 5);
    writer.note(0, 9, 0, 0, 0, 0xD, 0);
    Renders renders = render_both(writer);
    ASSERT_TRUE(rendered(renders)) << renders.ours.size() << " frames vs " << renders.theirs.size();
    expect_same_onsets(renders);
    EXPECT_EQ(find_onsets(renders.ours).size(), 3u);
    // the cut notes end at their tick
    EXPECT_LT(level_between(renders.ours, 3 * kTick + 40, 6 * kTick), 1.0);
    EXPECT_LT(level_between(renders.theirs, 3 * kTick + 40, 6 * kTick), 1.0);
}

TEST(ModuleReference, Slides) {
    ModuleWriter writer = with_instruments();
    writer.note(0, 0, 0, 1, 428, 0x1, 6);
    writer.note(0, 1, 0, 0, 0, 0x1, 40);     // runs into the 113 limit
    writer.note(0, 2, 0, 1, 428, 0x2, 20);
    writer.note(0, 3, 0, 0, 0, 0x2, 80);     // runs into the 856 limit
    writer.note(0, 4, 0, 1, 214, 0x0, 0);
    writer.note(0, 5, 0, 0, 428, 0x3, 12);
    writer.note(0, 6, 0, 0, 0, 0x3, 0);
    writer.note(0, 7, 0, 0, 160, 0x5, 0x02);
    writer.note(0, 8, 0, 0, 0, 0xD, 0);
    Renders renders = render_both(writer);
    ASSERT_TRUE(rendered(renders)) << renders.ours.size() << " frames vs " << renders.theirs.size();
    expect_same_pitch(renders, 0, 48);
}

TEST(ModuleReference, ArpeggioAndVibrato) {
    ModuleWriter writer = with_instruments();
    writer.note(0, 0, 0, 1, 428, 0x0, 0x47);
    writer.note(0, 1, 0, 0, 0, 0x0, 0x3C);
    writer.note(0, 2, 0, 1, 254, 0x0, 0xC5);  // beyond the top of the table on some ticks
    writer.note(0, 3, 0, 1, 428, 0x4, 0x48);
    writer.note(0, 4, 0, 0, 0, 0x4, 0xAF);
    writer.note(0, 5, 0, 0, 0, 0x4, 0x00);
    writer.note(0, 6, 0, 0, 0, 0x6, 0x01);
    writer.note(0, 7, 0, 0, 0, 0xD, 0);
    Renders renders = render_both(writer);
    ASSERT_TRUE(rendered(renders)) << renders.ours.size() << " frames vs " << renders.theirs.size();
    expect_same_pitch(renders, 0, 42);
}

TEST(ModuleReference, RetriggerAndSampleOffset) {
    ModuleWriter writer = with_instruments();
    writer.note(0, 0, 0, 3, 428, 0xE, 0x93);
    writer.note(0, 2, 0, 4, 428);
    writer.note(0, 4, 0, 4, 428, 0x9, 0x01);
    writer.note(0, 6, 0, 4, 428, 0x9, 0x00);
    writer.note(0, 8, 0, 3, 428, 0x9, 0x02);  // offset 512: past the end, silent
    writer.note(0, 10, 0, 0, 0, 0xD, 0);
    Renders renders = render_both(writer);
    ASSERT_TRUE(rendered(renders)) << renders.ours.size() << " frames vs " << renders.theirs.size();
    expect_same_onsets(renders);
    EXPECT_EQ(find_onsets(renders.ours).size(), 5u);
}

// Slides, set volume, fine slides, then a row of tremolo and a plain row after
// it. (Only the first tremolo row is compared: on the first tick of a row that
// goes on with the tremolo, the reference applies it too, while this player
// plays the plain volume there, as the original tracker did.)
TEST(ModuleReference, VolumeEffects) {
    ModuleWriter writer = with_instruments();
    writer.note(0, 0, 0, 1, 428, 0xA, 0x04);
    writer.note(0, 1, 0, 0, 0, 0xA, 0x30);
    writer.note(0, 2, 0, 0, 0, 0xC, 0x20);
    writer.note(0, 3, 0, 0, 0, 0xE, 0xA8);
    writer.note(0, 4, 0, 0, 0, 0xE, 0xBF);
    writer.note(0, 5, 0, 0, 0, 0x7, 0x48);
    writer.note(0, 7, 0, 0, 0, 0xD, 0);
    Renders renders = render_both(writer);
    ASSERT_TRUE(rendered(renders)) << renders.ours.size() << " frames vs " << renders.theirs.size();
    expect_same_levels(renders, 0, 1, 41);
}

}  // namespace
}  // namespace quobble::test
