#include "plugin/navigation/ui/register_page.h"

#include "plugin/framework/simple_controls.h"
#include "plugin/settings/ui/language_text.h"

#include <QVBoxLayout>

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
    showWhetherThereIsARegister();
    return true;
}

void CRegCtrl::showWhetherThereIsARegister() {
    OutlineTree* outline = tree();
    if (!outline || holdsKeywords(m_context.collection.data.shards()))
        return;
    // Said where the register would be, so that an empty page does not look like a fault.
    QWidget* area = outline->viewport();
    auto* note = new StaticText(languageText(m_context.language, kNoRegisterText), area);
    note->setObjectName(QStringLiteral("noRegister"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(area);
    layout->addWidget(note);
    layout->addStretch();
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
