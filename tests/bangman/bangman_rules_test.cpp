// Bangman's rules on their own: the word list and letter tile readers, the
// word choice and the bookkeeping of a guess.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "games/bangman/letter_tiles.h"
#include "games/bangman/puzzle.h"
#include "games/bangman/word_list.h"
#include "runtime/runtime.h"

namespace quobble::bangman {
namespace {

// What a file without a single usable word gives. The order counts, as the lists are compared word
// by word.
const std::vector<std::string> kBuiltins = {"MUMMY", "TROLL", "BANANA", "APPLE", "SCHOOL"};

// Words are numbered from 1 up to and including count.
std::vector<std::string> words_of(const WordList& list) {
    std::vector<std::string> words;
    for (std::int32_t w = 1; w <= list.count; ++w) words.emplace_back(word_at(list, w));
    return words;
}

// A null text is passed straight on to the reader, which is how a file that cannot be read is
// played.
std::vector<std::string> read_words(const char* text) {
    auto list = std::make_unique<WordList>();
    read_word_list(*list, text);
    return words_of(*list);
}

struct WordFileCase {
    const char* what;
    std::string text;
    std::vector<std::string> words;
};

TEST(WordList, ReadsTheWordsAFileHolds) {
    // Kept as a string of its own: written in one literal with "cat", the c and a would be read as
    // further hex digits of the last escape.
    const std::string bom = "\xEF\xBB\xBF";
    // The long lines turn on byte 63. 58 blanks and the 5 letters of apple make exactly 63, so the
    // word is whole. 60 blanks leave room for only "app" of applepie, so the line is dropped. With
    // 40 blanks, apple and 30 more blanks the cut falls among the blanks, and the x at byte 76
    // does no harm. The NUL case gives its length of 12, or the string would already end at the
    // NUL and lose the hen it is meant to hold.
    const WordFileCase cases[] = {
        {"an empty file", "", kBuiltins},
        {"only comments and blank lines", "# words\n\n   \n\t\r\n", kBuiltins},
        {"the mixed file", "  apple\r\n# a comment\n\nice cream\n" + std::string(31, 'b') + "\n", {"APPLE"}},
        {"CR LF lines and no line feed at the end", "cat\r\ndog\r\nhen", {"CAT", "DOG", "HEN"}},
        {"a byte order mark", bom + "cat\ndog\n", {"CAT", "DOG"}},
        {"byte order mark bytes mixed with blanks", " \xEF\t\xBB\xBF cow \t\n", {"COW"}},
        {"lower, upper and mixed case", "Zebra\nzebra\nZEBRA\n", {"ZEBRA", "ZEBRA", "ZEBRA"}},
        {"digits, hyphens, apostrophes and accents drop the line",
         "r2d2\nice-cream\ndon't\ncaf\xC3\xA9\ncaf\xE9\nnaive\n", {"NAIVE"}},
        {"a comment after a word drops it", "cat # a pet\nowl\n", {"OWL"}},
        {"a # after blanks is a comment, inside a word it drops the line", "  #cat\nc#t\nowl\n", {"OWL"}},
        {"30 letters are a word, 31 are not",
         std::string(30, 'a') + "\n" + std::string(31, 'a') + "\n", {std::string(30, 'A')}},
        {"a long line whose first 63 bytes hold the whole word",
         std::string(58, ' ') + "apple" + std::string(20, ' ') + "\n", {"APPLE"}},
        {"a word the 63-byte limit would cut is dropped, not shortened",
         std::string(60, ' ') + "applepie\nowl\n", {"OWL"}},
        {"what follows a cut at the blanks is passed over",
         std::string(40, ' ') + "apple" + std::string(30, ' ') + "x\n", {"APPLE"}},
        {"a NUL ends the text", std::string("cat\ndog\0hen\n", 12), {"CAT", "DOG"}},
    };
    for (const WordFileCase& c : cases) {
        EXPECT_EQ(read_words(c.text.c_str()), c.words) << c.what;
    }
    EXPECT_EQ(read_words(nullptr), kBuiltins) << "a file that cannot be read";
}

TEST(WordList, KeepsTheFirstThousandWords) {
    std::string text;
    std::vector<std::string> expected;
    // 1200 words are more than the list keeps, so the end of the text must be passed over. Number
    // 30 becomes ABE: 30 / 676 is 0, 30 / 26 is 1 and 30 % 26 is 4.
    for (int i = 0; i < 1200; ++i) {
        // three letters from the number, so every word differs: AAA, AAB, ...
        const std::string word = {static_cast<char>('A' + i / 676), static_cast<char>('A' + i / 26 % 26),
                                  static_cast<char>('A' + i % 26)};
        // A comment goes before every seventh word, so a reader that counted lines instead of
        // words would stop too early and fail the comparison.
        text += (i % 7 == 0 ? "# a comment\n" : "") + word + "\n";
        if (i < kMaxWords) expected.push_back(word);
    }
    EXPECT_EQ(read_words(text.c_str()), expected);
}

TEST(WordList, TellsWhatEachLineIs) {
    struct LineCase {
        std::string line;
        WordLine kind;
    };
    const LineCase cases[] = {
        {"", WordLine::blank},           {" \t\r", WordLine::blank},      {"\xEF\xBB\xBF", WordLine::blank},
        {"# animals", WordLine::comment}, {"  #", WordLine::comment},      {"mouse", WordLine::word},
        {"ice cream", WordLine::not_a_word}, {"t-rex", WordLine::not_a_word}, {"7up", WordLine::not_a_word},
    };
    for (const LineCase& c : cases) {
        // Filled beforehand, and looked at only when the line is a word. The table has one such
        // line, mouse; another would need its own expected spelling.
        char word[kWordSize] = "unchanged";
        EXPECT_EQ(read_word_line(c.line.data(), static_cast<std::int32_t>(c.line.size()), word), c.kind)
            << '"' << c.line << '"';
        if (c.kind == WordLine::word) {
            EXPECT_STREQ(word, "MOUSE");
        }
    }
}

// The text is taken by value, so the reader gets a buffer belonging to this call alone and a
// literal in the table cannot be changed through it.
LetterTiles read_tiles(std::string text) {
    LetterTiles tiles{};
    read_letter_tiles(tiles, text.data());
    return tiles;
}

// Takes small letters, so a is tile 1 and z is tile 26. The four bounds are compared as vectors,
// which prints all of them when one differs.
void expect_tile(const LetterTiles& tiles, char letter, TileBounds want, const char* what) {
    const TileBounds got = tiles.tiles[letter - 'a' + 1];
    EXPECT_EQ((std::vector<int>{got.x1, got.y1, got.x2, got.y2}), (std::vector<int>{want.x1, want.y1, want.x2, want.y2}))
        << what << ", letter " << letter;
}

TEST(LetterTiles, DefaultsFollowTheBoard) {
    LetterTiles tiles{};
    read_letter_tiles(tiles, nullptr);
    expect_tile(tiles, 'a', {9, 131, 25, 147}, "first of the upper row");
    expect_tile(tiles, 'm', {201, 131, 217, 147}, "last of the upper row");
    expect_tile(tiles, 'p', {41, 155, 58, 171}, "p reaches one pixel further");
    expect_tile(tiles, 'q', {58, 155, 73, 171}, "q starts at 58");
    expect_tile(tiles, 'z', {201, 155, 217, 171}, "last of the lower row");
    // Each tile is compared with the one before it, so the loop starts at b. That p ends at 58 and
    // q starts there keeps the row without a gap, although p is one pixel wider.
    for (int i = 2; i <= kLetters; ++i) {
        if (i == 14) continue;  // n starts the lower row
        EXPECT_EQ(tiles.tiles[i].x1, tiles.tiles[i - 1].x2) << "tiles touch, letter " << char('a' + i - 1);
        EXPECT_EQ(tiles.tiles[i].y1, tiles.tiles[i - 1].y1);
    }
}

TEST(LetterTiles, ReadsOneLetterKeysWithFourNumbers) {
    struct TileCase {
        const char* what;
        const char* text;
        char letter;
        TileBounds want;
    };
    // Where the default bounds of a are expected, the whole line must have been passed over: "a =
    // 1 2 3" may not leave 1, 2 and 3 behind in the first three bounds.
    const TileCase cases[] = {
        {"a capital key and a fifth number", "Q = 10, 20, 30, 40, 50\n", 'q', {10, 20, 30, 40}},
        {"three numbers are not enough", "a = 1 2 3\n", 'a', {9, 131, 25, 147}},
        {"a key of two letters", "ab = 1 2 3 4\n", 'a', {9, 131, 25, 147}},
        {"a later line wins", "b = 1 1 1 1\nb = 2 2 2 2\n", 'b', {2, 2, 2, 2}},
        {"sections are allowed and ignored", "[tiles]\nc = 5 6 7 8\n", 'c', {5, 6, 7, 8}},
        {"reversed bounds are kept as they are", "d = 90 90 10 10\n", 'd', {90, 90, 10, 10}},
        {"negative numbers", "e = -5 -6 7 8\n", 'e', {-5, -6, 7, 8}},
        {"other letters keep their defaults", "c = 5 6 7 8\n", 'z', {201, 155, 217, 171}},
        {"a byte order mark and CR LF", "\xEF\xBB\xBFx = 1 2 3 4\r\n", 'x', {1, 2, 3, 4}},
    };
    for (const TileCase& c : cases) expect_tile(read_tiles(c.text), c.letter, c.want, c.what);
}

class PuzzleTest : public ::testing::Test {
protected:
    std::unique_ptr<Runtime> rt_ = std::make_unique<Runtime>();
    std::unique_ptr<WordList> words_ = std::make_unique<WordList>();
    Puzzle puzzle_;

