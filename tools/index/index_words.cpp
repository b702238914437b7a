/*
 * Cuts one word of the viewer's word finder into normalised index words. Bytes pass through
 * asMarkingReadsIt into a piece until one folds to 0; addPiece then trims, normalises and appends
 * the piece. Nothing is kept between calls, and the caller's vector only grows.
 */
#include "index_words.h"

#include "normalize.h"

namespace falbrix {
namespace {

constexpr unsigned char kRightSingleQuote = 0x92;
constexpr unsigned char kEnDash = 0x96;

// The bytes the hit marking replaces in page text before it compares.
unsigned char asMarkingReadsIt(unsigned char byte) {
    if (byte == kRightSingleQuote) {
        return '\'';
    }
    return byte == kEnDash ? '-' : byte;
}

// A letter or digit once folded (umlauts and sharp s fold to themselves).
bool isWordByte(unsigned char byte) {
    const unsigned char folded = FoldTable::fold(byte);
    return (folded >= 'a' && folded <= 'z') || (folded >= '0' && folded <= '9') || folded == 0xE4 ||
           folded == 0xF6 || folded == 0xFC || folded == 0xDF;
}

void addPiece(std::string_view piece, std::vector<std::string>& words) {
    size_t begin = 0;
    size_t end = piece.size();
    // A piece of punctuation alone ends with begin equal to end.
    while (begin < end && !isWordByte(static_cast<unsigned char>(piece[begin]))) {
        ++begin;
    }
    while (end > begin && !isWordByte(static_cast<unsigned char>(piece[end - 1]))) {
        --end;
    }
    // The length counts after normalising, which can lengthen a word: a lone "ß" becomes "ss" and
    // stays.
    std::string word = normalizeText(piece.substr(begin, end - begin));
    if (word.size() >= 2) {
        words.push_back(std::move(word));
    }
}

} // namespace

std::vector<std::string> indexWords(std::string_view finderWord) {
    std::vector<std::string> words;
    appendIndexWords(finderWord, words);
    return words;
}

void appendIndexWords(std::string_view finderWord, std::vector<std::string>& words) {
    std::string piece;
    for (const char c : finderWord) {
        const unsigned char byte = asMarkingReadsIt(static_cast<unsigned char>(c));
        // The cutting byte itself belongs to neither piece: "12€34" gives "12" and "34".
        if (FoldTable::fold(byte) == 0) {
            addPiece(piece, words);
            piece.clear();
        } else {
            piece += static_cast<char>(byte);
        }
    }
    // The last piece has no cutting byte behind it.
    addPiece(piece, words);
}

} // namespace falbrix
