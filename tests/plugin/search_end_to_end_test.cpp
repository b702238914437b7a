// Searching from the navigator in the real viewer with the real module: a query typed into the
// search page and Enter open the first hit's page with the query's words marked in red; the
// Down key and the stepping bar walk the rows; a word picked in the index browser lands in the
// query box. The viewer is started in a settings folder that lists one collection, so the
// navigator opens by itself and applies it.
#include "tests/plugin/indexed_pdfs.h"
#include "tests/plugin/navigator_in_viewer.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <string>

namespace falbrix::testing {
namespace {

int rowOf(QTreeView* list, const QString& text) {
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        if (list->model()->index(row, 0).data().toString() == text)
            return row;
    }
    return -1;
}

class SearchEndToEnd : public ::testing::TestWithParam<const char*>, protected NavigatorInViewer {
protected:
    void SetUp() override {
        // Hafenbuch: "Haus" on pages 1 and 3, "Hafen" on 1; Seebuch: "Haus" on page 1.
        DataSetBuilder builder;
        ASSERT_TRUE(addIndexedPdfs(builder, m_collection.path(),
                                   {{"hafen.pdf",
                                     "Hafenbuch",
                                     {{"Das Haus am Hafen", "Ein Boot liegt vor Anker"},
                                      {"Zweite Seite"},
                                      {"Noch ein Haus", "mit Garten"}}},
                                    {"see.pdf", "Seebuch", {{"Haus am See"}}}}));
        builder.addContentsEntry(0, "Am Hafen", 1, 1);
        builder.addContentsEntry(0, "Im Garten", 1, 3);
        builder.addContentsEntry(1, "Am See", 1, 1);
        builder.addFlatChain("Hafen und See");
        builder.write(m_collection.file("data"));

        writeSettings(GetParam(), "Hafen und See", m_collection.path());
        startViewer();

        // The navigator opens by itself and applies the one collection at its fifth tick.
        ASSERT_TRUE(waitForTabs(4));
        clickTab(0);
        ASSERT_NE(queryBox(), nullptr) << "the search page is in front";
    }

    QWidget* stepBar() { return findWidget(QStringLiteral("dialog162")); }

    void screenshot(QWidget* widget, const char* name) {
        NavigatorInViewer::screenshot(widget, std::string(name) + "_" + GetParam());
    }

    TempFolder m_collection;
};

TEST_P(SearchEndToEnd, EnterOpensTheFirstHitMarkedAndDownAndTheBarWalkTheRows) {
    search("haus");
    // Rows: 0 Hafenbuch, 1 "Am Hafen" (page 1), 2 "Im Garten" (page 3), 3 Seebuch, 4 "Am See".
    ASSERT_EQ(results()->model()->rowCount(), 5);
    EXPECT_EQ(shown(), "hafen.pdf 1");
    EXPECT_TRUE(markedRed(QStringLiteral("Haus"))) << "the query's word in red";
    EXPECT_EQ(redShare(QStringLiteral("Hafen")), 0) << "only the query's words";
    screenshot(navigator(), "search_results");
    screenshot(&viewer(), "search_hit_marked");

    QTest::keyClick(results(), Qt::Key_Down); // the hit row of page 1
    EXPECT_EQ(shown(), "hafen.pdf 1");
    QTest::keyClick(results(), Qt::Key_Down); // the next hit row
    EXPECT_EQ(shown(), "hafen.pdf 3");
    EXPECT_TRUE(markedRed(QStringLiteral("Haus")));

    ASSERT_NE(stepBar(), nullptr);
    ASSERT_TRUE(stepBar()->isVisible());
    screenshot(stepBar(), "step_bar");
    QTest::mouseClick(control(162, 1016), Qt::LeftButton); // ">>": over Seebuch to its hit
    EXPECT_EQ(shown(), "see.pdf 1");
    EXPECT_EQ(results()->currentIndex().row(), 4);
    EXPECT_TRUE(markedRed(QStringLiteral("Haus")));
    QTest::mouseClick(control(162, 1083), Qt::LeftButton); // "<<": back to Hafenbuch's last hit
    EXPECT_EQ(shown(), "hafen.pdf 3");
    EXPECT_EQ(results()->currentIndex().row(), 2);
}

TEST_P(SearchEndToEnd, AWordPickedInTheIndexBrowserLandsInTheQueryBox) {
    QTest::mouseClick(queryBox(), Qt::LeftButton);
    QTest::keyClicks(queryBox(), "boot");
    bool picked = false;
    QTimer::singleShot(0, [&] {
        QWidget* browser = QApplication::activeModalWidget();
        ASSERT_NE(browser, nullptr);
        ASSERT_EQ(browser->objectName(), "dialog131");
        QTreeView* words = tree(131, 1056);
        ASSERT_NE(words, nullptr);
        QTest::keyClick(words, Qt::Key_H); // the prefix search moves to the words with "h"
        screenshot(browser, "index_browser");
        const int row = rowOf(words, QStringLiteral("hafen"));
        ASSERT_GE(row, 0);
        QTest::mouseDClick(words->viewport(), Qt::LeftButton, {},
                           words->visualRect(words->model()->index(row, 0)).center());
        picked = true;
    });
    QTest::mouseClick(control(140, 1054), Qt::LeftButton);
    EXPECT_TRUE(picked);
    EXPECT_EQ(queryBox()->text(), "boot hafen");
    QTest::keyClick(queryBox(), Qt::Key_Return);
    EXPECT_EQ(results()->model()->rowCount(), 2) << "both words on Hafenbuch's page 1";
    EXPECT_EQ(shown(), "hafen.pdf 1");
}

INSTANTIATE_TEST_SUITE_P(Languages, SearchEndToEnd, ::testing::Values("de", "en"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace falbrix::testing
