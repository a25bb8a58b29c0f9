// Bangman played in process on the real data: puzzles won and lost, a tile
// clicked twice, the idle remark, leaving and playing again, checked on the
// trace, on the game's own state and on Screen 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bangman_fixture.h"
#include "engine/game_text.h"

namespace quobble::test {
namespace {

using namespace bangman;

// The trace line of a text written on Screen 1 in the word's row. Columns and rows count cells of
// 8 pixels, not pixels.
std::string word_text(int column, const std::string& text) {
    return "text 1 " + std::to_string(column) + " " + std::to_string(kWordCell.y) + " \"" + text + "\"";
}

using Frame = std::vector<std::uint32_t>;

// Drops the top byte, so only the colour is compared. There is no bounds check: x must be 0 to 319
// and y 0 to 199.
std::uint32_t at(const Frame& frame, int x, int y) { return frame[static_cast<std::size_t>(y) * 320 + x] & 0xFFFFFF; }

// Whether the composed frame shows frame image k at (x, y): every opaque pixel of it.
bool shows_frame(const Frame& composed, const Engine& engine, int k, int x, int y) {
    // Pixels with an alpha under 128 are skipped, because whatever lies behind them shows through.
    // The image must lie wholly on the screen at (x, y), as nothing is clipped here.
    const Image& frame = engine.rt.screens.frames[k];
    int opaque = 0;
    for (int row = 0; row < frame.height; ++row) {
        for (int column = 0; column < frame.width; ++column) {
            const std::uint32_t p = frame.pixels[row * frame.width + column];
            if ((p >> 24) < 128) continue;
            ++opaque;
            if (at(composed, x + column, y + row) != (p & 0xFFFFFF)) return false;
        }
    }
    // An image without one opaque pixel would match anywhere, so it counts as not shown.
    return opaque > 0;
}

// Whether the composed frame shows Screen s (the blown-up board) in the box.
bool shows_screen(const Frame& composed, const Engine& engine, int s, int x1, int y1, int x2, int y2) {
    // The right and bottom edges are not part of the box, and a box reaching past 320 by 200 is
    // cut off there. A box with nothing left in it counts as shown.
    for (int y = y1; y < y2 && y < 200; ++y) {
        for (int x = x1; x < x2 && x < 320; ++x) {
            if (at(composed, x, y) != screen_pixel(engine, s, x, y)) return false;
        }
    }
    return true;
}

bool board_picture_at(const Frame& composed, const Engine& engine, int x1, int y1, int x2, int y2) {
    // The board picture is read as 320 pixels wide, from the same position as the screen. Unlike
    // shows_screen this does not clip, so the box must stay on the screen.
    const PictureSlot& board = engine.rt.screens.pictures[kBoardSlot];
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            if (at(composed, x, y) != (board.image.pixels[y * 320 + x] & 0xFFFFFF)) return false;
        }
    }
    return true;
}

TEST(Bangman, AWordIsWonLetterByLetterWithEveryPlaceOfARepeatedLetter) {
    BangmanGame game("MUMMY\n");
    GameDriver& driver = game.driver();
    ASSERT_GE(game.wait_for_letter(), 0);
    EXPECT_STREQ(game.play().puzzle.word, "MUMMY");
    // The five places take columns 3 to 7, which is why M at places 1, 3 and 4 is looked for in
    // columns 3, 5 and 6 below, and Y in column 7.
    for (int place = 1; place <= 5; ++place) EXPECT_GT(driver.first_tick_of(word_text(2 + place, "_")), 0);

    const std::int64_t m = game.click_letter('M');
    driver.run(1);
    for (int column : {3, 5, 6}) EXPECT_EQ(driver.first_tick_of(word_text(column, "M"), m), m) << column;
    EXPECT_EQ(driver.first_tick_of("sound 4", m), m);
    EXPECT_EQ(game.play().puzzle.found, 3);
    EXPECT_FALSE(zone_is_set(game.engine().rt, 13)) << "the M tile is used up";
    const TileBounds& tile = game.play().tiles.tiles[13];
    // The used look of a tile is the same box of the blown-up board, so the two are compared at
    // equal coordinates.
    EXPECT_TRUE(shows_screen(driver.frame(), game.engine(), kBlownUpScreen, tile.x1, tile.y1, tile.x2, tile.y2))
        << "the tile shows the used look";

    game.click_letter('U');
    const std::int64_t y = game.click_letter('Y');
    EXPECT_EQ(driver.first_tick_of(word_text(7, "Y"), y), y);
    // A spoken line takes 3 ticks for each character and is followed by a pause: with 10
    // characters and a pause of 60 the next step comes 90 ticks later. The lengths are taken from
    // the loaded text, so a reworded line moves the expected ticks with it.
    const std::int64_t done = y + 3 * game.length("yes_here") + 60;
    EXPECT_EQ(driver.run_until_trace(game.message("well_done")), done);
    EXPECT_EQ(driver.first_tick_of("sound 11", done), done);
    EXPECT_EQ(driver.run_until_trace("sound 18"), done + 3 * game.length("well_done") + 50);
    EXPECT_EQ(game.play().puzzle.found, 5);
    EXPECT_EQ(game.play().puzzle.dynamite, 0);
}

