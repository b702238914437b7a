/*
 * Tests how a property sheet makes, switches, removes and loses its pages. Recording pages append
 * each handler call to one shared log, so a test clears the log, takes a step and compares the
 * exact order of init, set and kill calls. A page gets its window when it is first activated, and
 * leaving a page asks its kill handler before the next page is touched. Further tests cover the
 * tab bar, the layout, the timers and pages destroyed while the sheet still holds them.
 */
#include "plugin/framework/property_page.h"
#include "plugin/framework/property_sheet.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace falbrix {
namespace {

// A page that writes down every handler the sheet runs on it.
class RecordingPage : public PropertyPage {
public:
    // The base class is built before the members, so it reads the name before std::move empties it
    // into m_name.
    RecordingPage(int templateId, std::string name, std::vector<std::string>& log)
        : PropertyPage(templateId, QString::fromStdString(name)), m_name(std::move(name)),
          m_log(log) {}

    // When set, OnKillActive still writes its log entry but answers false, which keeps the page
    // active.
    bool refuseKill = false;
    int initCount = 0;

protected:
    bool OnInitDialog() override {
        ++initCount;
        m_log.push_back(m_name + ".init");
        return true;
    }
    bool OnSetActive() override {
        m_log.push_back(m_name + ".set");
        return true;
    }
    bool OnKillActive() override {
        m_log.push_back(m_name + ".kill");
        return !refuseKill;
    }

private:
    std::string m_name;
    // Held by reference, so the log must outlive the page.
    std::vector<std::string>& m_log;
};

class TimedSheet : public PropertySheet {
public:
    using PropertySheet::PropertySheet;
    std::vector<int> ticks;

protected:
    // Stores the timer's number on each tick, so timers that run side by side can be told apart.
    void OnTimer(int number) override { ticks.push_back(number); }
};

class PropertySheetTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last, because the pages refer to it. The sheet comes after
    // the pages and goes before them, the reverse of what OwningSheet below sets up.
    std::vector<std::string> m_log;
    RecordingPage m_search{140, "search", m_log};
    RecordingPage m_contents{141, "contents", m_log};
    RecordingPage m_settings{136, "settings", m_log};
    TimedSheet m_sheet{QStringLiteral("Suchmaske")};
};

TEST_F(PropertySheetTest, PageWindowIsMadeOnFirstShowingOnly) {
    m_sheet.addPage(&m_search);
    m_sheet.addPage(&m_contents);
    EXPECT_TRUE(m_log.empty()) << "adding a page makes no window";
    ASSERT_TRUE(m_sheet.create());
    EXPECT_EQ(m_log, (std::vector<std::string>{"search.init", "search.set"}));
    EXPECT_FALSE(m_contents.hasWindow());

    m_log.clear();
    ASSERT_TRUE(m_sheet.setActivePage(1));
    // The old page is left before the new page's window is made. On the way back there is no init
    // entry, since the first page still has its window.
    EXPECT_EQ(m_log, (std::vector<std::string>{"search.kill", "contents.init", "contents.set"}));
    m_log.clear();
    ASSERT_TRUE(m_sheet.setActivePage(0));
    EXPECT_EQ(m_log, (std::vector<std::string>{"contents.kill", "search.set"}))
        << "a page shown before keeps its window";
    EXPECT_EQ(m_search.initCount, 1);
}

