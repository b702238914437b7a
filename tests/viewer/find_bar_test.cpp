// Finding in the viewer as the user does: Ctrl+F, typing, Enter, F3 and Shift+F3, Esc.
#include "tests/viewer/viewer_window_fixture.h"
#include "viewer/app/find_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace falbrix {
namespace {

// The widgets are looked up by object name at each call, so the names are part of what these tests
// rely on. Nothing is cached that could dangle if the window were replaced.
class FindBarTest : public testing::ViewerWindowTest {
protected:
    QLineEdit* box() const { return m_window->findChild<QLineEdit*>(QStringLiteral("FindBox")); }
    QString count() const {
        return m_window->findChild<QLabel*>(QStringLiteral("FindCount"))->text();
    }
    // isVisible() also needs the parents to be visible, so this says what the user sees and not
    // just what the bar was told.
    bool barShown() const {
        return m_window->findChild<app::FindBar*>(QStringLiteral("FindBar"))->isVisible();
    }
};

// "haus" matches once on page 0, once on page 1 and twice on page 2, which gives the 4 in the
// counts and the page that goes with each step.
TEST_F(FindBarTest, CountsMatchesAndStepsThroughThemAcrossPages) {
    open(testing::fixturePdf("find_bar.pdf", testing::findPages()));
    keyClick(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(barShown());
    // The user types straight after Ctrl+F, so the keyboard has to be in the box already.
    ASSERT_EQ(QApplication::focusWidget(), box());
    QTest::keyClicks(box(), QStringLiteral("haus"));
    // The pages are searched while the event loop runs, so the count is waited for; the steps
    // below need the final total.
    ASSERT_TRUE(testing::waitFor([&] { return count() == QStringLiteral("1 of 4"); }))
        << count().toStdString();
    EXPECT_EQ(pageView()->currentPage(), 0);
    screenshot("find_bar");

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* count;
        int page;
    };
    // Return and F3 are to do the same, forwards alone and backwards with Shift, so the table
    // mixes them. It starts from "1 of 4" and each row continues where the one before left off.
    const std::vector<Step> steps{
        {Qt::Key_Return, Qt::NoModifier, "2 of 4", 1},
        {Qt::Key_F3, Qt::NoModifier, "3 of 4", 2},
        {Qt::Key_F3, Qt::NoModifier, "4 of 4", 2},
        // Round from the last to the first, and back.
        {Qt::Key_F3, Qt::NoModifier, "1 of 4", 0},
        {Qt::Key_F3, Qt::ShiftModifier, "4 of 4", 2},
        {Qt::Key_Return, Qt::ShiftModifier, "3 of 4", 2},
    };
    // Checked right after the key with no waiting: once the matches are known, a step takes effect
    // within the key press.
    for (const Step& step : steps) {
        keyClick(step.key, step.modifiers);
        EXPECT_EQ(count().toStdString(), step.count);
        EXPECT_EQ(pageView()->currentPage(), step.page) << step.count;
    }
    // F3 works from the pages too, with the bar's focus gone.
    pageView()->setFocus();
    // The table ended at "3 of 4", so one step on gives "4 of 4".
    keyClick(Qt::Key_F3);
    EXPECT_EQ(count().toStdString(), "4 of 4");

    // A new text replaces the matches.
    box()->setFocus();
    // Without the selection the keys would be added to "haus" and not replace it.
    box()->selectAll();
    QTest::keyClicks(box(), QStringLiteral("nirgends"));
    ASSERT_TRUE(testing::waitFor([&] { return count() == QStringLiteral("No matches"); }));
    EXPECT_TRUE(m_window->currentDocument()->find().matches().empty());
}

TEST_F(FindBarTest, ClosingTheBarHidesTheMatchesAndReopeningShowsTheSameCountAtOnce) {
    open(testing::fixturePdf("find_bar.pdf", testing::findPages()));
    keyClick(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(box(), QStringLiteral("haus"));
    ASSERT_TRUE(testing::waitFor([&] { return count() == QStringLiteral("1 of 4"); }));
    // Stepping to the second match tells a kept state from a new search, which would start at "1
    // of 4" again.
    keyClick(Qt::Key_F3);
    ASSERT_EQ(count(), QStringLiteral("2 of 4"));
    ASSERT_TRUE(testing::waitUntilIdle(*pageView()));
    // A point just inside the corner of the word's box, to sample the colour behind the word and
    // not its letters.
    const QPoint matched = onScreen(1, word(1, 2).box.topLeft() + QPointF(1, 1));
    ASSERT_NE(viewport()->grab().toImage().pixelColor(matched), QColor(Qt::white));

    keyClick(Qt::Key_Escape);
    EXPECT_FALSE(barShown());
    // The match colour must go with the bar, in the very next grab of the viewport.
    EXPECT_EQ(viewport()->grab().toImage().pixelColor(matched), QColor(Qt::white));
    // Reopened, the text and the match stepped to are still there, counted, without a search.
    QSignalSpy searches(&m_window->currentDocument()->find(), &view::DocumentFind::finished);
    keyClick(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(barShown());
    EXPECT_EQ(box()->text(), QStringLiteral("haus"));
    EXPECT_EQ(count(), QStringLiteral("2 of 4"));
    EXPECT_NE(viewport()->grab().toImage().pixelColor(matched), QColor(Qt::white));
    // No finished signal since the bar was closed means the count came from the matches still
    // held.
    EXPECT_EQ(searches.count(), 0);
}

TEST_F(FindBarTest, MatchesAreDrawnOverTheirWordsWithoutAPageDrawing) {
    open(testing::fixturePdf("find_bar.pdf", testing::findPages()));
    // The bar takes room from the pages: a new size, drawn once.
    keyClick(Qt::Key_F, Qt::ControlModifier);
    // The drawing caused by the bar's appearance has to be over before the counter is connected,
    // or it would be counted as one caused by the matches.
    waitUntilDrawn();
    int drawings = 0;
    QObject::connect(pageView(), &view::PageView::currentPageDrawn, [&] { ++drawings; });
    const QImage before = viewport()->grab().toImage();
    // A word that occurs once, so exactly one place on the page changes colour between the two
    // images.
    QTest::keyClicks(box(), QStringLiteral("rathaus"));
    ASSERT_TRUE(testing::waitFor([&] { return count() == QStringLiteral("1 of 1"); }));
    ASSERT_TRUE(testing::waitUntilIdle(*pageView()));
    const QImage after = viewport()->grab().toImage();
    // The paper under "Rathaus" takes the match colour; beside it, under "Erste", it stays.
    const QPoint matched = onScreen(0, word(0, 2).box.topLeft() + QPointF(1, 1));
    const QPoint unmatched = onScreen(0, word(0, 0).box.topLeft() + QPointF(1, 1));
    EXPECT_EQ(before.pixelColor(matched), QColor(Qt::white));
    EXPECT_NE(after.pixelColor(matched), QColor(Qt::white));
    EXPECT_EQ(after.pixelColor(unmatched), QColor(Qt::white));
    // The matches are painted over the finished page image; drawing the page again for each letter
    // typed would show up here.
    EXPECT_EQ(drawings, 0);
}

TEST_F(FindBarTest, EachTabFindsInItsOwnDocument) {
    open(testing::fixturePdf("find_bar.pdf", testing::findPages()));
    keyClick(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(box(), QStringLiteral("seite"));
    ASSERT_TRUE(testing::waitFor([&] { return count() == QStringLiteral("1 of 2"); }));
    // Opened while the bar still holds "seite": the new tab must search its own document for that
    // text without another key.
    open(testing::fixturePdf("find_bar_other.pdf", {{"Eine Seite", "und noch eine Seite"}}));
    ASSERT_TRUE(testing::waitFor([&] { return count() == QStringLiteral("1 of 2"); }));
    EXPECT_EQ(m_window->currentDocument()->find().matches().size(), 2u);
    // Both documents have two matches, but the second lies on page 2 in the first document and on
    // page 0 here, so this shows whose matches they are.
    EXPECT_EQ(m_window->currentDocument()->find().matches()[1].page, 0);
}

} // namespace
} // namespace falbrix