TEST(Bangman, ATileClickedTwiceCountsOnce) {
    BangmanGame game("MUMMY\n");
    GameDriver& driver = game.driver();
    game.click_letter('M');
    ASSERT_GE(game.wait_for_letter(), 0);
    const std::int64_t again = game.click_letter('M');
    driver.run(50);
    // Nothing at all may reach the trace in these 50 ticks, neither a sound nor a redrawn letter
    // nor a hidden pointer.
    EXPECT_TRUE(driver.events_between(again, driver.tick()).empty());
    EXPECT_EQ(game.play().puzzle.found, 3);
    EXPECT_EQ(game.play().phase, Phase::letter);
}

TEST(Bangman, TheSeventhWrongLetterBlowsUpTheSnowTrollWithOneLetterMissing) {
    BangmanGame game("APPLE\n");
    GameDriver& driver = game.driver();
    const Engine& engine = game.engine();
    // Fills four of the five places, so a single E decides between winning and losing for the rest
    // of the test.
    for (char letter : std::string("APL")) game.click_letter(letter);
    const std::string wrong = "BCDFGHI";
    for (int stick = 0; stick < 6; ++stick) {
        const std::int64_t t = game.click_letter(wrong[stick]);
        EXPECT_EQ(driver.run_until_trace("sound 5"), t);
        const std::int64_t said = t + 3 * game.length("no_not_here") + 40;
        EXPECT_EQ(driver.run_until_trace("sound 6"), said);
        const std::int64_t drawn = said + 3 * game.length("dynamite") + 40;
        const Point place = game.play().places.dynamite[stick];
        // Stops one tick short, looks, then takes a single step: the stick must be missing on one
        // frame and there on the next, which pins its tick exactly.
        driver.run_until([&] { return driver.tick() == drawn - 1; });
        EXPECT_FALSE(shows_frame(driver.frame(), engine, kDynamiteFrame, place.x, place.y))
            << "stick " << stick + 1 << " too early";
        driver.run(1);
        EXPECT_TRUE(shows_frame(driver.frame(), engine, kDynamiteFrame, place.x, place.y)) << "stick " << stick + 1;
        EXPECT_EQ(game.play().puzzle.dynamite, stick + 1);
    }
    EXPECT_GE(game.wait_for_letter(), 0) << "six wrong letters leave the puzzle open";

    const std::int64_t t = game.click_letter(wrong[6]);
    // Each expected tick is built on the one before it, so a pause changed in the game shifts all
    // that follow. When several checks fail, the first one names the step that moved.
    const std::int64_t stick = t + 3 * game.length("no_not_here") + 40 + 3 * game.length("dynamite") + 40;
    const std::int64_t used_up = stick + 20;
    const std::int64_t bangy = used_up + 3 * game.length("used_up") + 40;
    const std::int64_t blow = bangy + 3 * game.length("bangy") + 40;
    const std::int64_t yes_mummy = blow + 3 * game.length("blow_him_up") + 40;
    const std::int64_t face = yes_mummy + kYesMummyTicks;
    const std::int64_t fidget = face + 40;
    const std::int64_t bang = fidget + kFidgetTicks;
    const std::int64_t copied = bang + 40;
    const std::int64_t hee_hee = copied + 30;
    const std::int64_t word = hee_hee + 3 * game.length("hee_hee") + 40;
    EXPECT_EQ(driver.run_until_trace("sound 7"), used_up);
    EXPECT_EQ(driver.run_until_trace("sound 8"), bangy);
    EXPECT_EQ(driver.run_until_trace("sound 9"), blow);
    EXPECT_EQ(driver.run_until_trace(game.message("yes_mummy")), yes_mummy);
    EXPECT_EQ(driver.first_tick_of("sound 19", yes_mummy), yes_mummy);
    driver.run_until([&] { return driver.tick() == face - 1; });
    EXPECT_FALSE(engine.rt.sprites.sprites[kMouthSprite].shown) << "the troll speaks; Mummy's mouth is still";
    driver.run(1);
    EXPECT_TRUE(shows_frame(driver.frame(), engine, kFaceFrame, kFacePlace.x, kFacePlace.y));
    // A few ticks into the fidgeting any of the four shapes will do, so only the range is checked.
    driver.run_until([&] { return driver.tick() == fidget + 3; });
    const std::int32_t fidgeting = engine.rt.sprites.sprites[kTrollSprite].frame;
    EXPECT_GE(fidgeting, kFirstFidgetFrame);
    EXPECT_LE(fidgeting, kFirstFidgetFrame + 3);
    EXPECT_EQ(driver.run_until_trace("sound 27"), bang);
    // Bangs at all seven places, in order: later ones overlap earlier ones, so most show whole.
    const Frame banged = driver.frame();
    int whole = 0;
    for (const Point& p : game.play().places.dynamite) whole += shows_frame(banged, engine, kExplosionFrame, p.x, p.y) ? 1 : 0;
    EXPECT_GE(whole, 5);
    // Nothing is drawn over the last bang, so this one must show whole, while an earlier one stops
    // counting as soon as one opaque pixel is covered.
    const Point last = game.play().places.dynamite[kSticks - 1];
    EXPECT_TRUE(shows_frame(banged, engine, kExplosionFrame, last.x, last.y));
    driver.run_until([&] { return driver.tick() == copied; });
    const Frame blown_up = driver.frame();
    // These areas must now match the blown-up board exactly, so no part of a bang may be left over
    // inside them.
    for (const Box& area : kBlownUpAreas) {
        EXPECT_TRUE(shows_screen(blown_up, engine, kBlownUpScreen, area.x1, area.y1, area.x2, area.y2));
    }
    EXPECT_GE(engine.rt.sprites.sprites[kTrollSprite].frame, kFirstFidgetFrame) << "the troll keeps its last shape";
    EXPECT_EQ(driver.run_until_trace("sound 10"), hee_hee);
    EXPECT_EQ(driver.run_until_trace(word_text(kWordCell.x, "APPLE")), word);
    EXPECT_EQ(driver.first_tick_of("sound 18", word), word);
    driver.run(1);
    // The whole word in the word colours: a cell's background and its ink.
    const Frame shown = driver.frame();
    const std::uint32_t word_bg = get_color(engine, kWordBg.key, kWordBg.fallback);
    const std::uint32_t word_ink = get_color(engine, kWordText.key, kWordText.fallback);
    bool inked = false;
    // Four cells on from the start of the word: with the word at column 3, that is 24 + 32 = 56
    // pixels.
    const int cell_x = kWordCell.x * 8 + 4 * 8;  // the E, never guessed
    for (int y = kWordCell.y * 8; y < kWordCell.y * 8 + 8; ++y) {
        for (int x = cell_x; x < cell_x + 8; ++x) {
            const std::uint32_t p = at(shown, x, y);
            EXPECT_TRUE(p == word_bg || p == word_ink);
            inked = inked || p == word_ink;
        }
    }
    // A cell of plain background would pass the colour check above, so at least one pixel must be
    // ink.
    EXPECT_TRUE(inked);
    // Showing the whole word is not a guess: the count stays at the four places found.
    EXPECT_EQ(game.play().puzzle.found, 4);
}

