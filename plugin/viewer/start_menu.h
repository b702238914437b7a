// The "Falbrix" menu in the viewer's menu bar, its "&Start" item and its new collection item.
#pragma once

#include "plugin/viewer/plugin_state.h"
#include "plugin/viewer/viewer_host.h"

#include <string>

namespace falbrix {

inline constexpr const char* kMenuTitle = "Falbrix";
inline constexpr const char* kMenuName = "Quorix:Falbrix";
inline constexpr const char* kStartItemTitle = "&Start";
inline constexpr const char* kStartItemName = "Quorix:DocPDFContentGetContent";
inline constexpr const char* kNewCollectionItemName = "Quorix:NewCollection";
// The language table's text for the new collection item, and the item's title when the
// language files give none, so that the item is never blank (Windows-1252).
inline constexpr int kNewCollectionItemText = 1;
inline constexpr const char* kNewCollectionItemFallback = "&New collection\x85";

struct MenuProcedures {
    FalbrixExecuteProc start;
    FalbrixExecuteProc newCollection;
};

// Adds the start item and below it the new collection item (titled newCollectionTitle) to the
// plug-in's menu (made when the viewer has none of that name yet). Nothing when the viewer has
// no menu bar or no "AboutExtensions" menu, or refuses the menu or the start item. Viewer calls
// are made unguarded: run it in a frame.
void addStartMenu(ViewerHost& host, PluginState& state, const MenuProcedures& procedures,
                  const std::string& newCollectionTitle);

} // namespace falbrix
