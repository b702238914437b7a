/*
 * Queues a zero timer that fires in the menu's own event loop, so answerNextPopup() must be called
 * before the menu opens, which blocks the caller. If no menu is up by then, the test fails and
 * seen.opened stays false.
 */
#include "tests/support/qt/popup_answer.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace falbrix::test {

void answerNextPopup(PopupSeen& seen, bool choose) {
    QTimer::singleShot(0, [&seen, choose] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(popup);
        seen.opened = true;
        seen.text = popup->actions().value(0)->text();
        seen.enabled = popup->actions().value(0)->isEnabled();
        if (choose) {
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        } else {
            QTest::keyClick(popup, Qt::Key_Escape);
        }
    });
}

} // namespace falbrix::test
