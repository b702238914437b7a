/*
 * Turns an outline into contents lines, and such lines into a flat keyword list. Both are single
 * passes that keep the order; the first measures each entry against the last line it kept.
 */
#include "indexer/outline_contents.h"

#include <algorithm>

namespace falbrix {
namespace {

constexpr int kDeepestLevel = 9;

} // namespace

OutlineContents outlineContents(const std::vector<PdfOutlineEntry>& outline, int pageCount) {
    OutlineContents contents;
    uint16_t previousPage = 1;
    int previousLevel = 0;
    for (const PdfOutlineEntry& entry : outline) {
        const bool leadsHere = entry.page >= 1 && entry.page <= pageCount;
        const auto page = leadsHere ? static_cast<uint16_t>(entry.page) : previousPage;
        if (page < previousPage) {
            ++contents.leftOutOfOrder;
            continue;
        }
        // After a line at level 2, an entry at level 5 gets 3. Entries left out do not count as
        // the previous line.
        const int level = std::clamp(entry.level, 1, std::min(kDeepestLevel, previousLevel + 1));
        contents.lines.push_back({entry.title, static_cast<uint8_t>(level), page});
        previousPage = page;
        previousLevel = level;
    }
    return contents;
}

KeywordList keywordsFromContents(const std::vector<ContentsLine>& lines) {
    KeywordList list;
    for (const ContentsLine& line : lines) {
        if (!line.title.empty()) {
            list.keywords.push_back({line.title, {line.page}, {}, 0});
        }
    }
    return list;
}

} // namespace falbrix