TEST(Bangman, AnIdleRemarkComesAtExactly700Ticks) {
    BangmanGame game(nullptr, 99);
    GameDriver& driver = game.driver();
    const std::int64_t choose = driver.run_until_trace("sound 3");
    ASSERT_GT(choose, 0);
    // The idle time starts only when the line asking for a letter has been spoken and its pause of
    // 20 ticks is over.
    const std::int64_t remark = choose + 3 * game.length("choose") + 20 + kIdleTicks;
    driver.run_until([&] { return driver.tick() == remark - 1; });
    EXPECT_TRUE(game.engine().rt.pointer.shown);
    EXPECT_EQ(driver.run_until_trace("pointer hide"), remark);
    bool sound = false;
    for (const std::string& event : driver.events_between(remark, remark)) {
        // Which remark comes is left to chance, so the first sound of any row is accepted. The
        // troll speaks first where the row has a line for him, otherwise Mummy does.
        for (const Remark& r : kRemarkTable) {
            const int first = r.troll.key ? r.troll.sound : r.mummy.sound;
            sound = sound || event == "sound " + std::to_string(first);
        }
    }
    EXPECT_TRUE(sound) << "a remark's first line is heard at once";
    // The pointer must come back later than the remark began, which shows that the remark took
    // some time.
    EXPECT_GT(driver.run_until_trace("pointer show"), remark);
    EXPECT_EQ(game.play().phase, Phase::letter);
}

