// Printing through QPrinter: the pages asked for, in their order and copies, on the paper as
// the document shows them; the printed file is read back with poppler.
#include "tests/viewer/viewer_test_support.h"
#include "viewer/app/document_printer.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <cmath>

namespace falbrix {
namespace {

// The empty strings take up the lines above a page's text, so the two texts stand in slots 0-1,
// 2-3, 4-5 and 6-7 of the four pages. likeness() compares rows and nothing else, so it can tell
// the pages apart only while these slots do not overlap; a new page needs slots of its own.
const std::vector<std::vector<std::string>>& printPages() {
    // Each page's lines lie where no other page has any.
    static const std::vector<std::vector<std::string>> pages{
        {"First page", "one one one one"},
        {"", "", "Second page", "two two"},
        {"", "", "", "", "Third page", "three three three"},
        {"", "", "", "", "", "", "Fourth page", "four"},
    };
    // The list is static, so the reference handed out stays valid for the callers that keep using
    // it.
    return pages;
}

// How alike two pages' lines are, -1 to 1: the correlation of their ink, row by row. A page
// printed in its place correlates with itself near 1, whatever smoothing printing brought.
double likeness(const QImage& one, const QImage& other) {
    // A white pixel adds 0 and a black one 255. Summing along the row drops where in the row the
    // ink is, so the measure sees the height of the lines and not their letters.
    const auto inkByRow = [](const QImage& image) {
        std::vector<double> rows(static_cast<size_t>(image.height()));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                rows[static_cast<size_t>(y)] += 255 - qGray(image.pixel(x, y));
            }
        }
        return rows;
    };
    // -1 is the lowest likeness there is, so a sheet of another size fails the test for being
    // alike. It also keeps the loop below, which runs to a's height, from reading past the end of
    // b.
    if (one.size() != other.size()) {
        return -1;
    }
    const std::vector<double> a = inkByRow(one);
    const std::vector<double> b = inkByRow(other);
    // Pearson's correlation from running sums. With rows {255, 0} against {0, 255}, sumAB is 0 and
    // both sums are 255, so the numerator is -65025 and the root is 65025: likeness -1. The same
    // rows against themselves give 1.
    const double n = static_cast<double>(a.size());
    double sumA = 0, sumB = 0, sumAB = 0, sumAA = 0, sumBB = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sumA += a[i];
        sumB += b[i];
        sumAB += a[i] * b[i];
        sumAA += a[i] * a[i];
        sumBB += b[i] * b[i];
    }
    // Two pages whose rows all hold equal ink would give 0/0 here; the NaN fails a greater-than as
    // well as a less-than check, so a blank sheet cannot pass.
    return (n * sumAB - sumA * sumB) /
           std::sqrt((n * sumAA - sumA * sumA) * (n * sumBB - sumB * sumB));
}

struct PrintCase {
    const char* name;
    QPrinter::PrintRange range;
    const char* pages; // for a page range
    QPrinter::PageOrder order;
    int copies;
    bool collate;
    // Zero-based page indexes in the order the sheets come out, while `pages` above counts from 1
    // as the user does: "1,3-4" becomes {0, 2, 3}.
    std::vector<int> expected;
};

TEST(DocumentPrinter, PagesFollowTheRangeOrderAndCopies) {
    // "3-9" on four pages is cut to pages 3 and 4. The last two cases differ in collation alone:
    // whole sets give {0, 1, 0, 1}, page by page gives {0, 0, 1, 1}.
    const std::vector<PrintCase> cases{
        {"all", QPrinter::AllPages, "", QPrinter::FirstPageFirst, 1, true, {0, 1, 2, 3}},
        {"ranges", QPrinter::PageRange, "1,3-4", QPrinter::FirstPageFirst, 1, true, {0, 2, 3}},
        {"beyond the end", QPrinter::PageRange, "3-9", QPrinter::FirstPageFirst, 1, true, {2, 3}},
        {"current page", QPrinter::CurrentPage, "", QPrinter::FirstPageFirst, 1, true, {1}},
        {"last first", QPrinter::PageRange, "2-3", QPrinter::LastPageFirst, 1, true, {2, 1}},
        {"collated copies",
         QPrinter::PageRange,
         "1-2",
         QPrinter::FirstPageFirst,
         2,
         true,
         {0, 1, 0, 1}},
        {"uncollated copies",
         QPrinter::PageRange,
         "1-2",
         QPrinter::FirstPageFirst,
         2,
         false,
         {0, 0, 1, 1}},
    };
    for (const PrintCase& c : cases) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPrintRange(c.range);
        printer.setPageRanges(QPageRanges::fromString(QString::fromLatin1(c.pages)));
        printer.setPageOrder(c.order);
        printer.setCopyCount(c.copies);
        printer.setCollateCopies(c.collate);
        // The expected lists name each copy separately, which is right only while the printer does
        // not multiply copies itself; otherwise two copies would be repeated by both sides.
        ASSERT_FALSE(printer.supportsMultipleCopies());
        // The document has 4 pages and page index 1 is the current one, which is what the "current
        // page" case expects back.
        EXPECT_EQ(app::pagesToPrint(printer, 4, 1), c.expected) << c.name;
    }
}

