#include "chase_fixture.h"

#include <cstring>
#include <vector>

#include "files/config.h"
#include "runtime/random.h"
#include "support/engine_fixture.h"
#include "support/front_end_data.h"

namespace quobble::test {

namespace {

constexpr PlacePixel kPlaces[13] = {{0, 0},    {148, 20},  {188, 20},  {230, 20}, {268, 20},
                                     {148, 60}, {188, 60},  {230, 60},  {268, 60}, {148, 100},
                                     {188, 100}, {230, 100}, {268, 100}};

std::string chase_game_txt(int win_score) {
    std::string text = "[settings]\nwin_score = " + std::to_string(win_score) + "\n[colors]\nboard = #004400\n[text]\n";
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

std::uint32_t troll_color(int troll) { return 0x102030u + 0x0D0B09u * static_cast<std::uint32_t>(troll); }

PlacePixel place_of(int place) { return kPlaces[place]; }

ChaseGame::ChaseGame(int win_score) {
    write_front_end_data(data_);
    const auto chase = data_.path() / "chase";
    game_txt_ = chase_game_txt(win_score);
    std::string with_sounds = game_txt_ + "[sounds]\n";
    for (int n = 1; n <= 27; ++n) {
        write_wav(chase / ("c" + std::to_string(n) + ".wav"), 22050, std::vector<std::int16_t>(100, 100));
        with_sounds += std::to_string(n) + " = c" + std::to_string(n) + ".wav\n";
    }
    write_file(chase / "game.txt", with_sounds);
    write_solid_png(chase / "board.png", 320, 200, 0xFF303030u);
    for (int k = 1; k <= 18; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "sprites/%02d.png", k);
        if (k <= 13) {
            write_solid_png(chase / name, 30, 32, 0xFF000000u | troll_color(k));
        } else if (k < 18) {
            write_solid_png(chase / name, 12, 6, 0xFFAA0000u);
        } else {
            write_solid_png(chase / name, 33, 35, 0xFF000000u | kCoverColor);
        }
    }
    oracle_ = make_engine();
    parse_config_text(oracle_->assets.config, game_txt_.data());
    seed_random(oracle_->rt.random, kSeed);
}

HeadlessResult ChaseGame::run(long ticks, const std::string& shot) {
    std::vector<std::string> arguments = {"--data", data_.str(), "--seed", std::to_string(kSeed), "--ticks",
                                          std::to_string(ticks)};
    if (!shot.empty()) {
        arguments.push_back("--shot");
        arguments.push_back(shot);
    }
    last_ = run_headless(arguments, input_);
    return last_;
}

long ChaseGame::tick_of(const std::string& text, long from, long horizon) {
    run(from + horizon);
    return first_tick_of(last_, text, from);
}

void ChaseGame::press(long tick, int x, int y, int buttons) {
    input_ += std::to_string(tick) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
              std::to_string(buttons) + "\n";
    input_ += std::to_string(tick + 1) + " " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
}

// Space skips the credits, space leaves the intro, a held button skips the
// greeting, and a fresh press on the chase button chooses it.
long ChaseGame::enter_chase() {
    input_ += "2 key 32\n5 key 32\n50 160 185 1\n85 160 185 0\n";
    press(95, 160, 185, 1);
    return tick_of("state 6", 0, 1000);
}

void ChaseGame::deal() { deal_board(board_, *oracle_); }

int ChaseGame::choose_target() { return quobble::choose_target(board_, *oracle_); }

int ChaseGame::remark() { return random_upto(oracle_->rt, 2); }

int ChaseGame::wrong_place(int target, std::initializer_list<int> taken) const {
    for (int place = 1; place <= 12; ++place) {
        bool used = place == target;
        for (int t : taken) used = used || t == place;
        if (!used) return place;
    }
    return -1;
}

}  // namespace quobble::test
