// What one game load fills and the next one releases: the game's folder, its
// game.txt, its sounds and its music. Pictures and frame images live in the
// runtime's Screens.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/config.h"
#include "files/free_list.h"
#include "sound/wav.h"

namespace quobble {

// What one folder's decoded pictures, frame images and sounds may take
// together. A real folder needs a tenth of it at most (sixteen pictures and
// sixty-four frames the size of the screen are 20 MiB, and a minute of voice
// in every one of the 64 sound slots 320 MiB would be absurd); the budget only
// stops a broken or hostile folder from taking gigabytes. A picture or frame
// that would cross it fails as a broken picture does, a sound is skipped as a
// broken sound is. The file it is decoded from counts as well while it is
// decoded, so the budget bounds what a folder holds at any moment, but for
// the picture decoder's inflated rows (at most the picture's own size) and a
// sound played where it lies in its file, which counts as its samples: the
// rest of that file (kMaxWavOverhead bytes at most) is not counted.
inline constexpr std::size_t kGameMemoryBudget = std::size_t{256} << 20;

// The files a folder keeps whole while its game runs, besides the budget:
// each has a limit of its own far above any real one, so that together they
// add a little over 7 MiB. A larger file is not read, as if it were missing (the
// data check names it).
inline constexpr std::uint32_t kMaxGameTextSize = 1u << 20;  // game.txt: 400 entries of at most a few hundred bytes
// An "M.K." module holds at most 128 patterns of 1 KiB and 31 samples of
// 128 KiB after its 1084-byte header: 4.2 MB.
inline constexpr std::uint32_t kMaxMusicSize = 5u << 20;
inline constexpr std::uint32_t kMaxWordListSize = 1u << 20;    // words.txt: 1000 words are used, 32 KB
inline constexpr std::uint32_t kMaxTileListSize = 64u << 10;   // letters.txt: one line per letter

struct GameAssets {
    char folder[32] = {};  // the current game folder, at most 31 characters
    ConfigTable config;    // the current game's game.txt
    FreeList free_list;
    SoundSlot sounds[kSoundSlots + 1] = {};  // slots 1..64; index 0 unused
    void* sound_blocks[kSoundSlots + 1] = {};  // the block in the free list that holds each slot's samples
    const std::uint8_t* music = nullptr;
    std::uint32_t music_size = 0;
    std::size_t decoded_bytes = 0;  // pictures, frames and sounds decoded for this game so far
    std::size_t memory_budget = kGameMemoryBudget;  // the program never changes it; tests make it small
};

// What the budget leaves for the next decode.
inline std::size_t budget_left(const GameAssets& assets) {
    return assets.decoded_bytes < assets.memory_budget ? assets.memory_budget - assets.decoded_bytes : 0;
}

}  // namespace quobble
