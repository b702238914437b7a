/*
 * Runs a template window modally inside a local event loop, or modeless until it is destroyed.
 * m_loop is set only during runModal and so tells the two apart: endDialog quits the loop if there
 * is one and otherwise destroys the window, and the close and Escape handlers branch on it too.
 */
#include "plugin/framework/dialog.h"

#include <QEventLoop>
#include <QKeyEvent>

namespace falbrix {

Qt::WindowFlags Dialog::windowFlags() const {
    const unsigned style = dialogTemplate().style;
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (style & DialogStyle::Caption)
        flags |= Qt::WindowTitleHint;
    if (style & DialogStyle::SystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

int Dialog::runModal(QWidget* parent) {
    m_ended = false;
    m_result = -1;
    QEventLoop loop;
    // Set before the window is made, so that OnInitDialog already finds the dialog modal and may
    // call endDialog.
    m_loop = &loop;
    if (createFromTemplate(parent, windowFlags())) {
        widget()->setWindowModality(Qt::ApplicationModal);
        // quit does nothing to a loop that is not running yet, so a dialog ended in OnInitDialog
        // has to skip exec, which would otherwise wait for another endDialog.
        if (!m_ended) {
            widget()->show();
            loop.exec();
        }
    }
    m_loop = nullptr;
    destroyWindow();
    return m_result;
}

bool Dialog::createModeless(QWidget* parent) {
    if (!createFromTemplate(parent, windowFlags()))
        return false;
    if (dialogTemplate().style & DialogStyle::Visible)
        widget()->show();
    return true;
}

bool Dialog::createHidden(QWidget* parent) {
    return createFromTemplate(parent, windowFlags());
}

void Dialog::endDialog(int result) {
    m_result = result;
    m_ended = true;
    if (m_loop)
        m_loop->quit();
    else
        destroyWindow();
}

void Dialog::OnOK() {
    endDialog(IdOk);
}
void Dialog::OnCancel() {
    endDialog(IdCancel);
}

void Dialog::OnClose() {
    if (isModal())
        OnCancel();
    else
        destroyWindow();
}

bool Dialog::OnKeyPress(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && isModal()) {
        OnCancel();
        return true;
    }
    return DialogWindow::OnKeyPress(event);
}

} // namespace falbrix
