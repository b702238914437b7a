/*
 * Looks for one folded text in the folded page texts and keeps the matches sorted by page,
 * whatever order the pages come in. start() resets the search, queues the pages already read and
 * asks for the rest, which pagesRead adds as they arrive. A zero-length timer works through the
 * queue in slices, and each slice tells of its changes at its end. Matches are positions in folded
 * text; boxes() turns them into places on the page from the page's words.
 */
#include "viewer/view/document_find.h"

#include "viewer/view/text_folding.h"
#include "viewer/view/text_selection.h"

#include <QElapsedTimer>

#include <algorithm>

namespace falbrix::view {

namespace {

// Long enough to look through many pages, short enough that typing and scrolling stay smooth.
constexpr int kSliceMilliseconds = 12;

// The letters a match of folded.text[start, start + length) covers; nothing when it covers
// only blanks between words, or the words read differ from the text the match was found in.
std::optional<TextSpan> matchedLetters(const FoldedPageText& folded, qsizetype start,
                                       qsizetype length) {
    std::optional<LetterPosition> first;
    LetterPosition last;
    // The words may come from a file changed since the match was found, so the end is held to this
    // text.
    const qsizetype end = std::min(start + length, folded.text.size());
    for (qsizetype at = start; at < end; ++at) {
        const LetterPosition& origin = folded.origins[static_cast<size_t>(at)];
        if (origin.letter < 0) {
            continue;
        }
        if (!first) {
            first = origin;
        }
        last = origin;
    }
    if (!first) {
        return std::nullopt;
    }
    return TextSpan{*first, last};
}

} // namespace

DocumentFind::DocumentFind(DocumentText& text, PageTexts& texts, QObject* parent)
    : QObject(parent), m_documentText(text), m_pageTexts(texts) {
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, [this] { findOnSomePages(); });
    connect(&texts, &PageTexts::pagesRead, this, [this](const std::vector<int>& pages) {
        if (!m_folded.isEmpty()) {
            queueReadPages(pages);
        }
    });
}

void DocumentFind::restart() {
    start(m_text, m_fromPage);
}

void DocumentFind::start(const QString& text, int fromPage) {
    const int pageCount = m_pageTexts.pageCount();
    m_slice.stop();
    m_text = text;
    m_folded = foldFindText(text);
    m_matches.clear();
    m_current = -1;
    m_stepped = false;
    m_fromPage = std::clamp(fromPage, 0, std::max(0, pageCount - 1));
    m_toSearch.clear();
    m_searched = 0;
    emit matchesChanged();
    emit currentChanged();
    if (!isRunning()) {
        emit finished();
        return;
    }
    // What is read already, from the start page round; the rest is read from there on.
    for (int step = 0; step < pageCount; ++step) {
        // With 5 pages and a start at page 3, the order is 3, 4, 0, 1, 2.
        const int page = (m_fromPage + step) % pageCount;
        if (m_pageTexts.isRead(page)) {
            m_toSearch.push_back(page);
        }
    }
    m_pageTexts.readFrom(m_fromPage);
    if (!m_toSearch.empty()) {
        m_slice.start();
    }
}

void DocumentFind::setShown(bool shown) {
    if (shown != m_shown) {
        m_shown = shown;
        emit matchesChanged();
    }
}

void DocumentFind::queueReadPages(const std::vector<int>& pages) {
    m_toSearch.insert(m_toSearch.end(), pages.begin(), pages.end());
    if (!m_slice.isActive()) {
        m_slice.start();
    }
}

// The reference holds only until m_matches next changes, as inserting matches moves them.
const std::vector<QRectF>& DocumentFind::boxes(size_t index) {
    FindMatch& wanted = m_matches[index];
    if (!wanted.boxes) {
        // Every match of the page at once: its words are folded once for them all.
        const DocumentText::Words words = m_documentText.words(wanted.page);
        const FoldedPageText folded = foldPageText(*words);
        const auto [first, end] = matchesOn(wanted.page);
        for (size_t other = first; other < end; ++other) {
            FindMatch& match = m_matches[other];
            const std::optional<TextSpan> letters =
                matchedLetters(folded, match.start, match.length);
            // An empty list instead of nullopt marks the match as worked out, so its page is not
            // folded again for it.
            match.boxes = letters ? spanBoxes(*words, *letters) : std::vector<QRectF>();
        }
    }
    return *wanted.boxes;
}

