/*
 * Checks the folding of Windows-1252 text on two levels. FoldTable::fold maps one byte to one
 * byte, and the first test holds it to a list that covers all 256 values. normalizeText works on
 * whole strings: it spells ä, ö, ü and ß out as two letters, which a table of single bytes cannot
 * do, and it ends the text where a byte folds to zero. The later tests pin down both effects, so a
 * changed table row can show up in either group.
 */
#include "common/text/normalize.h"

#include "common/text/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace falbrix {
namespace {

// Negative, so that neither marker can be mistaken for a fold target, which lies in 0 to 255.
constexpr int kItself = -1;
constexpr int kLowerCase = -2;

// Bytes first..last fold to `to`, or to themselves (kItself), or to their small letter.
struct ExpectedFold {
    // Both ends are inclusive. They are int because a loop over unsigned char could not get past a
    // last of 0xFF.
    int first;
    int last;
    int to;
};

// Rows must stay in ascending order without gaps or overlaps, or the test stops at the first row
// out of place. A target of 0x00 marks a byte that ends the text in normalizeText.
const ExpectedFold kExpectedFolds[] = {
    {0x00, 0x00, kItself}, {0x01, 0x01, '_'},     {0x02, 0x02, 0x00},       {0x03, 0x03, '-'},
    {0x04, 0x1F, 0x00},    {0x20, 0x40, kItself}, {0x41, 0x5A, kLowerCase}, {0x5B, 0x5F, kItself},
    {0x60, 0x60, '"'},     {0x61, 0x7E, kItself}, {0x7F, 0x89, 0x00},       {0x8A, 0x8A, 's'},
    {0x8B, 0x8D, 0x00},    {0x8E, 0x8E, 'z'},     {0x8F, 0x99, 0x00},       {0x9A, 0x9A, 's'},
    {0x9B, 0x9D, 0x00},    {0x9E, 0x9E, 'z'},     {0x9F, 0x9F, 'y'},        {0xA0, 0xBF, 0x00},
    {0xC0, 0xC3, 'a'},     {0xC4, 0xC4, 0xE4},    {0xC5, 0xC5, 'a'},        {0xC6, 0xC6, 0xE4},
    {0xC7, 0xC7, 'c'},     {0xC8, 0xCB, 'e'},     {0xCC, 0xCF, 'i'},        {0xD0, 0xD0, 'd'},
    {0xD1, 0xD1, 'n'},     {0xD2, 0xD5, 'o'},     {0xD6, 0xD6, 0xF6},       {0xD7, 0xD7, 0x00},
    {0xD8, 0xD8, 'o'},     {0xD9, 0xDB, 'u'},     {0xDC, 0xDC, 0xFC},       {0xDD, 0xDD, 'y'},
    {0xDE, 0xDE, 0x00},    {0xDF, 0xDF, kItself}, {0xE0, 0xE3, 'a'},        {0xE4, 0xE4, kItself},
    {0xE5, 0xE5, 'a'},     {0xE6, 0xE6, 0xE4},    {0xE7, 0xE7, 'c'},        {0xE8, 0xEB, 'e'},
    {0xEC, 0xEF, 'i'},     {0xF0, 0xF0, 'd'},     {0xF1, 0xF1, 'n'},        {0xF2, 0xF5, 'o'},
    {0xF6, 0xF6, kItself}, {0xF7, 0xF7, 0xF6},    {0xF8, 0xF8, 'o'},        {0xF9, 0xFB, 'u'},
    {0xFC, 0xFC, kItself}, {0xFD, 0xFD, 'y'},     {0xFE, 0xFE, 0x00},       {0xFF, 0xFF, 'y'},
};

TEST(FoldTable, EveryByteFoldsAsListed) {
    int nextByte = 0;
    for (const ExpectedFold& range : kExpectedFolds) {
        // The ranges above are contiguous, so together they name each byte exactly once.
        ASSERT_EQ(range.first, nextByte);
        for (int byte = range.first; byte <= range.last; ++byte) {
            int expected = range.to;
            if (expected == kItself) {
                expected = byte;
            } else if (expected == kLowerCase) {
                // For example 0x41: 65 - 65 + 97 = 97, the small a.
                expected = byte - 'A' + 'a';
            }
            EXPECT_EQ(FoldTable::fold(static_cast<unsigned char>(byte)), expected)
                << "byte 0x" << std::hex << byte;
        }
        // The row 0x04 to 0x1F leaves 0x20 here, which is where the next row has to begin.
        nextByte = range.last + 1;
    }
    // Catches rows missing at the end of the list, which the check inside the loop cannot notice.
    EXPECT_EQ(nextByte, 256);
}

TEST(NormalizeText, FoldsCaseAndAccentsAndSpellsOutUmlauts) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // The literal for Straße is split because a hex escape takes in every hex digit that follows:
    // an e directly after \xDF would become part of the number.
    const Case cases[] = {
        {"", ""},
        {"Haus", "haus"},
        {"H\xE4user", "haeuser"},                           // Häuser
        {"\xC4\xD6\xDC\xE4\xF6\xFC\xDF", "aeoeueaeoeuess"}, // ÄÖÜäöüß
        {"Stra\xDF"
         "e",
         "strasse"},
        {"\xC6sop \xE6on", "aesop aeon"}, // Æ and æ as ä
        {"\xF7", "oe"},                   // ÷ folds to ö
        {"Caf\xE9 \xC9lan Se\xF1or \xD8re", "cafe elan senor ore"},
        {"\x8A\x9A\x8E\x9E\x9F\xFF\xFD\xDD", "sszzyyyy"},
        {"\xD0\xF0\xC7\xE7", "ddcc"},
        {"`zitat`", "\"zitat\""},
        {"bau & (haus | hof) ~ +dach -keller *?!", "bau & (haus | hof) ~ +dach -keller *?!"},
        {"\x03haus", "-haus"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalizeText(c.input), c.expected) << c.input;
    }
}

