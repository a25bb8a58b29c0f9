// The deal and the target draw, on the game's own random generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "files/config.h"
#include "games/chase/chase_board.h"
#include "engine/engine.h"
#include "support/engine_fixture.h"

namespace quobble::test {

using namespace chase;
namespace {

class ChaseBoardTest : public ::testing::Test {
protected:
    // The parser is handed a raw pointer into the text, so the text is first moved into a member,
    // which lasts for the rest of the test instead of ending with this call.
    void use_names(std::string text) {
        text_ = std::move(text);
        parse_config_text(engine_->assets.config, text_.data());
    }
    std::unique_ptr<Engine> engine_ = make_engine();
    std::string text_;
};

TEST_F(ChaseBoardTest, DealsAPermutationWithNamesCutTo31Characters) {
    use_names("[text]\ntroll1 = " + std::string(40, 'x') + "\ntroll2 = Bo\n");
    seed_random(engine_->rt.random, 99);
    for (int round = 0; round < 50; ++round) {
        ChaseBoard board;
        deal_board(board, *engine_);
        // Places run from 1 to 12, so slot 0 is skipped and the end pointer is one past slot 12.
        // Twelve distinct integers with lowest 1 and highest 12 can only be 1 to 12 once each.
        std::set<int> trolls(board.troll_at + 1, board.troll_at + 13);
        EXPECT_EQ(trolls.size(), 12u);
        EXPECT_EQ(*trolls.begin(), 1);
        EXPECT_EQ(*trolls.rbegin(), 12);
        for (int place = 1; place <= 12; ++place) {
            const int troll = board.troll_at[place];
            const std::string name = board.names[place];
            const std::string expected = troll == 1   ? std::string(31, 'x')
                                         : troll == 2 ? "Bo"
                                                      : "troll" + std::to_string(troll);  // a missing key shows as itself
            EXPECT_EQ(name, expected);
        }
    }
}

TEST_F(ChaseBoardTest, EveryPlaceCanBeTheTarget) {
    use_names("[text]\n");
    seed_random(engine_->rt.random, 5);
    ChaseBoard board;
    deal_board(board, *engine_);
    std::set<int> targets;
    // With even draws, a given place would be missed 500 times with a chance of (11/12)^500, about
    // 1 in 10^19, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 500; ++i) targets.insert(choose_target(board, *engine_));
    EXPECT_EQ(targets.size(), 12u);
    // Twelve distinct values could also be 0 to 11, so the top place is checked by itself.
    EXPECT_TRUE(targets.count(12));
}

TEST_F(ChaseBoardTest, TrollsWithEmptyNamesAreNeverAskedFor) {
    std::string text = "[text]\n";
    // The other eleven keys are present with an empty value. Leaving them out would not do,
    // because a missing key yields its own name, which is not empty.
    for (int k = 1; k <= 12; ++k) text += "troll" + std::to_string(k) + " = " + (k == 7 ? "Seven" : "") + "\n";
    use_names(text);
    seed_random(engine_->rt.random, 11);
    ChaseBoard board;
    deal_board(board, *engine_);
    for (int i = 0; i < 100; ++i) {
        const int target = choose_target(board, *engine_);
        EXPECT_STREQ(board.names[target], "Seven");
    }
}

TEST_F(ChaseBoardTest, WhenEveryNameIsEmptyTheDrawStillEnds) {
    std::string text = "[text]\n";
    for (int k = 1; k <= 12; ++k) text += "troll" + std::to_string(k) + " =\n";
    use_names(text);
    seed_random(engine_->rt.random, 3);
    ChaseBoard board;
    deal_board(board, *engine_);
    // A draw that simply repeated until it met a name would never return here, so finishing the
    // loop is itself part of the check. The result must still be a valid place.
    for (int i = 0; i < 20; ++i) {
        const int target = choose_target(board, *engine_);
        EXPECT_GE(target, 1);
        EXPECT_LE(target, 12);
    }
}

}  // namespace
}  // namespace quobble::test
