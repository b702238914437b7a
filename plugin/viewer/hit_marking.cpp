/*
 * Each pass runs from OnPageDrawn into MarkHits, which can also be called on its own. The page's
 * words are read into a list, buildPageText joins them into one text, findWordRanges searches it
 * for each term, and the ranges of all terms reach the viewer as one selection. Both entry points
 * also set the current document in the shared DocumentOpener, to null when none is active. Viewer
 * calls run inside m_host.guarded, so results needed after a failure live outside the lambdas.
 */
#include "plugin/viewer/hit_marking.h"

#include "plugin/viewer/page_text.h"

#include <cstring>
#include <vector>

namespace falbrix {

namespace {

// 1.0 in 16.16 fixed point, a colour channel at full strength.
constexpr FalbrixFixed kFixedOne = 0x10000;
constexpr int32_t kWordTextBufferSize = 200;

// Element i must stay the viewer's word i, because the ranges found later are word indexes. A word
// without text therefore still gets its entry.
std::vector<PageWord> readPageWords(ViewerHost& host, FalbrixWordFinder finder, int32_t count) {
    std::vector<PageWord> words;
    for (int32_t i = 0; i < count; ++i) {
        const FalbrixWord word = host.GetNthWord(finder, i);
        // Zeroed so that a call that writes nothing yields an empty text; strnlen keeps the read
        // inside the buffer when no terminator was written.
        char buffer[kWordTextBufferSize] = {};
        host.GetWordText(word, buffer, kWordTextBufferSize);
        words.push_back(
            {std::string(buffer, strnlen(buffer, sizeof buffer)), host.GetWordAttributes(word)});
    }
    return words;
}

} // namespace

FalbrixColor markingColor() {
    FalbrixColor red{};
    red.space = kFalbrixColorSpaceRgb;
    red.value[0] = kFixedOne;
    return red;
}

int32_t HitMarker::OnPageDrawn() {
    FalbrixDocument active = nullptr;
    m_host.guarded([&] { active = m_host.GetActiveDocument(); });
    m_documents.setCurrentDocument(active);
    if (active != nullptr) {
        MarkHits();
    }
    return 0;
}

int32_t HitMarker::MarkHits() {
    if (!m_markWords || m_markWords->empty()) {
        return 0;
    }
    FalbrixPage page = nullptr;
    m_host.guarded([&] {
        const FalbrixDocument document = m_host.GetActiveDocument();
        m_documents.setCurrentDocument(document);
        if (document == nullptr) {
            return;
        }
        const FalbrixPageView pageView = m_host.GetPageView(document);
        m_documents.setCurrentPageView(pageView);
        const int32_t pageNumber = m_host.GetPageNumber(pageView);
        const FalbrixPdfDocument pdf = m_host.GetPdfDocument(m_host.GetPageViewDocument(pageView));
        page = m_host.AcquirePage(pdf, pageNumber);
        m_host.SetPageViewColor(pageView, markingColor());

        int32_t wordCount = 0;
        const FalbrixWordFinder finder = m_host.GetWordFinder(pdf);
        if (finder != nullptr) {
            wordCount = m_host.AcquireWordList(finder, pageNumber);
            m_host.ReleaseWordList(finder, pageNumber);
        }
        // Ranges are gathered term by term, so they are not in page order, and two terms touching
        // the same word both contribute it.
        std::vector<FalbrixWordRange> ranges;
        const std::vector<std::string> terms = markingTerms(*m_markWords);
        if (!terms.empty()) {
            // The page text is the same for every term: its words are read once a pass.
            const PageText text = buildPageText(readPageWords(m_host, finder, wordCount));
            for (const std::string& term : terms) {
                const std::vector<FalbrixWordRange> found = findWordRanges(text, term);
                ranges.insert(ranges.end(), found.begin(), found.end());
            }
        }
        if (!ranges.empty()) {
            const FalbrixTextSelection selection = m_host.CreateWordSelection(
                page, ranges.data(), static_cast<int32_t>(ranges.size()));
            m_host.HighlightSelection(pageView, selection);
        }
    });
    // Also after a failure: the page stays acquired in the viewer otherwise.
    if (page != nullptr) {
        m_host.guarded([&] { m_host.ReleasePage(page); });
    }
    return 0;
}

} // namespace falbrix
