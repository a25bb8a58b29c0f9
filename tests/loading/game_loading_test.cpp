// Game loading on small fixture folders: what one call fills, what it skips
// silently, and what ends the game.
#include <gtest/gtest.h>

#include <string>

#include "engine/game_loading.h"
#include "engine/engine.h"
#include "support/engine_fixture.h"
#include "support/fixture_files.h"

namespace quobble::test {
namespace {

// The table `load()` uses when a test names none. `SetUp` writes `board.png`, so a default load
// that turns fatal does so for some other reason.
constexpr PictureEntry kBoard[] = {{14, "board.png"}};

// Each test gets its own temporary data folder and an engine pointed at it. `game.txt` is
// deliberately not part of the setup: a test has to write one before `load()`, or the load is
// fatal. `data_` is declared before `engine_`, so the engine is destroyed while its folder still
// exists.
class GameLoading : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = make_engine(data_.str());
        // The size matters to the tests that count memory: 100 x 50 pixels of 4 bytes are 20000
        // bytes decoded.
        write_solid_png(folder() / "board.png", 100, 50, 0xFF112233u);
    }
    std::filesystem::path folder() const { return data_.path() / "game"; }
    void write_game_txt(const std::string& text) { write_file(folder() / "game.txt", text); }
    // Loads the fixture folder inside a game fiber, as a script would.
    void load(const PictureEntry* pictures = kBoard, std::int32_t count = 1) {
        // `count` has to match the table passed in, since the pointer carries no length. Failures
        // don't come back as a result; callers look at `engine_->fatal` afterwards.
        run_in_fiber(*engine_, [&](Engine& engine) { load_game_assets(engine, "game", pictures, count); });
    }
    TempFolder data_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(GameLoading, FillsPicturesFrameImagesUpToTheFirstGapSoundsAndConfig) {
    write_game_txt("[text]\nhello = Hi\n");
    // Each image is as wide as its number, so a frame's width tells which file it came from.
    // Leaving out 6 makes the gap.
    for (int k : {1, 2, 3, 4, 5, 7}) {
        write_solid_png(folder() / ("sprites/0" + std::to_string(k) + ".png"), k, 2, 0xFF000000u);
    }
    load();
    ASSERT_FALSE(engine_->fatal.raised) << engine_->fatal.message;
    const Screens& screens = engine_->rt.screens;
    EXPECT_TRUE(screens.pictures[14].loaded);
    EXPECT_EQ(screens.pictures[14].image.width, 100);
    EXPECT_EQ(screens.pictures[14].image.pixels[0], 0xFF112233u);
    EXPECT_EQ(screens.frame_count, 5);  // 07.png after the gap is never read
    EXPECT_EQ(screens.frames[5].width, 5);
    EXPECT_STREQ(find_value(engine_->assets.config, "text", "hello"), "Hi");
    EXPECT_STREQ(engine_->assets.folder, "game");
}

TEST_F(GameLoading, SoundKeysNameTheirSlotByTheirFirstNumber) {
    // Each file holds a single sample equal to its own number, so the first sample in a slot shows
    // which file filled it.
    for (int n : {1, 2, 3, 4}) write_wav(folder() / numbered("s", n, ".wav"), 8000, {static_cast<std::int16_t>(n)});
    // Three keys compete for slot 3. The keys 0, 65, -1 and none all name a good file, so only the
    // key can be why they fill nothing.
    write_game_txt(
        "[sounds]\n3 = s1.wav\nsound3 = s2.wav\n03 = s3.wav\n0 = s4.wav\n65 = s4.wav\n-1 = s4.wav\nnone = s4.wav\n"
        "7 = missing.wav\n8 = game.txt\n12 = s4.wav\n");
    load();
    const GameAssets& assets = engine_->assets;
    ASSERT_NE(assets.sounds[3].samples, nullptr);
    EXPECT_EQ(assets.sounds[3].samples[0], 3);  // the last of "3", "sound3" and "03" wins
    EXPECT_EQ(assets.sounds[3].rate, 8000);
    EXPECT_EQ(assets.sounds[7].samples, nullptr);  // missing file
    EXPECT_EQ(assets.sounds[8].samples, nullptr);  // not a WAV
    ASSERT_NE(assets.sounds[12].samples, nullptr);
    // Counting over the whole table shows that a refused key didn't land in another slot, such as
    // -1 being taken as 1. Only slots 3 and 12 may be filled.
    int filled = 0;
    for (const SoundSlot& slot : assets.sounds) filled += slot.samples != nullptr;
    EXPECT_EQ(filled, 2);
}

TEST_F(GameLoading, MusicIsHandedToThePlayerButNotStartedAndAMissingFileLeavesItUnloaded) {
    // `game.txt` itself is required, but a music file it names is not: the load carries on without
    // it.
    write_game_txt("[settings]\nmusic = nothing_here.mod\n");
    load();
    EXPECT_FALSE(engine_->fatal.raised);
    EXPECT_FALSE(engine_->audio.module.loaded);
    EXPECT_FALSE(engine_->audio.module.playing);
}

TEST_F(GameLoading, ASecondLoadSilencesAndResetsEverything) {
    write_wav(folder() / "s.wav", 22050, std::vector<std::int16_t>(1000, 500));
    write_game_txt("[sounds]\n1 = s.wav\n");
    load();
    // Moves each piece of state away from what a load should leave behind, so the checks after the
    // second load can't pass on untouched values.
    run_in_fiber(*engine_, [](Engine& engine) {
        play_sound(engine, 1);
        show_sprite(engine.rt, 3, 10, 10, 1);
        set_zone(engine.rt, 4, 0, 0, 10, 10);
        fade_out(engine.rt, 2);
        set_yield_interval(engine, 40);
    });
    // Without this check, a sound that never started would look the same as one the second load
    // silenced.
    ASSERT_TRUE(engine_->audio.mixer.current.active);
    const std::int32_t ticks_before = engine_->rt.screens.tick_counter;
    // The same engine loads again here; a new one would prove nothing about resetting.
    load();
    EXPECT_FALSE(engine_->audio.mixer.current.active);
    EXPECT_FALSE(engine_->rt.sprites.sprites[3].shown);
    EXPECT_FALSE(zone_is_set(engine_->rt, 4));
    EXPECT_FALSE(engine_->rt.screens.fade.active);
    EXPECT_EQ(engine_->rt.screens.fade.step, 0);
    EXPECT_EQ(engine_->clock.yield_interval, 1);
    EXPECT_TRUE(engine_->rt.pointer.shown);
    EXPECT_EQ(engine_->rt.screens.tick_counter, ticks_before);  // not reset by a load
    // Silencing drops the playing voice, not the sound: slot 1 is filled again from the same
    // `game.txt`.
    EXPECT_NE(engine_->assets.sounds[1].samples, nullptr);
}

const char* const kHint = "\n\nUnzip the whole Quobble folder first; the data folder must stay next to Quobble.exe.";

TEST_F(GameLoading, AMissingGameTxtIsFatalWithItsPath) {
    // The board is in place and `game.txt` was never written, so the text file is the one thing
    // missing. The path in the message starts at `data/`, not at the temporary folder.
    load();
    ASSERT_TRUE(engine_->fatal.raised);
    EXPECT_EQ(std::string(engine_->fatal.message), std::string("Can't find this file:\n\ndata/game/game.txt") + kHint);
}

TEST_F(GameLoading, AMissingOrBrokenPictureIsFatal) {
    write_game_txt("[text]\n");
    const PictureEntry missing[] = {{14, "nope.png"}};
    load(missing, 1);
    ASSERT_TRUE(engine_->fatal.raised);
    EXPECT_EQ(std::string(engine_->fatal.message), std::string("Can't find this file:\n\ndata/game/nope.png") + kHint);

    // The first load left `fatal` raised, so a fresh engine is needed for the flag and message to
    // belong to the second failure.
    engine_ = make_engine(data_.str());
    write_file(folder() / "broken.png", "not a picture");
    const PictureEntry broken[] = {{14, "broken.png"}};
    load(broken, 1);
    ASSERT_TRUE(engine_->fatal.raised);
    EXPECT_EQ(std::string(engine_->fatal.message),
              std::string("This picture couldn't be read (it should be a PNG):\n\ndata/game/broken.png") + kHint);
}

// game.txt and the music stay whole in memory while the game runs, outside
// the budget, so each has a small limit of its own: one byte more and the file
// is not read, as if missing.
TEST_F(GameLoading, GameTextAndMusicAreReadOnlyWithinTheirLimits) {
    for (const std::uint32_t extra : {0u, 1u}) {
        SCOPED_TRACE(extra);
        engine_ = make_engine(data_.str());
        // The content is no real module, so the checks below look at the stored bytes and their
        // size, not at whether the player accepted them.
        write_file(folder() / "music.mod", std::string(kMaxMusicSize + extra, 'm'));
        const std::string text = "[settings]\nmusic = music.mod\n#";
        // The padding fills up the line begun with `#`, bringing the file to exactly
        // `kMaxGameTextSize + extra` bytes without adding a setting.
        write_game_txt(text + std::string(kMaxGameTextSize - text.size() + extra, 'x'));
        load();
        EXPECT_EQ(engine_->fatal.raised, extra != 0);
        if (extra == 0) {
            EXPECT_NE(engine_->assets.music, nullptr);
            EXPECT_EQ(engine_->assets.music_size, kMaxMusicSize);
            continue;
        }
        EXPECT_EQ(std::string(engine_->fatal.message), std::string("Can't find this file:\n\ndata/game/game.txt") + kHint);
        // The oversized `game.txt` ended the load above, which says nothing about the music. A
        // short one now leaves the music, still one byte over its limit, as the only oversized
        // file, and that is not fatal.
        engine_ = make_engine(data_.str());
        write_game_txt("[settings]\nmusic = music.mod\n");
        load();
        EXPECT_FALSE(engine_->fatal.raised);
        EXPECT_EQ(engine_->assets.music, nullptr);
    }
}

TEST_F(GameLoading, PictureSlotsAboveFifteenLoadButKeepNothing) {
    write_game_txt("[text]\n");
    // The slot out of range comes first, so slot 2 being filled also shows that the load goes on
    // past it.
    const PictureEntry table[] = {{16, "board.png"}, {2, "board.png"}};
    load(table, 2);
    EXPECT_FALSE(engine_->fatal.raised);
    for (int slot = 0; slot < kPictureSlots; ++slot) {
        EXPECT_EQ(engine_->rt.screens.pictures[slot].loaded, slot == 2) << slot;
    }
}

TEST_F(GameLoading, ASlotNamedAgainReleasesItsEarlierSoundAtOnce) {
    write_wav(folder() / "big.wav", 8000, std::vector<std::int16_t>(4000, 7));
    std::string sounds = "[sounds]\n";
    // If replaced sounds were kept until the end, these lines would hold 100 x 8000 bytes instead
    // of 8000.
    for (int i = 0; i < 100; ++i) sounds += "5 = big.wav\n";
    write_game_txt(sounds);
    load();
    ASSERT_FALSE(engine_->fatal.raised);
    const GameAssets& assets = engine_->assets;
    ASSERT_NE(assets.sounds[5].samples, nullptr);
    EXPECT_EQ(assets.sounds[5].count, 4000);
    // game.txt, the picture and one sound: the 99 replaced decodes are gone.
    EXPECT_EQ(assets.free_list.count, 3);
    // That is 20000 + 8000 = 28000 bytes; the text of `game.txt` is not counted.
    EXPECT_EQ(assets.decoded_bytes, 100u * 50u * 4u + 4000u * 2u);
}

TEST_F(GameLoading, TheMemoryBudgetStopsPicturesFramesAndSounds) {
    // Board 100 x 50 (20000 bytes), frames of 10 x 10 (400 bytes), a sound of
    // 1000 samples (2000 bytes). Each file counts too while it is decoded.
    write_game_txt("[sounds]\n1 = s.wav\n2 = s.wav\n");
    write_wav(folder() / "s.wav", 8000, std::vector<std::int16_t>(1000, 1));
    for (int k = 1; k <= 5; ++k) write_solid_png(folder() / ("sprites/0" + std::to_string(k) + ".png"), 10, 10, 0xFF000000u);
    // Encoded sizes are read from disk, as they depend on the writer, and the budgets below are
    // exact to the byte.
    const std::size_t frame_file = std::filesystem::file_size(folder() / "sprites/01.png");
    const std::size_t sound_file = std::filesystem::file_size(folder() / "s.wav");
    struct Case {
        const char* what;
        std::size_t budget;
        bool fatal;
        std::int32_t frames;
        int sounds;
    };
    // An item fits if what is already decoded, its own decoded bytes and its file together stay
    // within the budget. Before the third frame 20800 bytes are held, so it needs 20800 + 400 +
    // `frame_file`: exactly the second budget, and one byte more than the third allows. In the
    // fourth case 24000 bytes are held after one sound, leaving `sound_file` + 1999 where the
    // second needs `sound_file` + 2000.
    const Case cases[] = {
        {"room for everything, the last sound's file included", 20000 + 5 * 400 + 2 * 2000 + sound_file, false, 5, 2},
        {"the budget filled by three frames and the third one's file", 20000 + 3 * 400 + frame_file, false, 3, 0},
        {"three frames, but not the third one's file", 20000 + 3 * 400 + frame_file - 1, false, 2, 0},
        {"room for all frames and one sound", 20000 + 5 * 400 + sound_file + 2000 + 1999, false, 5, 1},
        {"all frames and one sound's samples, but not its file", 20000 + 5 * 400 + 2000 + sound_file - 1, false, 5, 0},
        {"not even the board", 19999, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine_ = make_engine(data_.str());
        // The budget has to be set before the load, which is when it is consulted.
        engine_->assets.memory_budget = c.budget;
        load();
        EXPECT_EQ(engine_->fatal.raised, c.fatal);
        if (c.fatal) {
            // A picture that doesn't fit is reported in the same words as one that can't be
            // decoded. Frames and sounds that don't fit are left out without an error.
            EXPECT_EQ(std::string(engine_->fatal.message),
                      std::string("This picture couldn't be read (it should be a PNG):\n\ndata/game/board.png") + kHint);
            continue;
        }
        EXPECT_EQ(engine_->rt.screens.frame_count, c.frames);
        int sounds = 0;
        for (const SoundSlot& slot : engine_->assets.sounds) sounds += slot.samples != nullptr;
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_LE(engine_->assets.decoded_bytes, c.budget);
    }
}

}  // namespace
}  // namespace quobble::test
