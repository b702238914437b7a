#include "falbrix_viewer_sdk.h"
#include "host/host_words.h"
#include "pdf/pdf_document.h"
#include "viewer_test_support.h"

#include <QFile>

namespace falbrix {
namespace {

TEST(PdfDocument, ReadsPagesWordsAndRenders) {
    const auto pdf = pdf::PdfDocument::open(testing::fixturePdf("pdf_document.pdf"));
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->pageCount(), 3);
    EXPECT_NEAR(pdf->pageSize(0).width(), 420, 0.5);
    const std::vector<pdf::PdfWord> words = pdf->words(0);
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[2].text, QStringLiteral("Rathaus"));
    // The second line starts one line height below the first.
    EXPECT_NEAR(words[2].box.top() - words[0].box.top(), testing::kFixtureLineHeight, 1.0);
    const QImage image = pdf->render(0, 1.0);
    EXPECT_EQ(image.size(), QSize(420, 595));
}

TEST(PdfDocument, RefusesFilesThatAreNoPdf) {
    const QString damaged = QStringLiteral(TEST_OUTPUT_DIR "/damaged.pdf");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n1 0 obj << /Type /Catalog >> garbage");
    file.close();
    EXPECT_FALSE(pdf::PdfDocument::open(damaged));
    EXPECT_FALSE(pdf::PdfDocument::open(QStringLiteral(TEST_OUTPUT_DIR "/missing.pdf")));
}

TEST(HostWords, TextsInWindows1252WithLigaturesDecomposedAndAttributeBits) {
    const auto pdf = pdf::PdfDocument::open(testing::fixturePdf("host_words.pdf"));
    ASSERT_TRUE(pdf);
    const std::vector<host::HostWord> words = host::toHostWords(pdf->words(1));
    struct Expected {
        std::string text;
        uint16_t attributes;
    };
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
    ASSERT_EQ(words.size(), expected.size());
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].text, expected[i].text) << i;
        EXPECT_EQ(words[i].attributes, expected[i].attributes) << i;
    }
}

} // namespace
} // namespace falbrix
