/*
 * Builds the table that gives each game state the function that plays it, indexed by state
 * constant, and hands out a reference to that single shared copy.
 */
#include "program/game_scripts.h"

#include "frontend/intro.h"
#include "frontend/menu.h"
#include "games/bangman/bangman.h"
#include "games/chase/chase.h"
#include "games/choochoo/choochoo.h"
#include "games/gotroll/gotroll.h"

namespace quobble {

const ScriptTable& game_scripts() {
    // The lambda runs at compile time, so the table needs no start-up code.
    static constexpr ScriptTable kTable = [] {
        ScriptTable table;
        table.scripts[kStateIntro] = &run_intro;
        table.scripts[kStateMenu] = &run_menu;
        table.scripts[kStateGotroll] = &gotroll::run_gotroll;
        table.scripts[kStateBangman] = &bangman::run_bangman;
        table.scripts[kStateChoochoo] = &choochoo::run_choochoo;
        table.scripts[kStateChase] = &chase::run_chase;
        return table;
    }();
    return kTable;
}

}  // namespace quobble
