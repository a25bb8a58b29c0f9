// The game.txt grammar: sections, keys and values as the parser cuts them
// out of the file buffer, and the UTF-8 conversion of values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/config.h"
#include "support/fixture_files.h"

namespace quobble {
namespace {

// Feeds short game.txt texts to parse_config_text and compares the table it fills with
// hand-written triples of section, key and value. A Parsed owns both the text buffer and the
// table, because the entries point into that buffer and live no longer than it does. Two case
// tables drive the parameterized tests, one for how lines are cut and one for how UTF-8 values
// shrink to one byte per character. The single tests after them cover the end of the text, parsing
// again, the entry limit and lookups with find_value and get_text.
struct Triple {
    std::string section, key, value;
    bool operator==(const Triple&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails. The angle brackets
// round the value make blanks at its ends, or an empty value, visible in the message.
void PrintTo(const Triple& t, std::ostream* os) { *os << "[" << t.section << "] " << t.key << " = <" << t.value << ">"; }

// Parses a copy of the text (the parser rewrites its buffer) and lists the table.
struct Parsed {
    // The table's pointers lead into this storage, so it must not grow or be replaced after the
    // parse.
    std::vector<char> buffer;
    // Holding the table through a unique_ptr also makes Parsed uncopyable; a copied table would
    // still point into the first object's buffer.
    std::unique_ptr<ConfigTable> table = std::make_unique<ConfigTable>();

    explicit Parsed(const std::string& text) : buffer(text.begin(), text.end()) {
        // The parser gets a bare pointer and no length, so this terminator is what ends the text.
        // The range begin() to end() of a string leaves its own NUL out.
        buffer.push_back('\0');
        parse_config_text(*table, buffer.data());
    }
    // Copies the entries in table order, so comparing two lists checks count and order as well as
    // the texts. An entry without a section must hold an empty string and not null, since a
    // std::string cannot be built from a null pointer.
    std::vector<Triple> triples() const {
        std::vector<Triple> out;
        for (std::int32_t i = 0; i < table->count; ++i) {
            const ConfigEntry& e = table->entries[i];
            out.push_back({e.section, e.key, e.value});
        }
        return out;
    }
};

struct GrammarCase {
    // Becomes the last part of the test's name, so it has to be unique in its table and made of
    // letters, digits and underscores.
    const char* name;
    std::string text;
    std::vector<Triple> expected;
};

// Without this GoogleTest would describe a case by dumping the raw bytes of the struct.
void PrintTo(const GrammarCase& c, std::ostream* os) { *os << c.name; }

// The first "=" splits a line, so "a = b = c" gives key "a" and value "b = c". A carriage return
// is trimmed like a blank at the ends but does not end a line: "a = 1\rb = 2\r" is one entry whose
// value is "1\rb = 2". "#" and ";" start a comment as the first non-blank character of a line;
// later in the line they belong to the value.
const GrammarCase kGrammarCases[] = {
    {"header_and_key_fold_case_value_keeps_it", "[Text]\nKEY = Value\n", {{"text", "key", "Value"}}},
    {"entries_before_any_header_have_no_section", "a = 1\n[s]\nb = 2\n", {{"", "a", "1"}, {"s", "b", "2"}}},
    {"crlf_parses_like_lf", "[Text]\r\nKEY = Value\r\nx=\"a b\"\r\n",
     {{"text", "key", "Value"}, {"text", "x", "a b"}}},
    {"lone_cr_is_blank_not_a_line_end", "a = 1\rb = 2\r", {{"", "a", "1\rb = 2"}}},
    {"quotes_keep_inner_blanks", "k = \"  two  \"\n", {{"", "k", "  two  "}}},
    {"a_lone_quote_stays", "k = \"\n", {{"", "k", "\""}}},
    {"two_quotes_make_an_empty_value", "k = \"\"\n", {{"", "k", ""}}},
    {"only_the_enclosing_pair_goes", "k = \"say \"hi\"\"\n", {{"", "k", "say \"hi\""}}},
    {"an_unclosed_quote_stays", "k = \"abc\nj = abc\"\n", {{"", "k", "\"abc"}, {"", "j", "abc\""}}},
    {"no_comments_after_a_value", "music = song.mod ; old\ncolor = #ff8800\n",
     {{"", "music", "song.mod ; old"}, {"", "color", "#ff8800"}}},
    {"comment_lines_even_indented", "# a = 1\n; b = 2\n   # c = 3\n\t; d = 4\ne = 5\n", {{"", "e", "5"}}},
    {"lines_without_equals_are_skipped", "just words\n\n   \nk=v\n", {{"", "k", "v"}}},
    {"header_keeps_inner_blanks_and_drops_the_rest", "[ My Section ] trailing = 1\nk = v\n",
     {{" my section ", "k", "v"}}},
    {"unclosed_header_runs_to_line_end", "[Unclosed\nk = v\n", {{"unclosed", "k", "v"}}},
    {"empty_header_selects_no_section", "[a]\nx = 1\n[]\ny = 2\n", {{"a", "x", "1"}, {"", "y", "2"}}},
    {"key_blanks_inside_kept_at_end_trimmed", "Two Words\t = x\n", {{"", "two words", "x"}}},
    {"empty_key_and_empty_value", "= value\nkey =\n", {{"", "", "value"}, {"", "key", ""}}},
    {"value_holds_later_equals", "a = b = c\n", {{"", "a", "b = c"}}},
    {"blanks_around_values_trimmed", "  k  =  \t v w \t \r\n", {{"", "k", "v w"}}},
    {"byte_order_mark_skipped", "\xEF\xBB\xBF[Text]\nk = v\n", {{"text", "k", "v"}}},
    {"only_ascii_letters_fold", "[\xC3\x89T\xC3\xA9]\nK\xC3\x89Y = 1\n", {{"\xC3\x89t\xC3\xA9", "k\xC3\x89y", "1"}}},
    {"last_line_without_line_feed", "a = 1\nb = 2", {{"", "a", "1"}, {"", "b", "2"}}},
    {"duplicates_are_all_kept", "k = 1\nk = 2\n", {{"", "k", "1"}, {"", "k", "2"}}},
};

class Grammar : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(Grammar, GivesTheseEntries) {
    const Parsed parsed(GetParam().text);
    EXPECT_EQ(parsed.triples(), GetParam().expected);
}

// Names each test after its case in place of a running number, so a failure reads
// ConfigParse/Grammar.GivesTheseEntries/empty_key_and_empty_value.
INSTANTIATE_TEST_SUITE_P(ConfigParse, Grammar, ::testing::ValuesIn(kGrammarCases),
                         [](const auto& test) { return std::string(test.param.name); });

struct ValueCase {
    const char* name;
    std::string raw;       // as written in the file after "k = "
    std::string expected;  // as stored
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

const ValueCase kValueCases[] = {
    {"two_byte_latin1", "caf\xC3\xA9", "caf\xE9"},
    {"two_byte_control_range", "\xC2\x80\xC2\xBF", "\x80\xBF"},
    {"two_byte_above_255", "\xC4\x80x", "?x"},
    {"left_single_quote", "it\xE2\x80\x98s", "it's"},
    {"right_single_quote", "it\xE2\x80\x99s", "it's"},
    {"double_quotes", "\xE2\x80\x9Chi\xE2\x80\x9D", "\"hi\""},
    {"ellipsis_is_one_full_stop", "wait\xE2\x80\xA6", "wait."},
    {"en_and_em_dash", "a\xE2\x80\x93" "b\xE2\x80\x94" "c", "a-b-c"},
    {"other_three_byte_above_255", "\xE2\x82\xAC" "5", "?5"},
    {"three_byte_below_256_is_its_code", "\xE0\x81\x81", "A"},
    {"four_byte_emoji_is_one_question_mark", "smile \xF0\x9F\x98\x80!", "smile ?!"},
    {"lead_above_f0_with_three_continuations", "\xF8\x80\x80\x80", "?"},
    {"stray_continuation_kept", "a\x80" "b", "a\x80" "b"},
    {"lead_without_continuation_kept", "\xC3" "A", "\xC3" "A"},
    {"cut_three_byte_at_end_kept", "x\xE2\x80", "x\xE2\x80"},
    {"cut_four_byte_at_end_kept", "\xF0\x9F\x98", "\xF0\x9F\x98"},
    {"conversion_comes_after_quote_removal", "\"\xE2\x80\x9Cx\xE2\x80\x9D\"", "\"x\""},
    {"ascii_untouched", "Hello, World {troll}", "Hello, World {troll}"},
};

class ValueConversion : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueConversion, StoresOneBytePerCharacter) {
    const Parsed parsed("k = " + GetParam().raw + "\n");
    // Ends the test on any other count, since entries[0] is read next.
    ASSERT_EQ(parsed.table->count, 1);
    EXPECT_EQ(std::string(parsed.table->entries[0].value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(ConfigParse, ValueConversion, ::testing::ValuesIn(kValueCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Key and value are the same two bytes, C3 A9, yet the key keeps both and the value becomes the
// single byte E9. Code that looks up an accented key must therefore spell it in the file's own
// bytes.
TEST(ConfigParse, KeysAndSectionsAreNotConverted) {
    const Parsed parsed("[\xE2\x80\x99]\n\xC3\xA9 = \xC3\xA9\n");
    ASSERT_EQ(parsed.table->count, 1);
    EXPECT_EQ(parsed.triples()[0], (Triple{"\xE2\x80\x99", "\xC3\xA9", "\xE9"}));
}

// Checks that the strings are pieces of the buffer and not copies, which is why the buffer has to
// outlive every use of the table.
TEST(ConfigParse, EntriesPointIntoTheBuffer) {
    Parsed parsed("[s]\nk = v\n");
    const char* begin = parsed.buffer.data();
    const char* end = begin + parsed.buffer.size();
    const ConfigEntry& e = parsed.table->entries[0];
    for (const char* text : {e.section, e.key, e.value}) {
        EXPECT_GE(text, begin);
        EXPECT_LT(text, end);
    }
}

TEST(ConfigParse, TextEndsAtItsFirstNul) {
    // The length 13 is given (6 + 1 + 6 bytes) because a string built from the bare literal would
    // stop at the NUL and "b = 2" would not reach the parser at all.
    const Parsed parsed(std::string("a = 1\n\0b = 2\n", 13));
    EXPECT_EQ(parsed.triples(), (std::vector<Triple>{{"", "a", "1"}}));
}

TEST(ConfigParse, ParsingAgainEmptiesTheTable) {
    Parsed parsed("a = 1\nb = 2\n");
    // A writable array and not a literal, as the parser changes the text in place.
    char other[] = "c = 3\n";
    parse_config_text(*parsed.table, other);
    ASSERT_EQ(parsed.table->count, 1);
    EXPECT_STREQ(parsed.table->entries[0].key, "c");
    // Null text counts as an empty file: the old entry goes and nothing takes its place.
    parse_config_text(*parsed.table, nullptr);
    EXPECT_EQ(parsed.table->count, 0);
}

TEST(ConfigParse, KeepsTheFirst400EntriesAndDropsTheRest) {
    std::string text = "[s]\n";
    // Writes k1 to k401, one entry more than the table takes.
    for (int i = 1; i <= 401; ++i) {
        text += test::numbered("k", i, " = ");
        text += test::numbered("", i, "\n");
    }
    text += "k1 = late\n";  // past the limit too: must not replace the first value
    const Parsed parsed(text);
    ASSERT_EQ(parsed.table->count, kMaxConfigEntries);
    EXPECT_STREQ(find_value(*parsed.table, "s", "k400"), "400");
    EXPECT_EQ(find_value(*parsed.table, "s", "k401"), nullptr);
    // The last occurrence of a key wins in find_value, so reading "1" here proves that the late k1
    // was not stored.
    EXPECT_STREQ(find_value(*parsed.table, "s", "k1"), "1");
}

TEST(ConfigParse, CrLfAndLfFilesGiveTheSameTable) {
    const std::string lf = "[Text]\nhello = Hi there\n[colors]\ntext = #abc\n";
    std::string crlf;
    for (const char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(Parsed(lf).triples(), Parsed(crlf).triples());
}

// [Text] and [text] fold to one section, so the later "two" replaces "one". The lookup does not
// fold its own arguments, compares whole names ("hell" does not find "hello") and answers null
// when given a null name.
TEST(ConfigLookup, FindsByExactLowercaseNamesAndLastOccurrenceWins) {
    const Parsed parsed("[Text]\nHello = one\n[other]\nhello = elsewhere\n[text]\nhello = two\n");
    EXPECT_STREQ(find_value(*parsed.table, "text", "hello"), "two");
    EXPECT_STREQ(find_value(*parsed.table, "other", "hello"), "elsewhere");
    EXPECT_EQ(find_value(*parsed.table, "Text", "hello"), nullptr);  // callers pass lowercase
    EXPECT_EQ(find_value(*parsed.table, "text", "HELLO"), nullptr);
    EXPECT_EQ(find_value(*parsed.table, "text", "hell"), nullptr);
    EXPECT_EQ(find_value(*parsed.table, nullptr, "hello"), nullptr);
    EXPECT_EQ(find_value(*parsed.table, "text", nullptr), nullptr);
}

TEST(ConfigLookup, AnEmptyTableMissesEverything) {
    const auto table = std::make_unique<ConfigTable>();
    EXPECT_EQ(find_value(*table, "", ""), nullptr);
    const char* key = "some_key";
    // Compares pointers, not characters: a missing text gives back the caller's own key, so the
    // result lives as long as that key.
    EXPECT_EQ(get_text(*table, key), key);
}

}  // namespace
}  // namespace quobble
