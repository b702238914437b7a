#include "viewer/view/document_find.h"

#include "viewer/view/text_folding.h"
#include "viewer/view/text_selection.h"

#include <algorithm>

namespace falbrix::view {

namespace {

// Long enough to read a few pages, short enough that typing and scrolling stay smooth.
constexpr int kSliceMilliseconds = 12;

// The letters a match of folded.text[start, start + length) covers; nothing when it covers
// only blanks between words.
std::optional<TextSpan> matchedLetters(const FoldedPageText& folded, qsizetype start,
                                       qsizetype length) {
    std::optional<LetterPosition> first;
    LetterPosition last;
    for (qsizetype at = start; at < start + length; ++at) {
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

DocumentFind::DocumentFind(DocumentText& text, int pageCount, QObject* parent)
    : QObject(parent), m_documentText(text), m_pageCount(pageCount) {
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, [this] { findOnSomePages(); });
}

void DocumentFind::restart(int pageCount) {
    m_pageCount = pageCount;
    start(m_text, m_nextPage);
}

void DocumentFind::start(const QString& text, int fromPage) {
    m_slice.stop();
    m_text = text;
    m_folded = foldFindText(text);
    m_matches.clear();
    m_current = -1;
    m_nextPage = std::clamp(fromPage, 0, std::max(0, m_pageCount - 1));
    m_pagesLeft = m_folded.isEmpty() ? 0 : m_pageCount;
    emit matchesChanged();
    emit currentChanged();
    if (m_pagesLeft > 0) {
        m_slice.start();
    } else {
        emit finished();
    }
}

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
    m_current = (m_current + 1) % static_cast<int>(m_matches.size());
    emit currentChanged();
    return true;
}

bool DocumentFind::previous() {
    if (m_matches.empty()) {
        return false;
    }
    const int count = static_cast<int>(m_matches.size());
    m_current = (std::max(m_current, 0) + count - 1) % count;
    emit currentChanged();
    return true;
}

void DocumentFind::findOnSomePages() {
    QElapsedTimer clock;
    clock.start();
    const size_t before = m_matches.size();
    const bool hadCurrent = m_current >= 0;
    while (m_pagesLeft > 0 && clock.elapsed() < kSliceMilliseconds) {
        findOnPage(m_nextPage);
        m_nextPage = (m_nextPage + 1) % m_pageCount;
        --m_pagesLeft;
    }
    if (m_matches.size() != before) {
        emit matchesChanged();
    }
    if (!hadCurrent && m_current >= 0) {
        emit currentChanged();
    }
    if (m_pagesLeft > 0) {
        m_slice.start();
    } else {
        emit finished();
    }
}

void DocumentFind::findOnPage(int page) {
    const DocumentText::Words words = m_documentText.words(page);
    const FoldedPageText folded = foldPageText(*words);
    std::vector<FindMatch> found;
    for (qsizetype at = folded.text.indexOf(m_folded); at >= 0;
         at = folded.text.indexOf(m_folded, at + m_folded.size())) {
        if (const std::optional<TextSpan> letters = matchedLetters(folded, at, m_folded.size())) {
            found.push_back({page, spanBoxes(*words, *letters)});
        }
    }
    if (found.empty()) {
        return;
    }
    // Pages come from the start page on and then round from the first, so they are put in
    // their place; the current match moves along with the matches before it.
    const size_t place = matchesOn(page).first;
    if (m_current >= static_cast<int>(place)) {
        m_current += static_cast<int>(found.size());
    }
    m_matches.insert(m_matches.begin() + static_cast<std::ptrdiff_t>(place),
                     std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    if (m_current < 0) {
        m_current = static_cast<int>(place);
    }
}

} // namespace falbrix::view
