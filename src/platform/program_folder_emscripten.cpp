#include "platform/program_folder.h"

#include <emscripten/emscripten.h>

namespace quobble {

// Under node (the headless runner): the folder of the runner's script, so a
// data folder beside it is found as beside a native runner. In a page: the
// root of the page's in-memory file system, where the data folder is mounted.
std::string program_folder() {
    char path[4096];
    const int length = EM_ASM_INT(
        {
            var folder = typeof __dirname == 'string' ? __dirname + '/' : '/';
            stringToUTF8(folder, $0, $1);
            return lengthBytesUTF8(folder);
        },
        path, static_cast<int>(sizeof path));
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return "";
    return std::string(path, static_cast<std::size_t>(length));
}

void use_binary_stdout() {}

}  // namespace quobble
