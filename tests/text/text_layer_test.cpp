// The text layer: glyphs drawn into 8x8 cells of the current Screen, the
// cursor rules, and what the runtime reports as it prints.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/events.h"
#include "runtime/runtime.h"
#include "runtime/text.h"

namespace quobble {
namespace {

// Three colours that differ from each other let a pixel tell drawn ink, drawn paper and never
// drawn apart. Ink and paper have a zero top byte, so they survive the masking in the colour
// setters unchanged.
constexpr std::uint32_t kInk = 0x123456;
constexpr std::uint32_t kPaper = 0xABCDEF;
constexpr std::uint32_t kUntouched = 0x00FF00FF;

// Keeps the reports in order of arrival. Each text is copied into a std::string, so it can be
// compared after the printed buffer is gone.
struct Recorder : EventSink {
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::string>> texts;
    std::vector<bool> pointers;
    void on_text(std::int32_t screen, std::int32_t column, std::int32_t row, const char* bytes) override {
        texts.emplace_back(screen, column, row, bytes);
    }
    void on_pointer(bool shown) override { pointers.push_back(shown); }
};

// Glyph g's row r is (g + 37 r) mod 256, so every glyph differs from every
// other and from the blank cell.
std::uint8_t pattern(int g, int r) { return static_cast<std::uint8_t>(g + 37 * r); }

// Googletest builds a new fixture for each test, so font, screens, cursor and recorded events
// never carry over from one test to the next.
class TextLayer : public ::testing::Test {
protected:
    // The cursor and current Screen are left as Runtime starts them. Tests that set neither count
    // on cell (0, 0) of Screen 1.
    void SetUp() override {
        for (int g = 0; g < 256; ++g) {
            for (int r = 0; r < 8; ++r) rt_->font.glyphs[g][r] = pattern(g, r);
        }
        // Painting all the Screens, not just the current one, lets a test notice text drawn on the
        // wrong one.
        for (auto& screen : rt_->screens.pixels) std::fill(std::begin(screen), std::end(screen), kUntouched);
        rt_->events = &events_;
        set_text_color(*rt_, kInk);
        set_text_background(*rt_, kPaper);
    }

    // Pixels lie row by row, 320 to a row, so cell (3, 5) starts at 40 * 320 + 24 = 12824. Nothing
    // checks the range: x = 320 would read the start of the next pixel row.
    std::uint32_t pixel(int screen, int x, int y) const { return rt_->screens.pixels[screen][y * 320 + x]; }

    // Whether cell (column, row) of the Screen shows glyph g in the two colours.
    ::testing::AssertionResult shows(int screen, int column, int row, std::uint8_t g) const {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The top bit is the leftmost pixel. Row 0 of 'A' is 65, binary 01000001, so ink
                // is expected at x = 1 and x = 7 and paper elsewhere.
                const bool ink = (pattern(g, y) >> (7 - x)) & 1;
                const std::uint32_t got = pixel(screen, column * 8 + x, row * 8 + y);
                if (got != (ink ? kInk : kPaper)) {
                    return ::testing::AssertionFailure() << "glyph " << int(g) << " cell " << column << "," << row
                                                         << " pixel " << x << "," << y << " is " << std::hex << got;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // A cell drawn with a blank glyph does not count as untouched, because its pixels turn to
    // paper.
    bool untouched(int screen, int column, int row) const {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (pixel(screen, column * 8 + x, row * 8 + y) != kUntouched) return false;
            }
        }
        return true;
    }

    std::unique_ptr<Runtime> rt_ = std::make_unique<Runtime>();
    Recorder events_;
};

TEST_F(TextLayer, DrawsEachByteAsItsGlyphOnAnOpaqueCell) {
    set_cursor(*rt_, 3, 5);
    // The \xE9 escape ends at the space, which is no hex digit. Where char is signed this byte is
    // negative, so it must be made unsigned before it picks glyph 233.
    print_text(*rt_, "A\n\r\xE9 ");  // control and high bytes are glyphs too
    EXPECT_TRUE(shows(1, 3, 5, 'A'));
    EXPECT_TRUE(shows(1, 4, 5, '\n'));
    EXPECT_TRUE(shows(1, 5, 5, '\r'));
    EXPECT_TRUE(shows(1, 6, 5, 0xE9));
    EXPECT_TRUE(shows(1, 7, 5, ' '));
    EXPECT_TRUE(untouched(1, 2, 5));
    EXPECT_TRUE(untouched(1, 8, 5));
    EXPECT_TRUE(untouched(1, 3, 4));
    EXPECT_TRUE(untouched(1, 3, 6));
    EXPECT_EQ(rt_->text.column, 8);
    EXPECT_EQ(rt_->text.row, 5);
}

TEST_F(TextLayer, DrawsOnTheCurrentScreenOnly) {
    rt_->screens.current = 2;
    print_text(*rt_, "Z");
    EXPECT_TRUE(shows(2, 0, 0, 'Z'));
    EXPECT_TRUE(untouched(1, 0, 0));
    EXPECT_TRUE(untouched(0, 0, 0));
}

TEST_F(TextLayer, SpacesEraseText) {
    // The test font gives the space ink in every row, from 32 in row 0 to 35 in row 7, so without
    // this the erased cells would not be plain paper.
    for (int g = 0; g < 8; ++g) rt_->font.glyphs[' '][g] = 0;  // a real blank space
    print_text(*rt_, "XY");
    set_cursor(*rt_, 0, 0);
    print_text(*rt_, "  ");
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 8; ++y) ASSERT_EQ(pixel(1, x, y), kPaper);
    }
}

