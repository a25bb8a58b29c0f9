/*
 * Deals the trolls and picks the one to find. deal_board fills troll_at first and then names,
 * since each name is looked up by the troll dealt to that place. choose_target only reads the
 * finished board, so it can run each turn without moving a troll.
 */
#include "games/chase/chase_board.h"

#include <cstring>

#include "engine/game_text.h"
#include "engine/engine.h"
#include "games/common/line_keys.h"

namespace quobble::chase {

namespace {

bool already_dealt(const ChaseBoard& board, std::int32_t troll) {
    for (std::int32_t place = 1; place <= kChasePlaces; ++place) {
        if (board.troll_at[place] == troll) return true;
    }
    return false;
}

bool any_named(const ChaseBoard& board) {
    for (std::int32_t place = 1; place <= kChasePlaces; ++place) {
        if (board.names[place][0] != '\0') return true;
    }
    return false;
}

}  // namespace

void deal_board(ChaseBoard& board, Engine& engine) {
    // Old numbers must go first: on a second deal all twelve would still count as dealt, and the
    // redraw loop below would never end.
    for (std::int32_t place = 1; place <= kChasePlaces; ++place) {
        board.names[place][0] = '\0';
        board.troll_at[place] = kNoTroll;
    }
    for (std::int32_t place = 1; place <= kChasePlaces; ++place) {
        std::int32_t troll = 0;
        do {
            troll = random_upto(engine.rt, kChasePlaces - 1) + 1;
        } while (already_dealt(board, troll));
        board.troll_at[place] = troll;
    }
    for (std::int32_t place = 1; place <= kChasePlaces; ++place) {
        const TrollNameKey key = troll_name_key(board.troll_at[place]);
        std::strncpy(board.names[place], get_text(engine, key.text), kTrollNameSize - 1);
        // strncpy adds no NUL when the text has 31 characters or more.
        board.names[place][kTrollNameSize - 1] = '\0';
    }
}

std::int32_t choose_target(const ChaseBoard& board, Engine& engine) {
    // With no names at all the redraw could never succeed, so the name test is then dropped.
    const bool names_matter = any_named(board);
    for (;;) {
        const std::int32_t drawn = random_upto(engine.rt, kChasePlaces - 1) + 1;
        // The troll number serves as the place: if place 3 holds troll 7, the target is place 7
        // and names[7] is tested. As the board is a permutation, each place can still come up.
        const std::int32_t target = board.troll_at[drawn];
        if (target < 1 || target > kChasePlaces) return drawn;  // an undealt board: any place will do
        if (!names_matter || board.names[target][0] != '\0') return target;
    }
}

}  // namespace quobble::chase
