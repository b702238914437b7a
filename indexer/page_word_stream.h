// The index words of every page of a list of PDF files, read ahead by several threads and
// handed over in order, file by file and page by page: poppler's text extraction is most of
// the indexer's time. With one thread the pages are read by the thread that takes them.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace falbrix {

class PdfReader;

struct PdfPages {
    std::string path;
    int pageCount;
};

class PageWordStream {
public:
    // Starts reading; each thread opens the files for itself. One thread is the caller's own:
    // handing the words from one core to another costs more than the taker's work on them.
    PageWordStream(std::vector<PdfPages> files, unsigned threads);
    ~PageWordStream();
    PageWordStream(const PageWordStream&) = delete;
    PageWordStream& operator=(const PageWordStream&) = delete;

    // The index words of the next page (indexWords). Throws std::runtime_error when the file could
    // not be opened again, std::logic_error after the last page.
    std::vector<std::string> nextPage();

    // What poppler found damaged in file (an index into the list given) while its pages were
    // read (PdfReader::damage), empty when nothing; known once its last page was handed over.
    std::string damageOf(size_t file);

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
        std::string damage;
        std::vector<std::vector<std::string>> pages;
    };

    // A thread's open file.
    struct OpenFile {
        std::unique_ptr<PdfReader> reader;
        size_t file = static_cast<size_t>(-1);
    };

    void read();
    // Reads the piece's pages into it, opening its file unless open is that file already.
    void readPiece(Piece& piece, OpenFile& open) const;

    const std::vector<PdfPages> m_files;
    std::vector<std::string> m_damage; // by file, from the pieces handed over
    std::vector<Piece> m_pieces;
    size_t m_piecesAhead = 0; // how far reading may run ahead, which bounds the memory
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_claimed = 0; // pieces a thread has taken
    size_t m_current = 0; // the piece being handed over
    size_t m_pageInPiece = 0;
    OpenFile m_callersFile; // with one thread
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace falbrix