TEST(NormalizeText, EndsAtTheFirstByteThatFoldsToZero) {
    struct Case {
        // A std::string, unlike the const char* of the test above, so that the last case can carry
        // a zero byte in its middle: 3 + 1 + 4 = 8 bytes.
        std::string input;
        const char* expected;
    };
    // In the \r\n case the text already ends at \r; the \n is not reached.
    const Case cases[] = {
        {"\x8Chaus", ""}, // 0x8C, the OE ligature, folds to zero
        {"bau\x8Chaus", "bau"},
        {"bau\thaus", "bau"},
        {"bau\nhaus", "bau"},
        {"bau\r\nhaus", "bau"},
        {"\x02haus", ""},
        {"haus\x80", "haus"},   // the euro sign
        {"haus\xA7 7", "haus"}, // the section sign
        {"ha\xD7us", "ha"},     // the multiplication sign
        {std::string("bau\0haus", 8), "bau"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalizeText(c.input), c.expected) << c.input;
    }
}

TEST(NormalizeText, UnmappableCharacterNeitherCutsNorActsAsOperator) {
    // The left side has to be a std::string: adding a char to a bare literal would move the
    // pointer instead of appending. By the table, only 0x01 and the underscore itself fold to an
    // underscore.
    const std::string query = std::string("bau") + static_cast<char>(kUnmappableByte) + "haus";
    EXPECT_EQ(normalizeText(query), "bau_haus");
}

TEST(NormalizeText, LongRunOfSharpSDoublesTheLength) {
    // Each 0xDF byte becomes two letters, so 100 bytes give 200. Room reckoned from the input's
    // length alone would hold only half of the result.
    const std::string input(100, '\xDF');
    const std::string result = normalizeText(input);
    EXPECT_EQ(result, std::string(200, 's'));
}

} // namespace
} // namespace falbrix
