/*
 * Reads PDF files written for the purpose and compares what comes back: page sizes, words, links,
 * outlines, rendered pixels and the words converted for the host. The tests share no state: each
 * gives its files names of their own, opens them through PdfDocument::open and queries the
 * document it gets. Pages, lines and words are counted from zero, and a word's index runs on
 * through the lines of its page, so a change to a fixture's text moves the indices checked here.
 */
#include "sdk/falbrix_viewer_sdk.h"
#include "tests/support/raw_pdf.h"
#include "tests/viewer/viewer_test_support.h"
#include "viewer/host/host_words.h"
#include "viewer/pdf/pdf_document.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace falbrix {
namespace {

TEST(PdfDocument, ReadsPagesWordsAndRenders) {
    const auto pdf = pdf::PdfDocument::open(testing::fixturePdf("pdf_document.pdf"));
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->pageCount(), 3);
    EXPECT_NEAR(pdf->pageSize(0).width(), 420, 0.5);
    const std::vector<pdf::PdfWord> words = pdf->words(0);
    // Stops here on another count, since words[2] is read next. That word is the first of the
    // second line, words[0] the first of the first.
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[2].text, QStringLiteral("Rathaus"));
    // The second line starts one line height below the first.
    EXPECT_NEAR(words[2].box.top() - words[0].box.top(), testing::kFixtureLineHeight, 1.0);
    // At scale 1 a point is a pixel, so the image has the page's size in points.
    const QImage image = pdf->render(0, 1.0);
    EXPECT_EQ(image.size(), QSize(420, 595));
}

