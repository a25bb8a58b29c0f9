// The program's UTF-16 to UTF-8 conversion against the compiler's own
// encoding of the same literals as u"" and u8"".
#include <gtest/gtest.h>

#include <string>

#include "base/utf16.h"

namespace quobble::test {
namespace {

std::string bytes(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

TEST(Utf16, MatchesTheCompilersEncodingAcrossEveryLength) {
    const struct {
        const char16_t* wide;
        const char8_t* narrow;
    } cases[] = {
        {u"C:\\Games\\Quobble\\", u8"C:\\Games\\Quobble\\"},
        {u"C:\\Users\\Zo\u00e9\\Spiele\\", u8"C:\\Users\\Zo\u00e9\\Spiele\\"},       // two bytes
        {u"D:\\\u30b2\u30fc\u30e0\\", u8"D:\\\u30b2\u30fc\u30e0\\"},                 // three bytes
        {u"E:\\\U0001F600\\x", u8"E:\\\U0001F600\\x"},                              // a surrogate pair
        {u"", u8""},
    };
    for (const auto& c : cases) EXPECT_EQ(utf16_to_utf8(c.wide), bytes(c.narrow));
}

TEST(Utf16, UnpairedSurrogatesBecomeTheReplacementCharacter) {
    EXPECT_EQ(utf16_to_utf8(std::u16string{u'a', char16_t(0xD800), u'b'}), bytes(u8"a\ufffdb"));
    EXPECT_EQ(utf16_to_utf8(std::u16string{char16_t(0xDC00)}), bytes(u8"\ufffd"));
    EXPECT_EQ(utf16_to_utf8(std::u16string{char16_t(0xD83D)}), bytes(u8"\ufffd"));  // high at the very end
}

}  // namespace
}  // namespace quobble::test
