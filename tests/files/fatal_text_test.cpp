// The fatal message: its exact text and layout, and the cases that raise it.
#include <gtest/gtest.h>

#include <string>

#include "files/fatal_text.h"
#include "base/memory.h"
#include "engine/pictures.h"
#include "files/temp_folder.h"
#include "engine/engine.h"
#include "support/engine_fixture.h"

namespace quobble {
namespace {

// Checks the fatal message in two stages. The FatalText tests call compose_fatal_text on plain
// buffers and compare its message, path and closing hint, including the cuts for long names and
// small buffers. The FatalFromFiles tests then run loaders on an engine whose data folder is
// temporary and read the message from engine.fatal, or check that none was raised. They also pin
// down who owns loaded blocks: a picture is freed by its caller, a game's text file through the
// free list.
const std::string kHint = "\n\nUnzip the whole Quobble folder first; the data folder must stay next to Quobble.exe.";

std::string compose(const char* folder, const char* file, const char* message, std::size_t size = 600) {
    // Filled with a byte other than NUL, so a terminator found at out[length] must have been
    // written by the call.
    std::string out(size, '\x7F');
    const std::size_t length = compose_fatal_text(out.data(), size, folder, file, message);
    EXPECT_LT(length, size);
    EXPECT_EQ(out[length], '\0');
    return out.substr(0, length);
}

TEST(FatalText, MissingGameTextIsFiveLines) {
    EXPECT_EQ(compose("bangman", "game.txt", kMissingFileMessage),
              "Can't find this file:\n"
              "\n"
              "data/bangman/game.txt\n"
              "\n"
              "Unzip the whole Quobble folder first; the data folder must stay next to Quobble.exe.");
}

TEST(FatalText, PathLines) {
    struct Case {
        const char* folder;
        const char* file;
        std::string path;
    };
    // The long names live outside the loop because the cases keep bare pointers into them.
    const std::string folder70(70, 'f');
    const std::string file120(120, 'n');
    // An empty or null folder leaves out its part of the path together with the slash. Folder
    // names are cut to 60 characters and file names to 100, each on its own, so a long folder does
    // not eat into the file name. A null file leaves the path ending in its slash.
    for (const Case& c : {
             Case{"", "font.png", "data/font.png"},
             Case{nullptr, "font.png", "data/font.png"},
             Case{"bangman", "board.png", "data/bangman/board.png"},
             Case{"title", "sprites/07.png", "data/title/sprites/07.png"},
             Case{folder70.c_str(), "x.png", "data/" + std::string(60, 'f') + "/x.png"},
             Case{"chase", file120.c_str(), "data/chase/" + std::string(100, 'n')},
             Case{"chase", nullptr, "data/chase/"},
         }) {
        EXPECT_EQ(compose(c.folder, c.file, kBadPictureMessage),
                  std::string(kBadPictureMessage) + ":\n\n" + c.path + kHint);
    }
}

// With both names cut, the path line is at most 5 + 60 + 1 + 100 = 166 characters. The hint comes
// last and would be the first to suffer if kFatalMessageSize were too small, so a longer message
// or hint has to be weighed against that size.
TEST(FatalText, EveryMessageFitsTheFatalBuffer) {
    const std::string folder(200, 'f');
    const std::string file(200, 'n');
    for (const char* message : {kMissingFileMessage, kBadPictureMessage, kFontSizeMessage}) {
        const std::string text = compose(folder.c_str(), file.c_str(), message, kFatalMessageSize);
        EXPECT_EQ(text.substr(text.size() - kHint.size()), kHint) << "the hint is never cut";
    }
}

TEST(FatalText, SmallBuffersAreCutAndTerminated) {
    // Size 8 leaves room for seven characters and the NUL. The returned length counts what was
    // written, not what the full text would need.
    EXPECT_EQ(compose("bangman", "game.txt", kMissingFileMessage, 8), "Can't f");
    EXPECT_EQ(compose("bangman", "game.txt", kMissingFileMessage, 1), "");
    EXPECT_EQ(compose_fatal_text(nullptr, 10, "a", "b", "c"), 0u);
}

// Raising a fatal error on a real game fiber: the fiber parks and the engine
// records the message.
class FatalFromFiles : public ::testing::Test {
protected:
    // Runs the body on a fiber and turns the outcome into one string, so a test can compare the
    // message, or its absence, in a single check.
    std::string run(const std::function<void(Engine&)>& body) {
        test::run_in_fiber(*engine_, body);
        return engine_->fatal.raised ? std::string(engine_->fatal.message) : std::string("(no fatal error)");
    }

