#include "games/bangman/letter_tiles.h"


#include "files/config.h"

namespace quobble::bangman {

namespace {

// The tile number of a one-letter key, or 0 for any other key.
std::int32_t tile_of_key(const char* key) {
    if (key[0] < 'a' || key[0] > 'z' || key[1] != '\0') return 0;
    return key[0] - 'a' + 1;
}

}  // namespace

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
        const ConfigEntry& entry = table.entries[i];
        const std::int32_t tile = tile_of_key(entry.key);
        std::int32_t bounds[4];
        if (tile == 0 || parse_ints(entry.value, bounds, 4) < 4) continue;
        tiles.tiles[tile] = TileBounds{bounds[0], bounds[1], bounds[2], bounds[3]};
    }
}

}  // namespace quobble::bangman
