// The data folder generator run by hand into a fresh folder with an empty
// cache: it must make byte for byte what the build made (it is reproducible),
// then do nothing on a second run, and remake only what went missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "generated_files.h"
#include "support/fixture_files.h"

namespace fs = std::filesystem;

namespace quobble::test {
namespace {

std::string contents(const fs::path& file) {
    std::string bytes;
    if (FILE* in = std::fopen(file.c_str(), "rb")) {
        char buffer[65536];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
        std::fclose(in);
    }
    return bytes;
}

TEST(DataDriver, IsReproducibleAndRemakesOnlyWhatChanged) {
    TempFolder work;
    const fs::path out = work.path() / "data";
    // The sounds have their own builder and tests; this run makes everything else.
    const std::string command = "python3 '" + std::string(QUOBBLE_SOURCE_DIR) + "/assets/build_data.py' --out '" +
                                out.string() + "' --cache '" + (work.path() / "cache").string() + "' --skip-sounds";
    const CommandResult first = run_command(command);
    ASSERT_EQ(first.exit_code, 0) << first.output;

    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), out);
        const fs::path built = fs::path(QUOBBLE_DATA_DIR) / relative;
        ASSERT_TRUE(fs::exists(built)) << relative;
        EXPECT_TRUE(contents(entry.path()) == contents(built)) << relative << " differs from the build's";
        ++compared;
    }
    EXPECT_GE(compared, 10);

    const CommandResult second = run_command(command);
    EXPECT_EQ(second.exit_code, 0);
    EXPECT_EQ(second.output, "") << "nothing changed, so nothing should be made";

    fs::remove(out / "title/menu.png");
    const CommandResult third = run_command(command);
    EXPECT_EQ(third.output, "build_data: made title/menu.png\n");
    EXPECT_TRUE(contents(out / "title/menu.png") == contents(fs::path(QUOBBLE_DATA_DIR) / "title/menu.png"));
}

}  // namespace
}  // namespace quobble::test
