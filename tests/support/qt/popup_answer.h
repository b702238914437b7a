// Answers the pop-up menu that opens next, as a user would with the keyboard, and tells what
// it showed.
#pragma once

#include <QString>

namespace falbrix::test {

struct PopupSeen {
    QString text; // the first item's
    bool enabled = false;
    bool opened = false;
};

// Once the next pop-up menu is open: notes its first item, then chooses that item (Down,
// Return) or closes the menu (Escape). seen must outlive the menu.
void answerNextPopup(PopupSeen& seen, bool choose);

} // namespace falbrix::test
