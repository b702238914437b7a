#include "common/text/codepage.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

TEST(Codepage, HighControlRangeRoundTripsThroughUtf8AndUtf16) {
    struct Case {
        unsigned char byte;
        char32_t codePoint;
    };
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the code point of the same number; the others here
    // map above 0xFF, as 0x80 does to U+20AC.
    const Case cases[] = {{0x80, 0x20AC}, {0x81, 0x81},   {0x85, 0x2026}, {0x8A, 0x0160},
                          {0x8C, 0x0152}, {0x8D, 0x8D},   {0x8E, 0x017D}, {0x8F, 0x8F},
                          {0x90, 0x90},   {0x93, 0x201C}, {0x96, 0x2013}, {0x99, 0x2122},
                          {0x9A, 0x0161}, {0x9D, 0x9D},   {0x9F, 0x0178}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(cp1252ToCodePoint(c.byte), c.codePoint);
        EXPECT_EQ(codePointToCp1252(c.codePoint), c.byte);
        const std::string single(1, static_cast<char>(c.byte));
        EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(single)), single);
        EXPECT_EQ(utf16ToCp1252(cp1252ToUtf16(single)), single);
    }
    // Every byte survives both round trips.
    for (int b = 0; b < 256; ++b) {
        // Built with a length, so byte 0 is a character too and does not end the string. Byte 0x01
        // comes back by way of U+FFFD.
        const std::string single(1, static_cast<char>(b));
        EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(single)), single) << b;
        EXPECT_EQ(utf16ToCp1252(cp1252ToUtf16(single)), single) << b;
    }
}

TEST(Codepage, LatinTextConverts) {
    // The expected text is split after \xDF and \x80 because a hex escape takes in every hex digit
    // that follows, here the "e" and the "5".
    EXPECT_EQ(utf8ToCp1252("Häuser Straße €5"), "H\xE4user Stra\xDF"
                                                "e \x80"
                                                "5");
    EXPECT_EQ(cp1252ToUtf8("\xC4rger \x84zitiert\x93"), "Ärger „zitiert“");
}

TEST(Codepage, LigaturesAreSpelledOut) {
    EXPECT_EQ(utf8ToCp1252("\xEF\xAC\x82ut"), "flut");        // U+FB02
    EXPECT_EQ(utf8ToCp1252("o\xEF\xAC\x83zier"), "offizier"); // U+FB03
    EXPECT_EQ(utf16ToCp1252(u"\uFB01nden"), "finden");
}

TEST(Codepage, MissingCharactersNeverBecomeWildcardsOrOperators) {
    const std::string lacking[] = {
        "\xE4\xB8\xAD",     // a CJK ideograph
        "\xCE\xB1",         // Greek alpha
        "\xF0\x9F\x98\x80", // an emoji outside the basic plane
        "\xC3",             // a cut UTF-8 sequence
        "\xFF",             // a byte that is never UTF-8
        "\xED\xA0\x80",     // an encoded surrogate
    };
    for (const std::string& input : lacking) {
        const std::string out = utf8ToCp1252(input);
        ASSERT_EQ(out.size(), 1u) << input;
        EXPECT_EQ(static_cast<unsigned char>(out[0]), kUnmappableByte);
        // Guards the choice of kUnmappableByte itself, which the check above would accept whatever
        // its value.
        for (const char forbidden : std::string("*?!&|~()+-\" ")) {
            EXPECT_NE(out[0], forbidden);
        }
    }
    EXPECT_EQ(utf16ToCp1252(u"a\U0001F600b"), "a\x01"
                                              "b");
    EXPECT_EQ(utf16ToCp1252(std::u16string(1, char16_t(0xD800))), "\x01");
    EXPECT_EQ(cp1252ToUtf8("\x01"), "\xEF\xBF\xBD");
}

TEST(Codepage, TellsTextsThatWindows1252CanHold) {
    struct Case {
        std::string_view text;
        bool utf8;
        bool fits;
    };
    // Fitting is stricter than converting: the fi ligature can be spelled out but does not fit,
    // and \x01 does not fit because that byte reads back as U+FFFD. Text that is not UTF-8 never
    // fits.
    const Case cases[] = {
        {"", true, true},
        {"Handb\xC3\xBC"
         "cher \xE2\x82\xAC",
         true, true},                  // ü, €
        {"\xEF\xBF\xBD", true, true},  // U+FFFD: the stand-in byte gives it back
        {"\xCE\xA9", true, false},     // Greek capital omega
        {"a\xCC\x88", true, false},    // a and a combining diaeresis
        {"\xEF\xAC\x81", true, false}, // the fi ligature
        {"\x01", true, false},
        {"Gr\xFCn", false, false}, // Windows-1252, not UTF-8
        {"\xC3", false, false},
        {"\xED\xA0\x80", false, false}, // a surrogate
        {"\xC0\xAF", false, false},     // an overlong "/"
    };
    for (const Case& c : cases) {
        // PrintToString escapes the bytes that are not printable, so a failure shows which case it
        // was.
        EXPECT_EQ(isUtf8(c.text), c.utf8) << ::testing::PrintToString(c.text);
        EXPECT_EQ(fitsWindows1252(c.text), c.fits) << ::testing::PrintToString(c.text);
    }
}

} // namespace
} // namespace falbrix
