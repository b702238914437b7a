#include "register_page.h"

#include "language_text.h"
#include "plugin.h"

namespace falbrix {

CRegCtrl::CRegCtrl(Plugin& plugin)
    : PropertyPage(kTemplate, languageText(plugin.language, 29)), m_plugin(plugin) {}

void CRegCtrl::onNavigatorClose() {}

} // namespace falbrix
