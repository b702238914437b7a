/*
 * Flattens the keyword tree into a list in which only the level tells the nesting. registerEntries
 * groups the top-level keywords by their first character, writes a heading for each group and has
 * addKeyword append the keywords with all that hangs below them. What leads to no page is dropped,
 * headings included.
 */
#include "indexer/keyword_register.h"

#include "common/text/normalize.h"

#include <map>

namespace falbrix {
namespace {

constexpr uint8_t kHeadingLevel = 2;
// Text modes. Letter headings and the lines of further pages both carry 0, so the mode alone does
// not tell them apart.
constexpr uint8_t kFiledUnderFirstCharacter = 0;
constexpr uint8_t kGroupWord = 2;
constexpr uint8_t kOwnText = 1;
constexpr uint8_t kParentText = 0;

struct Heading {
    std::string text;
    uint8_t textMode;
};

// Headings sort by this key: letters first (by their byte), then numbers, then the rest.
constexpr int kNumbersOrder = 256;
// Both orders lie above every byte value, so the map in registerEntries puts these groups behind
// the letters.
constexpr int kCharactersOrder = 257;

// Expects a normalised byte: an upper-case letter would land among the other characters, as does
// the 0 of an empty text.
int headingOrder(unsigned char normalised) {
    if (normalised >= 'a' && normalised <= 'z') {
        return normalised;
    }
    return normalised >= '0' && normalised <= '9' ? kNumbersOrder : kCharactersOrder;
}

Heading headingFor(int order, HeadingLanguage language) {
    const bool german = language == HeadingLanguage::German;
    if (order == kNumbersOrder) {
        return {german ? "Zahlen" : "Numbers", kGroupWord};
    }
    if (order == kCharactersOrder) {
        return {german ? "Zeichen" : "Characters", kGroupWord};
    }
    return {std::string(1, static_cast<char>(order - 'a' + 'A')), kFiledUnderFirstCharacter};
}

// Searches depth first, and 0 stands for no page. The first child that has a page wins, even if a
// later one has a lower page.
uint16_t firstPage(const Keyword& keyword) {
    if (!keyword.pages.empty()) {
        return keyword.pages.front();
    }
    for (const Keyword& child : keyword.children) {
        if (const uint16_t page = firstPage(child); page != 0) {
            return page;
        }
    }
    return 0;
}

// "Apfel = 4, 12" at level 3 gives a line at level 3 for page 4 and one at level 4 for page 12;
// its children follow, also at level 4.
void addKeyword(const Keyword& keyword, uint8_t level, std::vector<RegisterEntry>& entries) {
    const uint16_t page = firstPage(keyword);
    if (page == 0) {
        return; // nothing to open
    }
    entries.push_back({keyword.text, level, page, kOwnText});
    for (size_t i = 1; i < keyword.pages.size(); ++i) {
        entries.push_back(
            {keyword.text, static_cast<uint8_t>(level + 1), keyword.pages[i], kParentText});
    }
    for (const Keyword& child : keyword.children) {
        addKeyword(child, static_cast<uint8_t>(level + 1), entries);
    }
}

} // namespace

std::vector<RegisterEntry> registerEntries(const KeywordList& list) {
    std::map<int, std::vector<const Keyword*>> byHeading;
    for (const Keyword& keyword : list.keywords) {
        // Normalising files "Äpfel" under A and "élan" under E.
        const std::string first = normalizeText(std::string_view(keyword.text).substr(0, 1));
        const unsigned char folded = first.empty() ? 0 : static_cast<unsigned char>(first[0]);
        byHeading[headingOrder(folded)].push_back(&keyword);
    }
    std::vector<RegisterEntry> entries;
    for (const auto& [order, keywords] : byHeading) {
        const size_t headingAt = entries.size();
        const Heading heading = headingFor(order, list.language);
        // Page 0 holds the place until the keywords below are written and the first page is known.
        entries.push_back({heading.text, kHeadingLevel, 0, heading.textMode});
        for (const Keyword* keyword : keywords) {
            addKeyword(*keyword, kHeadingLevel + 1, entries);
        }
        if (entries.size() == headingAt + 1) {
            entries.pop_back(); // no keyword below it has a page
        } else {
            // A heading opens the page of its first keyword.
            entries[headingAt].page = entries[headingAt + 1].page;
        }
    }
    return entries;
}

} // namespace falbrix
