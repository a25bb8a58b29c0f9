// Helpers for the checks on the generated sounds: the folders' sounds.txt
// lists (what each file should be), the files as the game decodes them, and
// simple measurements of 16-bit sounds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quobble::test {

// One line of a folder's sounds.txt: "<slot> <file> = <kind>: <argument>",
// for Mummy's lines with an optional "| mouth <n> ticks" or "| mouth <n> per char"
// (and "| then name" after it).
struct SoundEntry {
    std::string folder;    // the game folder, e.g. "title"
    std::string slot;      // the sound number as written, or "music"
    std::string file;
    std::string kind;      // text, say, sfx or module
    std::string argument;  // text key, words, effect name or music source
    int mouth_ticks = 0;   // how long the mouth moves for the line; 0: not given
    bool mouth_per_char = false;
    int number() const { return slot == "music" ? 0 : std::stoi(slot); }
};

// Test names and failure messages show an entry as "folder/file".
inline void PrintTo(const SoundEntry& entry, std::ostream* out) { *out << entry.folder << '/' << entry.file; }

std::filesystem::path source_folders();  // assets/folders in the source tree
std::filesystem::path data_folder();     // the generated data folder

std::vector<SoundEntry> read_sound_list(const std::filesystem::path& sounds_txt, const std::string& folder);
// Every entry of every folder that has a sounds.txt, folders in name order.
std::vector<SoundEntry> all_sound_entries();
std::optional<SoundEntry> find_entry(const std::string& folder, int number);

std::string read_bytes(const std::filesystem::path& path);

// The fields of a WAV file's "fmt " chunk, read independently of the game's decoder.
struct WavFormat {
    int tag = 0, channels = 0, rate = 0, bits = 0;
};
std::optional<WavFormat> wav_format(const std::string& bytes);

// A sound decoded by the game's own WAV decoder.
struct DecodedSound {
    int rate = 0;
    std::vector<std::int16_t> samples;
    double seconds() const { return rate > 0 ? double(samples.size()) / rate : 0.0; }
};
std::optional<DecodedSound> decode_sound_file(const std::filesystem::path& path);

double peak_dbfs(const std::vector<std::int16_t>& samples);
double rms_dbfs(const std::vector<std::int16_t>& samples);
// Integrated loudness (LUFS) after ITU-R BS.1770: K-weighted, in 400 ms blocks
// every 100 ms, gated at -70 LUFS and 10 LU below the mean, so the pauses do
// not count; measured over the sound played three times, so a short name
// fills whole blocks (as assets/sound/loudness.py measures, written anew here).
double loudness_lufs(const std::vector<std::int16_t>& samples, int rate);
// Seconds from the start to the first sample at or above the level.
double seconds_to_first(const std::vector<std::int16_t>& samples, int rate, double dbfs);

// A [section] key value of a data folder's game.txt as the game reads it
// (its own parser, so UTF-8 is already one byte per character); empty if missing.
std::string game_txt_value(const std::string& folder, const char* section, const char* key);

// What Mummy says for a shown text: the placeholders {troll}, {n} and {score}
// left out and runs of spaces closed up.
std::string spoken_text(const std::string& shown);

// Runs a shell command, collecting its standard output; returns the exit status.
int run_command(const std::string& command, std::string* output);

}  // namespace quobble::test