    // Has to come before `engine_`, which needs its path when built; it is also destroyed after
    // the engine for the same reason.
    test::TempFolder folder_;
    std::unique_ptr<Engine> engine_ = test::make_engine(folder_.data_path());
};

TEST_F(FatalFromFiles, MissingFileNamesItsPath) {
    const std::string message =
        run([](Engine& e) { fatal_missing_file(e, "bangman", "board.png", kMissingFileMessage); });
    EXPECT_EQ(message, std::string("Can't find this file:\n\ndata/bangman/board.png") + kHint);
}

TEST_F(FatalFromFiles, RequiredPictureMissing) {
    // Set after the load, so it stays false if the fatal error keeps control from coming back to
    // the body. Callers of a required load thus need no check for null.
    bool returned = false;
    const std::string message = run([&](Engine& e) {
        std::int32_t w = 0, h = 0;
        load_picture(e, "chase", "board.png", &w, &h, true);
        returned = true;
    });
    EXPECT_FALSE(returned);
    EXPECT_EQ(message, std::string("Can't find this file:\n\ndata/chase/board.png") + kHint);
}

TEST_F(FatalFromFiles, RequiredPictureNotAPng) {
    // The file exists but is no PNG, which selects the message about an unreadable picture instead
    // of the one about a missing file.
    folder_.write("chase/board.png", "GIF89a definitely not a PNG");
    const std::string message = run([](Engine& e) {
        std::int32_t w = 0, h = 0;
        load_picture(e, "chase", "board.png", &w, &h, true);
    });
    EXPECT_EQ(message, std::string("This picture couldn't be read (it should be a PNG):\n\ndata/chase/board.png") +
                           kHint);
}

TEST_F(FatalFromFiles, OptionalPicturesFailSilently) {
    // Has the PNG signature and no valid data after it, so the failure comes from decoding and not
    // from the first bytes.
    folder_.write("chase/broken.png", "\x89PNG\r\n\x1A\n but nothing more");
    const std::string message = run([](Engine& e) {
        // Unequal, non-zero values show that a failed optional load leaves both sizes as the
        // caller set them.
        std::int32_t w = 7, h = 9;
        EXPECT_EQ(load_picture(e, "chase", "absent.png", &w, &h, false), nullptr);
        EXPECT_EQ(load_picture(e, "chase", "broken.png", &w, &h, false), nullptr);
        EXPECT_EQ(w, 7);
        EXPECT_EQ(h, 9);
    });
    EXPECT_EQ(message, "(no fatal error)");
}

TEST_F(FatalFromFiles, PictureDecodes) {
    const std::vector<std::uint32_t> pixels = {0xFF112233, 0x80445566, 0x00000000, 0xFFFFFFFF, 0x7F010203, 0xFF000000};
    ASSERT_TRUE(folder_.write_png("chase/board.png", 3, 2, pixels));
    std::int32_t w = 0, h = 0;
    // Called outside a fiber, which works here because a good picture raises no fatal error and so
    // nothing has to be parked.
    std::uint32_t* loaded = load_picture(*engine_, "chase", "board.png", &w, &h, true);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // 3 * 2 = 6 pixels, row after row, must return bit for bit, the partly clear ones included.
    EXPECT_EQ(std::vector<std::uint32_t>(loaded, loaded + 6), pixels);
    free_block(loaded);
    EXPECT_FALSE(engine_->fatal.raised);
}

TEST_F(FatalFromFiles, GameTextFilesComeFromTheCurrentFolderAndJoinTheFreeList) {
    folder_.write("bangman/words.txt", "cat\ndog\n");
    // load_game_text_file takes no folder argument; it looks in the one named here, so this must
    // be set before the call.
    std::snprintf(engine_->assets.folder, sizeof engine_->assets.folder, "%s", "bangman");
    const char* words = load_game_text_file(*engine_, "words.txt", kMaxWordListSize);
    ASSERT_NE(words, nullptr);
    EXPECT_STREQ(words, "cat\ndog\n");
    EXPECT_EQ(engine_->assets.free_list.count, 1);
    // The list holds the very block that was returned, so callers must not free it themselves.
    EXPECT_EQ(engine_->assets.free_list.blocks[0], words);
    // A missing text file is no fatal error: the result is null and the free list does not grow.
    EXPECT_EQ(load_game_text_file(*engine_, "letters.txt", kMaxTileListSize), nullptr);
    EXPECT_EQ(engine_->assets.free_list.count, 1);
    EXPECT_FALSE(engine_->fatal.raised);
    // Frees the loaded text, so `words` must not be used after this.
    release_all(engine_->assets.free_list);
}

}  // namespace
}  // namespace quobble