TEST_F(PropertySheetTest, RemovingDestroysTheWindowAndAddingAgainRunsInitAgain) {
    m_sheet.addPage(&m_settings);
    m_sheet.create();
    ASSERT_EQ(m_settings.initCount, 1);
    // Kept only to compare addresses later; it must not be dereferenced once the page is removed.
    QWidget* firstWindow = m_settings.widget();

    m_sheet.removePage(&m_settings);
    EXPECT_FALSE(m_settings.hasWindow());
    EXPECT_EQ(m_settings.item(1038), nullptr);
    EXPECT_EQ(m_sheet.pageCount(), 0);
    EXPECT_EQ(m_sheet.activePage(), nullptr);

    // The navigator's order when a collection opens: four pages, page 3 and then page 1 active.
    m_sheet.addPage(&m_search);
    m_sheet.addPage(&m_contents);
    m_sheet.addPage(&m_settings);
    m_log.clear();
    // No page is active at this point although three were added to the open sheet, which is why
    // the expected log has no search.kill before settings.init.
    m_sheet.setActivePage(2);
    m_sheet.setActivePage(1);
    // The count goes on from the first window: one init before the removal and one after it.
    EXPECT_EQ(m_settings.initCount, 2);
    EXPECT_NE(m_settings.widget(), firstWindow);
    EXPECT_NE(m_settings.item(1038), nullptr);
    EXPECT_EQ(m_log, (std::vector<std::string>{"settings.init", "settings.set", "settings.kill",
                                               "contents.init", "contents.set"}));
    EXPECT_EQ(m_sheet.activePage(), &m_contents);
    EXPECT_EQ(m_sheet.tabBar()->count(), 3);
    EXPECT_EQ(m_sheet.tabBar()->currentIndex(), 1);
    EXPECT_EQ(m_sheet.tabBar()->tabText(2), QStringLiteral("settings"));
}

// Removing index 1 from search, contents, settings moves settings to index 1, and it becomes
// active. Removing settings in turn leaves nothing at index 1, so the sheet falls back to the last
// page left, search.
TEST_F(PropertySheetTest, RemovingTheActivePageActivatesTheOneAtItsPosition) {
    m_sheet.addPage(&m_search);
    m_sheet.addPage(&m_contents);
    m_sheet.addPage(&m_settings);
    // No window exists yet, so this call only picks the page that create() will open with.
    m_sheet.setActivePage(1);
    m_sheet.create();
    EXPECT_EQ(m_sheet.activePage(), &m_contents) << "the start page named before creation";
    m_sheet.removePage(1);
    EXPECT_EQ(m_sheet.activePage(), &m_settings);
    m_sheet.removePage(&m_settings);
    EXPECT_EQ(m_sheet.activePage(), &m_search);
}

TEST_F(PropertySheetTest, APageRefusingToLeaveStaysActive) {
    m_sheet.addPage(&m_search);
    m_sheet.addPage(&m_contents);
    m_sheet.create();
    m_search.refuseKill = true;
    EXPECT_FALSE(m_sheet.setActivePage(1));
    EXPECT_EQ(m_sheet.activePage(), &m_search);
    // The tab bar has to stay with the page that is still active. The page asked for has no
    // window, because the refusal comes before it would be made.
    EXPECT_EQ(m_sheet.tabBar()->currentIndex(), 0);
    EXPECT_FALSE(m_contents.hasWindow());
}

TEST_F(PropertySheetTest, ClickingATabActivatesItsPage) {
    m_sheet.addPage(&m_search);
    m_sheet.addPage(&m_contents);
    m_sheet.create();
    // Changing the current index stands in for the click: the sheet has to follow the tab bar's
    // own change.
    m_sheet.tabBar()->setCurrentIndex(1);
    EXPECT_EQ(m_sheet.activePage(), &m_contents);
    // The sheet is never shown here, so isVisible would be false for both pages. isVisibleTo asks
    // whether the page would show if the sheet did.
    EXPECT_TRUE(m_contents.widget()->isVisibleTo(m_sheet.widget()));
    EXPECT_FALSE(m_search.widget()->isVisibleTo(m_sheet.widget()));
}

TEST_F(PropertySheetTest, ActivePageFillsThePageAreaAfterResizing) {
    m_sheet.addPage(&m_search);
    m_sheet.create();
    m_sheet.widget()->show();
    m_sheet.widget()->resize(600, 500);
    const QRect page = m_search.widget()->geometry();
    // QRect::right() is the last column inside, so adding 1 gives the edge: 600 - 14 = 586, and
    // 486 at the bottom.
    EXPECT_EQ(page.right() + 1, 600 - 14);
    EXPECT_EQ(page.bottom() + 1, 500 - 14);
    // Starting at 7 and 586 wide, the tab control ends at 593, which leaves a margin of 7 on the
    // right as well.
    EXPECT_EQ(m_sheet.tabControl()->geometry(), QRect(7, 7, 600 - 14, 500 - 14));
}

