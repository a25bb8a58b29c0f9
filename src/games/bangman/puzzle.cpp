/*
 * Keeps the state of one puzzle: start_puzzle resets it, then guess_tile and place_stick advance
 * the two counts that decide a win or a loss.
 */
#include "games/bangman/puzzle.h"

#include <cstring>

#include "runtime/random.h"

namespace quobble::bangman {

void start_puzzle(Puzzle& puzzle, const WordList& words, Runtime& rt) {
    puzzle.found = 0;
    puzzle.dynamite = 0;
    // A list always holds a word; an empty one would draw forever.
    const std::int32_t count = words.count > 0 ? words.count : 1;
    // Zero is drawn again because word numbers start at 1.
    std::int32_t number = 0;
    while (number == 0) number = random_upto(rt, count);
    puzzle.word_number = number;
    std::memcpy(puzzle.word, word_at(words, number), kWordSize);
    puzzle.letter_count = static_cast<std::int32_t>(std::strlen(puzzle.word));
}

Guess guess_tile(Puzzle& puzzle, std::int32_t tile) {
    Guess guess{static_cast<char>('A' + tile - 1), 0};
    if (tile < 1 || tile > kLetters) return guess;
    for (std::int32_t place = 1; place <= puzzle.letter_count; ++place) {
        if (puzzle.word[place - 1] != guess.letter) continue;
        // Tile 1 in BANANA sets bits 1, 3 and 5 and adds 3 to found. A repeated guess adds them
        // again, so a tile must be passed only once per puzzle.
        guess.places |= 1u << (place - 1);
        puzzle.found += 1;
    }
    return guess;
}

bool place_stick(Puzzle& puzzle) {
    if (puzzle.dynamite < kSticks) puzzle.dynamite += 1;
    return puzzle.dynamite >= kSticks;
}

}  // namespace quobble::bangman
