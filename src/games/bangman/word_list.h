// Mummy's words: up to 1000 words of capital letters, read from the folder's
// "words.txt", one word a line, with five words of her own when the file
// gives none.
#pragma once

#include <cstdint>

namespace quobble::bangman {

inline constexpr std::int32_t kMaxWords = 1000;
inline constexpr std::int32_t kMaxWordLetters = 30;
inline constexpr std::int32_t kWordSize = 32;     // a word's slot: 30 letters, the NUL and one spare
inline constexpr std::int32_t kLineKeep = 63;     // bytes of a line that are looked at

struct WordList {
    std::int32_t count = 0;               // words 1..count
    char words[kMaxWords][kWordSize] = {};  // word w is words[w - 1]
};

// What one line of the file is.
enum class WordLine {
    word,        // a word, stored
    blank,       // nothing but spaces, tabs and byte order marks
    comment,     // starts with '#'
    not_a_word,  // anything else: a digit, a space inside, a hyphen, an accent, too long
};

// Reads one line (without its line feed) as the word list does: only its first
// 63 bytes count, spaces, tabs and carriage returns at the end and spaces,
// tabs and byte order mark bytes at the start are passed over, lower case is
// made capital. A word cut by the 63-byte limit is not a word: a line of
// sixty spaces and "APPLEPIE" must not become "APP".
WordLine read_word_line(const char* line, std::int32_t length, char (&word)[kWordSize]);

// Fills the list from the file's text (NUL-terminated; null when the file
// could not be read): every word line in order, at most 1000. When no word is
// found the built-in words are used.
void read_word_list(WordList& list, const char* text);

// "MUMMY", "TROLL", "BANANA", "APPLE", "SCHOOL".
void use_builtin_words(WordList& list);

inline const char* word_at(const WordList& list, std::int32_t number) { return list.words[number - 1]; }

}  // namespace quobble::bangman
