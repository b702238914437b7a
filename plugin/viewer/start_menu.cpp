#include "plugin/viewer/start_menu.h"

namespace falbrix {

namespace {

// The item made, its execute procedure set and added at the menu's end; nullptr when refused.
FalbrixMenuItem addItem(ViewerHost& host, FalbrixMenu menu, const char* title, const char* name,
                        FalbrixExtensionId extension, FalbrixExecuteProc execute) {
    const FalbrixMenuItem item = host.NewMenuItem(title, name, extension);
    if (item == nullptr) {
        return nullptr;
    }
    host.SetMenuItemExecuteProc(
        item, host.CreateCallback(extension, reinterpret_cast<FalbrixProc>(execute)), nullptr);
    host.AddMenuItem(menu, item, FALBRIX_MENU_POSITION_LAST);
    return item;
}

} // namespace

void addStartMenu(ViewerHost& host, PluginState& state, const MenuProcedures& procedures,
                  const std::string& newCollectionTitle) {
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
    state.startItem =
        addItem(host, menu, kStartItemTitle, kStartItemName, state.extension, procedures.start);
    if (state.startItem == nullptr) {
        return;
    }
    state.newCollectionItem =
        addItem(host, menu, newCollectionTitle.c_str(), kNewCollectionItemName, state.extension,
                procedures.newCollection);
}

} // namespace falbrix
