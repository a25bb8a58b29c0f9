// Numbers and colours as every game reads them: the integer lists, the colour
// forms, and the lookups with their defaults.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "files/config.h"

namespace quobble {
namespace {

// Checks how the text of a value becomes numbers and colours, first on the bare parsers and then
// through the lookups of a parsed table. Case tables drive parse_ints and parse_color, whose
// outputs are filled with a marker beforehand so that a stray write shows. The ConfigLookups
// fixture parses one small game.txt for each test and asks for present, unusable and absent keys,
// which separates a value that was read from a default.
struct IntsCase {
    const char* name;
    const char* text;
    // The most numbers to store; zero or less stores none. A case must stay within the eight
    // places the test provides.
    std::int32_t max;
    std::vector<std::int32_t> expected;
};

void PrintTo(const IntsCase& c, std::ostream* os) { *os << c.name; }

// In "5-3" the minus ends the 5 and starts -3. A minus without a digit after it is the number 0,
// so "--5" gives 0 and then -5. Numbers too large keep their low 32 bits: 99999999999 - 23 *
// 4294967296 = 1215752191, and 2147483648 turns into INT_MIN.
const IntsCase kIntsCases[] = {
    {"no_text", nullptr, 4, {}},
    {"empty_text", "", 4, {}},
    {"max_zero", "1 2", 0, {}},
    {"max_negative", "1 2", -1, {}},
    {"comma_separated", "12, 34", 4, {12, 34}},
    {"blank_separated", "12 34", 4, {12, 34}},
    {"words_between", "x 12 y 34", 4, {12, 34}},
    {"minus_starts_a_number", "5-3", 4, {5, -3}},
    {"lone_minus_is_zero", "-", 4, {0}},
    {"minus_without_digits_then_number", "--5", 4, {0, -5}},
    {"minus_before_letter", "a-b", 4, {0}},
    {"leading_zeros", "007", 4, {7}},
    {"largest", "2147483647", 4, {INT_MAX}},
    {"one_past_largest_wraps", "2147483648", 4, {INT_MIN}},
    {"most_negative", "-2147483648", 4, {INT_MIN}},
    {"two_to_the_32_wraps_to_zero", "4294967296", 4, {0}},
    {"long_digit_run_wraps", "99999999999", 4, {1215752191}},
    {"negative_wraps_too", "-4294967297", 4, {-1}},
    {"stops_at_max", "1 2 3 4 5", 3, {1, 2, 3}},
    {"plus_is_a_separator", "+7", 4, {7}},
};

class ParseInts : public ::testing::TestWithParam<IntsCase> {};

TEST_P(ParseInts, StoresTheseNumbers) {
    const IntsCase& c = GetParam();
    std::vector<std::int32_t> out(8, 0x5A5A5A5A);
    const std::int32_t stored = parse_ints(c.text, out.data(), c.max);
    // Must hold before going on, because the count is used as an offset into the output next.
    ASSERT_EQ(stored, static_cast<std::int32_t>(c.expected.size()));
    EXPECT_EQ(std::vector<std::int32_t>(out.begin(), out.begin() + stored), c.expected);
    // Places past the count must still hold the marker: after "1 2 3 4 5" with a maximum of 3,
    // places 3 to 7 are untouched.
    for (std::size_t i = static_cast<std::size_t>(stored); i < out.size(); ++i) EXPECT_EQ(out[i], 0x5A5A5A5A);
}

INSTANTIATE_TEST_SUITE_P(Config, ParseInts, ::testing::ValuesIn(kIntsCases),
                         [](const auto& test) { return std::string(test.param.name); });

struct ColorCase {
    const char* name;
    const char* text;
    bool valid;
    // 0xRRGGBB; not looked at when `valid` is false.
    std::uint32_t expected;
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

// A colour is a run of exactly three or six hex digits after optional spaces and one optional "#".
// Three digits are doubled, so "abc" is 0xAABBCC. What follows the run does not matter as long as
// it is no hex digit: "abcg" is read, "#abcd" is refused, and "0xAABBCC" fails because its run is
// the single digit 0.
const ColorCase kColorCases[] = {
    {"no_text", nullptr, false, 0},
    {"six_digits_with_hash", "#ff8800", true, 0xFF8800},
    {"six_digits_upper", "FF8800", true, 0xFF8800},
    {"three_digits_doubled", "abc", true, 0xAABBCC},
    {"three_digits_hash_upper", "#ABC", true, 0xAABBCC},
    {"spaces_before_words_after", "   #aabbcc is blue-ish", true, 0xAABBCC},
    {"three_digits_then_other_character", "abcg", true, 0xAABBCC},
    {"black", "000000", true, 0x000000},
    {"white_short", "#fff", true, 0xFFFFFF},
    {"five_digits", "12345", false, 0},
    {"seven_digits", "1234567", false, 0},
    {"four_digits", "#abcd", false, 0},
    {"c_prefix", "0xAABBCC", false, 0},
    {"tab_is_not_skipped", "\t#abc", false, 0},
    {"space_after_hash", "# abc", false, 0},
    {"two_hashes", "##abc", false, 0},
    {"hash_alone", "#", false, 0},
    {"empty", "", false, 0},
    {"only_spaces", "   ", false, 0},
};

class ParseColor : public ::testing::TestWithParam<ColorCase> {};

// The return value has to tell success from failure, since black is a valid colour with the value
// 0. On failure the output keeps what the caller put there, which is how a default can survive.
TEST_P(ParseColor, ReadsOrLeavesTheOutput) {
    const ColorCase& c = GetParam();
    std::uint32_t color = 0xDEADBEEF;
    EXPECT_EQ(parse_color(c.text, &color), c.valid ? 1 : 0);
    EXPECT_EQ(color, c.valid ? c.expected : 0xDEADBEEFu);
}

INSTANTIATE_TEST_SUITE_P(Config, ParseColor, ::testing::ValuesIn(kColorCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A small game.txt for the lookups.
class ConfigLookups : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy gives the parser text it may rewrite. std::end of the array lies past the
        // literal's own NUL, so the terminator is copied along with the text.
        text_ = std::vector<char>(std::begin(kFile), std::end(kFile));
        parse_config_text(*table_, text_.data());
    }

    static constexpr char kFile[] =
        "[Text]\n"
        "hello = Hi {troll}\n"
        "[colors]\n"
        "orange = #ff8800\n"
        "short = abc\n"
        "broken = 0xAABBCC\n"
        "[Settings]\n"
        "music = song.mod ; old\n"
        "minus = -\n"
        "words = none here\n"
        "speed = x 40 y 7\n"
        "one = 5\n"
        "pair = 3, 4\n"
        "three = 1 2 3\n"
        "[buttons]\n"
        "exit = 10,20,30,40,50\n"
        "short = 1 2 3\n";

    // Backs the strings of `table_`; it must stay unchanged once SetUp has parsed it.
    std::vector<char> text_;
    std::unique_ptr<ConfigTable> table_ = std::make_unique<ConfigTable>();
};

TEST_F(ConfigLookups, Values) {
    EXPECT_STREQ(get_value(*table_, "settings", "music"), "song.mod ; old");
    EXPECT_EQ(get_value(*table_, "settings", "absent"), nullptr);
}

TEST_F(ConfigLookups, TextsFallBackToTheKeyItself) {
    EXPECT_STREQ(get_text(*table_, "hello"), "Hi {troll}");
    const char* key = "oops_key";
    EXPECT_EQ(get_text(*table_, key), key);
    // A null key gives an empty string and not null, so the result can still be read as text.
    EXPECT_STREQ(get_text(*table_, nullptr), "");
}

// A colour that is present but unreadable is treated like an absent one. The two different
// defaults show that the fallback is the argument and not a fixed colour.
TEST_F(ConfigLookups, ColorsFallBackToTheDefault) {
    EXPECT_EQ(get_color(*table_, "orange", 0x123456), 0xFF8800u);
    EXPECT_EQ(get_color(*table_, "short", 0x123456), 0xAABBCCu);
    EXPECT_EQ(get_color(*table_, "broken", 0x123456), 0x123456u);
    EXPECT_EQ(get_color(*table_, "absent", 0x654321), 0x654321u);
}

// Words before the number are passed over, so "x 40 y 7" is 40. A value without any number gives
// the default, just as a missing key does.
TEST_F(ConfigLookups, SettingsTakeTheFirstNumber) {
    EXPECT_EQ(get_setting(*table_, "speed", 99), 40);
    EXPECT_EQ(get_setting(*table_, "minus", 99), 0);  // a lone minus is the number 0
    EXPECT_EQ(get_setting(*table_, "words", 99), 99);
    EXPECT_EQ(get_setting(*table_, "absent", 99), 99);
}

// The caller puts the defaults in both outputs first. With fewer than two numbers neither is
// touched: "one = 5" leaves -1 and -2, not 5 and -2. A third number is ignored.
TEST_F(ConfigLookups, PairsNeedTwoNumbers) {
    struct Case {
        const char* key;
        std::int32_t a, b;
    };
    for (const Case c : {Case{"pair", 3, 4}, Case{"three", 1, 2}, Case{"speed", 40, 7}, Case{"one", -1, -2},
                         Case{"words", -1, -2}, Case{"absent", -1, -2}}) {
        std::int32_t a = -1, b = -2;
        get_setting_pair(*table_, c.key, &a, &b);
        EXPECT_EQ(a, c.a) << c.key;
        EXPECT_EQ(b, c.b) << c.key;
    }
}

TEST_F(ConfigLookups, FourIntegersOrNothing) {
    std::int32_t out[4] = {-1, -1, -1, -1};
    // Asked first, while the array still holds -1, to show that three numbers are not stored in
    // part. "exit" then fills all four and drops its fifth number, 50.
    EXPECT_EQ(get_int4(*table_, "buttons", "short", out), 0);
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(out[3], -1);
    EXPECT_EQ(get_int4(*table_, "buttons", "exit", out), 1);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 20);
    EXPECT_EQ(out[2], 30);
    EXPECT_EQ(out[3], 40);
    EXPECT_EQ(get_int4(*table_, "buttons", "absent", out), 0);
}

}  // namespace
}  // namespace quobble
