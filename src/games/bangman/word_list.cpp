/*
 * Turns the text of a word file into numbered capital words. read_word_list splits the text at
 * line feeds and hands each line to read_word_line, which trims, classifies and capitalises it.
 * Lines that come back as words are appended by add_word. The built-in words go through the same
 * append, after the count is set back to 0.
 */
#include "games/bangman/word_list.h"

#include <cstring>

namespace quobble::bangman {

namespace {

bool is_trailing_blank(char c) { return c == '\t' || c == '\r' || c == ' '; }

// A UTF-8 byte order mark (EF BB BF) is passed over with the blanks, in any mix.
bool is_leading_blank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '\t' || c == ' ' || byte == 0xEF || byte == 0xBB || byte == 0xBF;
}

char to_capital(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr const char* kBuiltinWords[] = {"MUMMY", "TROLL", "BANANA", "APPLE", "SCHOOL"};

// The caller must make sure count is below kMaxWords, as nothing is tested here.
void add_word(WordList& list, const char (&word)[kWordSize]) {
    std::memcpy(list.words[list.count], word, kWordSize);
    list.count += 1;
}

}  // namespace

WordLine read_word_line(const char* line, std::int32_t length, char (&word)[kWordSize]) {
    // The length test comes first so that bytes 62 and 63 are read only when the line has them.
    // Sixty spaces and APPLEPIE put P at 62 and L at 63; neither is blank, so the word is cut.
    const bool cut_inside = length > kLineKeep && !is_trailing_blank(line[kLineKeep - 1]) &&
                            !is_trailing_blank(line[kLineKeep]);
    std::int32_t end = length < kLineKeep ? length : kLineKeep;
    while (end > 0 && is_trailing_blank(line[end - 1])) --end;
    std::int32_t start = 0;
    while (start < end && is_leading_blank(line[start])) ++start;
    if (start == end) return WordLine::blank;
    if (line[start] == '#') return WordLine::comment;
    if (cut_inside || end - start > kMaxWordLetters) return WordLine::not_a_word;
    std::int32_t letters = 0;
    for (std::int32_t i = start; i < end; ++i) {
        const char capital = to_capital(line[i]);
        if (capital < 'A' || capital > 'Z') return WordLine::not_a_word;
        // A line rejected at a later letter leaves word partly written and without its NUL, so
        // word may be used only when the result is WordLine::word.
        word[letters++] = capital;
    }
    word[letters] = '\0';
    return WordLine::word;
}

void read_word_list(WordList& list, const char* text) {
    list.count = 0;
    if (text) {
        const char* line = text;
        while (*line != '\0' && list.count < kMaxWords) {
            const char* end = std::strchr(line, '\n');
            const auto length = static_cast<std::int32_t>(end ? end - line : std::strlen(line));
            char word[kWordSize];
            if (read_word_line(line, length, word) == WordLine::word) add_word(list, word);
            if (!end) break;
            line = end + 1;
        }
    }
    if (list.count == 0) use_builtin_words(list);
}

void use_builtin_words(WordList& list) {
    list.count = 0;
    for (const char* builtin : kBuiltinWords) {
        char word[kWordSize] = {};
        std::strncpy(word, builtin, kWordSize - 1);
        add_word(list, word);
    }
}

}  // namespace quobble::bangman
