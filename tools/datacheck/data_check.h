// The data check: loads a data folder with the game's own loaders and lists
// what each folder lacks or gets wrong, one problem per line.
#pragma once

#include <string>
#include <vector>

#include "data_rules.h"
#include "files/data_folder.h"

namespace quobble::datacheck {

struct Problem {
    std::string place;  // "font.png", or the folder name
    std::string text;
};

// What a folder's pictures, frames and sounds take once decoded.
struct FolderMemory {
    std::string folder;
    std::size_t bytes = 0;
};

struct Report {
    std::vector<Problem> problems;
    std::vector<FolderMemory> decoded;
    void add(const std::string& place, const std::string& text) { problems.push_back({place, text}); }
};

// font.png (required) and pointer.png (optional) at the top of the data folder.
void check_top_files(const DataFolder& data, Report& report);
// One folder against what its script needs.
void check_folder(const DataFolder& data, const FolderRules& rules, Report& report);
// The top files and the named folders (all six the game loads when none are named).
void check_data_folder(const DataFolder& data, const std::vector<std::string>& folders, Report& report);

}  // namespace quobble::datacheck
