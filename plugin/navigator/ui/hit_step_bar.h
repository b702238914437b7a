// The small floating window with "<<" and ">>" (dialog 162) that steps through the hit rows of
// the search page's result list, opening each as a click on it would; the page makes the steps. A
// tool window with a caption strip of its own and no buttons in it; clicking it leaves the keyboard
// where it was.
#pragma once

#include "plugin/framework/dialog.h"

namespace falbrix {

class CSearchCtrlPage;

class CHitStepBar : public Dialog {
public:
    static constexpr int kTemplate = 162;
    static constexpr int kBack = 1083;
    static constexpr int kForward = 1016;
    static constexpr int kBackBitmap = 531;
    static constexpr int kForwardBitmap = 530;

    explicit CHitStepBar(CSearchCtrlPage* searchPage);

    // To the next row, on over document rows to the next hit or word row (or the last row).
    void StepForward();
    // To the row before, on over document rows to the hit or word row before them (or row 0).
    void StepBack();

protected:
    Qt::WindowFlags windowFlags() const override;
    void BindNotifications() override;
    bool OnInitDialog() override;
    void OnPaint(QPainter& painter) override;

private:
    CSearchCtrlPage* m_searchPage;
};

} // namespace falbrix
