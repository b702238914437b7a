/*
 * Sets the bar up on its dialog template, borrowing the plug-in and the search page without owning
 * them.
 */
#include "hit_step_bar.h"

#include "plugin.h"
#include "search_page.h"

namespace falbrix {

CHitStepBar::CHitStepBar(Plugin& plugin, CSearchCtrlPage* searchPage)
    : Dialog(kTemplate), m_plugin(plugin), m_searchPage(searchPage) {}

void CHitStepBar::StepForward() {}
void CHitStepBar::StepBack() {}

} // namespace falbrix
