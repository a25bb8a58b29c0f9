// Loading one script's folder: game.txt, pictures, frame images, sounds and
// music, after silencing and releasing everything the previous script loaded.
#pragma once

#include <cstdint>

namespace quobble {

struct Engine;

struct PictureEntry {
    std::uint32_t slot;  // 0..15; a higher slot loads the file and keeps nothing
    const char* file;    // in the game folder
};

// Missing game.txt or a missing or unreadable picture is fatal.
void load_game_assets(Engine& engine, const char* folder, const PictureEntry* pictures, std::int32_t count);

}  // namespace quobble
