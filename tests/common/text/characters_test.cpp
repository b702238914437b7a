/*
 * Pins down the helpers for single characters and for comparing text: what counts as an ASCII
 * letter or digit, how case is folded in ASCII and in Windows-1252, and which letters are spelled
 * with two. Several tests run through all 256 byte values, so a byte wrongly accepted shows up as
 * well as one missed.
 */
#include "common/text/characters.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

TEST(Characters, AsciiLettersAndDigitsOnly) {
    std::string letters;
    std::string digits;
    // The counter is an int because an unsigned char would wrap before 256 and never end the loop.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (isAsciiLetter(c)) {
            letters += c;
        }
        if (isAsciiDigit(c)) {
            digits += c;
        }
    }
    EXPECT_EQ(letters, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(digits, "0123456789");
}

TEST(Characters, LetterCase) {
    struct Case {
        unsigned char byte;
        unsigned char ascii;  // lowerAscii
        unsigned char cp1252; // lowerCp1252
    };
    // The distance between capital and small letter varies: 0xC4 to 0xE4 is 0x20, 0x8A to 0x9A is
    // 0x10, and 0x9F goes to 0xFF. 0xD7 and 0xDF lie among or next to the capitals but have no
    // small form here.
    const Case cases[] = {
        {'A', 'a', 'a'},    {'Z', 'z', 'z'},    {'@', '@', '@'},    {'[', '[', '['},
        {'a', 'a', 'a'},    {0xC0, 0xC0, 0xE0}, {0xC4, 0xC4, 0xE4}, {0xDE, 0xDE, 0xFE},
        {0xD7, 0xD7, 0xD7}, {0xDF, 0xDF, 0xDF}, {0x8A, 0x8A, 0x9A}, {0x8C, 0x8C, 0x9C},
        {0x8E, 0x8E, 0x9E}, {0x9F, 0x9F, 0xFF}, {0x9A, 0x9A, 0x9A}, {0xFF, 0xFF, 0xFF},
        {0xE4, 0xE4, 0xE4}, {0x00, 0x00, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        // Cast back to unsigned char, since where char is signed 0xE0 would compare as -32.
        EXPECT_EQ(static_cast<unsigned char>(lowerAscii(static_cast<char>(c.byte))), c.ascii);
        EXPECT_EQ(static_cast<unsigned char>(lowerCp1252(static_cast<char>(c.byte))), c.cp1252);
    }
    for (int b = 0; b < 256; ++b) {
        const char lower = lowerCp1252(static_cast<char>(b));
        EXPECT_EQ(lowerCp1252(lower), lower) << b; // a small letter stays small
        if (b < 0x80) {
            EXPECT_EQ(lowerAscii(static_cast<char>(b)), lower) << b;
        } else {
            EXPECT_EQ(lowerAscii(static_cast<char>(b)), static_cast<char>(b)) << b;
        }
    }
}

TEST(Characters, ComparedWithoutRegardToCase) {
    struct Case {
        const char* a;
        const char* b;
        bool ascii;
        bool cp1252;
    };
    // The last two pairs must stay unequal: 0xC2 lowers to 0xE2, which differs from 'b' (0x62)
    // only in the top bit, and 0xD7 and 0xF7 are 0x20 apart without being a case pair.
    const Case cases[] = {
        {"AND", "and", true, true},
        {"Oder", "oDER", true, true},
        {"\xC4pfel", "\xE4PFEL", false, true},
        {"s\x8A", "S\x9A", false, true},
        {"and", "an", false, false},
        {"", "", true, true},
        {"ab", "a\xC2", false, false},
        {"\xD7", "\xF7", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(equalsIgnoringAsciiCase(c.a, c.b), c.ascii);
        EXPECT_EQ(equalsIgnoringCase(c.a, c.b), c.cp1252);
        EXPECT_EQ(equalsIgnoringCase(c.b, c.a), c.cp1252);
    }
    EXPECT_EQ(toLowerCp1252("Deutsch \xC4\xD6\xDC.INI"), "deutsch \xE4\xF6\xFC.ini");
}

TEST(Characters, SmallUmlautsAndSharpSSpelledWithTwoLetters) {
    std::string spelled;
    for (int b = 0; b < 256; ++b) {
        // Null means the byte has no spelling. Hits are collected in byte order, so the one string
        // also shows that capital umlauts give none.
        if (const char* letters = spelledOut(static_cast<unsigned char>(b))) {
            spelled += std::string(1, static_cast<char>(b)) + "=" + letters + " ";
        }
    }
    EXPECT_EQ(spelled, "\xDF=ss \xE4=ae \xF6=oe \xFC=ue ");
}

} // namespace
} // namespace falbrix
