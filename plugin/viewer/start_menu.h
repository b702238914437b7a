// The "Falbrix" menu in the viewer's menu bar and its "&Start" item.
#pragma once

#include "plugin/viewer/plugin_state.h"
#include "plugin/viewer/viewer_host.h"

namespace falbrix {

inline constexpr const char* kMenuTitle = "Falbrix";
inline constexpr const char* kMenuName = "Quorix:Falbrix";
inline constexpr const char* kStartItemTitle = "&Start";
inline constexpr const char* kStartItemName = "Quorix:DocPDFContentGetContent";

// Adds the start item, running execute, to the plug-in's menu (made when the viewer has none of
// that name yet). Nothing when the viewer has no menu bar or no "AboutExtensions" menu, or
// refuses the menu or the item. Viewer calls are made unguarded: run it in a frame.
void addStartMenu(ViewerHost& host, PluginState& state, FalbrixExecuteProc execute);

} // namespace falbrix
