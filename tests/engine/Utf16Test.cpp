#include <gtest/gtest.h>

#include <string>

#include "host/jni/Utf16.h"

using jni::utf16FromUtf8;
using jni::utf8FromUtf16;
using namespace std::string_literals;

TEST(Utf16Test, WellFormedTextRoundTripsWithNulAndEveryPlane) {
    const std::u16string cases[] = {
        u"", u"plain", u"\u00e9t\u00e9", u"\U0001F600 smile", u"a\0b"s, u"\uFFFF\U0010FFFF", u"\u0800\u07FF",
    };
    for (const auto& text : cases) {
        const std::string utf8 = utf8FromUtf16(text);
        EXPECT_EQ(utf16FromUtf8(utf8), text);
    }
    EXPECT_EQ(utf8FromUtf16(u"a\0b"s), "a\0b"s);                   // NUL stays one byte, not C0 80
    EXPECT_EQ(utf8FromUtf16(u"\U0001F600"), "\xF0\x9F\x98\x80");  // one 4-byte sequence, not two 3-byte ones
}

TEST(Utf16Test, UnpairedSurrogatesBecomeReplacementCharacters) {
    struct Case { std::u16string in; std::string out; };
    const Case cases[] = {
        {u"\xD83D"s, "\xEF\xBF\xBD"},
        {u"\xDE00x"s, "\xEF\xBF\xBDx"},
        {u"a\xD83D\xD83D\xDE00"s, "a\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8FromUtf16(c.in), c.out);
}

TEST(Utf16Test, BrokenUtf8BecomesReplacementCharactersAndTheRestSurvives) {
    struct Case { std::string in; std::u16string out; };
    const Case cases[] = {
        {"\x80", u"\uFFFD"},                                  // a continuation byte alone
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                        // overlong
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},              // overlong, three bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},              // a surrogate in UTF-8
        {"\xC0\x80", u"\uFFFD\uFFFD"},                        // modified UTF-8's NUL
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},    // past U+10FFFF
        {"\xF5x", u"\uFFFDx"},
        {"\xE2\x82", u"\uFFFD"},                              // cut short at the end
        {"\xE2\x82x\xE2\x82\xAC", u"\uFFFDx\u20AC"},          // cut short, then a whole euro
    };
    for (const auto& c : cases) EXPECT_EQ(utf16FromUtf8(c.in), c.out) << c.in;
}
