// Whole-file reads from a real folder on disk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/data_folder.h"
#include "base/memory.h"
#include "files/temp_folder.h"

namespace quobble {
namespace {

// Writes files into a temporary folder and reads them back through read_data_file, checking bytes,
// size, the NUL after the data and how paths are turned into file names. The fixture's `read`
// copies the result and frees the block, so most tests compare plain strings; tests that look at
// the buffer itself must call free_block. This value fills the size beforehand, so a failed read
// that wrote to it is noticed.
constexpr std::uint32_t kUntouched = 0xC0FFEEu;

class ReadDataFile : public ::testing::Test {
protected:
    // Reads `relative`; the bytes and size on success, nullopt on failure
    // (checking that the size was left alone then).
    std::optional<std::string> read(const char* relative) {
        std::uint32_t size = kUntouched;
        std::uint8_t* buffer = read_data_file(data_, relative, &size);
        if (!buffer) {
            EXPECT_EQ(size, kUntouched) << relative;
            return std::nullopt;
        }
        EXPECT_EQ(buffer[size], 0) << "the byte after the data is a NUL";
        // The size is passed along because the data may hold NUL bytes, and the copy has to be
        // made before the block is freed.
        std::string bytes(reinterpret_cast<const char*>(buffer), size);
        free_block(buffer);
        return bytes;
    }

    // Declared before `data_` because members are built in that order and `data_` takes its path
    // from here.
    test::TempFolder folder_;
    DataFolder data_{folder_.data_path()};
};

TEST_F(ReadDataFile, ReadsTheWholeFileFollowedByANul) {
    // Seven bytes with a NUL, an 0xFF and a CR LF inside: stopping at a NUL or translating line
    // ends would change them.
    const std::string bytes("a\0b\xFF\r\nc", 7);
    folder_.write("game/file.bin", bytes);
    EXPECT_EQ(read("game/file.bin"), bytes);
}

// Null means failure, so an empty file has to give a real block, which the caller still frees.
TEST_F(ReadDataFile, EmptyFileIsASizeZeroBufferHoldingOneNul) {
    folder_.write("empty.txt", "");
    std::uint32_t size = kUntouched;
    std::uint8_t* buffer = read_data_file(data_, "empty.txt", &size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(buffer[0], 0);
    free_block(buffer);
}

TEST_F(ReadDataFile, MissingFilesAndFoldersFail) {
    // Makes the folder "game" exist, so the reads below fail for the missing name itself or
    // because the path is a folder.
    folder_.write("game/there.txt", "x");
    EXPECT_EQ(read("game/absent.txt"), std::nullopt);
    EXPECT_EQ(read("nowhere/there.txt"), std::nullopt);
    EXPECT_EQ(read("game"), std::nullopt) << "a folder is not a file";
    EXPECT_EQ(read("game/"), std::nullopt);
    EXPECT_EQ(read(""), std::nullopt) << "the data folder itself";
}

// The limit is inclusive: 64 * 1024 * 1024 = 67108864 bytes are read and 67108865 are refused. The
// block must be one byte larger than the file, since buffer[size] holds the NUL even at the limit.
TEST_F(ReadDataFile, ExactlySixtyFourMebibytesIsReadOneMoreIsNot) {
    folder_.write_sparse("big/limit.bin", kMaxDataFileSize);
    folder_.write_sparse("big/over.bin", kMaxDataFileSize + 1);
    std::uint32_t size = kUntouched;
    std::uint8_t* buffer = read_data_file(data_, "big/limit.bin", &size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(size, 67108864u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[size], 0);
    free_block(buffer);
    EXPECT_EQ(read("big/over.bin"), std::nullopt);
}

TEST_F(ReadDataFile, BothSeparatorsOpenTheSameFile) {
    folder_.write("chase/sprites/01.png", "frame");
    EXPECT_EQ(read("chase/sprites/01.png"), "frame");
    EXPECT_EQ(read("chase\\sprites\\01.png"), "frame");
    EXPECT_EQ(read("chase\\sprites/01.png"), "frame");
}

// Names reach the reader with one byte per character, as values from game.txt are stored, while
// the file on disk has a UTF-8 name: 0xE9 becomes C3 A9, and 0xFF, the highest, becomes C3 BF.
TEST_F(ReadDataFile, Latin1NamesOpenTheirUtf8Files) {
    folder_.write("caf\xC3\xA9/\xC3\xA9t\xC3\xA9.txt", "summer");
    folder_.write("\xC3\xBF.txt", "y with diaeresis");
    EXPECT_EQ(read("caf\xE9/\xE9t\xE9.txt"), "summer");
    EXPECT_EQ(read("\xFF.txt"), "y with diaeresis");
    // The UTF-8 spelling is two Latin-1 characters, a different name.
    EXPECT_EQ(read("caf\xC3\xA9/\xC3\xA9t\xC3\xA9.txt"), std::nullopt);
}

TEST_F(ReadDataFile, FullPathIsCutAt519Characters) {
    // Build a file whose full path is exactly 519 characters, then ask for it
    // with more characters after it: the extra ones are cut off.
    const std::string base = folder_.data_path();
    // Leaves at least 220 characters to fill, so the loop below makes at least one folder.
    ASSERT_LT(base.size(), 300u);
    std::size_t remaining = kMaxFullPathCharacters - base.size();
    std::string relative;
    // Splits the path into folders because file systems limit the length of a single name. Each
    // round uses 150 letters and a slash; it stops with 50 to 200 characters left, so the last
    // name is neither empty nor too long.
    while (remaining > 200) {
        relative += std::string(150, 'd') + "/";
        remaining -= 151;
    }
    relative += std::string(remaining, 'f');
    ASSERT_EQ(base.size() + relative.size(), static_cast<std::size_t>(kMaxFullPathCharacters));
    folder_.write(relative, "cut");
    EXPECT_EQ(read(relative.c_str()), "cut");
    EXPECT_EQ(read((relative + "-and-more.txt").c_str()), "cut");
    // One character short names another, missing file.
    EXPECT_EQ(read(relative.substr(0, relative.size() - 1).c_str()), std::nullopt);
}

TEST_F(ReadDataFile, Latin1CharactersCountOnceTowardsTheCut) {
    // 2-byte characters in the name: the cut counts characters, not bytes.
    const std::string base = folder_.data_path();
    std::size_t remaining = kMaxFullPathCharacters - base.size();
    std::string on_disk, relative;
    // Stops at 120 and not 200 because the rest is filled with characters of two bytes each on
    // disk: 120 of them are 240 bytes, still within the usual limit of 255 for one name.
    while (remaining > 120) {
        on_disk += std::string(100, 'd') + "/";
        relative += std::string(100, 'd') + "/";
        remaining -= 101;
    }
    for (std::size_t i = 0; i < remaining; ++i) {
        on_disk += "\xC3\xA9";
        relative += '\xE9';
    }
    folder_.write(on_disk, "accents");
    // The two extra characters fall past the cut. Had the cut counted UTF-8 bytes, it would have
    // come earlier and named a file that does not exist.
    EXPECT_EQ(read((relative + "\xE9\xE9").c_str()), "accents");
}

TEST_F(ReadDataFile, NullArgumentsFail) {
    folder_.write("a.txt", "a");
    std::uint32_t size = kUntouched;
    EXPECT_EQ(read_data_file(data_, nullptr, &size), nullptr);
    // The file exists, so the null size pointer is the one reason left for this read to fail.
    EXPECT_EQ(read_data_file(data_, "a.txt", nullptr), nullptr);
    EXPECT_EQ(size, kUntouched);
}

}  // namespace
}  // namespace quobble