TEST(Bangman, ALeftButtonHeldThroughARemarkGuessesTheTileUnderThePointerWhenItBegan) {
    BangmanGame game("CAT\n", 99);
    GameDriver& driver = game.driver();
    const std::int64_t choose = driver.run_until_trace("sound 3");
    const std::int64_t remark = choose + 3 * game.length("choose") + 20 + kIdleTicks;
    const TileBounds& a = game.play().tiles.tiles[1];
    // The pointer rests on the A before the remark begins, and this is the place that must count
    // later.
    driver.move((a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2);
    driver.run_until([&] { return driver.tick() == remark; });
    EXPECT_FALSE(game.engine().rt.pointer.shown) << "the remark has begun";
    driver.press(5, 5, 1);  // the pointer moves off the tiles while the button is held
    const std::int64_t ended = driver.run_until_trace("pointer show");
    // The pointer is shown and hidden again within one tick: the wait for a letter opens and the
    // held button ends it at once.
    EXPECT_EQ(driver.first_tick_of("pointer hide", ended), ended) << "the guess follows at once";
    // A is the second letter of CAT, one column on from the start of the word.
    EXPECT_EQ(driver.first_tick_of(word_text(kWordCell.x + 1, "A"), ended), ended);
    EXPECT_FALSE(zone_is_set(game.engine().rt, 1));
}

TEST(Bangman, TheRightButtonLeavesAtOnce) {
    BangmanGame game;
    GameDriver& driver = game.driver();
    ASSERT_GE(game.wait_for_letter(), 0);
    // Worked out before the click, which itself takes the driver to this tick.
    const std::int64_t right = driver.tick() + 1;
    driver.click(5, 5, 2);
    EXPECT_EQ(driver.first_tick_of("fade 3", right), right);
    EXPECT_EQ(driver.run_until_trace("state 2"), right + 30);
}

TEST(Bangman, PlayingAgainRedrawsTheBoardWithEveryLetterClickable) {
    BangmanGame game("OWL\n");
    GameDriver& driver = game.driver();
    for (char letter : std::string("OWL")) game.click_letter(letter);
    ASSERT_GT(driver.run_until_trace(game.message("yes_no")), 0);
    driver.run(45);
    driver.click(200, 20, 1);
    ASSERT_GE(game.wait_for_letter(), 0);
    EXPECT_EQ(game.play().puzzles, 2);
    EXPECT_EQ(game.play().puzzle.found, 0);
    // A guessed letter loses its zone, so O, W and L are the ones that could still be missing
    // here.
    for (int tile = 1; tile <= kLetters; ++tile) EXPECT_TRUE(zone_is_set(game.engine().rt, tile)) << tile;
    // The box takes in both rows of tiles with their surroundings, so a used look left on any tile
    // would differ from the picture.
    EXPECT_TRUE(board_picture_at(driver.frame(), game.engine(), 0, 120, 224, 180)) << "the used tiles are fresh again";
    EXPECT_EQ(game.engine().rt.sprites.sprites[kTrollSprite].frame, kTrollFrame);
}

}  // namespace
}  // namespace quobble::test