TEST_F(TextLayer, ColoursLoseTheirTopByte) {
    set_text_color(*rt_, 0xFF112233);
    set_text_background(*rt_, 0x80445566);
    EXPECT_EQ(rt_->text.color, 0x112233u);
    EXPECT_EQ(rt_->text.background, 0x445566u);
}

// The 40 a's fill columns 0 to 39 and "bcdef" is dropped, not wrapped. The cursor rests at 40, one
// past the last column, which marks the row as full.
TEST_F(TextLayer, RowsEndAtColumn40) {
    const std::string text45 = std::string(40, 'a') + "bcdef";
    set_cursor(*rt_, 0, 7);
    print_text(*rt_, text45.c_str());
    for (int c = 0; c < 40; ++c) ASSERT_TRUE(shows(1, c, 7, 'a')) << c;
    EXPECT_TRUE(untouched(1, 0, 8));
    EXPECT_EQ(rt_->text.column, 40);
    EXPECT_EQ(rt_->text.row, 7);

    // Past the end: nothing more is drawn until the column is set again.
    print_text(*rt_, "zz");
    EXPECT_EQ(rt_->text.column, 40);
    for (int c = 0; c < 40; ++c) ASSERT_TRUE(shows(1, c, 7, 'a')) << c;
    EXPECT_TRUE(untouched(1, 0, 8));
}

// Cutting works per character: x and y fit in columns 38 and 39, z is lost, and the column still
// ends at 40.
TEST_F(TextLayer, TextStartingLateIsCut) {
    set_cursor(*rt_, 38, 0);
    print_text(*rt_, "xyz");
    EXPECT_TRUE(shows(1, 38, 0, 'x'));
    EXPECT_TRUE(shows(1, 39, 0, 'y'));
    EXPECT_TRUE(untouched(1, 0, 1));
    EXPECT_EQ(rt_->text.column, 40);
}

// Columns are held to 0..39 and rows to 0..24, each on its own. Column 40 is reached by printing,
// never by set_cursor, which turns it into 39.
TEST_F(TextLayer, SetCursorClamps) {
    struct Case {
        std::int32_t column, row, want_column, want_row;
    };
    for (const Case c : {Case{50, -3, 39, 0}, Case{-1, 25, 0, 24}, Case{39, 24, 39, 24}, Case{40, 0, 39, 0},
                         Case{INT32_MIN, INT32_MAX, 0, 24}, Case{12, 13, 12, 13}}) {
        set_cursor(*rt_, c.column, c.row);
        EXPECT_EQ(rt_->text.column, c.want_column) << c.column;
        EXPECT_EQ(rt_->text.row, c.want_row) << c.row;
    }
}

// The column is (40 - length) / 2 rounded down, and 0 for longer text: length 7 gives 33 / 2 = 16,
// length 39 gives 0, and 41 must not give a negative column.
TEST_F(TextLayer, CentredTextStartsAtHalfTheRemainingColumns) {
    struct Case {
        std::size_t length;
        std::int32_t column;
    };
    for (const Case c : {Case{7, 16}, Case{40, 0}, Case{41, 0}, Case{0, 20}, Case{1, 19}, Case{39, 0}, Case{38, 1},
                         Case{200, 0}}) {
        const std::string text(c.length, 'c');
        // Column 5 must have no effect on the result; only row 9 is kept.
        set_cursor(*rt_, 5, 9);
        events_.texts.clear();
        print_centered(*rt_, text.c_str());
        // This has to stop the test on failure, since the next lines read element 0.
        ASSERT_EQ(events_.texts.size(), 1u);
        EXPECT_EQ(std::get<1>(events_.texts[0]), c.column) << c.length;
        EXPECT_EQ(std::get<2>(events_.texts[0]), 9);
        EXPECT_EQ(rt_->text.row, 9) << "the row does not advance";
        EXPECT_EQ(rt_->text.column, std::min<std::int32_t>(c.column + static_cast<std::int32_t>(c.length), 40));
    }
}

