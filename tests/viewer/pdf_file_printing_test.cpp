// Printing into a PDF file through PostScript and ghostscript: the pages asked for, in their
// order, with their text, on the sheet; a run that fails or is cancelled leaves the file named
// as it was.
#include "tests/viewer/viewer_test_support.h"
#include "viewer/app/pdf_file_printing.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace falbrix {
namespace {

// The sheet has the fixture's own page size and no margins, so a printed page can be compared with
// its original point for point.
const pdf::PdfSheet kFixtureSheet{
    QSizeF(testing::kFixturePageSize.width, testing::kFixturePageSize.height), QMarginsF()};

// If no job could be started, only `failure` is filled, from start(). Otherwise `printed` and
// `failure` come from the finished signal, and `progress` holds one (written, total) pair for each
// pagesWritten signal.
struct Outcome {
    bool printed = false;
    QString failure;
    std::vector<std::pair<int, int>> progress;
};

// Prints the fixture's pages and waits for the job's end; `cancelAt` cancels it right after it
// starts.
Outcome print(const QString& source, std::vector<int> pages, const QString& output,
              bool cancelAtOnce = false, const pdf::PdfSheet& sheet = kFixtureSheet) {
    Outcome outcome;
    QString failure;
    app::PdfFilePrinting* job =
        app::PdfFilePrinting::start(pdf::PdfDocument::open(source), std::move(pages), sheet,
                                    QStringLiteral("Fixture"), output, nullptr, &failure);
    // Without a job no finished signal can come, so the reason is taken from start()'s out
    // parameter and the wait is skipped.
    if (!job) {
        outcome.failure = failure;
        return outcome;
    }
    bool ended = false;
    QObject::connect(job, &app::PdfFilePrinting::pagesWritten, [&](int written, int total) {
        outcome.progress.emplace_back(written, total);
    });
    QObject::connect(job, &app::PdfFilePrinting::finished, [&](bool printed, const QString& why) {
        ended = true;
        outcome.printed = printed;
        outcome.failure = why;
    });
    // Cancelling comes after the connections, because the end of a cancelled run is learnt from
    // the finished signal too.
    if (cancelAtOnce) {
        job->cancel();
    }
    EXPECT_TRUE(testing::waitFor([&] { return ended; }));
    return outcome;
}

QStringList wordsOf(const pdf::PdfDocument& document, int page) {
    QStringList texts;
    for (const pdf::PdfWord& word : document.words(page)) {
        texts.append(word.text);
    }
    return texts;
}

// Returns the path so that a test can write the file and name it in one expression. The file is
// closed on return, so the content is on hand for the job.
QString writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    return path;
}

// A file that cannot be opened reads as empty, so a comparison with known content fails instead of
// passing by chance.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PdfFilePrintingTest : public ::testing::Test {
protected:
    // A skip in SetUp() keeps the test's body from running, so a machine without ghostscript
    // reports skipped tests, not failed ones.
    void SetUp() override {
        if (app::PdfFilePrinting::distiller().isEmpty()) {
            GTEST_SKIP() << "ghostscript is not installed (scripts/install-deps.sh installs it)";
        }
    }
    QString source() const {
        return testing::fixturePdf("to_print_as_text.pdf", testing::knownPages());
    }
    // Each test has a fresh fixture object and so an empty folder of its own, which is why the
    // tests can check its entire content.
    QTemporaryDir m_folder;
};

TEST_F(PdfFilePrintingTest, PrintsThePagesAskedForInTheirOrderWithTheirText) {
    // ghostscript takes a '%' in an output name for a page number unless it is told not to.
    const QString output = m_folder.filePath(QStringLiteral("100%d printed.pdf"));
    // Pages count from 0. The list is out of order and names page 2 twice, so it must give three
    // sheets.
    const Outcome outcome = print(source(), {2, 0, 2}, output);
    ASSERT_TRUE(outcome.printed) << outcome.failure.toStdString();
    EXPECT_EQ(outcome.progress.back(), std::make_pair(3, 3));

    const auto printed = pdf::PdfDocument::open(output);
    ASSERT_TRUE(printed);
    ASSERT_EQ(printed->pageCount(), 3);
    const auto original = pdf::PdfDocument::open(source());
    // Each pair is a sheet and the source page expected on it: sheet 0 holds page 2, sheet 1 page
    // 0 and sheet 2 page 2 again.
    for (auto [sheet, page] : {std::pair{0, 2}, {1, 0}, {2, 2}}) {
        EXPECT_EQ(wordsOf(*printed, sheet), wordsOf(*original, page)) << sheet;
        EXPECT_EQ(printed->pageSize(sheet).toSize(), kFixtureSheet.size.toSize()) << sheet;
    }
    // Not the owner-only permissions of the temporary file it was written as.
    EXPECT_TRUE(QFile::permissions(output) & QFileDevice::ReadOther);
    // Hidden files are counted too, so a temporary file left beside the output would make this 2.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(PdfFilePrintingTest, AWidePageIsTurnedOntoAnUprightSheet) {
    // Page 0 gets the fixture's width and height swapped, 595 by 420 points, while the sheet stays
    // 420 by 595.
    const QString wide = testing::fixturePdf(
        "wide_to_print.pdf", testing::knownPages(),
        {{0, {testing::kFixturePageSize.height, testing::kFixturePageSize.width}}});
    const QString output = m_folder.filePath(QStringLiteral("wide.pdf"));
    ASSERT_TRUE(print(wide, {0}, output).printed);
    const auto printed = pdf::PdfDocument::open(output);
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->pageSize(0).toSize(), kFixtureSheet.size.toSize());
    // Turned text may be read back in another order, so both lists are sorted and only the words
    // themselves are compared.
    QStringList texts = wordsOf(*printed, 0);
    QStringList expected = wordsOf(*pdf::PdfDocument::open(wide), 0);
    texts.sort();
    expected.sort();
    EXPECT_EQ(texts, expected);
    // The lines run down the sheet.
    for (const pdf::PdfWord& word : printed->words(0)) {
        EXPECT_GT(word.box.height(), word.box.width()) << word.text.toStdString();
    }
}

TEST_F(PdfFilePrintingTest, ARunThatFailsOrIsCancelledLeavesTheFileAsItWas) {
    const QString output = writeFile(m_folder.filePath(QStringLiteral("kept.pdf")), "kept");
    // Page 0 exists and page 7 does not, so the run fails over a list that begins with a printable
    // page.
    const Outcome beyondTheEnd = print(source(), {0, 7}, output);
    EXPECT_FALSE(beyondTheEnd.printed);
    EXPECT_FALSE(beyondTheEnd.failure.isEmpty());
    const Outcome cancelled = print(source(), {0, 1, 2}, output, true);
    EXPECT_FALSE(cancelled.printed);
    // An empty reason is what tells a cancelled run from a failed one.
    EXPECT_TRUE(cancelled.failure.isEmpty()) << cancelled.failure.toStdString();
    EXPECT_EQ(readFile(output), QByteArray("kept"));
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kept.pdf")});

    // The folder "no" does not exist. print() gives the reason in `failure` whether start()
    // refuses or the job fails later.
    const Outcome nowhere = print(source(), {0}, m_folder.filePath(QStringLiteral("no/such.pdf")));
    EXPECT_FALSE(nowhere.printed);
    EXPECT_TRUE(nowhere.failure.contains(QStringLiteral("cannot be written")))
        << nowhere.failure.toStdString();
}

} // namespace
} // namespace falbrix
