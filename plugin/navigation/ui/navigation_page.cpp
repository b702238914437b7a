/*
 * Connects a page's tree control to the view and the click handlers that derived pages use.
 * BindNotifications has to run before prepareTree, which reaches the tree through m_view and
 * otherwise sets only the label and the activation.
 */
#include "plugin/navigation/ui/navigation_page.h"

#include "plugin/settings/ui/language_text.h"

namespace falbrix {

NavigationPage::NavigationPage(PageContext context, int templateId, int treeId, int labelId,
                               int captionText)
    : PropertyPage(templateId, languageText(context.language, captionText)), m_context(context),
      m_treeId(treeId), m_labelId(labelId) {
    // The factory makes the control an OutlineTree, the type BindNotifications asks for under the
    // same id.
    setControlFactory(treeId, [](QWidget* parent) { return new OutlineTree(parent); });
}

void NavigationPage::BindNotifications() {
    OutlineTree* outline = control<OutlineTree>(m_treeId);
    // Binding comes before the null test, so a missing control also replaces the tree bound
    // earlier.
    m_view.bind(outline);
    if (!outline)
        return;
    // With the tree as context object, Qt drops the connection when the tree is destroyed.
    QObject::connect(outline, &TreeControl::clickedAt, outline,
                     [this](const QPoint& point) { OnTreeClick(point); });
    QObject::connect(outline, &TreeControl::rightClickedAt, outline,
                     [this](const QPoint& point) { OnTreeRightClick(point); });
}

void NavigationPage::OnTreeRightClick(const QPoint&) {}

void NavigationPage::prepareTree(int labelText) {
    markActivated();
    setItemText(m_labelId, languageText(m_context.language, labelText));
    if (OutlineTree* outline = tree()) {
        outline->attachIcons(std::make_unique<NavigationIcons>());
        outline->deleteAllItems();
    }
}

void NavigationPage::markActivated() {
    m_context.activation.pageActivated(this);
}

void NavigationPage::openDocumentAt(int32_t documentIndex, int32_t page) {
    m_context.documents.OpenAtHit(
        documentIndex, m_context.collection.documentPath(static_cast<uint32_t>(documentIndex)),
        page);
}

void NavigationPage::OnSize(int width, int height) {
    // A page of 300 by 400 gives a tree of 280 by 360.
    if (OutlineTree* outline = tree())
        outline->resize(width - 20, height - 40);
}

} // namespace falbrix
