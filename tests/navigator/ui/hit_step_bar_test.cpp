// The hit stepping bar of the real navigator: its walks over the search page's rows, through
// clicks on "<<" and ">>".
#include "plugin/framework/report_list.h"
#include "plugin/framework/simple_controls.h"
#include "tests/navigator/ui/navigator_fixture.h"
#include "tests/support/qt/screenshot.h"

#include <QLineEdit>

namespace falbrix::testing {
namespace {

using RowState::Focused;
using RowState::Selected;

class HitStepBarTest : public NavigatorTest {
protected:
    // Erstes (a.pdf): "hafen" on pages 1 and 3, "hafenamt" on 4. Zweites (b.pdf): "hafen" on
    // page 2. Drittes (c.pdf, whose file is missing): "hafen" on page 1. Viertes (d.pdf):
    // "welle" on each of its 80 pages, more rows than the list shows at once.
    void SetUp() override {
        const std::string collection = folder() + "/hafen";
        DataSetBuilder builder;
        const int a = builder.addDocument("a.pdf", "Erstes", 4);
        builder.addWord(a, 0, "hafen");
        builder.addWord(a, 2, "hafen");
        builder.addWord(a, 3, "hafenamt");
        const int b = builder.addDocument("b.pdf", "Zweites", 2);
        builder.addWord(b, 1, "hafen");
        const int c = builder.addDocument("c.pdf", "Drittes", 1);
        builder.addWord(c, 0, "hafen");
        const int d = builder.addDocument("d.pdf", "Viertes", kWavePages);
        for (uint32_t page = 0; page < kWavePages; ++page)
            builder.addWord(d, page, "welle");
        builder.addFlatChain("Hafen");
        builder.write(collection + "/data");
        addPdf("hafen/a.pdf", FakeFile{4, {}, true});
        addPdf("hafen/b.pdf", FakeFile{2, {}, true});
        addPdf("hafen/d.pdf", FakeFile{kWavePages, {}, true});
        writeCollectionList({{"Hafen", collection}});
        loadPluginInSettingsFolder();
        start();
        ASSERT_TRUE(waitForTicks(CAllControlsSheet::kApplyTick));
        activate();
        clickTab(0);
        ASSERT_EQ(sheet().activePage(), &sheet().searchPage());
    }

    static constexpr int kWavePages = 80;

    CSearchCtrlPage& page() { return sheet().searchPage(); }
    ReportList* list() { return page().resultList(); }
    CHitStepBar& bar() { return *navigator().stepBar(); }
    void search(const char* query) {
        auto* box = page().control<ComboBox>(CSearchCtrlPage::kQueryBox);
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), query);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    void press(int button) { QTest::mouseClick(bar().control<PushButton>(button), Qt::LeftButton); }
    // The rows that hold the selection or the focus.
    std::vector<int> markedRows() {
        std::vector<int> marked;
        for (int row = 0; row < list()->itemCount(); ++row) {
            if (list()->itemState(row) != 0)
                marked.push_back(row);
        }
        return marked;
    }
    // What the viewer was asked since the last look: "open b.pdf" and "page 2" (1-based).
    std::vector<std::string> viewerSteps() {
        std::vector<std::string> steps;
        for (size_t i = m_callsSeen; i < m_viewer.calls.size(); ++i) {
            const std::string& call = m_viewer.calls[i];
            if (call.rfind("OpenDocument ", 0) == 0)
                steps.push_back("open " + call.substr(call.find_last_of("\\/") + 1));
            else if (call.rfind("GoToPage ", 0) == 0)
                steps.push_back("page " + std::to_string(std::stoi(call.substr(9)) + 1));
        }
        m_callsSeen = m_viewer.calls.size();
        return steps;
    }

private:
    size_t m_callsSeen = 0;
};

TEST_F(HitStepBarTest, ShowsItsTwoBitmapsAndIsShownWhileTheSearchPageHasRows) {
    EXPECT_FALSE(bar().widget()->isVisible()) << "no rows yet";
    EXPECT_EQ(bar().widget()->objectName(), "dialog162");
    for (const int button : {CHitStepBar::kBack, CHitStepBar::kForward}) {
        auto* shown = bar().control<PushButton>(button);
        EXPECT_FALSE(shown->icon().isNull()) << button;
        EXPECT_EQ(shown->iconSize(), QSize(18, 18)) << button;
    }
    search("hafen");
    EXPECT_TRUE(bar().widget()->isVisible());
    test::saveScreenshot(bar().widget(), QStringLiteral("hit_step_bar"));
    clickTab(1);
    EXPECT_FALSE(bar().widget()->isVisible()) << "another page is in front";
    clickTab(0);
    EXPECT_TRUE(bar().widget()->isVisible());
}

using Steps = std::vector<std::string>;

TEST_F(HitStepBarTest, ForwardOpensEveryRowOnTheWayAndStopsOnHitRows) {
    // Rows: 0 Erstes, 1 and 2 its hits, 3 Zweites, 4 its hit, 5 Drittes, 6 its hit.
    search("hafen");
    ASSERT_EQ(list()->itemCount(), 7);
    EXPECT_EQ(viewerSteps(), (Steps{"open a.pdf", "page 1"}));
    struct Walk {
        int endsOn;
        Steps viewer;
    };
    const Walk walks[] = {
        {1, {"page 1"}},
        {2, {"page 3"}},
        {4, {"open b.pdf", "page 1", "page 2"}}, // the document row is opened on the way
        {6, {}},                                 // Drittes's file is missing: nothing opens
        {6, {}},                                 // on the last row: that row again
    };
    for (const Walk& walk : walks) {
        press(CHitStepBar::kForward);
        EXPECT_EQ(page().lastOpenedRow(), walk.endsOn);
        EXPECT_EQ(markedRows(), std::vector<int>{walk.endsOn});
        EXPECT_EQ(list()->itemState(walk.endsOn), Focused | Selected);
        EXPECT_EQ(viewerSteps(), walk.viewer) << walk.endsOn;
    }
}

TEST_F(HitStepBarTest, BackOpensTheDocumentRowBetweenAndEndsOnTheHitBeforeIt) {
    search("hafen");
    for (int step = 0; step < 4; ++step)
        press(CHitStepBar::kForward);
    ASSERT_EQ(page().lastOpenedRow(), 6);
    viewerSteps();
    struct Walk {
        int endsOn;
        Steps viewer;
    };
    const Walk walks[] = {
        {4, {"page 2"}},                         // over Drittes, whose file is missing
        {2, {"page 1", "open a.pdf", "page 3"}}, // Zweites at page 1, then Erstes's last hit
        {1, {"page 1"}},
        {0, {"page 1"}}, // row 0 is a document row and ends the step
        {0, {"page 1"}}, // on row 0: row 0 again
    };
    for (const Walk& walk : walks) {
        press(CHitStepBar::kBack);
        EXPECT_EQ(page().lastOpenedRow(), walk.endsOn);
        EXPECT_EQ(markedRows(), std::vector<int>{walk.endsOn});
        EXPECT_EQ(viewerSteps(), walk.viewer) << walk.endsOn;
    }
}

TEST_F(HitStepBarTest, AWordRowStopsAStep) {
    QTest::mouseClick(page().item(CSearchCtrlPage::kExpand), Qt::LeftButton);
    search("hafen*");
    // Rows: 0 "hafen", 1 "hafenamt" (word rows), 2 Erstes, 3, 4, 5 its hits, ...
    ASSERT_EQ(list()->itemImage(1), 1);
    ASSERT_EQ(list()->itemImage(2), 0);
    EXPECT_FALSE(page().resultOpened()) << "row 0, a word row, opened nothing";
    press(CHitStepBar::kForward);
    EXPECT_EQ(page().lastOpenedRow(), 0) << "nothing was opened yet: the bar does nothing";

    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      list()->visualRect(list()->reportModel().index(3, 0)).center());
    ASSERT_EQ(page().lastOpenedRow(), 3);
    viewerSteps();
    press(CHitStepBar::kBack);
    EXPECT_EQ(page().lastOpenedRow(), 1) << "over the document row, onto the word row";
    EXPECT_EQ(viewerSteps(), (Steps{"page 1"})) << "the document row opened; the word row not";
}

