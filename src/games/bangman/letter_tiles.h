// The 26 letter tiles of the board, a to z: where each is drawn and clicked.
// The board's own places are the defaults; the folder's "letters.txt" may move
// any of them, one "letter = x1 y1 x2 y2" line each.
#pragma once

#include <cstdint>

#include "games/bangman/bangman_layout.h"

namespace quobble::bangman {

struct LetterTiles {
    TileBounds tiles[kLetters + 1] = {};  // tile i is letter 'a' + i - 1; index 0 is unused
};

LetterTiles default_letter_tiles();

// One "key = value" entry of the file: true, with the tile number 1..26 and
// its bounds, when the key is one letter and the value holds four numbers
// (more are ignored); false for an entry the game passes over.
bool read_tile_entry(const char* key, const char* value, std::int32_t& tile, TileBounds& bounds);

// Starts from the defaults and takes every entry whose key is one letter and
// whose value holds at least four numbers, in file order (a later line for a
// letter wins). `text` is the file's NUL-terminated text, rewritten in place
// by the parser; null when the file could not be read.
void read_letter_tiles(LetterTiles& tiles, char* text);

}  // namespace quobble::bangman