    // A list of one word leaves the random choice no freedom. The word must be given in capitals,
    // since the reader turns letters into capitals and the result is compared with what was passed
    // in. A failed ASSERT here returns only from this helper, not from the test that called it.
    void play(const char* word) {
        read_word_list(*words_, word);
        start_puzzle(puzzle_, *words_, *rt_);
        ASSERT_STREQ(puzzle_.word, word);
    }
    // Capitals here, unlike expect_tile: A is 1 and Z is 26.
    static std::int32_t tile(char letter) { return letter - 'A' + 1; }
};

TEST_F(PuzzleTest, ALetterIsFoundInEveryPlace) {
    play("MUMMY");
    const Guess m = guess_tile(puzzle_, tile('M'));
    EXPECT_EQ(m.letter, 'M');
    // Bit p - 1 stands for place p, so the literal reads from right to left: places 1, 3 and 4 are
    // 1 + 4 + 8 = 13. In the same way Y, at place 5, is bit 4.
    EXPECT_EQ(m.places, 0b01101u);  // places 1, 3 and 4
    EXPECT_EQ(puzzle_.found, 3);
    EXPECT_FALSE(puzzle_won(puzzle_));
    EXPECT_EQ(guess_tile(puzzle_, tile('U')).places, 0b00010u);
    EXPECT_FALSE(puzzle_won(puzzle_));
    EXPECT_EQ(guess_tile(puzzle_, tile('Y')).places, 0b10000u);
    EXPECT_TRUE(puzzle_won(puzzle_));
}

TEST_F(PuzzleTest, AWrongLetterFindsNothing) {
    play("TROLL");
    const Guess z = guess_tile(puzzle_, tile('Z'));
    EXPECT_FALSE(z.right());
    EXPECT_EQ(puzzle_.found, 0);
    // 0 and 27 lie just outside the tiles 1 to 26 and must count as finding nothing.
    EXPECT_FALSE(guess_tile(puzzle_, 0).right());
    EXPECT_FALSE(guess_tile(puzzle_, 27).right());
}

TEST_F(PuzzleTest, TheSeventhStickBlowsUpWithOneLetterMissing) {
    play("APPLE");
    // A and L fill one place each and P fills two, which makes 4 of 5 and leaves the E open.
    for (char letter : std::string("APL")) guess_tile(puzzle_, tile(letter));
    EXPECT_EQ(puzzle_.found, 4);
    // Only the stick that completes the seven returns true.
    for (int stick = 1; stick <= 6; ++stick) EXPECT_FALSE(place_stick(puzzle_)) << "stick " << stick;
    EXPECT_TRUE(place_stick(puzzle_));
    EXPECT_EQ(puzzle_.dynamite, 7);
    EXPECT_FALSE(puzzle_won(puzzle_));
}

TEST_F(PuzzleTest, EveryWordCanComeAndComeAgain) {
    read_word_list(*words_, nullptr);
    // A fixed seed makes the 200 draws the same in every run.
    seed_random(rt_->random, 2024);
    std::set<std::string> seen;
    int repeats = 0;
    std::string last;
    for (int i = 0; i < 200; ++i) {
        // Left-over counts are put in before each start, so the zeros checked below can only come
        // from start_puzzle.
        puzzle_.found = 2;
        puzzle_.dynamite = 5;
        start_puzzle(puzzle_, *words_, *rt_);
        ASSERT_GE(puzzle_.word_number, 1);
        ASSERT_LE(puzzle_.word_number, 5);
        EXPECT_EQ(puzzle_.found, 0);
        EXPECT_EQ(puzzle_.dynamite, 0);
        EXPECT_EQ(puzzle_.letter_count, static_cast<std::int32_t>(std::string(puzzle_.word).size()));
        // Compared before last is replaced. On the first round last is empty and cannot match a
        // word. With five equally likely words, about 40 of the 199 pairs would be repeats.
        repeats += puzzle_.word == last;
        last = puzzle_.word;
        seen.insert(last);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_GT(repeats, 0) << "the same word may come twice in a row";
}

}  // namespace
}  // namespace quobble::bangman
