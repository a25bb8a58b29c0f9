#include "files/fatal_text.h"

namespace quobble {

namespace {

constexpr char kHint[] = "\n\nUnzip the whole Quobble folder first; the data folder must stay next to Quobble.exe.";

// Appends up to `limit` characters of `text` (all when limit < 0) while room
// remains for the terminator.
struct Writer {
    char* out;
    std::size_t size;
    std::size_t length;

    void append(const char* text, int limit = -1) {
        if (!text) return;
        for (int i = 0; text[i] && (limit < 0 || i < limit) && length + 1 < size; ++i) out[length++] = text[i];
    }
};

}  // namespace

std::size_t compose_fatal_text(char* out, std::size_t size, const char* folder, const char* file,
                               const char* message) {
    if (!out || size == 0) return 0;
    Writer writer{out, size, 0};
    writer.append(message);
    writer.append(":\n\ndata/");
    if (folder && folder[0]) {
        writer.append(folder, kFatalFolderPart);
        writer.append("/");
    }
    // The file keeps its '/' separators: the path is shown the same way on every system.
    writer.append(file, kFatalFilePart);
    writer.append(kHint);
    out[writer.length] = '\0';
    return writer.length;
}

}  // namespace quobble
