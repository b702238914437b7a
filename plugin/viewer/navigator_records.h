// What the navigator's windows tell each other beyond their own state.
#pragma once

#include "plugin/navigation/contents_selection.h"

namespace falbrix {

class DialogWindow; // a window of the framework; only compared by address here

struct NavigatorRecords {
    // The navigator page or page dialog last initialised or activated; hover tips show only
    // while it is the active page.
    const DialogWindow* lastActivatedPage = nullptr;
    // A result row was opened from the search page's list; the stepping bar steps only then.
    bool resultOpened = false;
    ContentsSelection contentsSelection;
};

} // namespace falbrix
