// What each folder of the data folder must hold for its script: pictures,
// frame images and where they are drawn, text keys and the room their line
// gives them, sounds, music, colours and settings.
#pragma once

#include <cstdint>
#include <span>

#include "games/common/line_keys.h"
#include "games/common/setting_limits.h"

namespace quobble::datacheck {

inline constexpr std::int32_t kScreenWidth = 320;
inline constexpr std::int32_t kScreenHeight = 200;
inline constexpr std::int32_t kTextColumns = 40;

// Glyphs 128 to 131 of the font are the answers drawn as pictures for a child
// who cannot read: 128 and 129 side by side a mouse with its left button
// marked (yes), 130 and 131 one with its right button marked (no). A text
// writes them as the characters U+0080 to U+0083. They mean "click this
// button to answer", so only the play-again answer line may show them.
inline constexpr std::int32_t kAnswerPictureFirst = 128;
inline constexpr std::int32_t kAnswerPictureLast = 131;
inline constexpr const char* kAnswerTextKey = kYesNoKey;

// A text key and how many characters its line shows. Placeholders count at
// their longest: {troll} as the folder's longest troll name, {n} as
// number_digits characters, {score} as six.
struct TextRule {
    const char* key;
    std::int32_t max_length;
    std::int32_t number_digits = 2;
};

// Frame images first..last are drawn with their top-left corner at a place:
// the [settings] pair `setting` (x, y), or the default when it is missing.
// Each must lie inside the screen there and be at most max_width x
// max_height (0: no limit); with same_size, all of them share one size, so
// that switching frames never uncovers what lies under a larger one.
struct FramePlace {
    std::int32_t first;
    std::int32_t last;
    const char* what;
    const char* setting;  // null: the place is fixed
    std::int32_t x;
    std::int32_t y;
    std::int32_t max_width = 0;
    std::int32_t max_height = 0;
    bool same_size = false;
    bool repainted = false;  // must lie inside the folder's repainted areas, which wipe it away later
};

// An area the script later repaints from another picture (right and bottom
// edges exclusive), wiping whatever frames were drawn inside it.
struct Area {
    std::int32_t x1, y1, x2, y2;
};

// A rectangle of [buttons] (x1, y1, x2, y2, corners included), with the
// game's default for it.
struct ButtonRule {
    const char* key;
    std::int32_t rect[4];
    // A button that ends the program sits in a corner of the screen, within
    // kCornerWidth x kCornerHeight of it, where a child clicking on Mummy or on
    // a game does not reach it by chance.
    bool in_corner = false;
};
inline constexpr std::int32_t kCornerWidth = 64;
inline constexpr std::int32_t kCornerHeight = 32;

struct FolderRules {
    const char* folder;
    std::span<const char* const> pictures;  // each 320x200, required
    std::int32_t frames_needed;            // frame images 1..n are drawn by the script
    std::span<const FramePlace> places;
    std::span<const TextRule> texts;
    std::span<const std::int32_t> sounds;  // sound numbers the script plays
    bool needs_music;
    std::span<const char* const> colours;  // [colors] keys the script reads
    std::span<const char* const> pairs;    // [settings] keys read as pairs
    std::span<const ButtonRule> buttons;
    std::span<const Area> repainted = {};
    const char* word_list = nullptr;     // a word file the game reads, one word a line
    const char* letter_tiles = nullptr;  // a tile file the game reads, "letter = x1 y1 x2 y2"
    std::span<const LimitedSetting> limited = {};  // [settings] numbers the game holds within a range
};

// The six folders the game loads, in the order the game reaches them.
std::span<const FolderRules> all_folder_rules();
const FolderRules* find_folder_rules(const char* folder);

}  // namespace quobble::datacheck
