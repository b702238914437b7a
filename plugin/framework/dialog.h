// A dialog on a template, run modally (runModal returns when endDialog is called) or made
// modeless (it stays until it is destroyed).
#pragma once

#include "plugin/framework/dialog_window.h"

class QEventLoop;

namespace falbrix {

enum DialogResult { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

class Dialog : public DialogWindow {
public:
    using DialogWindow::DialogWindow;

    // Makes the window, runs it until endDialog and destroys it; returns endDialog's result,
    // or -1 when the window could not be made.
    int runModal(QWidget* parent = nullptr);
    // Makes the window, shown when its template says visible.
    bool createModeless(QWidget* parent = nullptr);
    // Makes the window without showing it, whatever its template says: a window shown and
    // hidden again at once would flash and take the activation on the way.
    bool createHidden(QWidget* parent = nullptr);
    // Ends a modal run with the result; a modeless dialog is destroyed.
    void endDialog(int result);
    bool isModal() const { return m_loop != nullptr; }

protected:
    // The frame the window gets: from the template's styles unless a dialog says otherwise.
    virtual Qt::WindowFlags windowFlags() const;

    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    bool OnKeyPress(QKeyEvent* event) override;

private:
    QEventLoop* m_loop = nullptr;
    bool m_ended = false;
    int m_result = 0;
};

} // namespace falbrix
