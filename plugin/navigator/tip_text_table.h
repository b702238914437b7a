// Which text of the language table a hover tip shows over a control of the navigator's
// active page.
#pragma once

#include <optional>

namespace falbrix {

enum class NavigatorPage { Search, Contents, Register, Settings };

struct TipPlace {
    NavigatorPage activePage = NavigatorPage::Settings;
    int controlId = 0; // the control under the cursor; 0 for none
    // The cursor in client coordinates of the active page (not of the control).
    int x = 0;
    int y = 0;
    // The contents page has an item chosen by a click or a right click.
    bool contentsItemChosen = false;
};

// The text number of the tip for that place; none where no tip is shown.
std::optional<int> tipTextNumber(const TipPlace& place);

} // namespace falbrix