// The list has rows, but none was opened (row 0 is a word row): the bar does nothing, neither
// the selection nor the row it starts from moves.
TEST_F(HitStepBarTest, PressesBeforeAnyResultWasOpenedDoNothing) {
    QTest::mouseClick(page().item(CSearchCtrlPage::kExpand), Qt::LeftButton);
    search("hafen*");
    ASSERT_GT(list()->itemCount(), 3);
    ASSERT_EQ(list()->itemImage(0), 1) << "a word row";
    ASSERT_FALSE(page().resultOpened());
    viewerSteps();
    for (const int button : {CHitStepBar::kForward, CHitStepBar::kBack, CHitStepBar::kForward}) {
        press(button);
        EXPECT_EQ(page().lastOpenedRow(), 0);
        EXPECT_EQ(markedRows(), std::vector<int>{0});
    }
    EXPECT_EQ(viewerSteps(), Steps{});
}

// A new search starts the bar at its row 0 again, whatever row the last search ended on: ">>"
// opens the new list's row 1, not the row after the one opened before.
TEST_F(HitStepBarTest, ANewSearchStartsAgainAtRowZero) {
    search("hafen");
    for (int step = 0; step < 3; ++step)
        press(CHitStepBar::kForward);
    ASSERT_EQ(page().lastOpenedRow(), 4);
    viewerSteps();
    search("hafen*");
    // Rows: 0 Erstes, 1, 2, 3 its pages 1, 3, 4; 4 Zweites, 5 its page 2; 6 Drittes, 7.
    ASSERT_EQ(list()->itemCount(), 8);
    EXPECT_EQ(viewerSteps(), (Steps{"open a.pdf", "page 1"})) << "row 0, opened once";
    press(CHitStepBar::kForward);
    EXPECT_EQ(page().lastOpenedRow(), 1);
    EXPECT_EQ(markedRows(), std::vector<int>{1});
    EXPECT_EQ(viewerSteps(), (Steps{"page 1"}));
}

// Each step brings its row into view, also far below the rows shown at first.
TEST_F(HitStepBarTest, TheListScrollsToEachRowTheBarOpens) {
    search("welle");
    ASSERT_EQ(list()->itemCount(), kWavePages + 1);
    const auto inView = [this](int row) {
        const QRect place = list()->visualRect(list()->reportModel().index(row, 0));
        return list()->viewport()->rect().intersects(place);
    };
    const int beyond = 60;
    ASSERT_FALSE(inView(beyond)) << "the row starts out of view";
    for (int step = 0; step < beyond; ++step)
        press(CHitStepBar::kForward);
    ASSERT_EQ(page().lastOpenedRow(), beyond);
    EXPECT_TRUE(inView(beyond));
    for (int step = 0; step < beyond - 1; ++step)
        press(CHitStepBar::kBack);
    ASSERT_EQ(page().lastOpenedRow(), 1);
    EXPECT_TRUE(inView(1));
}

} // namespace
} // namespace falbrix::testing
