// The index words of every page of a list of PDF files, read ahead by several threads and
// handed over in order, file by file and page by page: poppler's text extraction is most of
// the indexer's time.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace falbrix {

struct PdfPages {
    std::string path;
    int pageCount;
};

class PageWordStream {
public:
    // Starts reading; each thread opens the files for itself.
    PageWordStream(std::vector<PdfPages> files, unsigned threads);
    ~PageWordStream();
    PageWordStream(const PageWordStream&) = delete;
    PageWordStream& operator=(const PageWordStream&) = delete;

    // The index words of the next page (indexWords). Throws std::runtime_error when the file could
    // not be opened again, std::logic_error after the last page.
    std::vector<std::string> nextPage();

    // As many threads as the machine has cores, at most four, at least one.
    static unsigned defaultThreads();

private:
    // A run of pages of one file, read by one thread.
    struct Piece {
        size_t file;
        int firstPage;
        int endPage;
        bool done = false;
        std::string failure;
        std::vector<std::vector<std::string>> pages;
    };

    void read();

    const std::vector<PdfPages> m_files;
    std::vector<Piece> m_pieces;
    size_t m_piecesAhead = 0; // how far reading may run ahead, which bounds the memory
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_claimed = 0; // pieces a thread has taken
    size_t m_current = 0; // the piece being handed over
    size_t m_pageInPiece = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace falbrix