TEST_F(PropertySheetTest, TimersTickByNumberUntilKilled) {
    m_sheet.addPage(&m_search);
    m_sheet.create();
    ASSERT_TRUE(m_sheet.setTimer(1, 10));
    ASSERT_TRUE(m_sheet.setTimer(7, 10));
    QTest::qWait(60);
    // Only whether ticks came is checked, not how many, since timers are not exact enough to count
    // on.
    EXPECT_NE(std::count(m_sheet.ticks.begin(), m_sheet.ticks.end(), 1), 0);
    EXPECT_NE(std::count(m_sheet.ticks.begin(), m_sheet.ticks.end(), 7), 0);
    EXPECT_TRUE(m_sheet.killTimer(1));
    // The number is free after the first call, so killing it again reports false.
    EXPECT_FALSE(m_sheet.killTimer(1));
    m_sheet.ticks.clear();
    QTest::qWait(60);
    EXPECT_EQ(std::count(m_sheet.ticks.begin(), m_sheet.ticks.end(), 1), 0);
    EXPECT_NE(std::count(m_sheet.ticks.begin(), m_sheet.ticks.end(), 7), 0);
}

TEST_F(PropertySheetTest, AWindowThatDestroysItselfInItsOwnHandlerIsSafe) {
    m_sheet.addPage(&m_search);
    m_sheet.addPage(&m_settings);
    m_sheet.create();
    // The settings page's apply removes pages from inside a click on one of its buttons.
    QObject::connect(m_search.control<QAbstractButton>(1031), &QAbstractButton::clicked,
                     [&] { m_sheet.removePage(&m_search); });
    m_search.control<QAbstractButton>(1031)->click();
    // No event loop runs here to carry out deferred deletions, so they are delivered by hand
    // before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_search.hasWindow());
    EXPECT_EQ(m_sheet.activePage(), &m_settings);
}

// A sheet that owns its pages as members, as the navigator does: they are destroyed one by one
// before the sheet itself, while its window is still open.
class OwningSheet : public PropertySheet {
public:
    // The base class and the members are complete before the body runs, so the addresses handed to
    // addPage are those of finished pages.
    explicit OwningSheet(std::vector<std::string>& log)
        : PropertySheet(QStringLiteral("Suchmaske")), search(140, "search", log),
          contents(141, "contents", log), settings(136, "settings", log) {
        addPage(&search);
        addPage(&contents);
        addPage(&settings);
    }

    RecordingPage search;
    RecordingPage contents;
    RecordingPage settings;
};

TEST(PropertySheetDestructionTest, DestroyingASheetWithItsWindowOpenRunsNoPageHandlers) {
    // Members are destroyed in reverse order, settings first and search last, so the three rounds
    // put the active page at the end, in the middle and at the start of that sequence.
    for (int activePage = 0; activePage < 3; ++activePage) {
        std::vector<std::string> log;
        auto sheet = std::make_unique<OwningSheet>(log);
        ASSERT_TRUE(sheet->create());
        sheet->widget()->show();
        sheet->setActivePage(activePage);
        // Drops the entries from opening and switching; whatever is in the log afterwards was
        // written during destruction.
        log.clear();
        sheet.reset();
        EXPECT_EQ(log, std::vector<std::string>{}) << "active page " << activePage;
    }
}

// Differs from removePage, which activates a neighbour: a page that dies by itself leaves the
// sheet with no active page until one is chosen.
TEST_F(PropertySheetTest, APageDestroyedWhileAddedLeavesTheSheetWithoutItAndActivatesNoOther) {
    auto doomed = std::make_unique<RecordingPage>(143, "register", m_log);
    m_sheet.addPage(&m_search);
    m_sheet.addPage(doomed.get());
    m_sheet.create();
    m_sheet.setActivePage(1);
    m_log.clear();
    doomed.reset();
    EXPECT_EQ(m_log, std::vector<std::string>{});
    EXPECT_EQ(m_sheet.pageCount(), 1);
    EXPECT_EQ(m_sheet.activePage(), nullptr);
    EXPECT_EQ(m_sheet.tabBar()->count(), 1);
    ASSERT_TRUE(m_sheet.setActivePage(0)) << "the sheet goes on with the pages it has";
    EXPECT_EQ(m_sheet.activePage(), &m_search);
}

} // namespace
} // namespace falbrix
