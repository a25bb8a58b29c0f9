// The text of the one error the player ever sees: which file of the data
// folder is missing or broken, and how to put the folder back.
#pragma once

#include <cstddef>

namespace quobble {

inline constexpr char kMissingFileMessage[] = "Can't find this file";
inline constexpr char kBadPictureMessage[] = "This picture couldn't be read (it should be a PNG)";
inline constexpr char kFontSizeMessage[] = "The font must be 128x128 pixels (16x16 characters of 8x8)";

// At most this many characters of the folder and of the file name are shown.
inline constexpr int kFatalFolderPart = 60;
inline constexpr int kFatalFilePart = 100;

// Writes "<message>:\n\ndata/<folder>/<file>\n\n<hint>" into `out` (the folder
// and its '/' left out when the folder is empty or null), cut to size - 1
// characters and always terminated. Returns the length written.
std::size_t compose_fatal_text(char* out, std::size_t size, const char* folder, const char* file,
                               const char* message);

}  // namespace quobble
