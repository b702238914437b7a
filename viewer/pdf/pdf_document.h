// A PDF file read through poppler; the only place of the viewer that sees a poppler type.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

namespace falbrix::pdf {

// One word of a page, in reading order, with its box in points from the page's top left.
struct PdfWord {
    QString text;
    QRectF box;
    bool followedBySpace = false;
    bool lastOnLine = false;
};

// Not thread-safe: one thread at a time uses it. It may be handed to another thread, so that the
// file opened to check it is the one that renders.
class PdfDocument {
public:
    // Nullptr when the file cannot be read as a PDF (missing, damaged, encrypted).
    static std::unique_ptr<PdfDocument> open(const QString& path);
    ~PdfDocument();

    int pageCount() const { return m_pageCount; }
    // In points; page must be in range. Reads this page only, without rendering it.
    QSizeF pageSize(int page) const;
    std::vector<PdfWord> words(int page) const;
    // The page at `scale` pixels per point on a white background; a null image on failure.
    QImage render(int page, double scale) const;

private:
    struct Backend;
    explicit PdfDocument(std::unique_ptr<Backend> backend);

    std::unique_ptr<Backend> m_backend;
    int m_pageCount;
};

} // namespace falbrix::pdf
