// The real navigator, started through the viewer's "&Start" item on a fake viewer, in a
// settings folder of its own. Hover tips read a cursor and a clock the test moves; message boxes
// are answered and written down instead of shown.
#pragma once

#include "plugin/framework/combo_box.h"
#include "plugin/framework/message_box.h"
#include "plugin/navigator/ui/navigator_window.h"
#include "plugin/viewer/start_menu.h"
#include "tests/plugin/collection_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QTabBar>
#include <QTest>

#include <memory>
#include <vector>

namespace falbrix::testing {

// The navigator's timer reads the clock once a tick, and so does a tip's while one shows.
struct CursorAndClock {
    QPoint cursor{0, 0};
    std::uint32_t now = 1000;
    int clockReads = 0;
};

class NavigatorTest : public CollectionsTest {
protected:
    NavigatorTest() {
        installNavigatorWindow(TipEnvironment{[fake = m_fake] { return fake->cursor; },
                                              [fake = m_fake] {
                                                  ++fake->clockReads;
                                                  return fake->now;
                                              }});
        setMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            m_messages.push_back(request);
            return int{IdOk};
        });
    }
    ~NavigatorTest() override {
        setMessageBoxAnswerer({});
        Plugin::installNavigatorFactory(nullptr);
    }

    void start() { ASSERT_TRUE(m_viewer.choose(kStartItemName)); }
    NavigatorWindow& navigator() {
        return dynamic_cast<NavigatorWindow&>(*plugin().state.navigator);
    }
    CAllControlsSheet& sheet() { return navigator().sheet(); }
    QWidget* window() { return sheet().widget(); }

    // Waits until the navigator counted that many timer ticks; generous, for a sanitizer build
    // on a busy machine.
    bool waitForTicks(int ticks) {
        return QTest::qWaitFor([&] { return sheet().tickCount() >= ticks; }, 30000);
    }
    // Starts on a settings file that lists one collection, "Sammlung"; true once the fifth tick
    // applied it.
    bool startWithOneCollection() {
        writeCollectionList({{"Sammlung", writeCollection("sammlung")}});
        loadPluginInSettingsFolder();
        start();
        return waitForTicks(CAllControlsSheet::kApplyTick);
    }
    // A few more ticks see what the clock and the cursor say now, however slowly they come.
    void letTicksPass() {
        const int before = m_fake->clockReads;
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_fake->clockReads >= before + 3; }, 30000));
    }

    std::vector<QString> tabTexts() {
        std::vector<QString> texts;
        for (int i = 0; i < sheet().tabBar()->count(); ++i)
            texts.push_back(sheet().tabBar()->tabText(i));
        return texts;
    }
    void clickTab(int index) {
        QTabBar* tabs = sheet().tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    QWidget* settingsControl(int id) { return sheet().settingsPage().item(id); }
    void clickApply() { QTest::mouseClick(settingsControl(CConfCtrlPage::kApply), Qt::LeftButton); }
    // Opens the box's list and clicks the entry of that text.
    static void pick(QWidget* control, const QString& text) {
        auto* box = qobject_cast<ComboBox*>(control);
        ASSERT_NE(box, nullptr);
        const int index = box->findStringExact(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QRect entry = list->visualRect(list->model()->index(index, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        QTest::qWait(1); // the list-closed notification is queued behind the pick
    }
    void activate() {
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }
    void moveCursor(QPoint global) { m_fake->cursor = global; }
    void advanceClock(std::uint32_t milliseconds) { m_fake->now += milliseconds; }

    std::vector<MessageBoxRequest> m_messages;

private:
    std::shared_ptr<CursorAndClock> m_fake = std::make_shared<CursorAndClock>();
};

} // namespace falbrix::testing
