// The navigator window as "&Start" opens it: its pages before and after a collection opens,
// the automatic apply, resizing, hover tips, and the close and unload sequences.
#include "navigator_fixture.h"
#include "screenshot.h"

#include <QPointer>

namespace falbrix::testing {
namespace {

// The German tab caption; the tests below compare the whole tab list against it, so a further tab
// would fail them too.
const QString kSettingsTab = QStringLiteral("Einstellungen");

// Gives UTF-8 bytes, as QString::toStdString encodes them; for the ASCII title compared below
// these are the same as in Latin-1.
std::string latin1(const QString& text) {
    return text.toStdString();
}

// With an empty collection list, only the settings page may appear, both right after the start and
// after the timer has run its full number of ticks.
TEST_F(NavigatorTest, StartShowsTheSettingsPageAloneAtItsPlace) {
    writeCollectionList({});
    loadPluginInSettingsFolder();
    start();
    ASSERT_TRUE(plugin().state.navigatorOpen);
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->pos(), NavigatorWindow::kPlace);
    EXPECT_EQ(window()->size(), NavigatorWindow::kSize);
    EXPECT_EQ(latin1(window()->windowTitle()), "Falbrix Navigator");
    EXPECT_FALSE(window()->windowIcon().isNull());
    EXPECT_EQ(tabTexts(), std::vector<QString>{kSettingsTab});
    EXPECT_EQ(sheet().activePage(), &sheet().settingsPage());
    EXPECT_EQ(m_viewer.modelessWindows, std::vector<FalbrixWindow>{navigator().window()});
    // The handle given to the viewer is the address of the Qt widget itself, so casting it back
    // must yield the same window.
    EXPECT_EQ(reinterpret_cast<QWidget*>(navigator().window()), window());
    ASSERT_NE(navigator().stepBar(), nullptr);
    ASSERT_TRUE(navigator().stepBar()->hasWindow());
    EXPECT_FALSE(navigator().stepBar()->widget()->isVisible());
    test::saveScreenshot(window(), QStringLiteral("navigator_started_de"));

    // Without a collection nothing opens by itself.
    ASSERT_TRUE(waitForTicks(CAllControlsSheet::kMaximumTicks));
    // Checked only after kMaximumTicks, so a collection opened late, or a message about the
    // missing one, would show up here.
    EXPECT_EQ(tabTexts(), std::vector<QString>{kSettingsTab});
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(NavigatorTest, StartCloseStartMakesANewNavigatorAndBarAndTheOldBarGoes) {
    const std::string collection = writeCollection("sammlung");
    writeCollectionList({{"Sammlung", collection}});
    loadPluginInSettingsFolder();
    start();
    // The collection opens from the timer, not within start(), so the test has to wait for the
    // apply tick before there is an open data set to close.
    ASSERT_TRUE(waitForTicks(CAllControlsSheet::kApplyTick));
    ASSERT_TRUE(plugin().collection.dataSet.isOpen());
    // Set beforehand so that the empty markWords() after the close proves a reset; without this
    // line the check could pass on words never set.
    plugin().marking.setMarkWords("hafen ");
    // A QPointer turns null when its widget is destroyed, which lets the checks below tell a
    // hidden window from a deleted one.
    const QPointer<QWidget> firstWindow = window();
    const QPointer<QWidget> firstBar = navigator().stepBar()->widget();

    // The window's close button.
    firstWindow->close();
    EXPECT_FALSE(plugin().state.navigatorOpen);
    EXPECT_FALSE(sheet().hasWindow());
    EXPECT_EQ(sheet().tickCount(), 0);
    EXPECT_FALSE(plugin().collection.dataSet.isOpen()) << "closing closes the data set";
    EXPECT_FALSE(plugin().marking.markWords().has_value());
    EXPECT_TRUE(m_viewer.pageDrawnProcs.empty());
    // Closing only hides the bar: the widget must still exist here, and it goes with the next
    // start().
    ASSERT_TRUE(firstBar);
    EXPECT_FALSE(firstBar->isVisible()) << "the bar is hidden with the navigator";
    // The count is already 0 at this point; a timer still running would raise it during the wait.
    const int ticks = sheet().tickCount();
    QTest::qWait(150);
    EXPECT_EQ(sheet().tickCount(), ticks) << "the timer stopped";

    start();
    EXPECT_EQ(plugin().state.startCount, 2);
    EXPECT_FALSE(firstBar) << "the old bar is destroyed before the new one is made";
    EXPECT_FALSE(firstWindow);
    ASSERT_NE(navigator().stepBar(), nullptr);
    EXPECT_FALSE(navigator().stepBar()->widget()->isVisible());
    EXPECT_EQ(tabTexts(), std::vector<QString>{kSettingsTab}) << "the settings page alone";
    EXPECT_EQ(m_viewer.modelessWindows.back(), navigator().window());
}

// No close comes first, so the unload itself has to close the data set and withdraw the window and
// the page procedure from the viewer.
TEST_F(NavigatorTest, UnloadWhileOpenClosesTheNavigator) {
    const std::string collection = writeCollection("sammlung");
    writeCollectionList({{"Sammlung", collection}});
    loadPluginInSettingsFolder();
    start();
    ASSERT_TRUE(waitForTicks(CAllControlsSheet::kApplyTick));
    const QPointer<QWidget> shown = window();
    const QPointer<QWidget> bar = navigator().stepBar()->widget();
    m_viewer.unload();
    EXPECT_FALSE(plugin().state.navigatorOpen);
    EXPECT_FALSE(plugin().collection.dataSet.isOpen());
    EXPECT_TRUE(m_viewer.modelessWindows.empty());
    EXPECT_TRUE(m_viewer.pageDrawnProcs.empty());
    // Either outcome passes, destroyed or merely hidden; the null test comes first so that a
    // deleted window is not dereferenced.
    EXPECT_TRUE(!shown || !shown->isVisible());
    EXPECT_FALSE(bar) << "the windows go with the unload";
}

TEST_F(NavigatorTest, UnloadAfterCloseWithdrawsTheClosedWindowOnly) {
    writeCollectionList({});
    loadPluginInSettingsFolder();
    start();
    window()->close();
    m_viewer.unload();
    EXPECT_EQ(m_viewer.callsNamed("UnregisterModelessWindow").size(), 1u);
    // The count covers close and unload together: the close already withdrew the procedure, so a
    // second close sequence at unload would make it 2.
    EXPECT_EQ(m_viewer.callCount("UnregisterPageDrawnProc"), 1) << "no second close sequence";
    EXPECT_TRUE(m_viewer.modelessWindows.empty());
    EXPECT_EQ(plugin().state.navigator, nullptr);
}

} // namespace
} // namespace falbrix::testing
