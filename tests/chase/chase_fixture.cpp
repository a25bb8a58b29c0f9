/*
 * Builds a small but complete data folder for chase, starts a driver on it and turns "guess this
 * place" into a click at the right moment. The constructor writes the settings, sounds and
 * pictures first and creates the driver last, because the driver is pointed at that folder. After
 * that the helpers read the running game's own state, so they need the game to have reached chase,
 * and a target must have been drawn before a wrong place can be picked. A shown pointer is the
 * signal, used throughout, that a guess is awaited.
 */
#include "chase_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "support/front_end_data.h"

namespace quobble::test {

using namespace chase;

namespace {

std::string chase_game_txt(int win_score) {
    std::string text = "[settings]\nwin_score = " + std::to_string(win_score) + "\n[colors]\nboard = #004400\n[text]\n";
    // The empty entry at index 0 lets troll numbers, which start at 1, index the array directly.
    const char* names[] = {"", "Ada", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal", "Ivy", "Jo", "Kit", "Lu", "Max"};
    for (int k = 1; k <= 13; ++k) text += "troll" + std::to_string(k) + " = " + names[k] + "\n";
    text +=
        "find_troll = Find my troll\nthree_guesses = Three goes\ncan_you_find = Find {troll}?\n"
        "not_my_baby = Not that one\nwell_done = Well done\nfind_another = Another one\nhere_is = Here it is\n"
        "play_again = Again?\nyes_no = Yes or no\nused_up = All used up\nmummy_wins = Mummy wins\n"
        "you_win = You win\nrock = Rock\nrockin = Rockin\ngetting_good = Good\n"
        "score_mummy = Mummy {n}\nscore_sweetie = Sweetie {n}\nscore_guesses = Goes {n}\n";
    return text;
}

}  // namespace

// Each channel grows by its own step without carrying into the next, so trolls 1 to 12 get
// distinct colours: troll 1 is 0x1D2B39 and troll 12 is 0xACA49C. None of them equals the cover's
// 0x777777.
std::uint32_t troll_color(int troll) { return 0x102030u + 0x0D0B09u * static_cast<std::uint32_t>(troll); }

std::string message(const std::string& text) { return centred_text(text, chase::kMessageRow); }

ChaseGame::ChaseGame(int win_score) {
    write_front_end_data(data_);
    const auto chase = data_.path() / "chase";
    // The settings text ends inside its [text] section, so a new section must be opened before the
    // numbered sound keys are added.
    std::string game_txt = chase_game_txt(win_score) + "[sounds]\n";
    for (int n = 1; n <= chase::kLastSound; ++n) {
        write_wav(chase / numbered("c", n, ".wav"), 22050, std::vector<std::int16_t>(100, 100));
        game_txt += std::to_string(n) + " = c" + std::to_string(n) + ".wav\n";
    }
    write_file(chase / "game.txt", game_txt);
    write_solid_png(chase / "board.png", 320, 200, 0xFF303030u);
    for (int k = 1; k <= chase::kCoverFrame; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "sprites/%02d.png", k);
        // Frame numbers fall into three ranges: trolls, then mouths, then the cover. The cover is
        // 33 by 35, larger than a troll's 30 by 32, so that no troll colour need show around it.
        if (k < chase::kFirstMouthFrame) {
            write_solid_png(chase / name, 30, 32, 0xFF000000u | troll_color(k));
        } else if (k <= chase::kLastMouthFrame) {
            write_solid_png(chase / name, 12, 6, 0xFFAA0000u);
        } else {
            write_solid_png(chase / name, 33, 35, 0xFF000000u | kCoverColor);
        }
    }
    GameDriver::Options options;
    options.data_folder = data_.str();
    options.seed = kSeed;
    options.first_state = kStateChase;
    driver_ = std::make_unique<GameDriver>(options);
}

const ChasePlay& ChaseGame::play() const {
    return driver_->game_state_or_fail<ChasePlay>(kStateChase, "chase");
}

std::int64_t ChaseGame::guess_at(int place) {
    // If the pointer is already up, the game is not run on, since that would let ticks of the
    // current wait pass.
    const bool waiting = driver_->engine().rt.pointer.shown ||
                         driver_->run_until([&] { return driver_->engine().rt.pointer.shown; });
    EXPECT_TRUE(waiting) << "no wait for a guess";
    const Point at = chase::kPlaces[place];
    // The click takes effect in the tick after the current one. That number is saved now because
    // the run below moves the clock on.
    const std::int64_t click = driver_->tick() + 1;
    driver_->click(at.x + 10, at.y + 10);
    // Without this wait, a second call could see the pointer of the same wait still up and click
    // before the game is ready for another guess.
    driver_->run_until([&] { return !driver_->engine().rt.pointer.shown; });  // the guess is taken
    return click;
}

int ChaseGame::wrong_place(std::initializer_list<int> taken) const {
    // The lowest free place wins: with target 1 and place 2 taken, the result is 3. Callers may
    // pad the list with 0, which matches no place. If nothing is free the result is -1, which is
    // not a valid index.
    for (int place = 1; place <= kChasePlaces; ++place) {
        bool used = place == play().target;
        for (int t : taken) used = used || t == place;
        if (!used) return place;
    }
    return -1;
}

}  // namespace quobble::test
