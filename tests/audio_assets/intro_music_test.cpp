// Checks on the intro's music module: a valid 31-sample four-channel "M.K."
// file that uses the effects it was written to use, plays in the game's own
// player for at least 30 seconds before it loops, and plays the same way in
// openmpt123, an independent player.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio_asset_files.h"
#include "sound/module_player.h"
#include "support/fixture_files.h"

namespace quobble::test {
namespace {

constexpr int kRate = 44100;
constexpr int kChunk = 4096;
constexpr double kLongestSong = 600.0;  // seconds; a song that runs longer never ends
constexpr int kEnvelopeWindow = kRate / 4;

std::uint32_t be16(const std::string& bytes, std::size_t at) {
    return (std::uint32_t(std::uint8_t(bytes[at])) << 8) | std::uint8_t(bytes[at + 1]);
}

// The music entry of the intro's sounds.txt, which the generated game.txt names.
std::filesystem::path intro_module_path() {
    for (const auto& entry : all_sound_entries()) {
        if (entry.folder == "intro" && entry.slot == "music") return data_folder() / "intro" / entry.file;
    }
    return {};
}

// A mono render of a whole song (left plus right) as the game's player makes it.
struct Render {
    std::vector<std::int32_t> mono;
    std::int32_t peak = 0;  // of either side
};

class IntroMusic : public testing::Test {
protected:
    void SetUp() override {
        path_ = intro_module_path();
        ASSERT_FALSE(path_.empty()) << "the intro's sounds.txt has no music line";
        bytes_ = read_bytes(path_);
        ASSERT_GE(bytes_.size(), 1084u) << path_;
        player_ = std::make_unique<ModulePlayer>();
        load_module(*player_, reinterpret_cast<const std::uint8_t*>(bytes_.data()), std::uint32_t(bytes_.size()));
    }

    // Plays the song once through with looping off, until the player stops.
    Render render_once() {
        Render render;
        start_module(*player_, false);
        // One tick per call: the call that finds the song over adds nothing,
        // so the frames kept are exactly the song's.
        std::vector<std::int32_t> left(kDefaultFramesPerTick), right(kDefaultFramesPerTick);
        while (render.mono.size() < std::size_t(kLongestSong * kRate)) {
            std::fill(left.begin(), left.end(), 0);
            std::fill(right.begin(), right.end(), 0);
            render_module(*player_, left.data(), right.data(), kDefaultFramesPerTick);
            if (!player_->playing) break;
            for (int i = 0; i < kDefaultFramesPerTick; ++i) {
                render.peak = std::max({render.peak, std::abs(left[i]), std::abs(right[i])});
                render.mono.push_back(left[i] + right[i]);
            }
        }
        return render;
    }

