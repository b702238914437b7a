// Finding a text in a whole document: page by page from the event loop, so the viewer stays
// responsive on long files and the first matches show while the rest are looked for.
#pragma once

#include "viewer/view/document_text.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QTimer>

#include <vector>

namespace falbrix::view {

struct FindMatch {
    int page = 0;
    std::vector<QRectF> boxes; // in page points, one for each word or part of a word
};

class DocumentFind : public QObject {
    Q_OBJECT
public:
    DocumentFind(DocumentText& text, int pageCount, QObject* parent = nullptr);

    // Looks for the text (folded as the navigator's search folds it) on every page, beginning
    // at `fromPage` and going round; the first match found there becomes the current one. An
    // empty text forgets the matches.
    void start(const QString& text, int fromPage);
    void clear() { start(QString(), 0); }
    // The document read anew, with this many pages: the text is looked for again.
    void restart(int pageCount);
    const QString& text() const { return m_text; }
    bool isRunning() const { return m_pagesLeft > 0; }

    // In document order.
    const std::vector<FindMatch>& matches() const { return m_matches; }
    // The matches on one page, as a range of matches().
    std::pair<size_t, size_t> matchesOn(int page) const;
    // Index into matches(), or -1.
    int current() const { return m_current; }
    // The next or previous match in document order, round at the ends; false without matches.
    bool next();
    bool previous();

signals:
    // More matches found, or all forgotten.
    void matchesChanged();
    void currentChanged();
    void finished();

private:
    void findOnSomePages();
    void findOnPage(int page);

    DocumentText& m_documentText;
    int m_pageCount;
    QString m_text;
    QString m_folded;
    int m_nextPage = 0;
    int m_pagesLeft = 0;
    std::vector<FindMatch> m_matches;
    int m_current = -1;
    QTimer m_slice;
};

} // namespace falbrix::view
