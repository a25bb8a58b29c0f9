/*
 * Turns the runner's arguments and its input script into plain structs. Errors travel as text: the
 * first one found ends the parse and goes back to the caller, and an empty string means success.
 * parse_options only stores the script's path; read_input_script opens it in a later call and
 * leaves the events in tick order, because the tick loop walks them once with a single index.
 */
#include "options.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace quobble::headless {

namespace {

// The whole text must be the number: from_chars skips no blanks, and the test that it stopped at
// the end refuses "12x". Empty text, a value too large for T, and a minus sign with an unsigned T
// fail as well.
template <typename T>
bool parse_number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end;
}

std::string parse_shot(const std::string& text, Shot& shot) {
    const auto colon = text.find(':');
    // The split is at the first colon, so the path may hold more of them: "5:a:b.png" is tick 5
    // and file "a:b.png".
    if (colon == std::string::npos || !parse_number(text.substr(0, colon), shot.tick) || shot.tick < 1)
        return "--shot needs TICK:FILE.png";
    shot.path = text.substr(colon + 1);
    return shot.path.empty() ? "--shot needs a file name" : "";
}

// "T key C": C is a decimal code (32 for space) or a single character.
bool parse_key(const std::string& text, std::uint32_t& key) {
    // Digits are tested first, so "5" is code 5 and the character 5 has to be written as 53.
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return parse_number(text, key);
    if (text.size() != 1) return false;
    // Going through unsigned char keeps a byte above 127 from turning into a huge code where char
    // is signed.
    key = static_cast<unsigned char>(text[0]);
    return true;
}

std::string parse_event(const std::string& line, InputEvent& event) {
    std::istringstream words(line);
    std::string tick, first, second, third;
    // Words the line lacks stay empty, and parse_number refuses empty text, so a short line ends
    // in an error.
    words >> tick >> first;
    if (!parse_number(tick, event.tick) || event.tick < 1) return "bad tick";
    if (first == "close") {
        event.kind = InputEvent::Kind::Close;
        return "";
    }
    if (first == "key") {
        event.kind = InputEvent::Kind::Key;
        words >> second;
        return parse_key(second, event.key) ? "" : "bad key";
    }
    words >> second >> third;
    event.kind = InputEvent::Kind::Mouse;
    if (!parse_number(first, event.x) || !parse_number(second, event.y) || !parse_number(third, event.buttons))
        return "expected T x y b, T key C or T close";
    return "";
}

}  // namespace

std::string parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        const std::string value = has_value ? argv[i + 1] : "";
        if (arg == "--trace") {
            options.trace = true;
            continue;
        }
        if (arg == "--mix") {
            options.mix = true;
            continue;
        }
        if (!has_value) return "missing value for " + arg;
        ++i;
        if (arg == "--data") {
            options.data_folder = value;
        } else if (arg == "--seed") {
            std::uint32_t seed = 0;
            if (!parse_number(value, seed)) return "--seed needs a number";
            options.seed = seed;
        } else if (arg == "--ticks") {
            std::int64_t ticks = 0;
            // Zero is allowed: the run then ends before its first tick.
            if (!parse_number(value, ticks) || ticks < 0) return "--ticks needs a number";
            options.max_ticks = ticks;
        } else if (arg == "--input") {
            options.input_path = value;
        } else if (arg == "--shot") {
            Shot shot;
            if (auto error = parse_shot(value, shot); !error.empty()) return error;
            options.shots.push_back(shot);
        } else if (arg == "--wav") {
            options.wav_path = value;
            // The tick loop feeds the WAV only while mix is set.
            options.mix = true;
        } else {
            return "unknown option " + arg;
        }
    }
    return "";
}

std::string read_input_script(const std::string& path, std::vector<InputEvent>& events) {
    std::ifstream file(path);
    if (!file) return "cannot read " + path;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // Cut before the blank test, so that a line holding only a comment is skipped; it still
        // counts in the line number of an error.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        InputEvent event;
        if (auto error = parse_event(line, event); !error.empty())
            return path + ":" + std::to_string(number) + ": " + error;
        events.push_back(event);
    }
    // Stable, so events of the same tick keep their order in the script, such as two keys typed
    // one after the other.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.tick < b.tick; });
    return "";
}

}  // namespace quobble::headless
