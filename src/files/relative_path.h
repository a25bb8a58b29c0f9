// Paths inside the data folder as the loaders compose them: the folder name
// (at most 60 characters), "/" when there is a folder, the file name (at most 90).
#pragma once

namespace quobble {

inline constexpr int kRelativePathSize = 60 + 1 + 90 + 1;

void compose_relative_path(char (&out)[kRelativePathSize], const char* folder, const char* file);

}  // namespace quobble