TEST(PdfDocument, RefusesFilesThatAreNoPdfAndSaysWhy) {
    const QString damaged = testing::ownFile(QStringLiteral("damaged.pdf"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Begins with a PDF header, but the object is never closed and neither a cross-reference table
    // nor a trailer follows, so it is the reading that has to fail.
    file.write("%PDF-1.4\n1 0 obj << /Type /Catalog >> garbage");
    // Closing writes out what QFile still buffers, before the file is opened for reading below.
    file.close();
    // A FIFO nobody writes to would block the reader for ever if it were opened.
    const std::string fifo = testing::ownFile(QStringLiteral("fifo.pdf")).toStdString();
    // mkfifo fails on a name that exists; the unlink at the end frees it for the next run.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::pair<QString, pdf::PdfOpenError>> cases{
        {damaged, pdf::PdfOpenError::Unreadable},
        {QStringLiteral(TEST_OUTPUT_DIR "/missing.pdf"), pdf::PdfOpenError::Missing},
        {QString::fromStdString(fifo), pdf::PdfOpenError::NotARegularFile},
        {QStringLiteral(TEST_OUTPUT_DIR), pdf::PdfOpenError::NotARegularFile},
        {QStringLiteral("/dev/zero"), pdf::PdfOpenError::NotARegularFile},
    };
    for (const auto& [path, expected] : cases) {
        // Reset for each case. No case expects None, so an open that failed without setting a
        // reason would show.
        pdf::PdfOpenError error = pdf::PdfOpenError::None;
        EXPECT_FALSE(pdf::PdfDocument::open(path, &error)) << path.toStdString();
        EXPECT_EQ(error, expected) << path.toStdString();
        EXPECT_FALSE(pdf::describe(error).isEmpty());
    }
    ::unlink(fifo.c_str());
}

TEST(PdfDocument, LinksGoToTheirPageAndHeightOrOutside) {
    testing::FixtureDocument document{
        {{"Go to three", "Example site"}, {"Nothing here"}, {"Third", "Back to one", "", "Target"}},
        {},
        {{0, 0, "", 2, 3}, {0, 1, "https://example.org/x"}, {2, 1, "", 0, 0}},
        std::nullopt};
    const QString path = testing::documentPdf("links.pdf", document);
    const auto pdf = pdf::PdfDocument::open(path);
    ASSERT_TRUE(pdf);
    const std::vector<pdf::PdfLink> first = pdf->links(0);
    ASSERT_EQ(first.size(), 2u);
    // The area lies over the line's words, in points from the top left.
    const std::vector<pdf::PdfWord> words = pdf->words(0);
    EXPECT_TRUE(first[0].area.intersects(words[0].box));
    // Words 0 to 2 are "Go to three", so word 3, "Example", starts the next line: the area must
    // not reach down to it.
    EXPECT_FALSE(first[0].area.intersects(words[3].box));
    EXPECT_TRUE(first[0].isInternal());
    EXPECT_EQ(first[0].destination.page, 2);
    // The destination is the target line's top.
    // A copy: words() answers a list of its own, gone at the end of the statement.
    const pdf::PdfWord target = pdf->words(2)[4];
    ASSERT_EQ(target.text, QStringLiteral("Target"));
    EXPECT_NEAR(first[0].destination.top, target.box.top(), 4);
    EXPECT_FALSE(first[1].isInternal());
    EXPECT_EQ(first[1].url, QStringLiteral("https://example.org/x"));
    EXPECT_TRUE(first[1].area.intersects(words[3].box));
    EXPECT_TRUE(pdf->links(1).empty());
    ASSERT_EQ(pdf->links(2).size(), 1u);
    EXPECT_EQ(pdf->links(2)[0].destination.page, 0);
}

TEST(PdfDocument, OutlineKeepsItsLevelsAndPages) {
    // The entries come flat, as title, page and level; one at level 1 belongs under the last one
    // at level 0 before it. Four entries thus give two at the top, the first with two children.
    testing::FixtureDocument document{{{"One"}, {"Two"}, {"Three"}, {"Four"}},
                                      {},
                                      {},
                                      std::vector<testing::FixtureOutlineEntry>{
                                          {"Part A", 0, 0},
                                          {"Section A.1", 1, 1},
                                          {"Section A.2", 2, 1},
                                          {"Part B", 3, 0},
                                      }};
    const QString path = testing::documentPdf("outline.pdf", document);
    const auto pdf = pdf::PdfDocument::open(path);
    ASSERT_TRUE(pdf);
    const pdf::PdfOutline read = pdf->outline();
    EXPECT_FALSE(read.cut.any());
    const std::vector<pdf::PdfOutlineEntry>& outline = read.entries;
    ASSERT_EQ(outline.size(), 2u);
    EXPECT_EQ(outline[0].title, QStringLiteral("Part A"));
    EXPECT_EQ(outline[0].destination.page, 0);
    ASSERT_EQ(outline[0].children.size(), 2u);
    EXPECT_EQ(outline[0].children[1].title, QStringLiteral("Section A.2"));
    EXPECT_EQ(outline[0].children[1].destination.page, 2);
    EXPECT_EQ(outline[1].title, QStringLiteral("Part B"));
    EXPECT_EQ(outline[1].destination.page, 3);
    EXPECT_TRUE(outline[1].children.empty());
}

// Thousands of levels once overflowed the stack, and took time with the square of the depth.
TEST(PdfDocument, AnOutlineThousandsOfLevelsDeepIsReadDownToTheDeepestLevelKept) {
    const auto pdf = pdf::PdfDocument::open(testing::ownFileWith(
        "deep-outline.pdf", testing::outlinePdf(testing::chainOfLevels(5000))));
    ASSERT_TRUE(pdf);
    // Kept in a local for the whole test, as the loop below walks it by pointers into its vectors.
    const pdf::PdfOutline outline = pdf->outline();
    EXPECT_TRUE(outline.cut.tooDeep);
    EXPECT_FALSE(outline.cut.tooMany);
    int depth = 0;
    // Goes down by the first child until a level is empty. The titles count from "Entry 0", so a
    // level skipped or repeated on the way fails, not just a wrong total.
    for (const std::vector<pdf::PdfOutlineEntry>* level = &outline.entries; !level->empty();
         level = &level->front().children) {
        ASSERT_EQ(level->size(), 1u);
        EXPECT_EQ(level->front().title, QStringLiteral("Entry %1").arg(depth));
        ++depth;
    }
    EXPECT_EQ(depth, kDeepestOutlineLevel);
}

TEST(PdfDocument, RendersTurnedClockwiseWholeOrInParts) {
    const auto pdf = pdf::PdfDocument::open(testing::fixturePdf("turned.pdf"));
    ASSERT_TRUE(pdf);
    // Dark pixels of the first line lie near the top left unturned; a quarter turn clockwise
    // takes the page's top edge to the right.
    const auto darkestColumnHalf = [](const QImage& image) {
        long left = 0;
        long right = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    (x < image.width() / 2 ? left : right) += 1;
                }
            }
        }
        // A tie answers "right", and so does an image with no dark pixel; "left" needs dark pixels
        // to be found.
        return left > right ? "left" : "right";
    };
    const QImage upright = pdf->render(0, 0.5);
    const QImage turned = pdf->render(0, 0.5, 1);
    // Half of 595 is 297.5, rounded up to 298; the quarter turn swaps the two sides.
    EXPECT_EQ(upright.size(), QSize(210, 298));
    EXPECT_EQ(turned.size(), QSize(298, 210));
    EXPECT_STREQ(darkestColumnHalf(upright), "left");
    EXPECT_STREQ(darkestColumnHalf(turned), "right");
    // A part of the page is the same pixels as that part of the whole.
    const QRect area(150, 10, 100, 60);
    // The area is in pixels of the image already scaled and turned: columns 150 to 249 and rows 10
    // to 69 of 298 by 210.
    const QImage part = pdf->render(0, 0.5, 1, area);
    ASSERT_EQ(part.size(), area.size());
    // QImage takes images of different formats as unequal, so both are brought to the same one
    // first.
    EXPECT_EQ(part.convertToFormat(QImage::Format_RGB32),
              turned.copy(area).convertToFormat(QImage::Format_RGB32));
    // Told to give up, it renders nothing.
    EXPECT_TRUE(pdf->render(0, 0.5, 0, {}, [] { return true; }).isNull());
}