    std::filesystem::path path_;
    std::string bytes_;
    std::unique_ptr<ModulePlayer> player_;
};

// Title, 31 sample headers, song length, order table, "M.K.", the patterns the
// order table names and the sample data, exactly filling the file.
TEST_F(IntroMusic, IsAThirtyOneSampleFourChannelMkModule) {
    EXPECT_EQ(bytes_.substr(1080, 4), "M.K.");
    const int song_length = std::uint8_t(bytes_[950]);
    ASSERT_GE(song_length, 1);
    int highest = 0;
    for (int i = 0; i < 128; ++i) highest = std::max(highest, int(std::uint8_t(bytes_[952 + i])));
    std::size_t expected = 1084 + 1024 * std::size_t(highest + 1);
    int sounding = 0;
    for (int k = 0; k < 31; ++k) {
        const std::size_t header = 20 + 30 * std::size_t(k);
        const std::uint32_t length = be16(bytes_, header + 22) * 2;
        const std::uint32_t loop_start = be16(bytes_, header + 26) * 2;
        const std::uint32_t loop_length = be16(bytes_, header + 28) * 2;
        SCOPED_TRACE("sample " + std::to_string(k + 1));
        EXPECT_LE(std::uint8_t(bytes_[header + 25]), 64);
        if (length > 0) {
            ++sounding;
            EXPECT_LE(loop_start + loop_length, length);
        }
        expected += length;
    }
    EXPECT_GE(sounding, 4);  // a tune, a bass, chords and drums at least
    EXPECT_EQ(bytes_.size(), expected);
}

// The song shows off the classic effects: arpeggio (0xy), tone portamento
// (3xx), vibrato (4xy), volume slide (Axy) and a pattern break (Dxx), in the
// patterns it actually plays.
TEST_F(IntroMusic, PlaysArpeggioPortamentoVibratoVolumeSlidesAndAPatternBreak) {
    std::set<int> effects;
    const int song_length = std::uint8_t(bytes_[950]);
    for (int position = 0; position < song_length; ++position) {
        const std::size_t pattern = 1084 + 1024 * std::size_t(std::uint8_t(bytes_[952 + position]));
        for (std::size_t note = pattern; note < pattern + 1024; note += 4) {
            const int effect = std::uint8_t(bytes_[note + 2]) & 0x0F;
            const int parameter = std::uint8_t(bytes_[note + 3]);
            if (effect != 0 || parameter != 0) effects.insert(effect);
        }
    }
    for (int wanted : {0x0, 0x3, 0x4, 0xA, 0xD}) {
        EXPECT_TRUE(effects.count(wanted)) << "no effect " << std::hex << wanted;
    }
}

TEST_F(IntroMusic, PlaysInTheGamesPlayerForAtLeastThirtySecondsBeforeItLoops) {
    ASSERT_TRUE(player_->loaded) << path_ << " is not a module the game can load";
    const Render render = render_once();
    const double seconds = double(render.mono.size()) / kRate;
    EXPECT_FALSE(player_->playing) << "the song never ended";
    EXPECT_GE(seconds, 30.0);
    // Every sample and every channel stays inside the 16-bit range before the
    // effects are added, so the music alone never saturates.
    EXPECT_GT(render.peak, 2000);
    EXPECT_LT(render.peak, 32767);
}

// With looping on (as the intro starts it) the song goes back to its first
// position after its last one instead of stopping.
TEST_F(IntroMusic, GoesBackToItsStartWhenLooping) {
    ASSERT_TRUE(player_->loaded);
    const std::size_t once = render_once().mono.size();
    start_module(*player_, true);
    std::vector<std::int32_t> left(kChunk), right(kChunk);
    bool wrapped = false;
    int last_order = 0;
    for (std::size_t frames = 0; frames < once + 5 * kRate; frames += kChunk) {
        render_module(*player_, left.data(), right.data(), kChunk);
        if (player_->order < last_order) wrapped = true;
        last_order = player_->order;
    }
    EXPECT_TRUE(player_->playing);
    EXPECT_TRUE(wrapped);
}

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    double mean_a = 0, mean_b = 0;
    for (std::size_t i = 0; i < n; ++i) mean_a += a[i], mean_b += b[i];
    mean_a /= double(n);
    mean_b /= double(n);
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += (a[i] - mean_a) * (b[i] - mean_b);
        aa += (a[i] - mean_a) * (a[i] - mean_a);
        bb += (b[i] - mean_b) * (b[i] - mean_b);
    }
    return ab / std::sqrt(aa * bb);
}

// Loudness of each quarter second, a shape that any faithful player reproduces.
template <typename Sample>
std::vector<double> loudness_envelope(const std::vector<Sample>& samples) {
    std::vector<double> envelope;
    for (std::size_t start = 0; start + kEnvelopeWindow <= samples.size(); start += kEnvelopeWindow) {
        double sum = 0;
        for (std::size_t i = start; i < start + kEnvelopeWindow; ++i) sum += double(samples[i]) * double(samples[i]);
        envelope.push_back(std::sqrt(sum / kEnvelopeWindow));
    }
    return envelope;
}

// openmpt123 reads the module without complaint, finds the same length, and
// plays the same music: its loudness from moment to moment follows the game's
// own render closely.
TEST_F(IntroMusic, PlaysTheSameInOpenmpt123) {
    if (run_command("command -v openmpt123 >/dev/null 2>&1", nullptr) != 0) {
        GTEST_SKIP() << "openmpt123 is not installed (scripts/deps.sh installs it)";
    }
    ASSERT_TRUE(player_->loaded);
    TempFolder work;
    const auto rendered = work.path() / "intro.wav";
    std::string log;
    const int status = run_command("openmpt123 --batch --quiet --samplerate 44100 --channels 2 --no-float --force -o '" +
                                       rendered.string() + "' '" + path_.string() + "' 2>&1",
                                   &log);
    ASSERT_EQ(status, 0) << log;
    std::string lowered = log;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(lowered.find("error"), std::string::npos) << log;

    auto reference = decode_sound_file(rendered);
    ASSERT_TRUE(reference.has_value()) << "openmpt123 wrote no WAV";
    const Render ours = render_once();
    const double their_seconds = reference->seconds();
    const double our_seconds = double(ours.mono.size()) / kRate;
    EXPECT_GE(their_seconds, 30.0);
    EXPECT_NEAR(their_seconds, our_seconds, 0.3);
    EXPECT_GT(correlation(loudness_envelope(ours.mono), loudness_envelope(reference->samples)), 0.98);
}

}  // namespace
}  // namespace quobble::test
