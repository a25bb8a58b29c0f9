// Each place of the program left alone with the mouse parked, as a child who
// has wandered off leaves it: the host composes a frame only on the ticks
// that mark the display changed, so at rest every marked tick must bring a
// frame that differs from the one on screen. A script that redraws what is
// already shown every tick would make the host compose 50 times a second
// for nothing.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/game_loop.h"
#include "runtime/shown_frame.h"
#include "support/game_driver.h"

namespace quobble::test {
namespace {

struct RestCount {
    int marked = 0;     // ticks that marked the display changed
    int new_frames = 0; // ticks whose composed frame differed from the one shown
};

RestCount count_at_rest(std::uint32_t place) {
    GameDriver::Options options;
    options.seed = 7;
    options.first_state = place;
    options.mix_audio = true;  // so that Mummy's lines end as they would
    GameDriver game(options);
    game.move(2, 2);
    game.run(2500);  // past the opening, into the waiting and the reminders
    ShownFrame shown;
    take_new_frame(game.engine().rt, shown);
    RestCount count;
    for (int tick = 0; tick < 1000 && game.step(); ++tick) {
        count.marked += game.engine().rt.display_changed;
        count.new_frames += take_new_frame(game.engine().rt, shown);
    }
    EXPECT_TRUE(game.running()) << "place " << place;
    return count;
}

TEST(AtRest, EveryTickThatMarksTheDisplayBringsANewFrame) {
    for (const std::uint32_t place : {kStateMenu, kStateGotroll, kStateBangman, kStateChoochoo, kStateChase}) {
        const RestCount count = count_at_rest(place);
        EXPECT_EQ(count.marked, count.new_frames) << "place " << place << ": ticks composed for an unchanged frame";
        EXPECT_LT(count.new_frames, 100) << "place " << place << ": a game at rest changes its picture now and then";
    }
}

}  // namespace
}  // namespace quobble::test
