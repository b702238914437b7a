/*
 * Turns the words of a page into one searchable text, and cuts such a text back into the words to
 * index. The builder appends word by word and hands back start offsets, so words must be added in
 * reading order. Cutting goes from the whole text to pieces and from pieces to runs of word bytes,
 * and each candidate is normalised before it is kept; isWordByte decides where runs begin and end.
 */
#include "plugin/search/page_words.h"

#include "common/text/characters.h"
#include "common/text/normalize.h"

namespace falbrix {
namespace {

constexpr unsigned char kRightSingleQuote = 0x92;
constexpr unsigned char kEnDash = 0x96;
constexpr unsigned char kMultiplicationSign = 0xD7;
constexpr unsigned char kDivisionSign = 0xF7;

// Characters that a query treats as operators, quotes or wildcards: no term holds them.
constexpr std::string_view kNotInATerm = "()&|~\"*?!";

// How one byte of a page word reads in the page text.
void appendPageByte(std::string& text, unsigned char byte) {
    switch (byte) {
    case 0xC4: // Ä
    case 0xD6: // Ö
    case 0xDC: // Ü
        // In Windows-1252 a capital umlaut lies 0x20 below its small form, so 0xC4 is looked up as
        // 0xE4 and both are spelt alike.
        text += spelledOut(byte + 0x20);
        return;
    case kRightSingleQuote:
        text += '\'';
        return;
    case kEnDash:
        text += '-';
        return;
    default:
        if (const char* spelling = spelledOut(byte)) {
            text += spelling;
        } else {
            text += lowerAscii(static_cast<char>(byte));
        }
    }
}

bool endsAPiece(unsigned char byte) {
    return byte == ' ' || FoldTable::fold(byte) == 0 ||
           kNotInATerm.find(static_cast<char>(byte)) != std::string_view::npos;
}

void addWord(std::string_view text, std::vector<std::string>& words) {
    std::string word = normalizeText(text);
    // The length is taken after normalising, so no stored word is shorter than two bytes.
    if (word.size() >= 2) {
        words.push_back(std::move(word));
    }
}

// The piece itself where punctuation joins several runs, then each run.
void addPiece(std::string_view piece, std::vector<std::string>& words) {
    const auto isWord = [](char c) { return isWordByte(static_cast<unsigned char>(c)); };
    size_t begin = 0;
    size_t end = piece.size();
    while (begin < end && !isWord(piece[begin])) {
        ++begin;
    }
    while (end > begin && !isWord(piece[end - 1])) {
        --end;
    }
    // With the ends trimmed, a piece that is not empty starts with a run at 0, so runStart == 0
    // below marks the first run.
    const std::string_view trimmed = piece.substr(begin, end - begin);
    size_t runStart = 0;
    bool joined = false;
    // The index goes one past the end so that the last run is closed too. For "file.name" the dot
    // at 4 sets joined and adds "file.name", then "file"; the end at 9 adds "name".
    for (size_t i = 0; i <= trimmed.size(); ++i) {
        if (i < trimmed.size() && isWord(trimmed[i])) {
            continue;
        }
        if (i < trimmed.size()) {
            joined = true;
        }
        if (i > runStart) {
            if (joined && runStart == 0) {
                addWord(trimmed, words);
            }
            addWord(trimmed.substr(runStart, i - runStart), words);
        }
        runStart = i + 1;
    }
}

} // namespace

int32_t PageTextBuilder::addWord(std::string_view word, bool lastOnLine, bool followedBySpace,
                                 bool joinsNextLine) {
    // Offsets count bytes of the converted text: after "für" and its space the next word starts at
    // 5, since "fuer " is that long.
    const auto start = static_cast<int32_t>(m_text.size());
    const bool hyphenated = lastOnLine && joinsNextLine && !word.empty() && word.back() == '-';
    if (hyphenated) {
        word.remove_suffix(1);
    }
    for (const char c : word) {
        appendPageByte(m_text, static_cast<unsigned char>(c));
    }
    if (hyphenated) {
        return start;
    }
    if (lastOnLine) {
        m_text += ' ';
    }
    if (followedBySpace) {
        m_text += ' ';
    }
    return start;
}

bool isWordByte(unsigned char byte) {
    if (byte < 0x80) {
        return isAsciiLetter(static_cast<char>(byte)) || isAsciiDigit(static_cast<char>(byte));
    }
    switch (byte) {
    case 0x8A: // S caron
    case 0x8E: // Z caron
    case 0x9A: // s caron
    case 0x9E: // z caron
    case 0x9F: // Y diaeresis
        return true;
    default:
        return byte >= 0xC0 && byte != kMultiplicationSign && byte != kDivisionSign &&
               FoldTable::fold(byte) != 0;
    }
}

std::vector<std::string> pageTextWords(std::string_view pageText) {
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t i = 0; i <= pageText.size(); ++i) {
        if (i == pageText.size() || endsAPiece(static_cast<unsigned char>(pageText[i]))) {
            addPiece(pageText.substr(start, i - start), words);
            start = i + 1;
        }
    }
    return words;
}

} // namespace falbrix
