/*
 * Joins folder and file into a fixed array with bounded copies, each returning the index where the
 * next write goes.
 */
#include "files/relative_path.h"

#include <cstddef>

namespace quobble {

namespace {

std::size_t append_bounded(char* out, std::size_t at, const char* text, std::size_t limit) {
    for (std::size_t i = 0; i < limit && text[i] != '\0'; ++i) out[at++] = text[i];
    return at;
}

}  // namespace

void compose_relative_path(char (&out)[kRelativePathSize], const char* folder, const char* file) {
    std::size_t length = 0;
    if (folder && folder[0] != '\0') {
        length = append_bounded(out, length, folder, 60);
        out[length++] = '/';
    }
    length = append_bounded(out, length, file ? file : "", 90);
    // At most 60 + 1 + 90 = 151 characters precede it, so the terminator fits at index 151.
    out[length] = '\0';
}

}  // namespace quobble
