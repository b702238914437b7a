// Finding a text in a whole document: folded as the navigator's search folds it, every match in
// document order, the current one moving round with next and previous.
#include "tests/viewer/viewer_test_support.h"
#include "viewer/view/document_find.h"
#include "viewer/view/document_text.h"
#include "viewer/view/page_texts.h"
#include "viewer/view/text_folding.h"

#include <QSignalSpy>

#include <algorithm>

namespace falbrix {
namespace {

class DocumentFindTest : public ::testing::Test {
protected:
    DocumentFindTest()
        : m_path(testing::fixturePdf("find.pdf", testing::findPages())),
          m_text(m_path, static_cast<int>(testing::findPages().size())),
          m_texts(m_path, static_cast<int>(testing::findPages().size())), m_find(m_text, m_texts) {}

    // Finds from `fromPage` to the end and waits until every page is read.
    void findAll(const QString& text, int fromPage = 0) {
        QSignalSpy finished(&m_find, &view::DocumentFind::finished);
        m_find.start(text, fromPage);
        ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
        ASSERT_FALSE(m_find.isRunning());
    }

    // Each match as "page:text", the text the words under its boxes read.
    std::vector<std::string> described() {
        std::vector<std::string> result;
        for (size_t index = 0; index < m_find.matches().size(); ++index) {
            const view::FindMatch& match = m_find.matches()[index];
            std::string text;
            for (const QRectF& box : m_find.boxes(index)) {
                for (const pdf::PdfWord& word : *m_text.words(match.page)) {
                    for (int letter = 0; letter < word.text.size(); ++letter) {
                        if (box.contains(word.letterBoxes[static_cast<size_t>(letter)].center())) {
                            text += QString(word.text[letter]).toStdString();
                        }
                    }
                }
                text += ' ';
            }
            text.pop_back();
            result.push_back(std::to_string(match.page) + ":" + text);
        }
        return result;
    }

