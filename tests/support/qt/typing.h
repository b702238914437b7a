// Typing into a window in a test, as the keyboard does.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace falbrix::testing {

// Each character as a key press with its text, also those beyond ASCII, which QTest's own
// typing does not know.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace falbrix::testing
