#include "property_page.h"
#include "property_sheet.h"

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
    RecordingPage(int templateId, std::string name, std::vector<std::string>& log)
        : PropertyPage(templateId, QString::fromStdString(name)), m_name(std::move(name)),
          m_log(log) {}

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
    std::vector<std::string>& m_log;
};

class TimedSheet : public PropertySheet {
public:
    using PropertySheet::PropertySheet;
    std::vector<int> ticks;

protected:
    void OnTimer(int number) override { ticks.push_back(number); }
};

class PropertySheetTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    RecordingPage search{140, "search", log};
    RecordingPage contents{141, "contents", log};
    RecordingPage settings{136, "settings", log};
    TimedSheet sheet{QStringLiteral("Suchmaske")};
};

TEST_F(PropertySheetTest, PageWindowIsMadeOnFirstShowingOnly) {
    sheet.addPage(&search);
    sheet.addPage(&contents);
    EXPECT_TRUE(log.empty()) << "adding a page makes no window";
    ASSERT_TRUE(sheet.create());
    EXPECT_EQ(log, (std::vector<std::string>{"search.init", "search.set"}));
    EXPECT_FALSE(contents.hasWindow());

    log.clear();
    ASSERT_TRUE(sheet.setActivePage(1));
    EXPECT_EQ(log, (std::vector<std::string>{"search.kill", "contents.init", "contents.set"}));
    log.clear();
    ASSERT_TRUE(sheet.setActivePage(0));
    EXPECT_EQ(log, (std::vector<std::string>{"contents.kill", "search.set"}))
        << "a page shown before keeps its window";
    EXPECT_EQ(search.initCount, 1);
}

TEST_F(PropertySheetTest, RemovingDestroysTheWindowAndAddingAgainRunsInitAgain) {
    sheet.addPage(&settings);
    sheet.create();
    ASSERT_EQ(settings.initCount, 1);
    QWidget* firstWindow = settings.widget();

    sheet.removePage(&settings);
    EXPECT_FALSE(settings.hasWindow());
    EXPECT_EQ(settings.item(1038), nullptr);
    EXPECT_EQ(sheet.pageCount(), 0);
    EXPECT_EQ(sheet.activePage(), nullptr);

    // The navigator's order when a collection opens: four pages, page 3 and then page 1 active.
    sheet.addPage(&search);
    sheet.addPage(&contents);
    sheet.addPage(&settings);
    log.clear();
    sheet.setActivePage(2);
    sheet.setActivePage(1);
    EXPECT_EQ(settings.initCount, 2);
    EXPECT_NE(settings.widget(), firstWindow);
    EXPECT_NE(settings.item(1038), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"settings.init", "settings.set", "settings.kill",
                                             "contents.init", "contents.set"}));
    EXPECT_EQ(sheet.activePage(), &contents);
    EXPECT_EQ(sheet.tabBar()->count(), 3);
    EXPECT_EQ(sheet.tabBar()->currentIndex(), 1);
    EXPECT_EQ(sheet.tabBar()->tabText(2), QStringLiteral("settings"));
}

TEST_F(PropertySheetTest, RemovingTheActivePageActivatesTheOneAtItsPosition) {
    sheet.addPage(&search);
    sheet.addPage(&contents);
    sheet.addPage(&settings);
    sheet.setActivePage(1);
    sheet.create();
    EXPECT_EQ(sheet.activePage(), &contents) << "the start page named before creation";
    sheet.removePage(1);
    EXPECT_EQ(sheet.activePage(), &settings);
    sheet.removePage(&settings);
    EXPECT_EQ(sheet.activePage(), &search);
}

TEST_F(PropertySheetTest, APageRefusingToLeaveStaysActive) {
    sheet.addPage(&search);
    sheet.addPage(&contents);
    sheet.create();
    search.refuseKill = true;
    EXPECT_FALSE(sheet.setActivePage(1));
    EXPECT_EQ(sheet.activePage(), &search);
    EXPECT_EQ(sheet.tabBar()->currentIndex(), 0);
    EXPECT_FALSE(contents.hasWindow());
}

