// The rooms of src/ stand on each other in one order: a file may include its
// own room's headers and those of rooms below it, never a room above it nor a
// neighbour on the same floor. Platform headers stay in the platform rooms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace quobble::test {
namespace {

namespace fs = std::filesystem;

// The floor of each room, lowest first; rooms on one floor know nothing of
// each other. A game folder under src/games is a room of its own above
// games/common.
const std::map<std::string, int> kFloors = {
    {"base", 0},                                                   // helpers for everyone
    {"image", 1}, {"sound", 1}, {"files", 1}, {"runtime", 1},      // the subsystems
    {"engine", 2},                                                 // what ties them together
    {"frontend", 3}, {"games/common", 3},                          // scripts and their shared pieces
    {"games/*", 4},                                                // one room per game
    {"program", 5},                                                // the game-state table
    {"platform", 6},                                               // fiber back ends, the seed
    {"host", 7}, {"host_win32", 7}, {"host_web", 7},               // the desktop programs and the web page
};

std::string room_of(const std::string& path_in_src) {
    const auto slash = path_in_src.find('/');
    if (slash == std::string::npos) return "";
    const std::string top = path_in_src.substr(0, slash);
    if (top != "games") return top;
    const auto second = path_in_src.find('/', slash + 1);
    if (second == std::string::npos) return "";
    const std::string game = path_in_src.substr(slash + 1, second - slash - 1);
    return game == "common" ? "games/common" : "games/" + game;
}

int floor_of(const std::string& room) {
    if (room.rfind("games/", 0) == 0 && room != "games/common") return kFloors.at("games/*");
    const auto found = kFloors.find(room);
    return found == kFloors.end() ? -1 : found->second;
}

struct Include {
    std::string file;  // relative to src/
    std::string target;
    bool quoted;
};

std::vector<Include> includes_under(const fs::path& src) {
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("#include ", 0) != 0) continue;
            const char open = line[9];
            const char close = open == '"' ? '"' : '>';
            const auto end = line.find(close, 10);
            if ((open != '"' && open != '<') || end == std::string::npos) continue;
            found.push_back({file, line.substr(10, end - 10), open == '"'});
        }
    }
    return found;
}

const fs::path kSrc = fs::path(QUOBBLE_SOURCE_DIR) / "src";

TEST(Layering, EveryRoomHasAFloor) {
    for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
        if (!entry.is_regular_file()) continue;
        const std::string room = room_of(fs::relative(entry.path(), kSrc).generic_string());
        EXPECT_GE(floor_of(room), 0) << entry.path() << " is in a room the layering does not know";
    }
}

TEST(Layering, NoIncludeRunsUpwardsOrSideways) {
    int checked = 0;
    for (const Include& include : includes_under(kSrc)) {
        if (!include.quoted || include.target.find('/') == std::string::npos) continue;
        const std::string from = room_of(include.file);
        const std::string to = room_of(include.target);
        if (from == to) continue;
        ++checked;
        EXPECT_LT(floor_of(to), floor_of(from))
            << include.file << " includes " << include.target << ": " << to << " is not below " << from;
    }
    EXPECT_GT(checked, 50) << "the include reader found too few includes to mean anything";
}

TEST(Layering, PlatformHeadersStayInThePlatformRooms) {
    // The portable core sees only the standard library.
    const std::vector<std::string> platform_headers = {"SDL", "windows.h", "unistd.h", "ucontext.h", "pthread.h",
                                                       "sys/", "mmsystem.h", "emscripten"};
    for (const Include& include : includes_under(kSrc)) {
        if (include.quoted) continue;
        const std::string room = room_of(include.file);
        const bool platform_room =
            room == "platform" || room == "host" || room == "host_win32" || room == "host_web";
        bool is_platform = false;
        for (const std::string& header : platform_headers) is_platform |= include.target.rfind(header, 0) == 0;
        if (is_platform) {
            EXPECT_TRUE(platform_room) << include.file << " includes <" << include.target << ">";
        }
        if (include.target.rfind("SDL", 0) == 0) {
            EXPECT_EQ(room, "host") << include.file << " includes SDL";
        }
        if (include.target == "windows.h") {
            EXPECT_EQ(room, "host_win32") << include.file << " includes windows.h";
        }
        // emscripten's headers: the web host, and the platform's back ends for it.
        if (include.target.rfind("emscripten", 0) == 0 && room != "host_web") {
            EXPECT_NE(include.file.find("_emscripten.cpp"), std::string::npos) << include.file << " includes emscripten";
        }
    }
}

}  // namespace
}  // namespace quobble::test
