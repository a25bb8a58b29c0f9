// The runner's command line and its input script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quobble::headless {

// One line of an --input file. Ticks are numbered from 1.
struct InputEvent {
    enum class Kind { Mouse, Key, Close };
    std::int64_t tick = 0;
    Kind kind = Kind::Mouse;
    std::int32_t x = 0, y = 0;
    std::uint32_t buttons = 0;
    std::uint32_t key = 0;
};

struct Shot {
    std::int64_t tick = 0;
    std::string path;
};

struct Options {
    std::string data_folder;  // empty: "data" next to the runner
    std::optional<std::uint32_t> seed;
    std::optional<std::int64_t> max_ticks;
    std::string input_path;
    std::vector<Shot> shots;
    bool trace = false;
    bool mix = false;          // mix the audio of every tick, even without --wav
    std::string wav_path;
};

// Both return an error text, empty on success.
std::string parse_options(int argc, char** argv, Options& options);
std::string read_input_script(const std::string& path, std::vector<InputEvent>& events);

}  // namespace quobble::headless
