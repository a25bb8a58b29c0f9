// The data folder next to the program, and whole-file reads relative to it.
#pragma once

#include <cstdint>
#include <string>

namespace quobble {

inline constexpr std::uint64_t kMaxDataFileSize = 64ull * 1024 * 1024;

// A full path holds at most this many characters, data folder included; a
// longer relative path is cut there.
inline constexpr int kMaxFullPathCharacters = 519;

struct DataFolder {
    std::string path;  // UTF-8, ends with a separator; every file is opened relative to it
};

// The data folder of a program file in `program_folder` (UTF-8, ending with a
// separator): "data/" beside it, as in the unzipped Windows folder and a build
// tree, or else the installed one under the prefix, share/quobble/data/ beside
// the prefix's bin/. The first that holds the font wins; when neither does,
// the one beside the program, so the missing-file message names that place.
std::string locate_data_folder(const std::string& program_folder);

// Reads data/<relative> whole. `relative` uses '/' (or '\') as separator and
// one byte per Latin-1 character. Returns a buffer of size + 1 bytes (the last
// one NUL) allocated with alloc_unfilled and stores the size; null on any
// failure (missing, unreadable, above 64 MiB), with the size untouched.
std::uint8_t* read_data_file(const DataFolder& folder, const char* relative, std::uint32_t* size);

}  // namespace quobble
