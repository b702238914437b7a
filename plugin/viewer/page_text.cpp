#include "page_text.h"

#include "normalize.h"
#include "pattern_match.h"

#include <algorithm>
#include <limits>

namespace falbrix {

namespace {

// How one byte of a page word reads in the page text.
void appendPageByte(std::string& text, unsigned char byte) {
    switch (byte) {
    case 0xE4: // ä
    case 0xC4: // Ä
        text += "ae";
        return;
    case 0xF6: // ö
    case 0xD6: // Ö
        text += "oe";
        return;
    case 0xFC: // ü
    case 0xDC: // Ü
        text += "ue";
        return;
    case 0xDF: // ß
        text += "ss";
        return;
    case 0x92: // right single quotation mark
        text += '\'';
        return;
    case 0x96: // en dash
        text += '-';
        return;
    default:
        text += (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte - 'A' + 'a')
                                             : static_cast<char>(byte);
    }
}

bool isTermSeparator(char c) {
    return c == ' ' || c == '+' || c == '-';
}

bool isMarkingNoise(char c) {
    return c == '"' || c == '*' || c == '?' || c == '!';
}

} // namespace

PageText buildPageText(const std::vector<PageWord>& words) {
    PageText page;
    page.offsets.reserve(words.size());
    for (const PageWord& word : words) {
        page.offsets.push_back(static_cast<int32_t>(page.text.size()));
        for (const char c : word.text) {
            appendPageByte(page.text, static_cast<unsigned char>(c));
        }
        if (word.attributes & FALBRIX_WORD_LAST_ON_LINE) {
            page.text += ' ';
        }
        if (word.attributes & FALBRIX_WORD_FOLLOWED_BY_SPACE) {
            page.text += ' ';
        }
    }
    return page;
}

std::vector<std::string> markingTerms(std::string_view markWords) {
    std::vector<std::string> terms;
    size_t at = 0;
    while (at < markWords.size()) {
        while (at < markWords.size() && isTermSeparator(markWords[at])) {
            ++at;
        }
        const size_t end = std::min(markWords.find(' ', at), markWords.size());
        std::string term;
        for (const char c : markWords.substr(at, end - at)) {
            if (!isMarkingNoise(c)) {
                term += c;
            }
        }
        if (!term.empty()) {
            terms.push_back(std::move(term));
        }
        at = end;
    }
    return terms;
}

std::vector<FalbrixWordRange> findWordRanges(const PageText& page, std::string_view term) {
    std::vector<FalbrixWordRange> ranges;
    if (term.empty() || page.offsets.empty() || matchPattern(term, normalizeText(term)) != 0) {
        return ranges;
    }
    const auto begin = page.offsets.begin();
    const auto end = page.offsets.end();
    for (size_t place = page.text.find(term); place != std::string::npos;
         place = page.text.find(term, place + term.size())) {
        const auto placeOffset = static_cast<int32_t>(place);
        // The word starting at the place, else the one the place lies in.
        auto first = std::lower_bound(begin, end, placeOffset);
        if (first == end || *first != placeOffset) {
            first = std::upper_bound(begin, end, placeOffset) - 1;
        }
        const auto after = std::lower_bound(first, end, static_cast<int32_t>(place + term.size()));
        const auto firstIndex = first - begin;
        const auto count = after - first;
        constexpr auto kLimit = std::numeric_limits<uint16_t>::max();
        if (firstIndex <= kLimit && count <= kLimit) {
            ranges.push_back({static_cast<uint16_t>(firstIndex), static_cast<uint16_t>(count)});
        }
    }
    return ranges;
}

} // namespace falbrix
