// Finding a text in a whole document, in the page texts read once in the background and kept:
// the pages already read are looked through from the event loop in slices, the others as they
// come, so the viewer stays responsive on long files and the first matches show at once.
#pragma once

#include "viewer/view/document_text.h"
#include "viewer/view/page_texts.h"

#include <QObject>
#include <QRectF>
#include <QString>
#include <QTimer>

#include <deque>
#include <optional>
#include <vector>

namespace falbrix::view {

struct FindMatch {
    int page = 0;
    // Where in the page's folded text.
    qsizetype start = 0;
    qsizetype length = 0;
    // In page points, one for each word or part of a word; worked out when first asked for.
    std::optional<std::vector<QRectF>> boxes;
};

class DocumentFind : public QObject {
    Q_OBJECT
public:
    // The words of `text` place the matches found in `texts`; both of the same file.
    DocumentFind(DocumentText& text, PageTexts& texts, QObject* parent = nullptr);

    // Looks for the text (folded as the navigator's search folds it) on every page, beginning
    // at `fromPage` and going round; until a step, the current match is the first from there
    // on. An empty text forgets the matches.
    void start(const QString& text, int fromPage);
    void clear() { start(QString(), 0); }
    // The document read anew (its page texts reopened): the text is looked for again.
    void restart();
    const QString& text() const { return m_text; }
    bool isRunning() const { return !m_folded.isEmpty() && m_searched < m_pageTexts.pageCount(); }
    // Whether the pages draw the matches; hidden, they are kept all the same.
    bool isShown() const { return m_shown; }
    void setShown(bool shown);

    // In document order.
    const std::vector<FindMatch>& matches() const { return m_matches; }
    // The boxes of matches()[index], read from its page's words the first time.
    const std::vector<QRectF>& boxes(size_t index);
    // The matches on one page, as a range of matches().
    std::pair<size_t, size_t> matchesOn(int page) const;
    // Index into matches(), or -1.
    int current() const { return m_current; }
    // The next or previous match in document order, round at the ends; false without matches.
    bool next();
    bool previous();

signals:
    // More matches found, all forgotten, or shown or hidden.
    void matchesChanged();
    void currentChanged();
    void finished();

private:
    void queueReadPages(const std::vector<int>& pages);
    void findOnSomePages();
    void findOnPage(int page);
    // Until the user steps, the first match from the start page on.
    void followFirstFromStart();

    DocumentText& m_documentText;
    PageTexts& m_pageTexts;
    QString m_text;
    QString m_folded;
    int m_fromPage = 0;
    // Pages read but not yet looked through for this text, and how many have been.
    std::deque<int> m_toSearch;
    int m_searched = 0;
    std::vector<FindMatch> m_matches;
    int m_current = -1;
    bool m_stepped = false;
    bool m_shown = true;
    QTimer m_slice;
};

} // namespace falbrix::view
