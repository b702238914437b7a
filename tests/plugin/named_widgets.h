// The module's windows in the real viewer, found by the names the framework gives them:
// "dialog<N>" for a window of template N, its control number for each control.
#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

namespace falbrix::testing {

// The widget of that name in any top-level window of the application, or nullptr.
inline QWidget* findWidget(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name)
            return top;
        if (QWidget* found = top->findChild<QWidget*>(name))
            return found;
    }
    return nullptr;
}

} // namespace falbrix::testing