TEST_F(TextLayer, CentredEmptyTextDrawsNothing) {
    set_cursor(*rt_, 0, 3);
    print_centered(*rt_, "");
    // Even with nothing to draw the cursor moves to the centre, (40 - 0) / 2 = 20.
    EXPECT_EQ(rt_->text.column, 20);
    for (int c = 0; c < 40; ++c) ASSERT_TRUE(untouched(1, c, 3));
}

TEST_F(TextLayer, CentredTextIsDrawnWhereCentred) {
    set_cursor(*rt_, 0, 2);
    print_centered(*rt_, "Welcome");
    EXPECT_TRUE(untouched(1, 15, 2));
    EXPECT_TRUE(shows(1, 16, 2, 'W'));
    EXPECT_TRUE(shows(1, 22, 2, 'e'));
    EXPECT_TRUE(untouched(1, 23, 2));
}

// On the last row print_line returns to column 0 but stays on row 24 without going further, so "e"
// overwrites the "c" printed just before it.
TEST_F(TextLayer, PrintLineMovesDownButNotPastRow24) {
    set_cursor(*rt_, 10, 23);
    print_line(*rt_, "ab");
    EXPECT_TRUE(shows(1, 10, 23, 'a'));
    EXPECT_EQ(rt_->text.column, 0);
    EXPECT_EQ(rt_->text.row, 24);
    print_line(*rt_, "cd");
    EXPECT_TRUE(shows(1, 0, 24, 'c'));
    EXPECT_TRUE(shows(1, 1, 24, 'd'));
    EXPECT_EQ(rt_->text.column, 0);
    EXPECT_EQ(rt_->text.row, 24);
    print_line(*rt_, "e");
    EXPECT_TRUE(shows(1, 0, 24, 'e'));
    EXPECT_EQ(rt_->text.row, 24);
}

// Without the reset the column would stay at 40 and the "r" printed next would be dropped.
TEST_F(TextLayer, PrintLineResetsAColumnPastTheEnd) {
    set_cursor(*rt_, 0, 0);
    print_line(*rt_, std::string(45, 'q').c_str());
    EXPECT_EQ(rt_->text.column, 0);
    EXPECT_EQ(rt_->text.row, 1);
    print_text(*rt_, "r");
    EXPECT_TRUE(shows(1, 0, 1, 'r'));
}

// "one" moves the column from 4 to 7, where "two" is reported before its line ends. "three" is
// reported at its centred column, 35 / 2 = 17, not at the column 0 it was called with. Empty text
// is reported too.
TEST_F(TextLayer, EachPrintReportsItsTextWithTheCursorBeforeIt) {
    rt_->screens.current = 0;
    set_cursor(*rt_, 4, 6);
    print_text(*rt_, "one");
    print_line(*rt_, "two");
    print_centered(*rt_, "three");
    print_text(*rt_, "");
    using Event = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::string>;
    EXPECT_EQ(events_.texts, (std::vector<Event>{{0, 4, 6, "one"}, {0, 7, 6, "two"}, {0, 17, 7, "three"},
                                                 {0, 22, 7, ""}}));
}

TEST_F(TextLayer, PointerVisibilityIsReported) {
    hide_pointer(*rt_);
    EXPECT_FALSE(rt_->pointer.shown);
    show_pointer(*rt_);
    EXPECT_TRUE(rt_->pointer.shown);
    EXPECT_EQ(events_.pointers, (std::vector<bool>{false, true}));
}

// The sink is optional: with none set, drawing and the pointer flag must still work.
TEST_F(TextLayer, WorksWithoutAnEventSink) {
    rt_->events = nullptr;
    print_line(*rt_, "quiet");
    hide_pointer(*rt_);
    EXPECT_TRUE(shows(1, 0, 0, 'q'));
    EXPECT_FALSE(rt_->pointer.shown);
}

// SetUp has replaced both colours, so finding the defaults here shows that reset_text wrote them.
TEST_F(TextLayer, ResetRestoresCursorAndColours) {
    set_cursor(*rt_, 12, 20);
    reset_text(rt_->text);
    EXPECT_EQ(rt_->text.column, 0);
    EXPECT_EQ(rt_->text.row, 0);
    EXPECT_EQ(rt_->text.color, 0xEEEEEEu);
    EXPECT_EQ(rt_->text.background, 0x000000u);
}

// Null is not treated like empty text, which does produce an event. Cell (20, 0) is checked
// because that is where centred empty text would put the cursor.
TEST_F(TextLayer, NullTextPrintsNothing) {
    print_text(*rt_, nullptr);
    print_centered(*rt_, nullptr);
    EXPECT_TRUE(untouched(1, 20, 0));
    EXPECT_TRUE(events_.texts.empty());
}

}  // namespace
}  // namespace quobble
