/*
 * Turns the printer's settings into a list of pages and draws them as images. pagesToPrint settles
 * ranges, order and copies in advance; printDocument then goes through that list, one sheet per
 * entry, and printPage scales and places a single page. Page numbers count from 0 here, while Qt's
 * page ranges count from 1. proposedPrintFile is independent of this and works out a file name.
 */
#include "viewer/app/document_printer.h"

#include "viewer/view/page_geometry.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace falbrix::app {

namespace {

// Sharp on paper; finer only makes the job larger and slower.
constexpr int kMostDotsPerInch = 300;

// Needs at least one page, which pagesToPrint makes sure of: with none, std::clamp would get an
// upper bound of -1 below its lower bound 0, which is undefined.
std::vector<int> pagesOnce(const QPrinter& printer, int pageCount, int currentPage) {
    std::vector<int> pages;
    switch (printer.printRange()) {
    case QPrinter::CurrentPage:
        pages.push_back(std::clamp(currentPage, 0, pageCount - 1));
        break;
    case QPrinter::PageRange:
        for (const QPageRanges::Range& range : printer.pageRanges().toRangeList()) {
            // Cut to the document: the range 3-99 of a five-page document gives 2, 3 and 4, and
            // one wholly beyond the end gives nothing.
            for (int page = std::max(range.from, 1); page <= std::min(range.to, pageCount);
                 ++page) {
                pages.push_back(page - 1);
            }
        }
        break;
    case QPrinter::AllPages:
    // A selection is printed as the whole document.
    case QPrinter::Selection:
        for (int page = 0; page < pageCount; ++page) {
            pages.push_back(page);
        }
        break;
    }
    // Reversed before copies are made, so collated copies each run from last to first.
    if (printer.pageOrder() == QPrinter::LastPageFirst) {
        std::reverse(pages.begin(), pages.end());
    }
    return pages;
}

// A page turned a quarter when that suits the paper better, shrunk to fit, centred.
bool printPage(const pdf::PdfDocument& document, int page, QPrinter& printer, QPainter& painter,
               int dotsPerInch) {
    const QRectF area(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    const QSizeF points = document.pageSize(page);
    // Turned when one of page and paper is wide and the other tall: 842 x 595 points on upright
    // paper gets one turn. A square page gains nothing and stays as it is.
    const int turns = (points.width() > points.height()) != (area.width() > area.height()) &&
                              points.width() != points.height()
                          ? 1
                          : 0;
    const QSizeF turned = view::turnedSize(points, turns);
    const double devicePerPoint = printer.resolution() / 72.0;
    // The 1.0 keeps small pages at their real size. At 600 dots per inch a page 600 points wide
    // needs 5000 dots; on an area 4500 wide, with height to spare, fit is 0.9.
    const double fit = std::min({1.0, area.width() / (turned.width() * devicePerPoint),
                                 area.height() / (turned.height() * devicePerPoint)});
    const QSizeF target = turned * devicePerPoint * fit;
    const QRectF placed(area.center() - QPointF(target.width() / 2, target.height() / 2), target);
    // Rendered at the limited resolution and stretched into placed by drawImage, so the size on
    // paper comes from target, not from the image's pixels.
    const QImage image = document.render(page, dotsPerInch * fit / 72.0, turns);
    if (image.isNull()) {
        return false;
    }
    painter.drawImage(placed, image);
    return true;
}

} // namespace

std::vector<int> pagesToPrint(const QPrinter& printer, int pageCount, int currentPage) {
    if (pageCount <= 0) {
        return {};
    }
    const std::vector<int> once = pagesOnce(printer, pageCount, currentPage);
    // A printer that makes copies itself must get each page once, or the copies would multiply.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> pages;
    // Pages 0 and 1 in two copies come out as 0 1 0 1 when collated, else as 0 0 1 1.
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy) {
            pages.insert(pages.end(), once.begin(), once.end());
        }
    } else {
        for (int page : once) {
            pages.insert(pages.end(), static_cast<size_t>(copies), page);
        }
    }
    return pages;
}

QString proposedPrintFile(const QString& documentPath, const QString& folder) {
    const QFileInfo document(documentPath);
    const QDir into(folder);
    const QString proposed =
        into.absoluteFilePath(document.completeBaseName() + QStringLiteral(".pdf"));
    // Canonical paths see through links, but are empty for a missing file. Without the exists()
    // test a missing document and a missing proposal would look like the same file.
    if (QFileInfo(proposed).canonicalFilePath() != document.canonicalFilePath() ||
        !document.exists()) {
        return proposed;
    }
    return into.absoluteFilePath(document.completeBaseName() + QStringLiteral("-printed.pdf"));
}

bool printDocument(const pdf::PdfDocument& document, QPrinter& printer, int currentPage,
                   const std::function<bool(int printed, int total)>& progress) {
    const std::vector<int> pages = pagesToPrint(printer, document.pageCount(), currentPage);
    if (pages.empty()) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int dotsPerInch = std::min(printer.resolution(), kMostDotsPerInch);
    const int total = static_cast<int>(pages.size());
    bool everyPageDrawn = true;
    for (int index = 0; index < total; ++index) {
        // begin() has already opened the first sheet; a newPage() before it would print a blank
        // one.
        if (index > 0 && !printer.newPage()) {
            return false;
        }
        // A page that cannot be drawn stays blank, so the pages after it keep their sheets.
        everyPageDrawn &=
            printPage(document, pages[static_cast<size_t>(index)], printer, painter, dotsPerInch);
        // Asked after the last page too, so a cancel there still abandons the job.
        if (progress && !progress(index + 1, total)) {
            printer.abort();
            return false;
        }
    }
    // end() stands first so that it runs even when a page failed; the other order would skip it.
    return painter.end() && everyPageDrawn;
}

} // namespace falbrix::app
