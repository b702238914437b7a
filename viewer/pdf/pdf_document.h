// A PDF file read through poppler; the only place of the viewer that sees a poppler type.
#pragma once

#include "common/outline/outline_walk.h"

#include <QImage>
#include <QMarginsF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace falbrix::pdf {

// One word of a page, in reading order, with its box in points from the page's top left.
struct PdfWord {
    QString text;
    QRectF box;
    bool followedBySpace = false;
    bool lastOnLine = false;
    // One box for each character of the text, as far as poppler gives them.
    std::vector<QRectF> letterBoxes;
};

// A place in the document: a page (from 0) and, where the file says, the height on it in points
// from the top (negative: the page's top).
struct PdfDestination {
    int page = -1;
    double top = -1;
};

// A link of a page: its area in points, and either a destination inside the document or an
// address outside (a link of another kind has neither and is left out).
struct PdfLink {
    QRectF area;
    PdfDestination destination;
    QString url;
    bool isInternal() const { return destination.page >= 0; }
};

struct PdfOutlineEntry {
    QString title;
    PdfDestination destination; // page -1: the entry goes nowhere in this document
    std::vector<PdfOutlineEntry> children;
};

struct PdfOutline {
    std::vector<PdfOutlineEntry> entries;
    OutlineCut cut; // what was left out, the outline being too deep or too large
};

// The sheet pages are printed on, in points; pages larger than its printable area are shrunk to
// fit, and a page is turned a quarter where that suits the sheet better.
struct PdfSheet {
    QSizeF size;
    QMarginsF margins;
};

// Why a file did not open.
enum class PdfOpenError { None, Missing, NotARegularFile, Locked, Unreadable };
QString describe(PdfOpenError error);

// Not thread-safe: one thread at a time uses it. It may be handed to another thread, so that the
// file opened to check it is the one that renders.
class PdfDocument {
public:
    // Nullptr when the file cannot be read as a PDF (missing, no regular file, damaged,
    // encrypted); `error` then says why. A FIFO or device is refused before it is opened.
    static std::unique_ptr<PdfDocument> open(const QString& path, PdfOpenError* error = nullptr);
    ~PdfDocument();

    int pageCount() const { return m_pageCount; }
    // In points; page must be in range. Reads this page only, without rendering it.
    QSizeF pageSize(int page) const;
    std::vector<PdfWord> words(int page) const;
    std::vector<PdfLink> links(int page) const;
    // Read within the limits of walkOutline.
    PdfOutline outline() const;
    // The page at `scale` pixels per point, turned clockwise by `quarterTurns` quarters, on a
    // white background; only `area` of it (in the pixels of the whole image) unless that is
    // empty. A null image on failure, or when `abandon` answered true meanwhile (it is asked
    // now and then while the page renders, on the rendering thread).
    QImage render(int page, double scale, int quarterTurns = 0, const QRect& area = {},
                  const std::function<bool()>& abandon = {}) const;

    // Writes the pages (from 0, in this order, repeats allowed) to a PostScript file, as vectors
    // and text where the page has them; `pageDone` is told of each page written. False when the
    // file cannot be written or a page is out of range.
    bool writePostScript(const QString& path, const std::vector<int>& pages, const PdfSheet& sheet,
                         const QString& title,
                         const std::function<void(int written)>& pageDone = {}) const;

private:
    struct Backend;
    explicit PdfDocument(std::unique_ptr<Backend> backend);

    std::unique_ptr<Backend> m_backend;
    int m_pageCount;
};

} // namespace falbrix::pdf