TEST(HostWords, TextsInWindows1252WithLigaturesDecomposedAndAttributeBits) {
    const auto pdf = pdf::PdfDocument::open(testing::fixturePdf("host_words.pdf"));
    ASSERT_TRUE(pdf);
    const std::vector<host::HostWord> words = host::toHostWords(pdf->words(1));
    // The text is held as Windows-1252 bytes, not UTF-8, and compared byte for byte.
    struct Expected {
        std::string text;
        uint16_t attributes;
    };
    // 0xDC is the single byte for Ü. Its literal ends there because b and e are hex digits too and
    // would be read as part of the escape. The last word of a line carries the line bit in place
    // of the space bit.
    const std::vector<Expected> expected{
        {"\xDC"
         "ber",
         FALBRIX_WORD_FOLLOWED_BY_SPACE},
        {"das", FALBRIX_WORD_FOLLOWED_BY_SPACE},
        {"Haus.", FALBRIX_WORD_LAST_ON_LINE},
        {"Die", FALBRIX_WORD_FOLLOWED_BY_SPACE},
        {"Auflage", FALBRIX_WORD_FOLLOWED_BY_SPACE},
        {"steigt", FALBRIX_WORD_LAST_ON_LINE},
    };
    // The loop indexes expected by the count of words, so a different count must stop the test
    // here.
    ASSERT_EQ(words.size(), expected.size());
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].text, expected[i].text) << i;
        // Compared whole, so a bit set beyond the expected one fails as well.
        EXPECT_EQ(words[i].attributes, expected[i].attributes) << i;
    }
}

} // namespace
} // namespace falbrix
