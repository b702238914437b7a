// Running a modal dialog in a test: the test's actions run once its window is up.
#pragma once

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace falbrix::testing {

// Runs the actions once the modal window of the dialog is up; a run the actions did not end is
// ended with Escape. Returns the dialog's result.
template <class ModalDialog>
int runModalWith(ModalDialog& dialog, std::function<void(QWidget* window)> actions) {
    QTimer::singleShot(0, [&dialog, actions] {
        const QPointer<QWidget> window = dialog.widget();
        if (!window)
            return;
        window->activateWindow(); // as a newly shown dialog is, so that focus moves count
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        actions(window);
        QTimer::singleShot(0, [window] {
            if (window && window->isVisible())
                QTest::keyClick(window, Qt::Key_Escape);
        });
    });
    return dialog.runModal();
}

} // namespace falbrix::testing
