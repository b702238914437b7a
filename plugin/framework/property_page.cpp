/*
 * Makes the page's window as a child of its sheet, agrees to activation changes by default, and
 * takes a page that is destroyed while added off its sheet.
 */
#include "plugin/framework/property_page.h"

#include "plugin/framework/property_sheet.h"

namespace falbrix {

PropertyPage::PropertyPage(int templateId, const QString& caption)
    : DialogWindow(templateId), m_caption(caption) {}

PropertyPage::~PropertyPage() {
    if (m_sheet)
        m_sheet->detachPage(m_sheet->pageIndex(this));
}

bool PropertyPage::OnSetActive() {
    return true;
}
bool PropertyPage::OnKillActive() {
    return true;
}

bool PropertyPage::createPageWindow(QWidget* sheetWidget) {
    return createFromTemplate(sheetWidget, Qt::Widget);
}

} // namespace falbrix
