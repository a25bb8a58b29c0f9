// Bangman: Mummy thinks of a word and the child guesses it letter by letter.
// Each wrong letter gives the snow troll a stick of dynamite; the seventh
// blows it up. Returns the menu state.
#pragma once

#include <cstdint>

#include "games/bangman/bangman_layout.h"
#include "games/bangman/letter_tiles.h"
#include "games/bangman/puzzle.h"
#include "games/bangman/word_list.h"

namespace quobble {

struct Engine;

namespace bangman {

// Where things go on this run's board: the [settings] pairs or their defaults.
struct BoardPlaces {
    Point troll{}, mouth{}, face{}, word{};
    Point dynamite[kSticks] = {};
};

// What the script is doing: waiting for the child, or busy talking and drawing.
enum class Phase { busy, letter, answer };

// The state of play, published while bangman runs (engine.view, state 4).
struct BangmanPlay {
    Phase phase = Phase::busy;
    WordList words;
    LetterTiles tiles;
    BoardPlaces places;
    Puzzle puzzle;
    std::int32_t puzzles = 0;  // puzzles started in this run
};

std::uint32_t run_bangman(Engine& engine);

}  // namespace bangman

}  // namespace quobble
