// The small modeless window with a progress bar that the contents page shows while it fills
// its tree. The bar always runs from 0 to 100 and shows the percentage of steps done.
#pragma once

#include "plugin/framework/dialog.h"

namespace falbrix {

class ProgressBar;

class ProgressDialog : public Dialog {
public:
    static constexpr int kTemplate = 137;
    static constexpr int kBar = 1068;

    // Makes the window at once, as a modeless dialog of the parent; the caption is the
    // language table's text 47.
    explicit ProgressDialog(const QString& caption, QWidget* parent = nullptr);

    // The number of steps the caller will make.
    void setTotal(int total) { m_total = total; }
    int total() const { return m_total; }
    // One step more: the bar goes to steps done x 100 / total (single precision, truncated).
    int step();
    ProgressBar* bar() const;

protected:
    bool OnInitDialog() override;

private:
    QString m_caption;
    int m_stepsDone = 0;
    int m_lower = 0;
    int m_total = 100;
};

} // namespace falbrix
