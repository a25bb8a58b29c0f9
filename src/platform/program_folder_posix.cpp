/*
 * Finds the program's folder by reading the /proc/self/exe link and keeping the path up to and
 * including its last slash.
 */
#include "platform/program_folder.h"

#include <unistd.h>

namespace quobble {

std::string program_folder() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    // Covers failure (-1) and an empty result alike.
    if (length <= 0) return "";
    const std::string text(path, static_cast<std::size_t>(length));
    const auto slash = text.rfind('/');
    return slash == std::string::npos ? "" : text.substr(0, slash + 1);
}

void use_binary_stdout() {}

}  // namespace quobble