TEST_F(PropertySheetTest, ClickingATabActivatesItsPage) {
    sheet.addPage(&search);
    sheet.addPage(&contents);
    sheet.create();
    sheet.tabBar()->setCurrentIndex(1);
    EXPECT_EQ(sheet.activePage(), &contents);
    EXPECT_TRUE(contents.widget()->isVisibleTo(sheet.widget()));
    EXPECT_FALSE(search.widget()->isVisibleTo(sheet.widget()));
}

TEST_F(PropertySheetTest, ActivePageFillsThePageAreaAfterResizing) {
    sheet.addPage(&search);
    sheet.create();
    sheet.widget()->show();
    sheet.widget()->resize(600, 500);
    const QRect page = search.widget()->geometry();
    EXPECT_EQ(page.right() + 1, 600 - 14);
    EXPECT_EQ(page.bottom() + 1, 500 - 14);
    EXPECT_EQ(sheet.tabControl()->geometry(), QRect(7, 7, 600 - 14, 500 - 14));
}

TEST_F(PropertySheetTest, TimersTickByNumberUntilKilled) {
    sheet.addPage(&search);
    sheet.create();
    ASSERT_TRUE(sheet.setTimer(1, 10));
    ASSERT_TRUE(sheet.setTimer(7, 10));
    QTest::qWait(60);
    EXPECT_NE(std::count(sheet.ticks.begin(), sheet.ticks.end(), 1), 0);
    EXPECT_NE(std::count(sheet.ticks.begin(), sheet.ticks.end(), 7), 0);
    EXPECT_TRUE(sheet.killTimer(1));
    EXPECT_FALSE(sheet.killTimer(1));
    sheet.ticks.clear();
    QTest::qWait(60);
    EXPECT_EQ(std::count(sheet.ticks.begin(), sheet.ticks.end(), 1), 0);
    EXPECT_NE(std::count(sheet.ticks.begin(), sheet.ticks.end(), 7), 0);
}

TEST_F(PropertySheetTest, AWindowThatDestroysItselfInItsOwnHandlerIsSafe) {
    sheet.addPage(&search);
    sheet.addPage(&settings);
    sheet.create();
    // The settings page's apply removes pages from inside a click on one of its buttons.
    QObject::connect(search.control<QAbstractButton>(1031), &QAbstractButton::clicked,
                     [&] { sheet.removePage(&search); });
    search.control<QAbstractButton>(1031)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(search.hasWindow());
    EXPECT_EQ(sheet.activePage(), &settings);
}

// A sheet that owns its pages as members, as the navigator does: they are destroyed one by one
// before the sheet itself, while its window is still open.
class OwningSheet : public PropertySheet {
public:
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
    for (int activePage = 0; activePage < 3; ++activePage) {
        std::vector<std::string> log;
        auto sheet = std::make_unique<OwningSheet>(log);
        ASSERT_TRUE(sheet->create());
        sheet->widget()->show();
        sheet->setActivePage(activePage);
        log.clear();
        sheet.reset();
        EXPECT_EQ(log, std::vector<std::string>{}) << "active page " << activePage;
    }
}

TEST_F(PropertySheetTest, APageDestroyedWhileAddedLeavesTheSheetWithoutItAndActivatesNoOther) {
    auto doomed = std::make_unique<RecordingPage>(143, "register", log);
    sheet.addPage(&search);
    sheet.addPage(doomed.get());
    sheet.create();
    sheet.setActivePage(1);
    log.clear();
    doomed.reset();
    EXPECT_EQ(log, std::vector<std::string>{});
    EXPECT_EQ(sheet.pageCount(), 1);
    EXPECT_EQ(sheet.activePage(), nullptr);
    EXPECT_EQ(sheet.tabBar()->count(), 1);
    ASSERT_TRUE(sheet.setActivePage(0)) << "the sheet goes on with the pages it has";
    EXPECT_EQ(sheet.activePage(), &search);
}

} // namespace
} // namespace falbrix