    QString m_path;
    view::DocumentText m_text;
    view::PageTexts m_texts;
    view::DocumentFind m_find;
};

TEST_F(DocumentFindTest, FindsEveryMatchFoldedInDocumentOrder) {
    struct Case {
        const char* typed;
        std::vector<std::string> matches;
    };
    const std::vector<Case> cases{
        // Inside a word, any case, only the letters that match.
        {"haus", {"0:haus", "1:Haus", "2:HAUS", "2:haus"}},
        // Umlauts and sharp s spelled out, accents dropped, either way round.
        {"ueber", {"1:Über"}},
        {"\xC3\x9C"
         "BER",
         {"1:Über"}},
        {"groesse", {"3:Größe"}},
        {"GR\xC3\x96SSE", {"3:Größe"}},
        {"grosse", {}}, // "ö" is spelled "oe", as the navigator's index has it
        {"cafe", {"3:Café"}},
        // A ligature is found by its letters.
        {"auflage", {"1:Auﬂage"}},
        // Across words and lines' ends, white space typed any way.
        {"am  Markt", {"0:am Markt"}},
        {"haus. die", {"1:Haus. Die"}},
        // Letters outside the navigator's code page are lower-cased only.
        {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", {"3:Λόγος"}},
        // Punctuation stands for itself.
        {"f(x)", {"3:f(x)"}},
        {"seite", {"0:Seite", "2:Seite"}},
        {"nirgends", {}},
    };
    for (const Case& c : cases) {
        findAll(QString::fromUtf8(c.typed));
        EXPECT_EQ(described(), c.matches) << c.typed;
    }
}

TEST_F(DocumentFindTest, StartsAtTheGivenPageAndGoesRoundBothWays) {
    findAll(QStringLiteral("haus"), 2);
    ASSERT_EQ(m_find.matches().size(), 4u);
    // The first match from page 2 on is current, though pages 0 and 1 were read after it.
    EXPECT_EQ(m_find.current(), 2);
    const std::vector<std::pair<bool, int>> steps{{true, 3},  {true, 0},  {true, 1},
                                                  {false, 0}, {false, 3}, {false, 2}};
    for (const auto& [forward, expected] : steps) {
        EXPECT_TRUE(forward ? m_find.next() : m_find.previous());
        EXPECT_EQ(m_find.current(), expected) << (forward ? "next" : "previous");
    }
    const auto [first, end] = m_find.matchesOn(2);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(end, 4u);
}

TEST_F(DocumentFindTest, EmptyTextOrNoMatchLeavesNothingToStepTo) {
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("nirgends")}) {
        findAll(text);
        EXPECT_TRUE(m_find.matches().empty());
        EXPECT_EQ(m_find.current(), -1);
        EXPECT_FALSE(m_find.next());
        EXPECT_FALSE(m_find.previous());
    }
}

TEST_F(DocumentFindTest, ANewTextForgetsTheOldMatchesAtOnce) {
    QSignalSpy changed(&m_find, &view::DocumentFind::matchesChanged);
    m_find.start(QStringLiteral("haus"), 0);
    m_find.start(QStringLiteral("seite"), 0);
    EXPECT_TRUE(m_find.matches().empty());
    QSignalSpy finished(&m_find, &view::DocumentFind::finished);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(described(), (std::vector<std::string>{"0:Seite", "2:Seite"}));
}

TEST_F(DocumentFindTest, ANewTextIsLookedForInTheTextsReadForTheFirst) {
    findAll(QStringLiteral("haus"));
    ASSERT_EQ(m_texts.readCount(), static_cast<int>(testing::findPages().size()));
    QSignalSpy read(&m_texts, &view::PageTexts::pagesRead);
    findAll(QStringLiteral("seite"), 1);
    EXPECT_EQ(read.count(), 0);
    EXPECT_EQ(described(), (std::vector<std::string>{"0:Seite", "2:Seite"}));
    // The first from the start page on is current.
    EXPECT_EQ(m_find.current(), 1);
}

TEST(PageTexts, ReadsEveryPageOnceOnThreadsOfTheirOwnAndKeepsTheTexts) {
    constexpr int kPages = 300;
    std::vector<std::vector<std::string>> pages;
    for (int page = 0; page < kPages; ++page) {
        pages.push_back({"Seite " + std::to_string(page), "Rathaus am Markt"});
    }
    const QString path = testing::fixturePdf("page_texts.pdf", pages);
    view::PageTexts texts(path, kPages);
    std::vector<std::vector<int>> announced;
    QObject::connect(&texts, &view::PageTexts::pagesRead,
                     [&](const std::vector<int>& read) { announced.push_back(read); });
    texts.readFrom(250);
    EXPECT_EQ(texts.readCount(), 0) << "nothing read before the event loop runs";
    // The user-interface thread busy: the readers go on meanwhile, and what they read while it
    // was comes in one announcement.
    QTest::qSleep(500);
    ASSERT_TRUE(testing::waitFor([&] { return texts.readCount() == kPages; }));
    ASSERT_FALSE(announced.empty());
    EXPECT_GT(announced.front().size(), 1u);
    std::vector<int> all;
    for (const std::vector<int>& read : announced) {
        all.insert(all.end(), read.begin(), read.end());
    }
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), static_cast<size_t>(kPages)) << "each page once";
    EXPECT_EQ(std::unique(all.begin(), all.end()), all.end());
    const auto pdf = pdf::PdfDocument::open(path);
    for (int page : {0, 249, 250, 299}) {
        EXPECT_TRUE(texts.isRead(page));
        EXPECT_EQ(texts.folded(page), view::foldPageText(pdf->words(page)).text) << page;
    }
}

TEST(PageTexts, AFileChangedSinceItWasOpenedReadsAsPagesWithoutText) {
    const QString path = testing::fixturePdf("page_texts_changed.pdf");
    // Opened as a file of five pages; it has three now.
    view::PageTexts texts(path, 5);
    texts.readFrom(0);
    ASSERT_TRUE(testing::waitFor([&] { return texts.readCount() == 5; }));
    for (int page = 0; page < 5; ++page) {
        EXPECT_TRUE(texts.folded(page).isEmpty()) << page;
    }
}

} // namespace
} // namespace falbrix
