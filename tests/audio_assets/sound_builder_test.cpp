// The sound builder run on a small folder of its own: the effects that later
// games need, a shown line with a placeholder, the cache, and the refusals.

#include <gtest/gtest.h>

#include <string>

#include "audio_asset_files.h"
#include "support/fixture_files.h"

namespace quobble::test {
namespace {

std::string builder_command(const TempFolder& work) {
    const std::string root = work.path().string();
    return "python3 '" + std::string(QUOBBLE_SOURCE_DIR) + "/assets/sound/build_sounds.py' --src '" + root +
           "/src' --out '" + root + "/out' --cache '" + root + "/cache' 2>&1";
}

TEST(SoundBuilder, MakesEffectsAndShownLinesAndThenServesThemFromItsCache) {
    TempFolder work;
    write_file(work.path() / "src" / "sounds.txt",
               "# effects for the games\n"
               "1 uncover.wav = sfx: uncover\n"
               "2 card.wav = sfx: card\n"
               "3 shot.wav = sfx: shot\n"
               "4 explosion.wav = sfx: explosion\n"
               "5 well_done.wav = text: well_done | mouth 40 ticks\n"
               "6 find.wav = text: find | mouth 45 ticks | then name\n");
    write_file(work.path() / "src" / "game.txt",
               "[text]\nwell_done = \"Well done, {troll}!\"\nfind = Can you find {troll}?\n");
    std::string log;
    ASSERT_EQ(run_command(builder_command(work), &log), 0) << log;
    EXPECT_NE(log.find("6 made"), std::string::npos) << log;

    for (const char* name : {"uncover.wav", "card.wav", "shot.wav", "explosion.wav"}) {
        SCOPED_TRACE(name);
        auto sound = decode_sound_file(work.path() / "out" / name);
        ASSERT_TRUE(sound.has_value());
        EXPECT_GT(sound->seconds(), 0.05);
        EXPECT_LT(sound->seconds(), 2.5);  // an effect, not a tune
        // made at -3 dBFS, and only ever turned down to the voice's loudness
        EXPECT_GE(peak_dbfs(sound->samples), -12.0);
        EXPECT_LE(peak_dbfs(sound->samples), -2.0);
        EXPECT_LE(loudness_lufs(sound->samples, sound->rate), -19.7);
    }
    // The troll's name is not known when the line is made: Mummy says "Well
    // done!", fitted to the 40 ticks (0.8 s) her mouth moves: a little slower
    // than the voice's own pace, and over before the mouth stops.
    auto line = decode_sound_file(work.path() / "out" / "well_done.wav");
    ASSERT_TRUE(line.has_value());
    EXPECT_GE(line->seconds(), 0.050 * 10);  // "Well done!" has 10 characters
    EXPECT_LE(line->seconds(), 0.8);
    EXPECT_NEAR(loudness_lufs(line->samples, line->rate), -20.0, 0.5);  // the voice's one loudness
    EXPECT_LE(peak_dbfs(line->samples), -0.99);
    // A line the game follows with a name is cut before the stand-in name it
    // was said with: "Can you find" alone, well under the time of the whole.
    auto lead_in = decode_sound_file(work.path() / "out" / "find.wav");
    ASSERT_TRUE(lead_in.has_value());
    EXPECT_GE(lead_in->seconds(), 0.5);
    EXPECT_LE(lead_in->seconds(), 0.9);

    const std::string first = read_bytes(work.path() / "out" / "well_done.wav");
    std::filesystem::remove(work.path() / "out" / "well_done.wav");
    log.clear();
    ASSERT_EQ(run_command(builder_command(work), &log), 0) << log;
    EXPECT_NE(log.find("0 made"), std::string::npos) << log;
    EXPECT_EQ(read_bytes(work.path() / "out" / "well_done.wav"), first);
}

struct RefusedList {
    const char* line;
    const char* complaint;
};

TEST(SoundBuilder, RefusesListsItCannotMake) {
    const RefusedList table[] = {
        {"1 x.wav = sfx: no_such_effect", "unknown effect"},
        {"1 x.wav = text: missing_key", "no [text] key"},
        {"65 x.wav = sfx: pop", "1 to 64"},
        {"music tune.wav = module: intro", ".mod"},
        {"1 ../x.wav = sfx: pop", "plain file name"},
        {"1 x.wav sfx pop", "cannot read"},
        {"music tune.mod = module: no_such_song", "song.txt"},
    };
    for (const auto& refused : table) {
        SCOPED_TRACE(refused.line);
        TempFolder work;
        write_file(work.path() / "src" / "sounds.txt", std::string(refused.line) + "\n");
        write_file(work.path() / "src" / "game.txt", "[text]\nhello = Hello!\n");
        std::string log;
        EXPECT_EQ(run_command(builder_command(work), &log), 1);
        EXPECT_NE(log.find(refused.complaint), std::string::npos) << log;
        EXPECT_FALSE(std::filesystem::exists(work.path() / "out" / "x.wav"));
    }
}

}  // namespace
}  // namespace quobble::test
