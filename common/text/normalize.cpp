/*
 * Reduces text to a common spelling through a 256-entry table computed at compile time. Folding
 * comes first and maps one byte to one byte; normalizeText then spells out the umlauts and the
 * sharp s, which takes two letters. A fold to 0 means the text ends there, so changing a table
 * entry to or from 0 changes where texts are cut.
 */
#include "common/text/normalize.h"

#include "common/text/characters.h"

#include <array>

namespace falbrix {
namespace {

constexpr unsigned char kSmallAUmlaut = 0xE4;
constexpr unsigned char kSmallOUmlaut = 0xF6;
constexpr unsigned char kSmallUUmlaut = 0xFC;

// Bytes first..last fold to `to`; bytes in no range fold to themselves.
struct FoldRange {
    unsigned char first;
    unsigned char last;
    unsigned char to;
};

// 0xE4, 0xF6, 0xFC and 0xDF are in no range on purpose: they must reach spelledOut unchanged.
// Capital umlauts fold to the small ones for the same reason.
constexpr FoldRange kFoldRanges[] = {
    {0x01, 0x01, '_'},           {0x02, 0x02, 0x00},          {0x03, 0x03, '-'},
    {0x04, 0x1F, 0x00},          {0x60, 0x60, '"'},           {0x7F, 0x89, 0x00},
    {0x8A, 0x8A, 's'},           {0x8B, 0x8D, 0x00},          {0x8E, 0x8E, 'z'},
    {0x8F, 0x99, 0x00},          {0x9A, 0x9A, 's'},           {0x9B, 0x9D, 0x00},
    {0x9E, 0x9E, 'z'},           {0x9F, 0x9F, 'y'},           {0xA0, 0xBF, 0x00},
    {0xC0, 0xC3, 'a'},           {0xC4, 0xC4, kSmallAUmlaut}, {0xC5, 0xC5, 'a'},
    {0xC6, 0xC6, kSmallAUmlaut}, {0xC7, 0xC7, 'c'},           {0xC8, 0xCB, 'e'},
    {0xCC, 0xCF, 'i'},           {0xD0, 0xD0, 'd'},           {0xD1, 0xD1, 'n'},
    {0xD2, 0xD5, 'o'},           {0xD6, 0xD6, kSmallOUmlaut}, {0xD7, 0xD7, 0x00},
    {0xD8, 0xD8, 'o'},           {0xD9, 0xDB, 'u'},           {0xDC, 0xDC, kSmallUUmlaut},
    {0xDD, 0xDD, 'y'},           {0xDE, 0xDE, 0x00},          {0xE0, 0xE3, 'a'},
    {0xE5, 0xE5, 'a'},           {0xE6, 0xE6, kSmallAUmlaut}, {0xE7, 0xE7, 'c'},
    {0xE8, 0xEB, 'e'},           {0xEC, 0xEF, 'i'},           {0xF0, 0xF0, 'd'},
    {0xF1, 0xF1, 'n'},           {0xF2, 0xF5, 'o'},           {0xF7, 0xF7, kSmallOUmlaut},
    {0xF8, 0xF8, 'o'},           {0xF9, 0xFB, 'u'},           {0xFD, 0xFD, 'y'},
    {0xFE, 0xFE, 0x00},          {0xFF, 0xFF, 'y'},
};

// Starts with each byte as itself, then lowers A-Z, then applies the ranges, which win over the
// earlier steps.
constexpr std::array<unsigned char, 256> buildFoldTable() {
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[byte] = static_cast<unsigned char>(byte);
    }
    for (int byte = 'A'; byte <= 'Z'; ++byte) {
        table[byte] = static_cast<unsigned char>(lowerAscii(static_cast<char>(byte)));
    }
    for (const FoldRange& range : kFoldRanges) {
        // The counter is an int because an unsigned char could never pass a last byte of 0xFF.
        for (int byte = range.first; byte <= range.last; ++byte) {
            table[byte] = range.to;
        }
    }
    return table;
}

constexpr std::array<unsigned char, 256> kFoldTable = buildFoldTable();

} // namespace

unsigned char FoldTable::fold(unsigned char byte) {
    return kFoldTable[byte];
}

std::string normalizeText(std::string_view text) {
    std::string result;
    // Enough for the longest result, as a byte gives at most two letters.
    result.reserve(2 * text.size());
    for (const char c : text) {
        const unsigned char folded = FoldTable::fold(static_cast<unsigned char>(c));
        // The bytes D6 6C 09 78 give "oel": 0xD6 folds to 0xF6 and is spelled "oe", "l" stays, and
        // the tab ends the text before "x".
        if (folded == 0) {
            break;
        }
        if (const char* spelling = spelledOut(folded)) {
            result += spelling;
        } else {
            result += static_cast<char>(folded);
        }
    }
    return result;
}

} // namespace falbrix
