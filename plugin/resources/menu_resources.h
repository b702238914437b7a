// Menu resources: pop-ups with numbered commands.
#pragma once

#include <QString>
#include <vector>

namespace falbrix {

struct MenuItemResource {
    int command = 0;
    QString text;
};

struct PopupResource {
    QString text;
    std::vector<MenuItemResource> items;
};

struct MenuResource {
    std::vector<PopupResource> popups;
};

// Menu 126 (the contents page's context menu); nullptr for any other number.
const MenuResource* menuResource(int number);

} // namespace falbrix
