/*
 * Loads a data folder the way the game would and writes down what is missing, broken or out of
 * range, without stopping at the first problem. check_data_folder takes the top-level pictures
 * first, then runs check_folder on each requested folder with its FolderRules. check_folder parses
 * game.txt before anything else, because the place, text, sound, music, colour and button checks
 * look values up in that table. Frame sizes collected by check_frame_run feed both the placement
 * checks and the memory total. Findings go into one Report that is passed by reference through the
 * checks and only grows.
 */
#include "data_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "base/memory.h"
#include "engine/game_assets.h"
#include "files/config.h"
#include "games/bangman/letter_tiles.h"
#include "games/bangman/word_list.h"
#include "image/png.h"
#include "sound/module_player.h"
#include "sound/wav.h"

namespace quobble::datacheck {

namespace {

// Frames and sounds are numbered from 1, so arrays indexed by these numbers are sized one larger
// and slot 0 stays unused.
constexpr std::int32_t kMaxFrames = 64;
constexpr std::int32_t kMaxSounds = 64;
constexpr std::int32_t kFontSize = 128;
// The name keys looked up run from "troll1" to "troll13"; a higher number needs this raised, or
// its length is not counted.
constexpr std::int32_t kMaxTrollNames = 13;
constexpr std::int32_t kScoreDigits = 6;

// Hands blocks from the loaders back through free_block, so a Block must not be given memory that
// came from new.
struct BlockFree {
    void operator()(void* block) const { free_block(block); }
};
template <typename T>
using Block = std::unique_ptr<T, BlockFree>;

// A null bytes pointer is how callers recognise a file that could not be read; size is meaningful
// only when bytes is set.
struct FileBytes {
    Block<std::uint8_t> bytes;
    std::uint32_t size = 0;
};

FileBytes read_file(const DataFolder& data, const std::string& relative) {
    FileBytes file;
    file.bytes.reset(read_data_file(data, relative.c_str(), &file.size));
    return file;
}

// Pixels are stored row by row, one 32-bit value each with alpha in the top byte, so pixel x, y
// sits at y * width + x. A null pixels pointer means there is no picture.
struct Picture {
    Block<std::uint32_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string why_broken;  // what the decoder said, when it failed
};

// The two failures are kept apart because callers treat them differently: a missing frame merely
// ends the run, and a missing pointer is no problem at all, while a broken one is reported.
enum class Load { ok, missing, broken };

std::string describe(const PngDecode& decoded) {
    std::string text = png_error_text(decoded.error);
    // The inflate error is added only for bad picture data, the one case in which the
    // decompressor's own reason is used.
    if (decoded.error == PngError::BadPictureData) text += std::string(": ") + inflate_error_text(decoded.inflate_error);
    return text;
}

// Fills picture and tells a file that cannot be read from one that does not decode. On missing,
// picture keeps the values it came with, so callers pass a fresh one.
Load load_picture_file(const DataFolder& data, const std::string& relative, Picture& picture) {
    const FileBytes file = read_file(data, relative);
    if (!file.bytes) return Load::missing;
    PngDecode decoded = decode_png_file(file.bytes.get(), file.size);
    // release() gives up the decoder's ownership and the Block takes it over, so the pixels have
    // one owner and are freed once.
    picture.pixels.reset(decoded.pixels.release());
    picture.width = decoded.width;
    picture.height = decoded.height;
    if (!picture.pixels) picture.why_broken = describe(decoded);
    return picture.pixels ? Load::ok : Load::broken;
}

std::string two_digits(std::int32_t k) {
    char name[16];  // room for any int, so the compiler sees no truncation
    // Pads to at least two digits: 7 gives "07" and 12 gives "12".
    std::snprintf(name, sizeof name, "%02d", static_cast<int>(k));
    return name;
}

std::string frame_file(std::int32_t k) { return "sprites/" + two_digits(k) + ".png"; }

// The folder's game.txt, parsed by the game's own parser. The table points
// into the text, so both live together.
struct GameText {
    FileBytes file;
    std::unique_ptr<ConfigTable> table = std::make_unique<ConfigTable>();
};

// Callers test the result for null to find out that a key is absent from its section.
const char* value_of(const GameText& game, const char* section, const char* key) {
    return find_value(*game.table, section, key);
}

// ---- text keys ----------------------------------------------------------------

std::int32_t longest_troll_name(const GameText& game) {
    // Gaps in the numbering are skipped and do not end the search. With no names at all the result
    // is 0, and {troll} then adds nothing to a line's length.
    std::int32_t longest = 0;
    for (std::int32_t t = 1; t <= kMaxTrollNames; ++t) {
        const std::string key = "troll" + std::to_string(t);
        if (const char* name = value_of(game, "text", key.c_str())) {
            longest = std::max(longest, static_cast<std::int32_t>(std::strlen(name)));
        }
    }
    return longest;
}

// How many characters the text takes on screen, each placeholder at its longest.
std::int32_t shown_length(const char* text, std::int32_t troll_length, std::int32_t number_digits) {
    // Walks the text once, adding a fixed length for each placeholder and 1 for any other byte.
    // With a longest name of 8 and two digits, "{troll} has {n}" counts 8 + 5 + 2 = 15. An unknown
    // placeholder is counted letter by letter, braces included.
    std::int32_t length = 0;
    for (const char* p = text; *p;) {
        if (std::strncmp(p, "{troll}", 7) == 0) {
            length += troll_length;
            p += 7;
        } else if (std::strncmp(p, "{n}", 3) == 0) {
            length += number_digits;
            p += 3;
        } else if (std::strncmp(p, "{score}", 7) == 0) {
            length += kScoreDigits;
            p += 7;
        } else {
            ++length;
            ++p;
        }
    }
    return length;
}

bool is_answer_picture(char c) {
    // Plain char may be signed, and codes from 128 up would then compare as negative numbers; the
    // cast keeps them in 0 to 255.
    const auto code = static_cast<std::uint8_t>(c);
    return code >= kAnswerPictureFirst && code <= kAnswerPictureLast;
}

// The mouse pictures tell a child which button answers a question: anywhere
// else they would ask for a click the game does not wait for.
void check_answer_pictures(const ConfigEntry& entry, const std::string& where, Report& report) {
    // Entries with this key may show the pictures, so they are passed over.
    if (std::strcmp(entry.key, kAnswerTextKey) == 0) return;
    const char* end = entry.value + std::strlen(entry.value);
    // Stops at the first answer picture, so an entry gets at most one such report however many it
    // holds.
    const char* found = std::find_if(entry.value, end, is_answer_picture);
    if (found == end) return;
    report.add(where, std::string("text \"") + entry.key + "\" shows the answer picture " +
                          std::to_string(static_cast<std::uint8_t>(*found)) + ", which only \"" + kAnswerTextKey +
                          "\" may show");
}

// Two passes: first the keys the rules name, each against the room of its own line, then every
// [text] entry against a full row. A text that breaks both limits is reported twice.
void check_texts(const GameText& game, const FolderRules& rules, const std::string& where, Report& report) {
    const std::int32_t troll_length = longest_troll_name(game);
    for (const TextRule& rule : rules.texts) {
        const char* text = value_of(game, "text", rule.key);
        if (!text) {
            report.add(where, std::string("text \"") + rule.key + "\" is missing (the game would show its key)");
            continue;
        }
        // The rule says how many digits {n} can grow to in this line, so a text passes only if its
        // largest number still fits.
        const std::int32_t length = shown_length(text, troll_length, rule.number_digits);
        if (length > rule.max_length) {
            report.add(where, std::string("text \"") + rule.key + "\" is " + std::to_string(length) +
                                  " characters long; its line holds " + std::to_string(rule.max_length));
        }
    }
    // Whatever else the folder says must at least fit one row of the screen.
    for (std::int32_t i = 0; i < game.table->count; ++i) {
        const ConfigEntry& entry = game.table->entries[i];
        if (std::strcmp(entry.section, "text") != 0) continue;
        // Entries here may have no rule to give a digit count, so {n} is taken as two digits wide.
        const std::int32_t length = shown_length(entry.value, troll_length, 2);
        if (length > kTextColumns) {
            report.add(where, std::string("text \"") + entry.key + "\" is " + std::to_string(length) +
                                  " characters long; a row holds " + std::to_string(kTextColumns));
        }
        check_answer_pictures(entry, where, report);
    }
}

// ---- frame images ----------------------------------------------------------------

struct FrameSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Loads sprites/01.png on the way the game does: the run stops at the first
// file that is missing or does not decode. Returns how many loaded.
std::int32_t check_frame_run(const DataFolder& data, const FolderRules& rules, FrameSize (&sizes)[kMaxFrames + 1],
                             Report& report) {
    // The files are probed in order from 1. If 01 to 04 load and 05 is absent, the result is 4,
    // even when 06 exists.
    const std::string folder = std::string(rules.folder) + "/";
    std::int32_t loaded = 0;
    for (std::int32_t k = 1; k <= kMaxFrames; ++k) {
        Picture frame;
        const Load result = load_picture_file(data, folder + frame_file(k), frame);
        // Only a broken file is reported here. A missing one is the normal end of the run, and the
        // count below decides whether it came too early.
        if (result == Load::broken) {
            report.add(rules.folder, frame_file(k) + " does not decode (" + frame.why_broken +
                                         "), so no frame image from " + two_digits(k) + " on is loaded");
        }
        if (result != Load::ok) break;
        sizes[k] = {frame.width, frame.height};
        loaded = k;
    }
    // Names the first gap: with 18 frames needed and 12 loaded, the report points at
    // sprites/13.png.
    if (loaded < rules.frames_needed) {
        report.add(rules.folder, "the script draws frame images 1 to " + std::to_string(rules.frames_needed) +
                                     " but only " + std::to_string(loaded) + " load (" + frame_file(loaded + 1) +
                                     " is the first one missing)");
    }
    // Looks for files stranded behind the gap. It starts at loaded + 2 because loaded + 1 is the
    // file that ended the run. The files are read but not decoded, and the first one found is
    // enough for a report. After a full run of 64 the loop has nothing to do.
    for (std::int32_t k = loaded + 2; k <= kMaxFrames; ++k) {
        if (read_file(data, folder + frame_file(k)).bytes) {
            report.add(rules.folder, frame_file(k) + " is never loaded: " + frame_file(loaded + 1) +
                                         " before it is missing or broken");
            break;
        }
    }
    return loaded;
}

// Starts from the rule's own position and replaces it only when the folder's setting yields both
// numbers, so a half-readable pair never mixes with the default.
void place_of(const GameText& game, const FramePlace& place, std::int32_t& x, std::int32_t& y) {
    x = place.x;
    y = place.y;
    if (!place.setting) return;
    std::int32_t pair[2];
    if (parse_ints(value_of(game, "settings", place.setting), pair, 2) == 2) {
        x = pair[0];
        y = pair[1];
    }
}

bool inside_repainted(const FolderRules& rules, std::int32_t x, std::int32_t y) {
    for (const Area& area : rules.repainted) {
        // The right and bottom edges are exclusive: an area from x1 = 10 to x2 = 20 covers columns
        // 10 to 19. Button rectangles further down include their last column and row instead.
        if (x >= area.x1 && x < area.x2 && y >= area.y1 && y < area.y2) return true;
    }
    return false;
}

// Whether every pixel of the frame's rectangle on the screen is repainted later.
bool wiped_later(const FolderRules& rules, std::int32_t x, std::int32_t y, FrameSize size) {
    // Tests pixel by pixel, so a frame may straddle two areas that cover it only together. Parts
    // beyond the right or bottom edge of the screen are left out, as nothing is visible there.
    for (std::int32_t row = y; row < y + size.height && row < kScreenHeight; ++row) {
        for (std::int32_t column = x; column < x + size.width && column < kScreenWidth; ++column) {
            if (!inside_repainted(rules, column, row)) return false;
        }
    }
    return true;
}

void check_frame_places(const GameText& game, const FolderRules& rules, const FrameSize (&sizes)[kMaxFrames + 1],
                        std::int32_t loaded, Report& report) {
    for (const FramePlace& place : rules.places) {
        std::int32_t x = 0, y = 0;
        place_of(game, place, x, y);
        // Stops at the last loaded frame, since later slots in sizes hold 0x0 and the missing
        // files were already reported by the run check.
        for (std::int32_t k = place.first; k <= place.last && k <= loaded; ++k) {
            const FrameSize size = sizes[k];
            const std::string name = "frame image " + two_digits(k) + " (" + place.what + ", " +
                                     std::to_string(size.width) + "x" + std::to_string(size.height) + ")";
            // x + width is the first column after the frame, so it may equal the screen width: on
            // 320 columns, a frame 40 wide fits at x = 280 but not at 281.
            if (x < 0 || y < 0 || x + size.width > kScreenWidth || y + size.height > kScreenHeight) {
                report.add(rules.folder, name + " runs off the screen at " + std::to_string(x) + ", " +
                                             std::to_string(y));
            }
            // A limit of 0 means that this direction is not limited, which is why each limit is
            // tested before it is compared.
            if ((place.max_width && size.width > place.max_width) ||
                (place.max_height && size.height > place.max_height)) {
                report.add(rules.folder, name + " does not fit its place of " + std::to_string(place.max_width) +
                                             "x" + std::to_string(place.max_height));
            }
            // The loop body runs only when place.first is within the loaded run, so this size is a
            // real one to compare with.
            const FrameSize first = sizes[place.first];
            if (place.same_size && (size.width != first.width || size.height != first.height)) {
                report.add(rules.folder, name + " differs in size from frame image " + two_digits(place.first));
            }
            // For frames that a later repaint has to remove: a pixel outside the repainted areas
            // would remain on screen.
            if (place.repainted && !wiped_later(rules, x, y, size)) {
                report.add(rules.folder, name + " at " + std::to_string(x) + ", " + std::to_string(y) +
                                             " reaches outside the area repainted over it, so part of it stays");
            }
        }
    }
}

// ---- sounds and music ------------------------------------------------------------

// Returns the bytes the folder's sounds take once decoded (a slot named
// twice keeps only its last sound, as in the game).
std::size_t check_sounds(const DataFolder& data, const GameText& game, const FolderRules& rules, Report& report) {
    // Both arrays are indexed by sound number. The range test on the key below keeps a number from
    // the data file inside them.
    bool loaded[kMaxSounds + 1] = {};
    std::size_t bytes[kMaxSounds + 1] = {};
    const std::string folder = std::string(rules.folder) + "/";
    for (std::int32_t i = 0; i < game.table->count; ++i) {
        const ConfigEntry& entry = game.table->entries[i];
        // The table holds the entries of all sections in one list, so other sections are filtered
        // out here.
        if (std::strcmp(entry.section, "sounds") != 0) continue;
        std::int32_t number = 0;
        if (parse_ints(entry.key, &number, 1) != 1 || number < 1 || number > kMaxSounds) {
            report.add(rules.folder, std::string("[sounds] key \"") + entry.key + "\" is not a sound number 1..64");
            continue;
        }
        const FileBytes file = read_file(data, folder + entry.value);
        if (!file.bytes) {
            report.add(rules.folder, "sound " + std::to_string(number) + ": " + entry.value + " is missing");
            continue;
        }
        const WavDecode decoded = decode_wav_file(file.bytes.get(), file.size);
        if (!decoded.samples) {
            report.add(rules.folder, "sound " + std::to_string(number) + ": " + entry.value +
                                         " is not a WAV the game can play (" + wav_error_text(decoded.error) + ")");
            continue;
        }
        loaded[number] = true;
        // Samples take two bytes each, so 1000 samples count as 2000 bytes, and an empty sound
        // counts as one sample. Assigning instead of adding lets a repeated number replace its
        // earlier size. An entry that fails to load has already been skipped and leaves the
        // earlier one standing.
        bytes[number] = decoded.count == 0 ? 2 : std::size_t(decoded.count) * 2;
    }
    // These numbers come from the rules and index loaded directly without a test, so a rule must
    // keep them within 1 to 64.
    for (const std::int32_t number : rules.sounds) {
        if (!loaded[number]) {
            report.add(rules.folder, "sound " + std::to_string(number) + " is played but has no file that loads");
        }
    }
    std::size_t total = 0;
    for (const std::size_t b : bytes) total += b;
    return total;
}

void check_music(const DataFolder& data, const GameText& game, const FolderRules& rules, Report& report) {
    const char* name = value_of(game, "settings", "music");
    // Music is optional unless the rules ask for it, but a name that is given must lead to a
    // module that loads.
    if (!name) {
        if (rules.needs_music) report.add(rules.folder, "[settings] music is missing");
        return;
    }
    const FileBytes file = read_file(data, std::string(rules.folder) + "/" + name);
    if (!file.bytes) {
        report.add(rules.folder, std::string("the music ") + name + " is missing");
        return;
    }
    // The player exists just to run the loader. It is declared after file, so it is destroyed
    // before the bytes it was loaded from.
    const auto player = std::make_unique<ModulePlayer>();
    const ModuleError error = load_module_file(*player, file.bytes.get(), file.size);
    if (error != ModuleError::None) {
        report.add(rules.folder, std::string("the music ") + name + " is not a module the player loads (" +
                                     module_error_text(error) + ")");
    }
}

// ---- colours, settings and buttons ---------------------------------------------------

void check_values(const GameText& game, const FolderRules& rules, Report& report) {
    for (const char* key : rules.colours) {
        const char* value = value_of(game, "colors", key);
        std::uint32_t colour = 0;
        if (value && !parse_color(value, &colour)) {
            report.add(rules.folder, std::string("[colors] ") + key + " = \"" + value + "\" is not a colour");
        }
    }
    for (const char* key : rules.pairs) {
        const char* value = value_of(game, "settings", key);
        std::int32_t pair[2];
        if (value && parse_ints(value, pair, 2) < 2) {
            report.add(rules.folder, std::string("[settings] ") + key + " = \"" + value + "\" needs two numbers");
        }
    }
}

// Rectangles are x1, y1, x2, y2 with the last column and row included, so sharing one edge counts
// as overlapping: columns 14 to 110 overlap 110 to 200, but not 111 to 200.
bool overlap(const std::int32_t (&a)[4], const std::int32_t (&b)[4]) {
    return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

// The far edge is compared on each side: the right edge for a left corner, the left edge for a
// right corner. The whole rectangle therefore has to lie in the corner, not just part of it.
bool in_a_corner(const std::int32_t (&rect)[4]) {
    const bool left = rect[2] < kCornerWidth, right = rect[0] >= kScreenWidth - kCornerWidth;
    const bool top = rect[3] < kCornerHeight, bottom = rect[1] >= kScreenHeight - kCornerHeight;
    return (left || right) && (top || bottom);
}

void check_buttons(const GameText& game, const FolderRules& rules, Report& report) {
    // Room for eight buttons. The break at the end of the loop keeps count from passing that, so
    // buttons after the eighth would go unchecked until this grows.
    std::int32_t rects[8][4] = {};
    std::size_t count = 0;
    for (const ButtonRule& button : rules.buttons) {
        std::int32_t(&rect)[4] = rects[count++];
        // The built-in rectangle goes in first, so a button the folder does not mention is still
        // checked for position and overlap.
        std::memcpy(rect, button.rect, sizeof rect);
        const char* value = value_of(game, "buttons", button.key);
        if (value && parse_ints(value, rect, 4) < 4) {
            report.add(rules.folder, std::string("[buttons] ") + button.key + " needs four numbers");
            // Puts all four defaults back, whatever the failed parse wrote into rect, so the
            // checks below do not work on a mixture.
            std::memcpy(rect, button.rect, sizeof rect);
        }
        // Edges are inclusive here, so on a screen 320 wide the largest valid x2 is 319. A
        // rectangle with x1 equal to x2 is one column wide and passes.
        if (rect[0] > rect[2] || rect[1] > rect[3] || rect[0] < 0 || rect[1] < 0 || rect[2] >= kScreenWidth ||
            rect[3] >= kScreenHeight) {
            report.add(rules.folder, std::string("button ") + button.key + " is not a rectangle on the screen");
        } else if (button.in_corner && !in_a_corner(rect)) {
            report.add(rules.folder, std::string("button ") + button.key + " must sit in a corner of the screen, within " +
                                         std::to_string(kCornerWidth) + "x" + std::to_string(kCornerHeight) +
                                         " pixels of it, away from Mummy and the games");
        }
        if (count == std::size(rects)) break;
    }
    // Starting j after i compares each pair once and no button with itself. Rects were filled in
    // rule order, so the same index finds the button's key.
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            if (overlap(rects[i], rects[j])) {
                report.add(rules.folder, std::string("buttons ") + rules.buttons[i].key + " and " +
                                             rules.buttons[j].key + " overlap");
            }
        }
    }
}

// ---- word and tile files ---------------------------------------------------------------

void check_word_list(const DataFolder& data, const FolderRules& rules, Report& report) {
    using namespace quobble::bangman;
    const std::string name = rules.word_list;
    const FileBytes file = read_file(data, std::string(rules.folder) + "/" + name);
    if (!file.bytes) {
        report.add(rules.folder, name + " is missing: Mummy uses her five built-in words");
        return;
    }
    // The scan below uses strchr and strlen, so it depends on a zero byte after the text; one
    // inside the text would end the list there.
    const char* text = reinterpret_cast<const char*>(file.bytes.get());
    std::int32_t words = 0;
    // Counts every line, including those that hold no word, so the number matches what a text
    // editor shows.
    std::int32_t number = 1;
    for (const char* line = text; *line != '\0'; ++number) {
        const char* end = std::strchr(line, '\n');
        // The last line may lack a newline; its length then runs to the end of the text, and the
        // loop stops after handling it.
        const auto length = static_cast<std::int32_t>(end ? end - line : std::strlen(line));
        char word[kWordSize];
        const WordLine kind = read_word_line(line, length, word);
        // Lines that are neither a word nor a bad word are passed without a count or a report.
        if (kind == WordLine::word) ++words;
        if (kind == WordLine::not_a_word) {
            report.add(rules.folder, name + " line " + std::to_string(number) + ": \"" + std::string(line, length) +
                                         "\" is dropped (a word is 1 to 30 letters A to Z, nothing else)");
        }
        if (!end) break;
        line = end + 1;
    }
    if (words == 0) report.add(rules.folder, name + " holds no word: Mummy uses her five built-in words");
    // The count goes on past the limit, so the report can give the full number of words found.
    if (words > kMaxWords) {
        report.add(rules.folder, name + " holds " + std::to_string(words) + " words; only the first " +
                                     std::to_string(kMaxWords) + " are used");
    }
}

void check_letter_tiles(const DataFolder& data, const FolderRules& rules, Report& report) {
    using namespace quobble::bangman;
    const std::string name = rules.letter_tiles;
    // The table parsed from this text points into it, so file has to stay alive as long as table
    // is used.
    FileBytes file = read_file(data, std::string(rules.folder) + "/" + name);
    if (!file.bytes) {
        report.add(rules.folder, name + " is missing: the default tiles are used");
        return;
    }
    const auto table = std::make_unique<ConfigTable>();
    parse_config_text(*table, reinterpret_cast<char*>(file.bytes.get()));
    for (std::int32_t i = 0; i < table->count; ++i) {
        const ConfigEntry& entry = table->entries[i];
        std::int32_t tile = 0;
        TileBounds bounds{};
        const std::string line = std::string(entry.key) + " = " + entry.value;
        // Bounds are looked at only after the entry has been read. They are inclusive like button
        // rectangles, so a tile one pixel wide passes, while one with its edges swapped could not
        // be hit by any click.
        if (!read_tile_entry(entry.key, entry.value, tile, bounds)) {
            report.add(rules.folder, name + ": \"" + line + "\" is passed over (one letter and four numbers)");
        } else if (bounds.x1 > bounds.x2 || bounds.y1 > bounds.y2 || bounds.x1 < 0 || bounds.y1 < 0 ||
                   bounds.x2 >= kScreenWidth || bounds.y2 >= kScreenHeight) {
            report.add(rules.folder, name + ": \"" + line + "\" is not a tile on the screen that can be clicked");
        }
    }
}

// ---- the font ----------------------------------------------------------------------

bool is_ink(std::uint32_t pixel) {
    // Ink is a pixel at least half opaque and of at least middling brightness: 384 is three
    // channels at 128. 0xFF808080 sums to 384 and counts, 0xFF7F7F7F sums to 381 and does not, and
    // opaque black is no ink.
    const std::uint32_t alpha = pixel >> 24;
    const std::uint32_t sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    return alpha >= 128 && sum >= 384;
}

std::int32_t glyph_ink(const Picture& font, std::int32_t glyph) {
    // Glyphs lie in 16 columns of 8x8 cells. Glyph 65 is in column 1 and row 4, so its cell starts
    // at 8, 32.
    const std::int32_t left = (glyph % 16) * 8, top = (glyph / 16) * 8;
    std::int32_t ink = 0;
    for (std::int32_t y = top; y < top + 8; ++y) {
        // Rows are stepped by the picture's real width, so a font image wider than 128 is still
        // read correctly. The caller must have made sure that it is at least 128x128.
        for (std::int32_t x = left; x < left + 8; ++x) ink += is_ink(font.pixels.get()[y * font.width + x]) ? 1 : 0;
    }
    return ink;
}

// The ordinary space and the no-break space of Latin-1, the two glyphs that have to be empty.
bool is_blank_character(std::int32_t glyph) { return glyph == 32 || glyph == 160; }

void check_font(const DataFolder& data, Report& report) {
    Picture font;
    const Load result = load_picture_file(data, "font.png", font);
    if (result != Load::ok) {
        report.add("font.png", result == Load::missing
                                   ? "missing: the game cannot start without it"
                                   : "does not decode (" + font.why_broken + "): the game cannot start without it");
        return;
    }
    // Returning here matters: glyph_ink does no bounds checks and would read outside a smaller
    // picture. A larger one is accepted, and its top-left 128x128 is examined.
    if (font.width < kFontSize || font.height < kFontSize) {
        report.add("font.png", "is " + std::to_string(font.width) + "x" + std::to_string(font.height) +
                                   ", smaller than 128x128");
        return;
    }
    for (std::int32_t glyph = 32; glyph < 256; ++glyph) {
        // Codes 127 to 159 are not required to have a shape, so blank cells there are not reported
        // by this loop.
        if (glyph >= 127 && glyph < 160) continue;
        const std::int32_t ink = glyph_ink(font, glyph);
        if (is_blank_character(glyph) && ink != 0) {
            report.add("font.png", "glyph " + std::to_string(glyph) + " is a space but has ink");
        } else if (!is_blank_character(glyph) && ink == 0) {
            report.add("font.png", "glyph " + std::to_string(glyph) + " is blank");
        }
    }
    // Tested on their own, so that the answer pictures are checked even if their codes fall in the
    // range skipped above.
    for (std::int32_t glyph = kAnswerPictureFirst; glyph <= kAnswerPictureLast; ++glyph) {
        if (glyph_ink(font, glyph) == 0) {
            report.add("font.png", "glyph " + std::to_string(glyph) + ", half of an answer picture, is blank");
        }
    }
}

void check_pointer(const DataFolder& data, Report& report) {
    Picture pointer;
    const Load result = load_picture_file(data, "pointer.png", pointer);
    if (result == Load::broken) {
        report.add("pointer.png", "does not decode (" + pointer.why_broken + "): the built-in arrow is used");
    }
    // A missing pointer.png ends here silently because the file is optional.
    if (result != Load::ok) return;
    // Uses the same half-opaque threshold as the font's ink test: alpha below 128 counts as
    // transparent.
    if ((pointer.pixels.get()[0] >> 24) < 128) {
        report.add("pointer.png", "its top-left pixel, the point that follows the mouse, is transparent");
    }
}

}  // namespace

