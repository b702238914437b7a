#include "plugin/viewer/start_menu.h"

namespace falbrix {

void addStartMenu(ViewerHost& host, PluginState& state, FalbrixExecuteProc execute) {
    const FalbrixMenubar menubar = host.GetMenubar();
    if (menubar == nullptr) {
        return;
    }
    // Only a viewer with that menu is one the plug-in knows how to join.
    if (host.FindMenu(menubar, FALBRIX_ABOUT_EXTENSIONS_MENU) == nullptr) {
        return;
    }
    FalbrixMenu menu = host.FindMenu(menubar, kMenuName);
    if (menu == nullptr) {
        menu = host.NewMenu(kMenuTitle, kMenuName, state.extension);
        if (menu == nullptr) {
            return;
        }
        host.AddMenu(menubar, menu, FALBRIX_MENU_POSITION_LAST);
    }
    const FalbrixMenuItem item = host.NewMenuItem(kStartItemTitle, kStartItemName, state.extension);
    if (item == nullptr) {
        return;
    }
    state.startItem = item;
    host.SetMenuItemExecuteProc(
        item, host.CreateCallback(state.extension, reinterpret_cast<FalbrixProc>(execute)),
        nullptr);
    host.AddMenuItem(menu, item, FALBRIX_MENU_POSITION_LAST);
}

} // namespace falbrix
