/*
 * Turns a page's word list into one searchable text and maps each place found back to word
 * indexes. buildPageText records one offset per word, and findWordRanges searches those offsets by
 * bisection, so they must ascend. markingTerms supplies the terms to search for.
 */
#include "plugin/viewer/page_text.h"

#include "common/text/normalize.h"
#include "plugin/search/page_words.h"
#include "plugin/search/pattern_match.h"

#include <algorithm>
#include <limits>

namespace falbrix {

namespace {

bool isTermSeparator(char c) {
    return c == ' ' || c == '+' || c == '-';
}

bool isMarkingNoise(char c) {
    return c == '"' || c == '*' || c == '?' || c == '!';
}

} // namespace

PageText buildPageText(const std::vector<PageWord>& words) {
    PageTextBuilder builder;
    PageText page;
    page.offsets.reserve(words.size());
    for (const PageWord& word : words) {
        page.offsets.push_back(builder.addWord(word.text,
                                               word.attributes & FALBRIX_WORD_LAST_ON_LINE,
                                               word.attributes & FALBRIX_WORD_FOLLOWED_BY_SPACE));
    }
    page.text = builder.text();
    return page;
}

// Only a blank ends a piece, so a sign inside it survives: "+haus -e-mail " gives "haus" and
// "e-mail".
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
    // The check for empty offsets also protects the step back from upper_bound below, which needs
    // at least one word.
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
        // With offsets 0, 5, 10 and a six-character term found at 7, lower_bound gives word 2,
        // which starts at 10, so the step back picks word 1. The term ends at 13, past the last
        // offset, so the run is words 1 and 2: first 1, count 2.
        if (first == end || *first != placeOffset) {
            first = std::upper_bound(begin, end, placeOffset) - 1;
        }
        const auto after = std::lower_bound(first, end, static_cast<int32_t>(place + term.size()));
        const auto firstIndex = first - begin;
        const auto count = after - first;
        constexpr auto kLimit = std::numeric_limits<uint16_t>::max();
        // Index 65535 still fits; 65536 would wrap to 0 in the cast and mark the page's first word
        // instead.
        if (firstIndex <= kLimit && count <= kLimit) {
            ranges.push_back({static_cast<uint16_t>(firstIndex), static_cast<uint16_t>(count)});
        }
    }
    return ranges;
}

} // namespace falbrix
