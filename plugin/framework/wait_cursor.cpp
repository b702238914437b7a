#include "plugin/framework/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace falbrix {

WaitCursor::WaitCursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

} // namespace falbrix