TEST(DocumentPrinter, ProposesTheDocumentsNameInTheFolderButNeverTheDocumentItself) {
    const QTemporaryDir documents;
    // This document lies in the very folder proposed for printing, so its own name would make the
    // print overwrite it. The two dots show where the suffix goes: before the last extension, with
    // ".v2" kept in the name.
    const QString inside = documents.filePath(QStringLiteral("manual.v2.pdf"));
    ASSERT_TRUE(testing::writePdf(inside.toStdString(), testing::knownPages()));
    const QString elsewhere = testing::fixturePdf("elsewhere.pdf");
    EXPECT_EQ(app::proposedPrintFile(elsewhere, documents.path()),
              documents.filePath(QStringLiteral("elsewhere.pdf")));
    EXPECT_EQ(app::proposedPrintFile(inside, documents.path()),
              documents.filePath(QStringLiteral("manual.v2-printed.pdf")));
}

TEST(DocumentPrinter, PrintsTheRangeToAPdfFileAsTheDocumentShowsIt) {
    const auto document = pdf::PdfDocument::open(testing::fixturePdf("to_print.pdf", printPages()));
    ASSERT_TRUE(document);
    const QString printed = testing::ownFile(QStringLiteral("printed.pdf"));
    // A file left by an earlier run would otherwise be read back as if this run had printed it.
    QFile::remove(printed);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    // Paper of the page's own size and no margins make sheet and page render to images of one
    // size, which likeness() needs for anything but -1.
    printer.setPageSize(
        QPageSize(QSizeF(testing::kFixturePageSize.width, testing::kFixturePageSize.height),
                  QPageSize::Point));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2-3")));
    std::vector<std::pair<int, int>> progress;
    ASSERT_TRUE(app::printDocument(*document, printer, 0, [&](int done, int total) {
        progress.emplace_back(done, total);
        return true;
    }));
    // Progress comes after each page and counts the pages printed, 2 here, not the document's 4.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));

    const auto result = pdf::PdfDocument::open(printed);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->pageCount(), 2);
    constexpr double kScale = 0.5;
    // Range "2-3" counts from 1, so sheet 0 must show document page 1 and sheet 1 page 2, hence
    // `page + 1` below.
    for (int page = 0; page < 2; ++page) {
        EXPECT_NEAR(result->pageSize(page).width(), testing::kFixturePageSize.width, 1);
        const QImage sheet = result->render(page, kScale);
        // The sheet is its own page, and unlike any other.
        EXPECT_GT(likeness(sheet, document->render(page + 1, kScale)), 0.95) << page;
        // Without this half, a measure that found all pages alike, or sheets in the wrong order,
        // could go unnoticed.
        for (int other : {0, 1, 2, 3}) {
            if (other != page + 1) {
                EXPECT_LT(likeness(sheet, document->render(other, kScale)), 0.7)
                    << page << " " << other;
            }
        }
    }
}

TEST(DocumentPrinter, CancellingAbandonsTheJob) {
    const auto document = pdf::PdfDocument::open(testing::fixturePdf("to_print.pdf", printPages()));
    ASSERT_TRUE(document);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(testing::ownFile(QStringLiteral("cancelled.pdf")));
    int asked = 0;
    // The callback answers true the first time (1 < 2) and false the second (2 < 2). printDocument
    // must then return false without asking again, so `asked` stays at 2 of the 4 pages.
    EXPECT_FALSE(app::printDocument(*document, printer, 0, [&](int, int) { return ++asked < 2; }));
    EXPECT_EQ(asked, 2);
}

} // namespace
} // namespace falbrix
