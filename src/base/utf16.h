// UTF-16 text as Windows names files, turned into the UTF-8 the program
// keeps its data folder path in.
#pragma once

#include <string>

namespace quobble {

// Surrogate pairs become one four-byte sequence; an unpaired surrogate
// becomes U+FFFD, so the result is always valid UTF-8.
std::string utf16_to_utf8(const std::u16string& text);

}  // namespace quobble