void check_top_files(const DataFolder& data, Report& report) {
    check_font(data, report);
    check_pointer(data, report);
}

void check_folder(const DataFolder& data, const FolderRules& rules, Report& report) {
    GameText game;
    game.file = read_file(data, std::string(rules.folder) + "/game.txt");
    // Without game.txt there is no table to look anything up in, so the folder's other checks are
    // skipped and it gets no memory entry.
    if (!game.file.bytes) {
        report.add(rules.folder, "game.txt is missing: the game stops when it loads this folder");
        return;
    }
    parse_config_text(*game.table, reinterpret_cast<char*>(game.file.bytes.get()));
    // A full table is reported even if nothing was lost, because the count alone cannot tell an
    // exact fit from dropped lines.
    if (game.table->count >= kMaxConfigEntries) {
        report.add(rules.folder, "game.txt fills all 400 entries; any further lines are dropped");
    }
    std::size_t decoded = 0;  // what the game's memory budget counts
    for (const char* name : rules.pictures) {
        Picture picture;
        const Load result = load_picture_file(data, std::string(rules.folder) + "/" + name, picture);
        // Four bytes for each pixel, so a 320x200 picture adds 256000. A missing file leaves the
        // size at 0x0 and adds nothing.
        decoded += std::size_t(picture.width) * std::size_t(picture.height) * 4;
        if (result != Load::ok) {
            const std::string what =
                result == Load::missing ? " is missing" : " does not decode (" + picture.why_broken + ")";
            report.add(rules.folder, std::string(name) + what + ": the game stops when it loads this folder");
        } else if (picture.width != kScreenWidth || picture.height != kScreenHeight) {
            report.add(rules.folder, std::string(name) + " is " + std::to_string(picture.width) + "x" +
                                         std::to_string(picture.height) + ", not 320x200");
        }
    }
    FrameSize sizes[kMaxFrames + 1] = {};
    // Has to run before the place check and the memory sum, which both rely on sizes being filled
    // from 1 to loaded.
    const std::int32_t loaded = check_frame_run(data, rules, sizes, report);
    for (std::int32_t k = 1; k <= loaded; ++k) decoded += std::size_t(sizes[k].width) * std::size_t(sizes[k].height) * 4;
    check_frame_places(game, rules, sizes, loaded, report);
    check_texts(game, rules, rules.folder, report);
    decoded += check_sounds(data, game, rules, report);
    // Recorded whether or not the budget is exceeded, so the caller can list the use of each
    // folder that has a game.txt.
    report.decoded.push_back({rules.folder, decoded});
    if (decoded > kGameMemoryBudget) {
        // Shifting by 20 divides by 1048576 and rounds down, so 70000000 bytes are shown as 66
        // MiB.
        report.add(rules.folder, "its pictures, frames and sounds take " + std::to_string(decoded >> 20) +
                                     " MiB decoded, more than the " + std::to_string(kGameMemoryBudget >> 20) +
                                     " MiB a folder may use");
    }
    check_music(data, game, rules, report);
    check_values(game, rules, report);
    check_buttons(game, rules, report);
    // A null file name in the rules means the folder has no such file to check.
    if (rules.word_list) check_word_list(data, rules, report);
    if (rules.letter_tiles) check_letter_tiles(data, rules, report);
}

void check_data_folder(const DataFolder& data, const std::vector<std::string>& folders, Report& report) {
    check_top_files(data, report);
    if (folders.empty()) {
        for (const FolderRules& rules : all_folder_rules()) check_folder(data, rules, report);
        return;
    }
    for (const std::string& folder : folders) {
        // An unknown name becomes a problem under that name, and the remaining folders are still
        // checked.
        if (const FolderRules* rules = find_folder_rules(folder.c_str())) {
            check_folder(data, *rules, report);
        } else {
            report.add(folder, "is not a folder the game loads");
        }
    }
}

}  // namespace quobble::datacheck
