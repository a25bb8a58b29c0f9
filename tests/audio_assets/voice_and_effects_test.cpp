// Checks on the generated WAV files: Mummy's lines say their words at a child's
// pace, every sound is loud enough without clipping, and every sound fits the
// time the intro and the menu give it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "audio_asset_files.h"

namespace quobble::test {
namespace {

constexpr double kTickSeconds = 0.02;

std::vector<SoundEntry> entries_of_kinds(std::initializer_list<const char*> kinds) {
    std::vector<SoundEntry> chosen;
    for (const auto& entry : all_sound_entries()) {
        if (std::find(kinds.begin(), kinds.end(), entry.kind) != kinds.end()) chosen.push_back(entry);
    }
    return chosen;
}

std::string entry_name(const testing::TestParamInfo<SoundEntry>& info) {
    std::string name = info.param.folder + "_" + info.param.file;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// The words a voice file says, as the player would read them on screen.
std::string words_of(const SoundEntry& entry) {
    if (entry.kind == "say") return entry.argument;
    return game_txt_value(entry.folder, "text", entry.argument.c_str());
}

class GeneratedSound : public testing::TestWithParam<SoundEntry> {
protected:
    void SetUp() override {
        path_ = data_folder() / GetParam().folder / GetParam().file;
        ASSERT_TRUE(std::filesystem::exists(path_)) << path_ << " was not generated";
        auto decoded = decode_sound_file(path_);
        ASSERT_TRUE(decoded.has_value()) << path_ << " does not decode as WAV";
        sound_ = *decoded;
        ASSERT_GT(sound_.samples.size(), 0u);
    }
    std::filesystem::path path_;
    DecodedSound sound_;
};

// Every sound is written as 22050 Hz mono 16-bit integer PCM: the mixer's
// filter is meant for exactly such sounds, and the decoder keeps them as they are.
TEST_P(GeneratedSound, IsMonoSixteenBitPcmAt22050Hz) {
    auto format = wav_format(read_bytes(path_));
    ASSERT_TRUE(format.has_value());
    EXPECT_EQ(format->tag, 1);
    EXPECT_EQ(format->channels, 1);
    EXPECT_EQ(format->rate, 22050);
    EXPECT_EQ(format->bits, 16);
    EXPECT_EQ(sound_.rate, 22050);
}

// Peaks at or below -1 dBFS, clear of clipping (a clipped file would peak at
// 0 dBFS), and not a file of near-silence.
TEST_P(GeneratedSound, IsLoudButNotClipped) {
    EXPECT_LE(peak_dbfs(sound_.samples), -0.99);
    EXPECT_GE(peak_dbfs(sound_.samples), -12.0);
    EXPECT_GE(rms_dbfs(sound_.samples), -32.0);
}

constexpr double kVoiceLoudness = -20.0;  // LUFS, assets/sound/loudness.py

// Every line, Mummy's, the little troll's and the names alike, is heard at
// one loudness while speaking; no effect is louder than that, so none drowns
// out the line after it.
TEST_P(GeneratedSound, SitsAtTheVoicesLoudness) {
    const double loudness = loudness_lufs(sound_.samples, sound_.rate);
    if (GetParam().kind == "sfx") {
        EXPECT_LE(loudness, kVoiceLoudness + 0.3);
    } else {
        EXPECT_NEAR(loudness, kVoiceLoudness, 0.5);
    }
}

// Files start on the sound (leading silence is trimmed, so a sound is heard
// when the script plays it) and begin and end near zero, so none clicks.
TEST_P(GeneratedSound, StartsAtOnceWithoutAClick) {
    EXPECT_LT(seconds_to_first(sound_.samples, sound_.rate, -50.0), 0.03);
    EXPECT_LT(std::abs(int(sound_.samples.front())), 330);  // below -40 dBFS
    EXPECT_LT(std::abs(int(sound_.samples.back())), 330);
}

INSTANTIATE_TEST_SUITE_P(AllFolders, GeneratedSound, testing::ValuesIn(entries_of_kinds({"say", "text", "troll", "sfx"})),
                         entry_name);

class VoiceLine : public GeneratedSound {};

// A line of n characters lasts roughly 60 to 110 ms per character: a file much
// shorter or longer than that is not saying this line, or says it at a pace
// that does not go with the mouth (3 to 5 ticks per character) or that a small
// child cannot follow. Every file also holds 40 ms of lead-in and tail around
// the words, which matters only for single short names.
constexpr double kEdgesSeconds = 0.040;

// A voice may end this long before its mouth stops, no longer.
constexpr double kMouthEarliestEnd = 0.35;

// How long Mummy's mouth moves while the line plays (its sounds.txt note), or 0.
double mouth_seconds(const SoundEntry& entry) {
    const double ticks = entry.mouth_per_char ? entry.mouth_ticks * double(words_of(entry).size()) : entry.mouth_ticks;
    return ticks * kTickSeconds;
}

// A line fitted to its mouth's time is held to that instead where the mouth
// is quicker or slower than 60 to 110 ms a character (a line at 3 ticks a
// character, or a short greeting given 80 ticks; see EndsAsTheMouthStops).
// A single word, a troll's name, is said at the voice's own pace, which draws
// out a short name of two syllables ("Bodo") beyond 110 ms a character.
constexpr double kWordSecondsPerCharacter = 0.150;

TEST_P(VoiceLine, LastsSixtyToHundredTenMillisecondsPerCharacter) {
    const std::string spoken = spoken_text(words_of(GetParam()));
    ASSERT_FALSE(spoken.empty()) << "no words for " << GetParam().file;
    const double characters = double(spoken.size());
    const double mouth = mouth_seconds(GetParam());
    const bool one_word = spoken.find(' ') == std::string::npos;
    const double shortest = mouth > 0.0 ? std::min(0.060 * characters, mouth - kMouthEarliestEnd) : 0.060 * characters;
    const double longest = std::max((one_word ? kWordSecondsPerCharacter : 0.110) * characters + kEdgesSeconds, mouth);
    EXPECT_GE(sound_.seconds(), shortest) << '"' << spoken << '"';
    EXPECT_LE(sound_.seconds(), longest) << '"' << spoken << '"';
}

// Mummy's voice ends as her mouth stops: not after it (the mouth would stop
// mid-word) and not long before (the mouth would go on talking in silence).
// A single word, a troll's name above all, is said at the voice's own pace
// even when that runs a little past the mouth, so only lines of several words
// are held to it.
TEST_P(VoiceLine, EndsAsTheMouthStops) {
    const SoundEntry& entry = GetParam();
    const std::string spoken = spoken_text(words_of(entry));
    if (entry.mouth_ticks == 0 || spoken.find(' ') == std::string::npos) GTEST_SKIP() << "no mouth time or one word";
    EXPECT_LE(sound_.seconds(), mouth_seconds(entry)) << '"' << spoken << '"';
    EXPECT_GE(sound_.seconds(), mouth_seconds(entry) - kMouthEarliestEnd) << '"' << spoken << '"';
}

// Every line Mummy says in the games and the menu says how long her mouth moves for it.
TEST(VoiceLines, EveryLineOfTheMenuAndChaseKnowsItsMouthTime) {
    for (const auto& entry : entries_of_kinds({"say", "text"})) {
        if (entry.folder == "title" || entry.folder == "chase") {
            EXPECT_GT(entry.mouth_ticks, 0) << entry.folder << '/' << entry.file;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllFolders, VoiceLine, testing::ValuesIn(entries_of_kinds({"say", "text"})), entry_name);

// No two different lines share one recording: each file was made from its own words.
TEST(VoiceLines, DifferentWordsGiveDifferentRecordings) {
    std::map<std::vector<std::int16_t>, std::string> said_by;
    int lines = 0;
    for (const auto& entry : entries_of_kinds({"say", "text"})) {
        auto sound = decode_sound_file(data_folder() / entry.folder / entry.file);
        ASSERT_TRUE(sound.has_value()) << entry.folder << '/' << entry.file;
        const std::string words = spoken_text(words_of(entry));
        auto [place, fresh] = said_by.emplace(sound->samples, words);
        EXPECT_TRUE(fresh || place->second == words)
            << entry.folder << '/' << entry.file << " (\"" << words << "\") sounds exactly like \"" << place->second << '"';
        ++lines;
    }
    EXPECT_GE(lines, 10);  // the menu's lines at least
}

struct TimedSound {
    const char* folder;
    int number;
    int ticks;  // the time the script gives the sound before it moves on
};

// Each sound must be over before the script goes on: the intro holds each
// credit page for a set time, and the menu gives each greeting line a fixed
// length and follows each announcement with an 80-tick wait.
TEST(SoundTiming, EverySoundFitsTheTimeItsScriptGivesIt) {
    const TimedSound table[] = {
        {"intro", 1, 150}, {"intro", 2, 130}, {"intro", 3, 130}, {"intro", 4, 150},
        {"intro", 5, 200}, {"intro", 6, 180}, {"intro", 7, 120}, {"intro", 8, 150},
        {"title", 6, 80},  {"title", 7, 100}, {"title", 8, 100},
        {"title", 5, 80},  {"title", 1, 80},  {"title", 9, 80},  {"title", 2, 80},
        {"title", 3, 80},  {"title", 13, 80}, {"title", 4, 80},
    };
    for (const auto& timed : table) {
        SCOPED_TRACE(std::string(timed.folder) + " sound " + std::to_string(timed.number));
        auto entry = find_entry(timed.folder, timed.number);
        ASSERT_TRUE(entry.has_value()) << "no sounds.txt entry";
        auto sound = decode_sound_file(data_folder() / timed.folder / entry->file);
        ASSERT_TRUE(sound.has_value());
        EXPECT_LT(sound->seconds(), timed.ticks * kTickSeconds);
    }
}

// The generated game.txt names every numbered sound of sounds.txt under
// [sounds], as the game loads them, and the intro's music under [settings].
TEST(SoundTiming, GameTxtNamesEverySoundFile) {
    auto entries = all_sound_entries();
    ASSERT_GE(entries.size(), 19u);  // the intro's 8 chimes and tune, the menu's 10 lines
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.folder + " " + entry.slot);
        if (entry.slot == "music") {
            EXPECT_EQ(game_txt_value(entry.folder, "settings", "music"), entry.file);
        } else {
            EXPECT_EQ(game_txt_value(entry.folder, "sounds", std::to_string(entry.number()).c_str()), entry.file);
        }
    }
}

}  // namespace
}  // namespace quobble::test
