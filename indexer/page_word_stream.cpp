/*
 * Cuts the files into pieces of up to 32 pages, which threads claim in order and read, while
 * nextPage hands the pages out in the order of the list. The mutex guards the pieces and counters;
 * the condition variable wakes the taker when a piece is done and the readers when one is used up.
 * With a single thread none is started, and nextPage reads each piece itself.
 */
#include "indexer/page_word_stream.h"

#include "indexer/index_words.h"
#include "indexer/pdf_reader.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace falbrix {
namespace {

constexpr int kPagesPerPiece = 32;
constexpr unsigned kMostThreads = 4;

} // namespace

unsigned PageWordStream::defaultThreads() {
    // hardware_concurrency may return 0 when the number is not known, hence the lower bound.
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
}

PageWordStream::PageWordStream(std::vector<PdfPages> files, unsigned threads)
    : m_files(std::move(files)), m_damage(m_files.size()) {
    for (size_t file = 0; file < m_files.size(); ++file) {
        for (int page = 0; page < m_files[file].pageCount; page += kPagesPerPiece) {
            m_pieces.push_back({file,
                                page,
                                std::min(page + kPagesPerPiece, m_files[file].pageCount),
                                false,
                                {},
                                {},
                                {}});
        }
    }
    // There are no more threads than pieces; the inner max keeps the upper bound at 1 or more when
    // there is no piece.
    const auto count =
        static_cast<unsigned>(std::clamp<size_t>(threads, 1, std::max<size_t>(m_pieces.size(), 1)));
    // Set before the first thread starts, as read() uses it. Four threads give 10 pieces, at most
    // 320 pages held.
    m_piecesAhead = 2 * count + 2;
    for (unsigned i = 0; count > 1 && i < count; ++i) {
        m_threads.emplace_back(&PageWordStream::read, this);
    }
}

PageWordStream::~PageWordStream() {
    {
        // Set under the lock, so that a thread about to wait cannot miss the wake-up.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

void PageWordStream::readPiece(Piece& piece, OpenFile& open) const {
    // A failed open is remembered too: the next piece of that file is not tried again and gets the
    // general message below.
    if (open.file != piece.file) {
        open.reader = PdfReader::open(m_files[piece.file].path, piece.failure);
        open.file = piece.file;
    }
    if (!open.reader) {
        if (piece.failure.empty()) {
            piece.failure = "cannot be read";
        }
        return;
    }
    for (int page = piece.firstPage; page < piece.endPage; ++page) {
        piece.pages.push_back(indexWords(open.reader->pageWords(page)));
    }
    piece.damage = open.reader->damage();
}

void PageWordStream::read() {
    OpenFile open;
    for (;;) {
        size_t claimed = 0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] {
                return m_stopping || m_claimed == m_pieces.size() ||
                       m_claimed < m_current + m_piecesAhead;
            });
            if (m_stopping || m_claimed == m_pieces.size()) {
                return;
            }
            // Claimed under the lock, so no two threads get the same piece; the slow reading then
            // runs without it.
            claimed = m_claimed++;
        }
        Piece piece = m_pieces[claimed]; // read into a copy: the piece is written under the lock
        readPiece(piece, open);
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_pieces[claimed] = std::move(piece);
        m_pieces[claimed].done = true;
        m_changed.notify_all();
    }
}

std::vector<std::string> PageWordStream::nextPage() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_current >= m_pieces.size()) {
        throw std::logic_error("no page left");
    }
    Piece& piece = m_pieces[m_current];
    if (m_threads.empty() && !piece.done) {
        readPiece(piece, m_callersFile);
        piece.done = true;
    }
    // The reference stays good while the lock is released, since m_pieces never changes its size
    // after the constructor.
    m_changed.wait(lock, [&] { return piece.done; });
    if (!piece.failure.empty()) {
        throw std::runtime_error(m_files[piece.file].path + ": " + piece.failure +
                                 " on the second reading");
    }
    std::vector<std::string> words = std::move(piece.pages[m_pageInPiece]);
    if (++m_pageInPiece == piece.pages.size()) {
        // The first piece in page order with damage sets the file's text; later ones do not
        // replace it.
        if (m_damage[piece.file].empty()) {
            m_damage[piece.file] = std::move(piece.damage);
        }
        piece.pages = {};
        m_pageInPiece = 0;
        ++m_current;
        lock.unlock();
        m_changed.notify_all();
    }
    return words;
}

std::string PageWordStream::damageOf(size_t file) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_damage.at(file);
}

} // namespace falbrix
