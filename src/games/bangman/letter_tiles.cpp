/*
 * Builds the board's tile bounds in two layers: the defaults fill the whole table, then each
 * accepted entry of the text replaces one tile, so a skipped line leaves that tile's earlier
 * bounds in place.
 */
#include "games/bangman/letter_tiles.h"


#include "files/config.h"

namespace quobble::bangman {

namespace {

// The tile number of a one-letter key (keys are lower case once parsed), or 0.
std::int32_t tile_of_key(const char* key) {
    if (key[0] < 'a' || key[0] > 'z' || key[1] != '\0') return 0;
    // 'c' gives 3; counting from 1 leaves 0 free to mean no tile.
    return key[0] - 'a' + 1;
}

}  // namespace

bool read_tile_entry(const char* key, const char* value, std::int32_t& tile, TileBounds& bounds) {
    std::int32_t numbers[4];
    tile = tile_of_key(key);
    // On failure bounds is left untouched, though tile may already hold a number.
    if (tile == 0 || parse_ints(value, numbers, 4) < 4) return false;
    bounds = TileBounds{numbers[0], numbers[1], numbers[2], numbers[3]};
    return true;
}

LetterTiles default_letter_tiles() {
    LetterTiles tiles{};
    for (std::int32_t i = 0; i <= kLetters; ++i) tiles.tiles[i] = kDefaultTiles[i];
    return tiles;
}

void read_letter_tiles(LetterTiles& tiles, char* text) {
    tiles = default_letter_tiles();
    if (!text) return;
    ConfigTable table;
    parse_config_text(table, text);
    for (std::int32_t i = 0; i < table.count; ++i) {
        std::int32_t tile = 0;
        TileBounds bounds{};
        if (read_tile_entry(table.entries[i].key, table.entries[i].value, tile, bounds)) tiles.tiles[tile] = bounds;
    }
}

}  // namespace quobble::bangman
