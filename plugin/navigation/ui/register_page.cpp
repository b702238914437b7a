#include "plugin/navigation/ui/register_page.h"

namespace falbrix {

CRegCtrl::CRegCtrl(PageContext context, const ContentsSelection& selection)
    : NavigationPage(context, kTemplate, kTree, kLabel, 29), m_selection(selection),
      m_register(m_view,
                 [this](int32_t document, int32_t page) { openDocumentAt(document, page); }) {}

bool CRegCtrl::OnInitDialog() {
    prepareTree(64);
    // The new window's tree is empty: the next activation builds for whatever is chosen then,
    // also when the page comes back for another collection.
    m_register.reset();
    return true;
}

bool CRegCtrl::OnSetActive() {
    markActivated();
    m_register.activate(m_context.collection.data.shards(), m_selection);
    return NavigationPage::OnSetActive();
}

void CRegCtrl::onNavigatorClose() {
    m_register.reset();
}

void CRegCtrl::OnTreeClick(const QPoint& point) {
    if (OutlineTree* outline = tree())
        m_register.click(outline->hitTest(point));
}

} // namespace falbrix
