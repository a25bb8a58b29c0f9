/*
 * Runs the game in process for the tests and gives them the texts, state and mouse positions they
 * compare against. The constructor settles on a data folder, the real one or an edited temporary
 * copy, and builds a driver that starts in choochoo's state; the waiting and aiming methods then
 * step that driver or read its engine. Expected texts come from the real game.txt through the
 * game's own parser, so a changed wording changes both sides of a comparison. Waits check that
 * choochoo is running before they read its state.
 */
#include "choochoo_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "files/config.h"
#include "support/fixture_files.h"

namespace fs = std::filesystem;

namespace quobble::test {

namespace {

using namespace choochoo;

const fs::path kRealData = QUOBBLE_DATA_DIR;

// Binary mode keeps the line ends as stored, which matters when the edited text is written back. A
// file that can't be opened gives an empty string.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The [text] value of the real game.txt as the game reads it: its own parser,
// UTF-8 turned into one byte a character (the answer pictures are bytes 128..131).
std::string game_txt_line(const std::string& key) {
    std::string text = read_text(kRealData / kFolder / "game.txt");
    auto table = std::make_unique<ConfigTable>();
    parse_config_text(*table, text.data());
    // The return copies the value into a string before the table and the text buffer are
    // destroyed.
    if (const char* value = find_value(*table, "text", key.c_str())) return value;
    ADD_FAILURE() << "no " << key << " in game.txt";
    // The key stands in for the value, so the test goes on with its failure recorded.
    return key;
}

}  // namespace

std::string message(const std::string& text) { return centred_text(text, kMessageRow); }

std::string choochoo_text(const std::string& key) { return game_txt_line(key); }

std::string choochoo_text(const std::string& key, int n) {
    std::string text = game_txt_line(key);
    const auto at = text.find("{n}");
    // Replaces the first "{n}", three characters, and leaves a text without one as it is.
    if (at != std::string::npos) text.replace(at, 3, std::to_string(n));
    return text;
}

ChoochooGame::ChoochooGame(std::uint32_t seed, const std::map<std::string, std::string>& settings) {
    data_folder_ = kRealData.string() + "/";
    // Without settings the real folder is used in place; edits go to a copy so that the real
    // game.txt stays unchanged.
    if (!settings.empty()) {
        copy_ = std::make_unique<TempFolder>();
        fs::copy(kRealData, copy_->path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const fs::path game_txt = copy_->path() / kFolder / "game.txt";
        std::string text = read_text(game_txt);
        for (const auto& [key, value] : settings) {
            // The leading newline ties the key to the start of a line, so "speed" can't match the
            // tail of a longer key.
            const std::string start = "\n" + key + " = ";
            const auto at = text.find(start);
            if (at == std::string::npos) {
                ADD_FAILURE() << "game.txt has no " << key;
                continue;
            }
            const auto end = text.find('\n', at + start.size());
            // Swaps what stands between " = " and the line end. On a last line without a newline
            // `end` is npos, and replace stops at the end of the text.
            text.replace(at + start.size(), end - (at + start.size()), value);
        }
        write_file(game_txt, text);
        data_folder_ = copy_->str();
    }
    GameDriver::Options options;
    options.data_folder = data_folder_;
    options.seed = seed;
    options.first_state = kStateChoochoo;
    driver_ = std::make_unique<GameDriver>(options);
}

const ChoochooPlay& ChoochooGame::play() const {
    return driver_->game_state_or_fail<ChoochooPlay>(kStateChoochoo, "choochoo");
}

std::int64_t ChoochooGame::run_until_play() {
    const bool playing = driver_->run_until([&] {
        // At speed 1 the interval can't tell play from the spoken parts, which also yield every
        // tick, so such a game gives -1 here.
        return running() && driver_->engine().clock.yield_interval == play().speed && play().speed > 1;
    });
    return playing ? driver_->tick() : -1;
}

bool ChoochooGame::run_until_event_gone(std::int64_t max_ticks) {
    return run_until_or_now([&] { return !running() || !event().active; }, max_ticks);
}

void ChoochooGame::aim_at_event() {
    const Runtime& rt = driver_->engine().rt;
    const Sprite& shown = rt.sprites.sprites[kEventSprite];
    const EventRow& row = kEvents[event().number];
    const Image& image = rt.screens.frames[shown.frame];
    // An opaque pixel of every frame the event shows (shoes hop from frame to
    // frame), as near the middle as can be.
    auto opaque_everywhere = [&](std::int32_t x, std::int32_t y) {
        for (std::int32_t frame = row.first_frame; frame < row.end_frame; ++frame) {
            const Image& other = rt.screens.frames[frame];
            if (x >= other.width || y >= other.height || (other.pixels[y * other.width + x] >> 24) < 128) return false;
        }
        return true;
    };
    // 1 << 30 means that no pixel has been found yet.
    std::int32_t best_x = 0, best_y = 0, best_distance = 1 << 30;
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            if (!opaque_everywhere(x, y)) continue;
            // Doubled coordinates keep the middle exact without halves: with width 5, x = 2 gives
            // -1 and x = 3 gives 1.
            const std::int32_t dx = 2 * x - image.width, dy = 2 * y - image.height;
            if (dx * dx + dy * dy < best_distance) {
                best_distance = dx * dx + dy * dy;
                best_x = x;
                best_y = y;
            }
        }
    }
    // A failed assertion returns from here, leaving the mouse where it was.
    ASSERT_LT(best_distance, 1 << 30) << "no pixel is opaque in every frame of event " << event().number;
    driver_->move(shown.x + best_x, shown.y + best_y);
}

void ChoochooGame::aim_away() { driver_->move(160, 120); }

}  // namespace quobble::test
