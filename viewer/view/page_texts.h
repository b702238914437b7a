// The folded text of every page of a document, for finding in it: read once, in the background
// on a few threads with files of their own, and kept while the document is open, so that each
// text looked for afterwards costs only the looking.
#pragma once

#include <QObject>
#include <QString>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace falbrix::view {

class PageTexts : public QObject {
    Q_OBJECT
public:
    // `pageCount` is that of the file the caller opened; a file gone or changed since then
    // reads as pages without text rather than wrong ones.
    PageTexts(QString path, int pageCount, QObject* parent = nullptr);
    ~PageTexts() override;

    int pageCount() const { return m_pageCount; }
    // Reads the pages not yet read from `page` on, going round; the first call starts the
    // readers.
    void readFrom(int page);
    // The file is being rewritten: the readers stop and the texts are forgotten, as if nothing
    // had been read; nothing is read until reopen.
    void close();
    // The file read anew, with this many pages: read again when next asked.
    void reopen(int pageCount);
    // What has been announced by pagesRead.
    bool isRead(int page) const { return m_read[static_cast<size_t>(page)]; }
    int readCount() const { return m_readCount; }
    // The page's words joined and folded (see foldPageText); empty until read.
    const QString& folded(int page) const { return m_texts[static_cast<size_t>(page)]; }

signals:
    // Pages read since the last announcement, in no particular order.
    void pagesRead(const std::vector<int>& pages);

private:
    void stopReaders();
    void forget(int pageCount);
    void read();
    // The next page no reader has taken, or -1 when none is left or the readers stop.
    int takeNextPage();
    void arrived(int page, QString folded);
    void handOver();

    const QString m_path;
    int m_pageCount = 0;
    bool m_closed = false;
    mutable std::mutex m_mutex;
    // Under the mutex: which pages a reader took, where the next one is looked for, and the
    // texts read that the user-interface thread has not taken over yet.
    std::vector<bool> m_taken;
    int m_cursor = 0;
    int m_untaken = 0;
    std::vector<std::pair<int, QString>> m_arrived;
    bool m_handOverPosted = false;
    bool m_stopping = false;
    // The user-interface thread's own.
    std::vector<QString> m_texts;
    std::vector<bool> m_read;
    int m_readCount = 0;
    std::vector<std::thread> m_readers;
};

} // namespace falbrix::view
