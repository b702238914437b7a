// The small floating window with "<<" and ">>" (dialog 162) that steps through the hit rows of
// the search page's result list, opening each as a click on it would.
#pragma once

#include "dialog.h"

namespace falbrix {

class CSearchCtrlPage;
class Plugin;

class CHitStepBar : public Dialog {
public:
    static constexpr int kTemplate = 162;
    static constexpr int kBack = 1083;
    static constexpr int kForward = 1016;

    CHitStepBar(Plugin& plugin, CSearchCtrlPage* searchPage);

    void StepForward();
    void StepBack();

private:
    Plugin& m_plugin;
    CSearchCtrlPage* m_searchPage;
};

} // namespace falbrix
