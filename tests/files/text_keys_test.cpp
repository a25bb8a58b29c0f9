// Text keys and their placeholders: what format_text makes of a [text] value,
// the output bounds, and the ring of four result buffers.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "files/config.h"
#include "engine/game_text.h"
#include "files/text_keys.h"
#include "support/engine_fixture.h"

namespace quobble {
namespace {

// A table holding one [text] entry "t" with the given value.
struct OneText {
    // The parser is handed a writable pointer into this text, so the bytes are kept here for as
    // long as the table. Being declared before the table, the buffer is also destroyed after it.
    std::vector<char> buffer;
    std::unique_ptr<ConfigTable> table = std::make_unique<ConfigTable>();

    explicit OneText(const std::string& value) {
        // The value goes between the quotes exactly as given, with nothing escaped, so a case must
        // not hold a quote or a line break of its own.
        const std::string file = "[text]\nt = \"" + value + "\"\n";
        buffer.assign(file.begin(), file.end());
        // A vector's data has no terminator of its own, and the parser gets only a pointer without
        // a length, so the zero byte is added by hand.
        buffer.push_back('\0');
        parse_config_text(*table, buffer.data());
    }
};

struct FormatCase {
    const char* name;
    std::string text;
    const char* troll;
    // One number feeds both {n} and {score}: with 9, "{n} of {score}" becomes "9 of 000009".
    std::int32_t n;
    std::string expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name when a
// test fails, instead of the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// Must stay above the table of cases, which keeps its c_str() pointer: objects in one source file
// are initialized from top to bottom.
const std::string kLongName(100, 'N');

// {score} is the last six digits padded with zeros, and a negative score counts as 0: 1234567
// gives 234567. Two limits bound the output. Plain text stops and no placeholder starts once 200
// characters are out, but one begun earlier may run on to 250: 198 letters leave the name 52
// characters, 195 leave it 55.
const FormatCase kFormatCases[] = {
    {"troll_named", "Well done {troll}!", "Bob", 0, "Well done Bob!"},
    {"troll_none", "Well done {troll}!", nullptr, 0, "Well done !"},
    {"troll_empty", "{troll}", "", 0, ""},
    {"n_positive", "{n} left", nullptr, 3, "3 left"},
    {"n_negative", "{n} left", nullptr, -3, "-3 left"},
    {"n_zero", "{n} left", nullptr, 0, "0 left"},
    {"n_largest", "{n}", nullptr, INT_MAX, "2147483647"},
    {"n_most_negative", "{n}", nullptr, INT_MIN, "-2147483648"},
    {"score_padded", "Score {score}", nullptr, 42, "Score 000042"},
    {"score_zero", "{score}", nullptr, 0, "000000"},
    {"score_negative_is_zero", "{score}", nullptr, -5, "000000"},
    {"score_keeps_last_six_digits", "{score}", nullptr, 1234567, "234567"},
    {"score_most_negative", "{score}", nullptr, INT_MIN, "000000"},
    {"score_largest", "{score}", nullptr, INT_MAX, "483647"},
    {"upper_case_is_text", "{N}", nullptr, 7, "{N}"},
    {"blank_inside_is_text", "{ n}", nullptr, 7, "{ n}"},
    {"unknown_name_is_text", "{x}", nullptr, 7, "{x}"},
    {"lone_brace", "{", nullptr, 7, "{"},
    {"unclosed_placeholder", "{score", nullptr, 7, "{score"},
    {"brace_before_placeholder", "{{n}}", nullptr, 7, "{7}"},
    {"all_three", "{troll}: {n} of {score}", "Tom", 9, "Tom: 9 of 000009"},
    {"repeated", "{n}{n}{n}", nullptr, 12, "121212"},
    {"empty_text", "", "Bob", 1, ""},
    {"plain_text_cut_at_200", std::string(230, 'a'), nullptr, 0, std::string(200, 'a')},
    {"placeholder_at_198_runs_to_250", std::string(198, 'a') + "{troll}", kLongName.c_str(), 0,
     std::string(198, 'a') + std::string(52, 'N')},
    {"placeholder_at_199_then_text_dropped", std::string(199, 'a') + "{score}xyz", nullptr, 5,
     std::string(199, 'a') + "000005"},
    {"placeholder_at_200_not_started", std::string(200, 'a') + "{n}", nullptr, 5, std::string(200, 'a')},
    {"second_placeholder_after_200_dropped", std::string(195, 'a') + "{troll}{troll}", kLongName.c_str(), 0,
     std::string(195, 'a') + std::string(55, 'N')},
    {"high_bytes_copied", "caf\xE9 {n}", nullptr, 1, "caf\xE9 1"},
};

class FormatText : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatText, Expands) {
    const FormatCase& c = GetParam();
    const OneText text(c.text);
    TextRing ring;
    const char* result = format_text(ring, *text.table, "t", c.troll, c.n);
    EXPECT_EQ(std::string(result), c.expected);
    // Checked for every case, so a new case with a wrong expected text still can't hide a result
    // over the 250 limit.
    EXPECT_LE(std::string(result).size(), 250u);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(TextKeys, FormatText, ::testing::ValuesIn(kFormatCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The table holds only "t", so both keys are missing. The key then stands in for the text and goes
// through the same expansion, which is why the second one comes back with 3 and Bob filled in.
TEST(TextKeys, MissingKeyIsTheKeyWithPlaceholdersExpanded) {
    const OneText text("x");
    TextRing ring;
    EXPECT_STREQ(format_text(ring, *text.table, "oops_key", "Bob", 1), "oops_key");
    EXPECT_STREQ(format_text(ring, *text.table, "{n} apples for {troll}", "Bob", 3), "3 apples for Bob");
}

TEST(TextKeys, FifthResultReusesTheFirstBuffer) {
    const OneText text("{n}");
    TextRing ring;
    std::vector<const char*> results;
    // Only the pointers are kept, not copies, so the checks below see what later calls did to
    // earlier results.
    for (std::int32_t n = 1; n <= 5; ++n) results.push_back(format_text(ring, *text.table, "t", nullptr, n));
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(results[i], results[j]);
    }
    EXPECT_EQ(results[4], results[0]);
    EXPECT_STREQ(results[0], "5");  // overwritten by the fifth
    EXPECT_STREQ(results[1], "2");
    EXPECT_STREQ(results[3], "4");
}

TEST(TextKeys, RingStaysInsideItsBuffersWhateverItsIndex) {
    const OneText text("x");
    TextRing ring;
    // The largest index possible, far outside the ring. Nine calls then go round the four buffers
    // more than twice.
    ring.index = 0xFFFFFFFFu;
    for (int i = 0; i < 9; ++i) {
        const char* result = format_text(ring, *text.table, "t", nullptr, 0);
        EXPECT_GE(result, &ring.buffers[0][0]);
        EXPECT_LE(result, &ring.buffers[kTextRingBuffers - 1][0]);
        // The index must be back in range after every call, not just at the moment a buffer is
        // picked.
        EXPECT_LT(ring.index, static_cast<std::uint32_t>(kTextRingBuffers));
    }
}

TEST(TextKeys, EngineLookupsReadTheGameConfig) {
    const auto engine = test::make_engine();
    char file[] = "[text]\nhi = Hello {troll}\n[colors]\nbg = #102030\n[settings]\nspeed = 40\npair = 1 2\n"
                  "[buttons]\nexit = 1 2 3 4\n";
    parse_config_text(engine->assets.config, file);
    EXPECT_STREQ(get_text(*engine, "hi"), "Hello {troll}");
    EXPECT_STREQ(get_value(*engine, "settings", "speed"), "40");
    EXPECT_STREQ(format_text(*engine, "hi", "Ann", 0), "Hello Ann");
    // Only format_text takes a place in the ring; the two plain lookups before it leave the index
    // alone.
    EXPECT_EQ(engine->text_ring.index, 1u);
    EXPECT_EQ(get_color(*engine, "bg", 0), 0x102030u);
    EXPECT_EQ(get_setting(*engine, "speed", 0), 40);
    std::int32_t a = 0, b = 0;
    get_setting_pair(*engine, "pair", &a, &b);
    // One sum checks both numbers and their order: 1 and 2 give 21, while swapped they would give
    // 12.
    EXPECT_EQ(a + b * 10, 21);
    std::int32_t four[4] = {};
    EXPECT_EQ(get_int4(*engine, "buttons", "exit", four), 1);
    EXPECT_EQ(four[3], 4);
}

}  // namespace
}  // namespace quobble