// Needs m_matches sorted by page. With matches on pages 0, 2, 2 and 5, page 2 gives {1, 3}; page 3
// gives the empty range {3, 3}, which is where findOnPage() would insert.
std::pair<size_t, size_t> DocumentFind::matchesOn(int page) const {
    const auto byPage = [](const FindMatch& match, int wanted) { return match.page < wanted; };
    const auto first = std::lower_bound(m_matches.begin(), m_matches.end(), page, byPage);
    const auto end = std::lower_bound(first, m_matches.end(), page + 1, byPage);
    return {static_cast<size_t>(first - m_matches.begin()),
            static_cast<size_t>(end - m_matches.begin())};
}

bool DocumentFind::next() {
    if (m_matches.empty()) {
        return false;
    }
    m_stepped = true;
    m_current = (m_current + 1) % static_cast<int>(m_matches.size());
    emit currentChanged();
    return true;
}

bool DocumentFind::previous() {
    if (m_matches.empty()) {
        return false;
    }
    m_stepped = true;
    const int count = static_cast<int>(m_matches.size());
    // With 4 matches, going back from 0 gives (0 + 4 - 1) % 4 = 3; having no current match counts
    // as being at 0.
    m_current = (std::max(m_current, 0) + count - 1) % count;
    emit currentChanged();
    return true;
}

void DocumentFind::findOnSomePages() {
    QElapsedTimer clock;
    clock.start();
    const size_t before = m_matches.size();
    const int currentBefore = m_current;
    // The clock is read between pages, so one long page can overrun the slice.
    while (!m_toSearch.empty() && clock.elapsed() < kSliceMilliseconds) {
        findOnPage(m_toSearch.front());
        m_toSearch.pop_front();
        ++m_searched;
    }
    followFirstFromStart();
    if (m_matches.size() != before) {
        emit matchesChanged();
    }
    if (m_current != currentBefore) {
        emit currentChanged();
    }
    // An empty queue need not be the end: pages may still be unread, and queueReadPages() starts
    // the timer again when they come.
    if (!m_toSearch.empty()) {
        m_slice.start();
    } else if (!isRunning()) {
        emit finished();
    }
}

void DocumentFind::findOnPage(int page) {
    const QString& text = m_pageTexts.folded(page);
    std::vector<FindMatch> found;
    // Goes on after the end of each match, so matches do not overlap: "aa" in "aaaa" is found at 0
    // and 2. m_folded must not be empty, or the search would not move on; pages are queued only
    // while it has text.
    for (qsizetype at = text.indexOf(m_folded); at >= 0;
         at = text.indexOf(m_folded, at + m_folded.size())) {
        found.push_back({page, at, m_folded.size(), std::nullopt});
    }
    if (found.empty()) {
        return;
    }
    // Pages come in any order, so they are put in their place; the current match moves along
    // with the matches before it.
    const size_t place = matchesOn(page).first;
    // With the current match at 2 and 3 new ones put in at 1, it moves to 5; -1 stays, since the
    // place is 0 or more.
    if (m_current >= static_cast<int>(place)) {
        m_current += static_cast<int>(found.size());
    }
    m_matches.insert(m_matches.begin() + static_cast<std::ptrdiff_t>(place),
                     std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

void DocumentFind::followFirstFromStart() {
    if (m_stepped || m_matches.empty()) {
        return;
    }
    const auto fromStart = matchesOn(m_fromPage).first;
    // With no match from the start page to the end, the document's first one serves until a later
    // slice finds a better one.
    m_current = static_cast<int>(fromStart < m_matches.size() ? fromStart : 0);
}

} // namespace falbrix::view
