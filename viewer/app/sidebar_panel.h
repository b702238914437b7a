// Which panel of the sidebar shows beside a document's pages, if any.
#pragma once

namespace falbrix::app {

enum class SidebarPanel { None, Thumbnails, Outline };

} // namespace falbrix::app
