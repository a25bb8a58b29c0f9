// What one game load fills and the next one releases: the game's folder, its
// game.txt, its sounds and its music. Pictures and frame images live in the
// runtime's Screens.
#pragma once

#include <cstdint>

#include "files/config.h"
#include "files/free_list.h"
#include "sound/wav.h"

namespace quobble {

struct GameAssets {
    char folder[32] = {};  // the current game folder, at most 31 characters
    ConfigTable config;    // the current game's game.txt
    FreeList free_list;
    SoundSlot sounds[kSoundSlots + 1] = {};  // slots 1..64; index 0 unused
    const std::uint8_t* music = nullptr;
    std::uint32_t music_size = 0;
};

}  // namespace quobble
