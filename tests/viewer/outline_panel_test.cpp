// The outline in the sidebar: F9 shows it for a document that has one, the entry of the page
// shown follows the reader, a click on an entry goes there and Back returns.
#include "tests/support/raw_pdf.h"
#include "tests/viewer/viewer_window_fixture.h"
#include "viewer/app/outline_panel.h"
#include "viewer/app/sidebar.h"

#include <QTabWidget>
#include <QTreeWidget>

namespace falbrix {
namespace {

QString outlinedPdf() {
    testing::FixtureDocument document{{{"One"}, {"Two"}, {"Three"}, {"Four"}, {"Five"}},
                                      {},
                                      {},
                                      std::vector<testing::FixtureOutlineEntry>{
                                          {"Part A", 0, 0},
                                          {"Section A.1", 0, 1},
                                          {"Section A.2", 2, 1},
                                          {"Part B", 3, 0},
                                      }};
    return testing::documentPdf("outlined.pdf", document);
}

class OutlinePanelTest : public testing::ViewerWindowTest {
protected:
    app::Sidebar* sidebar() const {
        return m_window->findChild<app::Sidebar*>(QStringLiteral("Sidebar"));
    }
    QTreeWidget* tree() const { return sidebar()->outline()->tree(); }
    QString selected() const {
        return tree()->currentItem() ? tree()->currentItem()->text(0) : QString();
    }
    QTreeWidgetItem* item(const QString& title) const {
        const QList<QTreeWidgetItem*> found =
            tree()->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
};

TEST_F(OutlinePanelTest, FollowsThePageAndGoesToTheEntryClicked) {
    open(outlinedPdf());
    EXPECT_FALSE(sidebar()->isVisible());
    keyClick(Qt::Key_F9);
    ASSERT_TRUE(sidebar()->isVisible());
    EXPECT_TRUE(sidebar()->outline()->isVisible()) << "a document with an outline opens on it";
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_EQ(tree()->topLevelItem(0)->childCount(), 2);
    // Of the two entries of page 1 the more particular one.
    EXPECT_EQ(selected(), QStringLiteral("Section A.1"));
    screenshot("outline_sidebar");

    pageView()->setFocus();
    const std::vector<std::pair<int, const char*>> pages{
        {1, "Section A.1"}, {2, "Section A.2"}, {3, "Part B"}, {4, "Part B"}};
    for (const auto& [page, entry] : pages) {
        keyClick(Qt::Key_PageDown);
        ASSERT_EQ(pageView()->currentPage(), page);
        EXPECT_EQ(selected(), QString::fromLatin1(entry)) << page;
    }

    QTreeWidgetItem* partA = item(QStringLiteral("Part A"));
    ASSERT_TRUE(partA);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree()->visualItemRect(partA).center());
    EXPECT_EQ(pageView()->currentPage(), 0);
    // The entry clicked stays selected, though another one names the same page.
    EXPECT_EQ(selected(), QStringLiteral("Part A"));
    keyClick(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(pageView()->currentPage(), 4);
}

TEST_F(OutlinePanelTest, ShowsTheOutlineOfTheTabInFrontAndSaysWhenThereIsNone) {
    open(outlinedPdf());
    keyClick(Qt::Key_F9);
    // The fixture writes one entry a page unless told otherwise; this one has none.
    testing::FixtureDocument plain{
        {{"Plain"}}, {}, {}, std::vector<testing::FixtureOutlineEntry>{}};
    open(testing::documentPdf("no_outline.pdf", plain));
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), QStringLiteral("This document has no outline."));
    EXPECT_EQ(tree()->topLevelItem(0)->flags(), Qt::NoItemFlags);

    m_window->findChild<QTabWidget*>(QStringLiteral("DocumentTabs"))->setCurrentIndex(0);
    EXPECT_TRUE(item(QStringLiteral("Part B")));
    keyClick(Qt::Key_F9);
    EXPECT_FALSE(sidebar()->isVisible());
}

TEST_F(OutlinePanelTest, ShowsAnOutlineThousandsOfLevelsDeepDownToTheDeepestLevelKept) {
    // Entry i goes to page i modulo 2.
    open(testing::ownFileWith("deep-outline.pdf",
                              testing::outlinePdf(testing::chainOfLevels(5000), 2)));
    keyClick(Qt::Key_F9);
    ASSERT_TRUE(sidebar()->isVisible());
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    int depth = 0;
    for (QTreeWidgetItem* entry = tree()->topLevelItem(0); entry;
         entry = entry->childCount() > 0 ? entry->child(0) : nullptr) {
        EXPECT_EQ(entry->text(0), QStringLiteral("Entry %1").arg(depth));
        ++depth;
    }
    EXPECT_EQ(depth, kDeepestOutlineLevel);
    const QTreeWidgetItem* notice = tree()->topLevelItem(1);
    EXPECT_EQ(notice->text(0), QStringLiteral("Entries deeper than 64 levels are left out."));
    EXPECT_EQ(notice->flags(), Qt::NoItemFlags);
    // The entry of the page shown is followed as in any outline: of the first page's entries
    // the deepest.
    EXPECT_EQ(selected(), QStringLiteral("Entry 62"));
}

} // namespace
} // namespace falbrix
