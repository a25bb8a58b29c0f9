/*
 * Reads the sound lists and WAV files that the audio checks compare, and measures loudness, peak
 * and lead-in on the decoded samples. List entries flow from `read_sound_list` through
 * `all_sound_entries` to `find_entry`, which rereads the folders on each call, so nothing is
 * cached. A WAV takes two separate paths: `wav_format` walks the raw chunks itself, while
 * `decode_sound_file` uses the game's decoder and hands its samples to the measuring functions.
 * Levels are in decibels relative to 32768, with -200 standing for silence.
 */
#include "audio_asset_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <sys/wait.h>

#include "files/config.h"
#include "sound/wav.h"

namespace quobble::test {

namespace fs = std::filesystem;

fs::path source_folders() { return fs::path(QUOBBLE_SOURCE_DIR) / "assets" / "folders"; }
fs::path data_folder() { return fs::path(QUOBBLE_DATA_DIR); }

// A file that cannot be opened gives an empty string, the same as an empty file, so callers check
// the size or contents.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Lines that do not fit `line_form`, such as blank ones, are skipped without an error. For
// example, "3 hi.wav = say : Hello | mouth 12 ticks | then name" gives slot "3", argument "Hello"
// and 12 mouth ticks; the "then name" part is accepted but not stored.
std::vector<SoundEntry> read_sound_list(const fs::path& sounds_txt, const std::string& folder) {
    static const std::regex line_form(R"(^\s*(\d+|music)\s+(\S+)\s*=\s*([a-z]+)\s*:\s*(.*?)\s*$)");
    static const std::regex mouth_form(R"(^(.*?)\s*\|\s*mouth\s+(\d+)\s+(ticks|per char)(\s*\|\s*then name)?$)");
    std::vector<SoundEntry> entries;
    std::istringstream text(read_bytes(sounds_txt));
    std::string line;
    std::smatch match;
    while (std::getline(text, line)) {
        if (std::regex_match(line, match, line_form)) {
            SoundEntry entry{folder, match[1], match[2], match[3], match[4]};
            std::smatch mouth;
            // The match results point into the string they were matched on, so the match runs on a
            // copy: assigning `entry.argument` below would otherwise invalidate `mouth[2]` and
            // `mouth[3]`.
            const std::string argument = entry.argument;
            if (std::regex_match(argument, mouth, mouth_form)) {
                entry.argument = mouth[1];
                entry.mouth_ticks = std::stoi(mouth[2]);
                entry.mouth_per_char = mouth[3] == "per char";
            }
            entries.push_back(entry);
        }
    }
    return entries;
}

std::vector<SoundEntry> all_sound_entries() {
    std::vector<fs::path> folders;
    for (const auto& item : fs::directory_iterator(source_folders())) {
        if (fs::exists(item.path() / "sounds.txt")) folders.push_back(item.path());
    }
    // Directory iteration has no fixed order; sorting keeps the entries in the same order on every
    // machine.
    std::sort(folders.begin(), folders.end());
    std::vector<SoundEntry> all;
    for (const auto& folder : folders) {
        auto entries = read_sound_list(folder / "sounds.txt", folder.filename().string());
        all.insert(all.end(), entries.begin(), entries.end());
    }
    return all;
}

std::optional<SoundEntry> find_entry(const std::string& folder, int number) {
    for (const auto& entry : all_sound_entries()) {
        // `number()` gives 0 for music, so the slot test keeps a search for 0 from returning the
        // music line.
        if (entry.folder == folder && entry.slot != "music" && entry.number() == number) return entry;
    }
    return std::nullopt;
}

namespace {

// Little-endian, read from the highest byte down: E8 03 gives 0x03E8, or 1000. The cast to
// unsigned stops bytes of 0x80 and up from sign-extending over the rest. The caller must make sure
// that `size` bytes exist at `at`.
std::uint32_t le(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

}  // namespace

std::optional<WavFormat> wav_format(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t length = le(bytes, at + 4, 4);
        // A "fmt " chunk that is too short or cut off by the end of the file is stepped over like
        // any other chunk, and the search goes on.
        if (bytes.compare(at, 4, "fmt ") == 0 && length >= 16 && at + 8 + 16 <= bytes.size()) {
            return WavFormat{int(le(bytes, at + 8, 2)), int(le(bytes, at + 10, 2)), int(le(bytes, at + 12, 4)),
                             int(le(bytes, at + 22, 2))};
        }
        // Chunks are padded to an even size, and the pad byte is not in the length: a length of 5
        // advances 8 + 5 + 1 = 14 bytes.
        at += 8 + std::size_t(length) + (length & 1u);
    }
    return std::nullopt;
}

std::optional<DecodedSound> decode_sound_file(const fs::path& path) {
    std::string bytes = read_bytes(path);
    const WavDecode decoded = decode_wav_file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // Tests the block and not the count, so a valid sound of no samples comes back as an empty
    // vector, distinct from a failed decode.
    if (!decoded.samples) return std::nullopt;
    const std::int16_t* samples = decoded.samples.get();
    return DecodedSound{decoded.rate, std::vector<std::int16_t>(samples, samples + decoded.count)};
}

double peak_dbfs(const std::vector<std::int16_t>& samples) {
    int top = 0;
    // Widened to int first, since 32768, the magnitude of -32768, does not fit in 16 bits. That
    // sample reads as 0 dB, and 16384 as about -6.
    for (std::int16_t s : samples) top = std::max(top, std::abs(int(s)));
    return top == 0 ? -200.0 : 20.0 * std::log10(top / 32768.0);
}

double rms_dbfs(const std::vector<std::int16_t>& samples) {
    if (samples.empty()) return -200.0;
    double sum = 0.0;
    for (std::int16_t s : samples) sum += double(s) * double(s);
    double rms = std::sqrt(sum / double(samples.size()));
    return rms == 0.0 ? -200.0 : 20.0 * std::log10(rms / 32768.0);
}

namespace {

// One second-order section, direct form I, normalised by a0.
struct Section {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        // Uses the previous two inputs and outputs, so the history may shift only after `y` is
        // computed, older values first. One Section therefore serves a single continuous signal.
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

Section section(double b0, double b1, double b2, double a0, double a1, double a2) {
    return Section{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

// The K-weighting's shelf (+4 dB above ~1.68 kHz) and high-pass (~38 Hz),
// bilinear from their analogue prototypes at any rate.
std::vector<Section> k_weighting(int rate) {
    const double pi = 3.14159265358979323846;
    // Divided by 40, not 20, because the shelf formulas apply this gain twice: the top of the band
    // is raised by its square, while the lowest frequencies stay at 1.
    const double shelf_gain = std::pow(10.0, 3.999843853973347 / 40.0);
    double w = 2.0 * pi * 1681.974450955533 / rate;
    double alpha = std::sin(w) / (2.0 * 0.7071752369554196);
    double c = std::cos(w);
    const double a = shelf_gain, root = 2.0 * std::sqrt(a) * alpha;
    std::vector<Section> sections;
    sections.push_back(section(a * ((a + 1) + (a - 1) * c + root), -2 * a * ((a - 1) + (a + 1) * c),
                               a * ((a + 1) + (a - 1) * c - root), (a + 1) - (a - 1) * c + root,
                               2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - root));
    // The high-pass reuses `w`, `alpha` and `c`, so the shelf's section has to be built before
    // they are overwritten.
    w = 2.0 * pi * 38.13547087602444 / rate;
    alpha = std::sin(w) / (2.0 * 0.5003270373238773);
    c = std::cos(w);
    sections.push_back(section((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha));
    return sections;
}

double lufs_of_power(double power) { return power > 0 ? -0.691 + 10.0 * std::log10(power) : -200.0; }

}  // namespace

double loudness_lufs(const std::vector<std::int16_t>& samples, int rate) {
    constexpr int kPlays = 3;
    std::vector<Section> filters = k_weighting(rate);
    // Running totals of the filtered power with a leading zero, so the energy of any block is the
    // difference of two entries. The filters keep their state from one play to the next, as in
    // continuous playback.
    std::vector<double> sums{0.0};
    for (int play = 0; play < kPlays; ++play) {
        for (const std::int16_t s : samples) {
            double value = s / 32768.0;
            for (Section& f : filters) value = f.run(value);
            sums.push_back(sums.back() + value * value);
        }
    }
    const std::size_t count = sums.size() - 1;
    // At 44100 Hz a block is 17640 samples and a step 4410, so neighbouring blocks overlap by
    // three quarters.
    const std::size_t block = static_cast<std::size_t>(std::lround(0.4 * rate));
    const std::size_t step = static_cast<std::size_t>(std::lround(0.1 * rate));
    std::vector<double> powers;
    for (std::size_t start = 0; start + block <= count; start += step) {
        powers.push_back((sums[start + block] - sums[start]) / double(block));
    }
    // A sound still under 400 ms after three plays, such as one of 0.1 s, is measured as one short
    // block.
    if (powers.empty() && count > 0) powers.push_back(sums.back() / double(count));
    // Averages the powers, not their decibel values, over the blocks strictly above the gate; 0
    // means that no block passed.
    auto gated_mean = [&](double gate) {
        double total = 0.0;
        int kept = 0;
        for (const double p : powers) {
            if (lufs_of_power(p) > gate) {
                total += p;
                ++kept;
            }
        }
        return kept ? total / kept : 0.0;
    };
    const double absolute = gated_mean(-70.0);
    if (absolute <= 0.0) return -200.0;
    // The second gate depends on the first mean: at -20 LUFS, blocks at or below -30 are dropped.
    // The loudest block is never below the mean, so at least one remains.
    return lufs_of_power(gated_mean(lufs_of_power(absolute) - 10.0));
}

double seconds_to_first(const std::vector<std::int16_t>& samples, int rate, double dbfs) {
    const double level = 32768.0 * std::pow(10.0, dbfs / 20.0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(double(samples[i])) >= level) return double(i) / rate;
    }
    // When nothing reaches the level, the whole length is returned, so a sound that is too quiet
    // counts as all lead-in.
    return double(samples.size()) / rate;
}

std::string game_txt_value(const std::string& folder, const char* section, const char* key) {
    std::string text = read_bytes(data_folder() / folder / "game.txt");
    auto table = std::make_unique<ConfigTable>();
    parse_config_text(*table, text.data());
    const char* value = find_value(*table, section, key);
    // Copied into a string because the text and the table are destroyed on return. A missing key
    // and an empty value look the same to the caller.
    return value != nullptr ? std::string(value) : std::string();
}

std::string spoken_text(const std::string& shown) {
    std::string text = shown;
    for (const char* placeholder : {"{troll}", "{n}", "{score}"}) {
        const std::size_t length = std::char_traits<char>::length(placeholder);
        for (std::size_t at; (at = text.find(placeholder)) != std::string::npos;) {
            // Rebuilt rather than replaced in place: std::string::replace sets
            // off GCC 12's false -Wrestrict at -O3.
            std::string spaced(text, 0, at);
            // A space takes the placeholder's place so that the words around it do not join:
            // "got{n}points" becomes "got points".
            spaced += ' ';
            spaced.append(text, at + length, std::string::npos);
            text.swap(spaced);
        }
    }
    std::string closed;
    for (char c : text) {
        // Treating an empty result like a preceding space also drops leading spaces; at most one
        // trailing space is left for the loop below.
        if (c == ' ' && (closed.empty() || closed.back() == ' ')) continue;
        closed += c;
    }
    while (!closed.empty() && closed.back() == ' ') closed.pop_back();
    return closed;
}

int run_command(const std::string& command, std::string* output) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[4096];
    std::size_t got;
    // The pipe is drained even when no output is wanted, so a command that prints a lot can run to
    // its end.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        if (output != nullptr) output->append(buffer, got);
    }
    int status = pclose(pipe);
    // `pclose` gives an encoded wait status, not the exit code itself. A command killed by a
    // signal returns -1, as does a failure to start the pipe.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace quobble::test
