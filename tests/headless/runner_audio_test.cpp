// The runner's audio: --wav streams the mix of every tick to a WAV whose
// header sizes are right however long the run, and --mix mixes without
// writing, leaving the trace as it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace quobble::test {
namespace {

// Starts the headless runner with sound options and checks what it leaves behind: the WAV is read
// whole into memory and its header fields are picked out by byte offset, or the traces of two runs
// are compared. The fixture gives each test its own path in the temp directory and removes that
// file afterwards, so a test must read the file before its body ends.
std::vector<std::uint8_t> read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian read: 44 AC 00 00 gives 0xAC44, which is 44100. The top byte is widened first,
// since shifting it as an int could reach the sign bit. The caller must ensure that at + 3 is
// inside the vector.
std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

class RunnerAudio : public ::testing::Test {
protected:
    std::filesystem::path wav_ = std::filesystem::temp_directory_path() /
                                 ("quobble-runner-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav");
    void TearDown() override { std::filesystem::remove(wav_); }
};

TEST_F(RunnerAudio, WavHoldsEveryTicksMixWithItsSizesInTheHeader) {
    // The intro starts its music at once; 300 ticks are 300 x 882 frames.
    const HeadlessResult run = run_headless({"--data", QUOBBLE_DATA_DIR, "--seed", "1", "--ticks", "300", "--wav", wav_.string()});
    ASSERT_EQ(run.exit_code, 0);
    const std::vector<std::uint8_t> file = read_all(wav_);
    const std::uint32_t data_bytes = 300u * 882u * 4u;
    // Fatal on a mismatch, because the reads below index without bounds checks.
    ASSERT_EQ(file.size(), 44u + data_bytes);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes, so 44 header bytes count as 36.
    EXPECT_EQ(u32_at(file, 4), 36u + data_bytes);
    EXPECT_EQ(u32_at(file, 24), 44100u);
    EXPECT_EQ(u32_at(file, 40), data_bytes);
    int loud = 0;
    for (std::size_t at = 44; at + 1 < file.size(); at += 2) {
        // The cast restores the sign: bytes 18 FC form 64536, which becomes -1000 and just misses
        // being loud.
        const auto sample = static_cast<std::int16_t>(file[at] | file[at + 1] << 8);
        loud += sample > 1000 || sample < -1000;
    }
    EXPECT_GT(loud, 1000) << "the intro's music should be heard";
}

TEST_F(RunnerAudio, AnEmptyRunWritesAnEmptyWav) {
    const HeadlessResult run = run_headless({"--data", QUOBBLE_DATA_DIR, "--ticks", "0", "--wav", wav_.string()});
    ASSERT_EQ(run.exit_code, 0);
    const std::vector<std::uint8_t> file = read_all(wav_);
    ASSERT_EQ(file.size(), 44u);
    EXPECT_EQ(u32_at(file, 40), 0u);
}

TEST_F(RunnerAudio, MixingChangesNothingTheTraceShows) {
    const std::vector<std::string> base = {"--data", QUOBBLE_DATA_DIR, "--seed", "3", "--ticks", "600"};
    std::vector<std::string> mixed = base;
    mixed.push_back("--mix");
    EXPECT_EQ(run_headless(mixed).trace, run_headless(base).trace);
}

}  // namespace
}  // namespace quobble::test
