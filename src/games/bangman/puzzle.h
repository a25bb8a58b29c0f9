// One puzzle: the word Mummy thought of, the letters found so far and the
// sticks of dynamite placed for wrong letters.
#pragma once

#include <cstdint>

#include "games/bangman/bangman_layout.h"
#include "games/bangman/word_list.h"

namespace quobble {
struct Runtime;
}

namespace quobble::bangman {

struct Puzzle {
    std::int32_t word_number = 0;   // 1..word count
    char word[kWordSize] = {};
    std::int32_t letter_count = 0;  // 1..30
    std::int32_t found = 0;         // letter places shown so far
    std::int32_t dynamite = 0;      // wrong letters so far, 0..7
};

// A guess: the letter of the tile and every place (bit p - 1 for place p) where it stands.
struct Guess {
    char letter;
    std::uint32_t places;
    bool right() const { return places != 0; }
};

// Clears the counts and draws a word, every word of the list equally likely
// (the same word may come twice in a row).
void start_puzzle(Puzzle& puzzle, const WordList& words, Runtime& rt);

// The letter of tile 1..26 looked up in the word; each place where it stands
// counts as found.
Guess guess_tile(Puzzle& puzzle, std::int32_t tile);

bool place_stick(Puzzle& puzzle);  // true when this was the seventh: the figure is blown up
inline bool puzzle_won(const Puzzle& puzzle) { return puzzle.found == puzzle.letter_count; }

}  // namespace quobble::bangman
