// The small modeless window with a progress bar that the contents page shows while it fills
// its tree. The bar always runs from 0 to 100 and shows the percentage of steps done. Indexing
// shows the same window with a line of text below the bar and a Cancel button (dialog 144).
#pragma once

#include "plugin/framework/dialog.h"

#include <functional>

namespace falbrix {

class ProgressBar;

class ProgressDialog : public Dialog {
public:
    static constexpr int kTemplate = 137;
    static constexpr int kCancellableTemplate = 144;
    static constexpr int kBar = 1068;
    static constexpr int kStatus = 1069; // dialog 144: the line below the bar

    // Makes the window at once, as a modeless dialog of the parent, from dialog 137 or 144.
    explicit ProgressDialog(const QString& caption, QWidget* parent = nullptr,
                            int templateId = kTemplate);

    // The number of steps the caller will make.
    void setTotal(int total) { m_total = total; }
    int total() const { return m_total; }
    // One step more: the bar goes to steps done x 100 / total (single precision, truncated).
    int step();
    // The same for that many steps done.
    void setStepsDone(int stepsDone);
    ProgressBar* bar() const;

    // Dialog 144: the line below the bar, and what Cancel and closing the window do instead of
    // destroying it.
    void setStatus(const QString& text);
    void setCancelHandler(std::function<void()> cancel) { m_cancel = std::move(cancel); }

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnClose() override;

private:
    void showPosition();

    QString m_caption;
    std::function<void()> m_cancel;
    int m_stepsDone = 0;
    int m_lower = 0;
    int m_total = 100;
};

} // namespace falbrix
