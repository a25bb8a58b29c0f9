#include "files/data_folder.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "base/memory.h"

namespace quobble {

namespace {

// The data folder path comes from the host in the system's own encoding and
// is used whole; a path longer than this is refused rather than cut, since a
// cut folder would name some other place.
constexpr std::size_t kMaxFolderPathBytes = 4096;
// Every relative character may take two bytes once encoded.
constexpr std::size_t kFullPathBytes = kMaxFolderPathBytes + 2 * kMaxFullPathCharacters + 1;
// A whole file is read with one stream read: every size within the cap must
// fit a stream count, which is 32 bits wide on 32-bit targets (wasm32).
static_assert(kMaxDataFileSize <= static_cast<std::uint64_t>(std::numeric_limits<std::streamsize>::max()));

bool is_utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Builds folder + relative into `out`, in UTF-8. The relative path holds one
// Latin-1 character per byte, so bytes 128..255 become two bytes each. Both '\' and '/' separate folders. The
// whole path is cut at kMaxFullPathCharacters characters.
bool build_full_path(char (&out)[kFullPathBytes], const std::string& folder, const char* relative) {
    if (folder.size() > kMaxFolderPathBytes) return false;
    std::size_t bytes = 0;
    int characters = 0;
    for (const char c : folder) {
        out[bytes++] = c;
        if (!is_utf8_continuation(static_cast<unsigned char>(c))) ++characters;
    }
    for (const char* p = relative; *p && characters < kMaxFullPathCharacters; ++p, ++characters) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte == '\\') {
            out[bytes++] = '/';
        } else if (byte >= 0x80) {
            out[bytes++] = static_cast<char>(0xC0 | (byte >> 6));
            out[bytes++] = static_cast<char>(0x80 | (byte & 0x3F));
        } else {
            out[bytes++] = static_cast<char>(byte);
        }
    }
    out[bytes] = '\0';
    return true;
}

// The size of a regular file within the cap, or false. Directories, devices
// and pipes are refused: they have no size to read whole.
bool query_file_size(const std::filesystem::path& file, std::uint32_t* size) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || error) return false;
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    if (error || bytes > kMaxDataFileSize) return false;
    *size = static_cast<std::uint32_t>(bytes);
    return true;
}

std::filesystem::path from_utf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace

std::string locate_data_folder(const std::string& program_folder) {
    const std::string beside = program_folder + "data/";
    const std::string installed = program_folder + "../share/quobble/data/";
    std::error_code error;
    for (const std::string& candidate : {beside, installed}) {
        if (std::filesystem::is_regular_file(from_utf8(candidate + "font.png"), error)) return candidate;
    }
    return beside;
}

std::uint8_t* read_data_file(const DataFolder& folder, const char* relative, std::uint32_t* size) {
    if (!relative || !size) return nullptr;
    char utf8_path[kFullPathBytes];
    if (!build_full_path(utf8_path, folder.path, relative)) return nullptr;
    // A path made from UTF-8 reaches the file system as the names it holds:
    // on Windows it is opened through the wide-character calls, so a Latin-1
    // file name opens whatever the system's code page.
    const std::filesystem::path path = from_utf8(utf8_path);
    std::uint32_t file_size = 0;
    if (!query_file_size(path, &file_size)) return nullptr;

    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    // One byte more than the file, a NUL, so text files end in one. The read
    // fills the rest, so nothing else is zeroed first.
    auto* buffer = static_cast<std::uint8_t*>(alloc_unfilled(std::size_t{file_size} + 1));
    const auto length = static_cast<std::streamsize>(file_size);  // fits: see kMaxDataFileSize above
    const bool read_whole =
        buffer && (length == 0 || file.read(reinterpret_cast<char*>(buffer), length).gcount() == length);
    if (!read_whole) {
        free_block(buffer);
        return nullptr;
    }
    buffer[file_size] = 0;
    *size = file_size;
    return buffer;
}

}  // namespace quobble
