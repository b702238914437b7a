#include "contents_page.h"

#include "language_text.h"
#include "plugin.h"

namespace falbrix {

CNavCtrl::CNavCtrl(Plugin& plugin)
    : PropertyPage(kTemplate, languageText(plugin.language, 26)), m_plugin(plugin) {}

void CNavCtrl::clearContents() {
    m_selectedItem = nullptr;
    m_plugin.records.contentsSelection = ContentsSelection{};
}

} // namespace falbrix
