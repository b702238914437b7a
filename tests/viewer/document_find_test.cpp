// Finding a text in a whole document: folded as the navigator's search folds it, every match in
// document order, the current one moving round with next and previous.
#include "tests/viewer/viewer_test_support.h"
#include "viewer/view/document_find.h"
#include "viewer/view/document_text.h"

#include <QSignalSpy>

namespace falbrix {
namespace {

class DocumentFindTest : public ::testing::Test {
protected:
    DocumentFindTest()
        : m_path(testing::fixturePdf("find.pdf", testing::findPages())),
          m_text(m_path, static_cast<int>(testing::findPages().size())),
          m_find(m_text, static_cast<int>(testing::findPages().size())) {}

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
        for (const view::FindMatch& match : m_find.matches()) {
            std::string text;
            for (const QRectF& box : match.boxes) {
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

} // namespace
} // namespace falbrix
