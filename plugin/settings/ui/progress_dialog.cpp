#include "plugin/settings/ui/progress_dialog.h"

#include "plugin/framework/simple_controls.h"

#include <climits>
#include <cstdint>

namespace falbrix {

ProgressDialog::ProgressDialog(const QString& caption, QWidget* parent, int templateId)
    : Dialog(templateId), m_caption(caption) {
    createModeless(parent);
}

ProgressBar* ProgressDialog::bar() const {
    return control<ProgressBar>(kBar);
}

bool ProgressDialog::OnInitDialog() {
    // The range takes both bounds as 16-bit values; total is still 100 here, so the bar runs
    // over 0 to 100 whatever total the caller sets later.
    if (ProgressBar* progress = bar())
        progress->setRange(static_cast<std::uint16_t>(m_lower),
                           static_cast<std::uint16_t>(m_total));
    setTitle(m_caption);
    return true;
}

int ProgressDialog::step() {
    ++m_stepsDone;
    showPosition();
    return 0;
}

void ProgressDialog::setStepsDone(int stepsDone) {
    m_stepsDone = stepsDone;
    showPosition();
}

void ProgressDialog::showPosition() {
    const float percent = static_cast<float>(m_stepsDone) * 100.0f / static_cast<float>(m_total);
    // A total of 0 gives an infinite quotient; it is held to the int range (a full bar) instead
    // of being converted out of range.
    int position = 0;
    if (percent >= static_cast<float>(INT_MAX))
        position = INT_MAX;
    else if (percent <= static_cast<float>(INT_MIN))
        position = INT_MIN;
    else
        position = static_cast<int>(percent);
    if (ProgressBar* progress = bar())
        progress->setPosition(position);
}

void ProgressDialog::setStatus(const QString& text) {
    if (item(kStatus))
        setItemText(kStatus, text);
}

void ProgressDialog::OnCancel() {
    if (m_cancel)
        m_cancel();
    else
        Dialog::OnCancel();
}

void ProgressDialog::OnClose() {
    if (m_cancel)
        m_cancel();
    else
        Dialog::OnClose();
}

} // namespace falbrix
