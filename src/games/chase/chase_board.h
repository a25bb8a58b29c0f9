// The chase board: twelve trolls hidden at twelve places, four columns by
// three rows, and Mummy's choice of the troll to find.
#pragma once

#include <cstdint>

namespace quobble {
struct Engine;
}  // namespace quobble

namespace quobble::chase {

inline constexpr std::int32_t kChasePlaces = 12;
inline constexpr std::int32_t kNoTroll = 99;       // a place not dealt yet
inline constexpr std::int32_t kTrollNameSize = 32;  // 31 characters and the NUL

struct ChaseBoard {
    std::int32_t troll_at[kChasePlaces + 1] = {};        // places 1..12 hold a permutation of trolls 1..12
    char names[kChasePlaces + 1][kTrollNameSize] = {};  // the name of the troll at each place
};

// Deals a uniformly random permutation and looks up each troll's name
// ("troll1" ... "troll12", cut to 31 characters).
void deal_board(ChaseBoard& board, Engine& engine);

// The target place: a random place's troll number taken as a place, drawn
// again while that place's troll has an empty name. When every name is empty
// the first draw stands, so the choice always ends.
std::int32_t choose_target(const ChaseBoard& board, Engine& engine);

}  // namespace quobble::chase
