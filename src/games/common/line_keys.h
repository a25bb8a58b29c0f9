// The [text] keys of a game as its layout header names them: each line that
// is said, with its key, its sound and its pace; each text shown without a
// voice; and the keys of the question every game ends with. Scripts say and
// show the lines by these names and the data check reads the same ones, so a
// key is spelled in one place only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quobble {

// The usual pace of Mummy's lines: ticks per character of the shown text.
inline constexpr std::int32_t kTicksPerChar = 3;

// A line said for ticks_per_char ticks a character of its shown text.
struct SpokenLine {
    const char* key;
    std::int32_t sound;
    std::int32_t ticks_per_char = kTicksPerChar;
};

// A line said for a fixed number of ticks, however long its text.
struct TimedLine {
    const char* key;
    std::int32_t sound;
    std::int32_t ticks;
};

// A [text] key whose line shows a number ({n} or {score}), and the most
// digits that number can take in play.
struct NumberText {
    const char* key;
    std::int32_t digits;
};

// The play-again question: its text is asked with each game's own sound and
// pace, and the answer line shows the two mouse buttons.
inline constexpr const char* kPlayAgainKey = "play_again";
inline constexpr const char* kYesNoKey = "yes_no";

// The [text] key of the name of troll 1..99: "troll" and the number.
struct TrollNameKey {
    char text[8];
};
constexpr TrollNameKey troll_name_key(std::int32_t troll) {
    constexpr char kPrefix[] = "troll";
    TrollNameKey key{};
    std::size_t at = 0;
    for (; kPrefix[at] != '\0'; ++at) key.text[at] = kPrefix[at];
    if (troll >= 10) key.text[at++] = static_cast<char>('0' + troll / 10 % 10);
    key.text[at] = static_cast<char>('0' + troll % 10);
    return key;
}
static_assert(std::string_view(troll_name_key(7).text) == "troll7");
static_assert(std::string_view(troll_name_key(13).text) == "troll13");

// No key of the list appears twice: a repeated key is a line meant to be
// another one, whose own key then goes unchecked.
template <std::size_t N>
consteval bool all_distinct(const char* const (&keys)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (std::string_view(keys[i]) == std::string_view(keys[j])) return false;
        }
    }
    return true;
}

}  // namespace quobble
