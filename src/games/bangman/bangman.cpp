/*
 * Runs a letter-guessing game as one script that talks, draws and waits in turn. open loads and
 * reads everything once; then each play_puzzle draws a fresh board, picks a word and loops over
 * ask_for_letter, guess and, on a miss, add_stick, until the word is complete, the sticks run out
 * or the right button is pressed. BangmanPlay holds the state that is published, so phase is
 * switched around the points where the child's input is awaited. Screen 2 keeps the blown-up
 * board, from which used tiles and the wrecked figure are copied to Screen 1.
 */
#include "games/bangman/bangman.h"

#include <cstring>

#include "engine/engine.h"
#include "engine/game_loading.h"
#include "engine/game_text.h"
#include "engine/pictures.h"
#include "games/common/game_flow.h"
#include "games/common/game_look.h"
#include "games/common/speaker.h"
#include "games/common/spoken_line.h"

namespace quobble::bangman {

namespace {

struct Colors {
    std::uint32_t message_text, message_bg, word_text, word_bg;
};

struct Bangman {
    Engine& engine;
    Colors colors;
    Speaker speaker;
    BangmanPlay& play;
};

Colors read_colors(const Engine& engine) {
    return Colors{read_colour(engine, kMessageText), read_colour(engine, kMessageBg), read_colour(engine, kWordText),
                  read_colour(engine, kWordBg)};
}

// The speaker is made before the assets are loaded, so it starts with the default place and
// colours; open then puts in the values it has read.
Speaker make_speaker(Engine& engine) {
    const Point mouth{kMouthPlace.x, kMouthPlace.y};
    return Speaker{engine, make_mouth(kMouthSprite, kMouthChannel, mouth, kFirstMouthFrame, kFirstMouthFrame),
                   MessageLine{kMessageRow, kMessageBlankWidth, kMessageText.fallback, kMessageBg.fallback}};
}

void use_message_colors(Bangman& game) {
    set_text_color(game.engine.rt, game.colors.message_text);
    set_text_background(game.engine.rt, game.colors.message_bg);
}

void use_word_colors(Bangman& game) {
    set_text_color(game.engine.rt, game.colors.word_text);
    set_text_background(game.engine.rt, game.colors.word_bg);
}

// Writes text at letter place p (1-based) of the word and onwards, in the word colours.
void write_in_word(Bangman& game, std::int32_t place, const char* text) {
    Runtime& rt = game.engine.rt;
    use_word_colors(game);
    // Place 1 is the word's own cell: with the default column 3, place 4 lands in column 3 + 4 - 1
    // = 6.
    set_cursor(rt, game.play.places.word.x + place - 1, game.play.places.word.y);
    print_line(rt, text);
    // Only the text colour goes back. The word background stays set, so choose_word calls
    // use_message_colors before Mummy speaks.
    set_text_color(rt, game.colors.message_text);
}

// ---- opening ---------------------------------------------------------------------

void read_board(Bangman& game) {
    Engine& engine = game.engine;
    BangmanPlay& play = game.play;
    read_letter_tiles(play.tiles, load_game_text_file(engine, kTileFile, kMaxTileListSize));
    for (std::int32_t stick = 0; stick < kSticks; ++stick) {
        play.places.dynamite[stick] = read_point(engine, kDynamitePlaces[stick]);
    }
    read_word_list(play.words, load_game_text_file(engine, kWordFile, kMaxWordListSize));
}

void open(Bangman& game) {
    static constexpr PictureEntry kPictures[] = {{kBoardSlot, kBoardFile}, {kBlownUpSlot, kBlownUpFile}};
    Engine& engine = game.engine;
    BangmanPlay& play = game.play;
    // Must come first: the colours, places and text files read below belong to the folder loaded
    // here.
    load_game_assets(engine, kFolder, kPictures, 2);
    game.colors = read_colors(engine);
    game.speaker.line.text_color = game.colors.message_text;
    game.speaker.line.background = game.colors.message_bg;
    play.places.troll = read_point(engine, kTrollPlace);
    play.places.mouth = read_point(engine, kMouthPlace);
    play.places.face = read_point(engine, kFacePlace);
    play.places.word = read_point(engine, kWordCell);
    game.speaker.mouth.x = play.places.mouth.x;
    game.speaker.mouth.y = play.places.mouth.y;
    clear_screen(engine.rt, kBlownUpScreen);
    fade_into_game(engine);
    read_board(game);
    // The blown-up board waits off screen: used tiles and the blown-up figure are copied from it.
    show_picture(engine.rt, kBlownUpSlot, kBlownUpScreen);
    wait_tick(engine);
}

// ---- a puzzle ----------------------------------------------------------------------

void start(Bangman& game) {
    Engine& engine = game.engine;
    Runtime& rt = engine.rt;
    const BangmanPlay& play = game.play;
    show_picture(rt, kBoardSlot, kBoardScreen);
    wait_tick(engine);
    show_sprite(rt, kTrollSprite, play.places.troll.x, play.places.troll.y, kTrollFrame);
    clear_zones(rt);
    // guess removes the zone of each used tile, so all 26 are set again for every puzzle. Counting
    // starts at 1 because tile i is also zone i and index 0 is unused.
    for (std::int32_t tile = 1; tile <= kLetters; ++tile) {
        const TileBounds& bounds = play.tiles.tiles[tile];
        set_zone(rt, tile, bounds.x1, bounds.y1, bounds.x2, bounds.y2);
    }
    use_message_colors(game);
    // The counts drop to zero here, while the puzzle still holds the previous word; choose_word
    // replaces it after this line has been spoken.
    game.play.puzzle.found = 0;
    game.play.puzzle.dynamite = 0;
    say_key(game.speaker, kThinking);
    wait_ticks(engine, 60);
}

void choose_word(Bangman& game) {
    BangmanPlay& play = game.play;
    start_puzzle(play.puzzle, play.words, game.engine.rt);
    play.puzzles += 1;
    for (std::int32_t place = 1; place <= play.puzzle.letter_count; ++place) write_in_word(game, place, "_");
    use_message_colors(game);
    say_key(game.speaker, kGuess);
    wait_ticks(game.engine, 60);
}

std::int32_t length_of(const char* text) { return static_cast<std::int32_t>(std::strlen(text)); }

// The little troll chatters and Mummy answers (remarks 1 to 8), or Mummy
// alone asks after the child (remark 9).
void idle_remark(Bangman& game) {
    Engine& engine = game.engine;
    Speaker& speaker = game.speaker;
    const Remark& remark = kRemarkTable[random_upto(engine.rt, kRemarks - 1)];
    clear_message(speaker);
    hide_pointer(engine.rt);
    if (remark.troll.key) {
        const char* troll = get_text(engine, remark.troll.key);
        // The troll's line lasts its pace times its length: 20 characters at 5 ticks make 100
        // ticks.
        say_still(speaker, troll, remark.troll.sound, remark.troll.ticks_per_char * length_of(troll));
    }
    const char* mummy = get_text(engine, remark.mummy.key);
    say(speaker, mummy, remark.mummy.sound, remark.mummy.ticks_per_char);
    // Mummy's line is waited out only when the troll has a last word to add. Otherwise the wait
    // for a letter goes on at once, and a click need not wait for her to finish.
    if (remark.last_word.key) {
        wait_ticks(engine, remark.mummy.ticks_per_char * length_of(mummy));
        const char* last = get_text(engine, remark.last_word.key);
        say_still(speaker, last, remark.last_word.sound, remark.last_word.ticks_per_char * length_of(last));
    }
    show_pointer(engine.rt);
    set_text_background(engine.rt, game.colors.word_bg);
    // Done last, so that the time the remark took does not count towards the next kIdleTicks.
    restart_idle_clock(engine.rt);
}

// kChoose, then the wait for a letter tile (returned) or the right button (0).
std::int32_t ask_for_letter(Bangman& game) {
    show_pointer(game.engine.rt);
    say_key(game.speaker, kChoose);
    wait_ticks(game.engine, 20);
    // The phase is letter only during the wait itself, so whoever reads the published state can
    // tell when a tile click will be taken.
    game.play.phase = Phase::letter;
    const std::int32_t tile = wait_for_click(game.engine, kIdleTicks, [&] { idle_remark(game); });
    game.play.phase = Phase::busy;
    return tile;
}

// The tile turns used and the letter is written wherever it stands.
bool guess(Bangman& game, std::int32_t tile) {
    Runtime& rt = game.engine.rt;
    const TileBounds& bounds = game.play.tiles.tiles[tile];
    hide_pointer(rt);
    // Without its zone the tile cannot be chosen twice in one puzzle.
    remove_zone(rt, tile);
    // A zone includes its right and bottom edges but a box leaves them out: tile 1, from 9 to 25,
    // copies columns 9 to 24, and column 25 is left to tile 2.
    copy_box(rt, kBlownUpScreen, Box{bounds.x1, bounds.y1, bounds.x2, bounds.y2}, kBoardScreen, Point{bounds.x1, bounds.y1});
    const Guess found = guess_tile(game.play.puzzle, tile);
    const char letter[2] = {found.letter, '\0'};
    for (std::int32_t place = 1; place <= game.play.puzzle.letter_count; ++place) {
        // Bit place - 1 stands for a place: a letter at places 2 and 4 gives binary 1010. The
        // shift needs letter_count to be at most 32.
        if (found.places & (1u << (place - 1))) write_in_word(game, place, letter);
    }
    return found.right();
}

// A wrong letter: one more stick on the snow troll. True at the seventh.
bool add_stick(Bangman& game) {
    Engine& engine = game.engine;
    say_key(game.speaker, kNoNotHere);
    wait_ticks(engine, 40);
    say_key(game.speaker, kDynamite);
    wait_ticks(engine, 40);
    // Read before place_stick counts the new stick: the number placed so far is the index of the
    // next place, 0 for the first stick and 6 for the seventh.
    const Point& at = game.play.places.dynamite[game.play.puzzle.dynamite];
    draw_frame(engine.rt, at.x, at.y, kDynamiteFrame);
    return place_stick(game.play.puzzle);
}

void blow_up(Bangman& game) {
    Engine& engine = game.engine;
    Runtime& rt = engine.rt;
    const BoardPlaces& places = game.play.places;
    wait_ticks(engine, 20);
    say_key(game.speaker, kUsedUp);
    wait_ticks(engine, 40);
    say_key(game.speaker, kBangy);
    wait_ticks(engine, 40);
    say_key(game.speaker, kBlowHimUp);
    wait_ticks(engine, 40);
    say_key_still(game.speaker, kYesMummy);
    hide_pointer(rt);
    draw_frame(rt, places.face.x, places.face.y, kFaceFrame);
    wait_ticks(engine, 40);
    constexpr std::int32_t f = kFirstFidgetFrame;
    constexpr std::int32_t t = kTalkingFrameTicks;
    static constexpr FramePair kFidget[4] = {{f, t}, {f + 1, t}, {f + 2, t}, {f + 3, t}};
    start_animation(rt, kTrollChannel, static_cast<std::uint32_t>(kTrollSprite), kFidget, 4);
    wait_ticks(engine, kFidgetTicks);
    stop_animation(rt, kTrollChannel);  // the troll keeps the frame it shows until the next puzzle
    play_sound(engine, kBang);
    for (const Point& at : places.dynamite) draw_frame(rt, at.x, at.y, kExplosionFrame);
    wait_ticks(engine, 40);
    // Comes after the explosions have stood for 40 ticks, since these copies replace that part of
    // the board.
    for (const Box& area : kBlownUpAreas) {
        copy_box(rt, kBlownUpScreen, area, kBoardScreen, Point{area.x1, area.y1});
    }
    wait_ticks(engine, 30);
    say_key(game.speaker, kHeeHee);
    wait_ticks(engine, 40);
    // Writes the whole word from its first place, over the letters already found and the
    // underscores still left.
    write_in_word(game, 1, game.play.puzzle.word);
}

void well_done(Bangman& game) {
    say_key(game.speaker, kWellDone);
    wait_ticks(game.engine, 50);
}

enum class PuzzleEnd { Over, Quit };

// One puzzle from the fresh board to a found word, the bang or the right button.
PuzzleEnd play_puzzle(Bangman& game) {
    start(game);
    choose_word(game);
    for (;;) {
        const std::int32_t tile = ask_for_letter(game);
        if (tile == 0) return PuzzleEnd::Quit;
        if (guess(game, tile)) {
            say_key(game.speaker, kYesHere);
            wait_ticks(game.engine, 60);
            // Checked only after a right letter, since a miss cannot complete the word.
            if (puzzle_won(game.play.puzzle)) {
                well_done(game);
                return PuzzleEnd::Over;
            }
        } else if (add_stick(game)) {
            blow_up(game);
            return PuzzleEnd::Over;
        }
    }
}

bool play_again(Bangman& game) {
    game.play.phase = Phase::answer;  // from the question on: its answer is read at its end
    const bool yes = ask_play_again(game.speaker, PlayAgainQuestion{kPlayAgain, 80, 40});
    game.play.phase = Phase::busy;
    hide_pointer(game.engine.rt);
    return yes;
}

}  // namespace

std::uint32_t run_bangman(Engine& engine) {
    // On the game fiber's stack (the word list takes 32 KiB of its 1 MiB): a
    // game left in the middle when the program ends owns nothing to release.
    BangmanPlay play{};
    Bangman game{engine, Colors{}, make_speaker(engine), play};
    // Published before open fills it in; the phase stays busy until the first wait for a letter.
    publish_script_state(engine.view, kStateBangman, play);
    open(game);
    // The right button ends the run without the question, because play_again is reached only when
    // the puzzle was Over.
    while (play_puzzle(game) == PuzzleEnd::Over && play_again(game)) {
    }
    fade_out_of_game(engine, 30);
    return kStateMenu;
}

}  // namespace quobble::bangman
