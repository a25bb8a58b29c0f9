// Where a program finds its data folder, and reading from a folder whose
// path holds accented letters: on Windows these go through the system's
// wide-character file calls, whatever the code page (the cross-built suite
// runs this under Wine).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/memory.h"
#include "files/data_folder.h"
#include "support/fixture_files.h"

namespace quobble::test {
namespace {

namespace fs = std::filesystem;

std::string read_whole(const std::string& folder, const char* relative) {
    std::uint32_t size = 0;
    std::uint8_t* bytes = read_data_file(DataFolder{folder}, relative, &size);
    if (!bytes) return "(missing)";
    std::string text(reinterpret_cast<const char*>(bytes), size);
    free_block(bytes);
    return text;
}

// A program finds the data beside itself (the unzipped folder, a build tree)
// before the one installed under its prefix, and names the one beside it when
// there is none, so the missing-file message points where a parent unzipped.
TEST(DataLocation, BesideTheProgramThenUnderThePrefixThenBeside) {
    TempFolder prefix;
    const std::string bin = prefix.str() + "bin/";
    fs::create_directories(prefix.path() / "bin");
    EXPECT_EQ(locate_data_folder(bin), bin + "data/") << "neither: the one beside";
    write_file(prefix.path() / "share/quobble/data/font.png", "installed");
    EXPECT_EQ(locate_data_folder(bin), bin + "../share/quobble/data/");
    EXPECT_EQ(read_whole(locate_data_folder(bin), "font.png"), "installed");
    write_file(prefix.path() / "bin/data/title/game.txt", "no font here");
    EXPECT_EQ(locate_data_folder(bin), bin + "../share/quobble/data/") << "a folder without the font is no data folder";
    write_file(prefix.path() / "bin/data/font.png", "beside");
    EXPECT_EQ(locate_data_folder(bin), bin + "data/");
}

TEST(DataLocation, AccentsInTheProgramsFolderAndInFileNames) {
    TempFolder root;
    const fs::path program = root.path() / fs::path(u8"Zoé");
    write_file(program / "data/font.png", "font");
    write_file(program / fs::path(u8"data/café/été.txt"), "summer");
    const std::string utf8_program = root.str() + "Zo\xC3\xA9/";
    const std::string data = locate_data_folder(utf8_program);
    EXPECT_EQ(data, utf8_program + "data/");
    EXPECT_EQ(read_whole(data, "font.png"), "font");
    EXPECT_EQ(read_whole(data, "caf\xE9/\xE9t\xE9.txt"), "summer") << "one Latin-1 byte per letter";
    EXPECT_EQ(read_whole(data, "caf\xC3\xA9/\xC3\xA9t\xC3\xA9.txt"), "(missing)") << "UTF-8 bytes are other letters";
}

}  // namespace
}  // namespace quobble::test
