// quobble-datacheck [--folder NAME]... [DATA_DIR]
//
// Loads a data folder with the game's own loaders and prints one line for
// each thing a folder lacks or gets wrong. Without DATA_DIR it checks the
// "data" folder next to this program, where the game looks for it. Exit code
// 0: nothing to report; 1: problems were found; 2: wrong arguments.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data_check.h"
#include "engine/game_assets.h"

namespace {

std::string folder_next_to_program(const char* argv0) {
    const std::string program = argv0 ? argv0 : "";
    const std::size_t slash = program.find_last_of('/');
    return slash == std::string::npos ? std::string("data") : program.substr(0, slash + 1) + "data";
}

int usage() {
    std::fputs("usage: quobble-datacheck [--folder NAME]... [DATA_DIR]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> folders;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc) {
            folders.emplace_back(argv[++i]);
        } else if (argv[i][0] == '-' || !path.empty()) {
            return usage();
        } else {
            path = argv[i];
        }
    }
    if (path.empty()) path = folder_next_to_program(argc > 0 ? argv[0] : nullptr);
    if (path.back() != '/') path += '/';

    quobble::DataFolder data;
    data.path = path;
    quobble::datacheck::Report report;
    quobble::datacheck::check_data_folder(data, folders, report);
    for (const auto& folder : report.decoded) {
        std::printf("decoded %s: %.1f MiB of the %zu MiB a folder may use\n", folder.folder.c_str(),
                    static_cast<double>(folder.bytes) / (1 << 20), quobble::kGameMemoryBudget >> 20);
    }
    for (const auto& problem : report.problems) {
        std::printf("%s: %s\n", problem.place.c_str(), problem.text.c_str());
    }
    if (report.problems.empty()) {
        std::printf("%s: nothing missing, nothing wrong\n", path.c_str());
        return 0;
    }
    std::printf("%zu problem%s\n", report.problems.size(), report.problems.size() == 1 ? "" : "s");
    return 1;
}
