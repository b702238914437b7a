/*
 * Shows a document's outline as a tree and keeps the selection in step with the page on view. A
 * new document and the panel's becoming visible both end in fillIfShown, which builds the tree at
 * most once in a row for one document. It records every entry's item and destination in m_entries,
 * which choose searches by item and followPage by page. While the panel is hidden the tree may
 * still belong to an earlier document, so followPage does nothing until m_filledFor and m_document
 * agree.
 */
#include "viewer/app/outline_panel.h"

#include "viewer/app/document_window.h"
#include "viewer/view/document_text.h"
#include "viewer/view/page_view.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace falbrix::app {

OutlinePanel::OutlinePanel(QWidget* parent) : QWidget(parent), m_tree(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("OutlinePanel"));
    m_tree->setObjectName(QStringLiteral("OutlineTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->header()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    // followPage changes the current item, which emits neither of these two signals, so following
    // the reader never sends the view anywhere.
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { choose(item); });
    connect(m_tree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { choose(item); });
}

void OutlinePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fillIfShown();
}

void OutlinePanel::setDocument(DocumentWindow* document) {
    if (document == m_document) {
        return;
    }
    // Otherwise page changes in the document left behind would go on moving the selection.
    disconnect(m_pageConnection);
    m_document = document;
    if (document) {
        m_pageConnection = connect(document->pageView(), &view::PageView::currentPageChanged, this,
                                   [this](int page) { followPage(page); });
    }
    fillIfShown();
}

void OutlinePanel::fillIfShown() {
    if (!isVisible() || m_filledFor == m_document) {
        return;
    }
    m_tree->clear();
    // The items are deleted by the clear above, so the pointers to them must go too.
    m_entries.clear();
    // Set before followPage is called below, which returns early unless the two agree.
    m_filledFor = m_document;
    if (!m_document) {
        return;
    }
    const pdf::PdfOutline& outline = m_document->text().outline();
    addEntries(outline.entries);
    if (m_entries.empty()) {
        auto* none = new QTreeWidgetItem(m_tree, {tr("This document has no outline.")});
        none->setFlags(Qt::NoItemFlags);
    }
    if (outline.cut.any()) {
        sayWhatIsLeftOut(outline.cut);
    }
    // The page view reports only changes, so the page already on show has to be looked up here.
    followPage(m_document->pageView()->currentPage());
}

void OutlinePanel::addEntries(const std::vector<pdf::PdfOutlineEntry>& entries) {
    // Level by level without recursion: the lists being added, each with its next entry and
    // the item its entries go below (nullptr: the top).
    struct OpenList {
        const std::vector<pdf::PdfOutlineEntry>* entries;
        size_t next;
        QTreeWidgetItem* parent;
    };
    std::vector<OpenList> open{{&entries, 0, nullptr}};
    while (!open.empty()) {
        OpenList& list = open.back();
        if (list.next == list.entries->size()) {
            open.pop_back();
            continue;
        }
        // The index moves on before any children are opened, so this list resumes after them: A
        // with child A1, then B, is added as A, A1, B. The push below may move the vector's
        // elements, so the reference to the open list must not be used after it.
        const pdf::PdfOutlineEntry& entry = (*list.entries)[list.next++];
        auto* item = list.parent ? new QTreeWidgetItem(list.parent, {entry.title})
                                 : new QTreeWidgetItem(m_tree, {entry.title});
        item->setToolTip(0, entry.title);
        m_entries.emplace_back(item, entry.destination);
        if (!entry.children.empty()) {
            open.push_back({&entry.children, 0, item});
        }
    }
}

void OutlinePanel::sayWhatIsLeftOut(const OutlineCut& cut) {
    QStringList parts;
    if (cut.tooDeep) {
        parts << tr("Entries deeper than %1 levels are left out.").arg(kDeepestOutlineLevel);
    }
    if (cut.tooMany) {
        parts << tr("Entries after the first %1 are left out.").arg(kMostOutlineEntries);
    }
    const QString text = parts.join(QLatin1Char(' '));
    auto* notice = new QTreeWidgetItem(m_tree, {text});
    notice->setFlags(Qt::NoItemFlags);
    qWarning("falbrix-viewer: %s: the outline is read in part: %s",
             qUtf8Printable(m_document->path()), qUtf8Printable(text));
}

// With entries for pages 0, 3, 3 and 7, page 5 picks the second entry for page 3, since an equal
// page replaces the earlier find. If the first of the two is already selected, the second loop
// keeps it. Entries with a negative page lead nowhere and are passed over by the first loop.
void OutlinePanel::followPage(int page) {
    if (m_filledFor != m_document || !m_document) {
        return;
    }
    // The entry of the latest page not after this one; of several there, the last in the
    // outline, the most particular. The selected one stays when it is one of them.
    QTreeWidgetItem* best = nullptr;
    int bestPage = -1;
    QTreeWidgetItem* selected = m_tree->currentItem();
    for (const auto& [item, destination] : m_entries) {
        if (destination.page >= 0 && destination.page <= page && destination.page >= bestPage) {
            bestPage = destination.page;
            best = item;
        }
    }
    for (const auto& [item, destination] : m_entries) {
        if (item == selected && destination.page == bestPage) {
            best = selected;
        }
    }
    if (!best) {
        m_tree->clearSelection();
        m_tree->setCurrentItem(nullptr);
        return;
    }
    if (best != selected) {
        m_tree->setCurrentItem(best);
    }
    // Scrolling also opens collapsed parents, so an entry deep in the tree comes into sight.
    m_tree->scrollToItem(best);
}

// Rows that only carry a message are not in m_entries, so choosing one does nothing.
void OutlinePanel::choose(QTreeWidgetItem* item) {
    for (const auto& [entry, destination] : m_entries) {
        if (entry == item && destination.page >= 0) {
            emit destinationChosen(destination);
            return;
        }
    }
}

} // namespace falbrix::app
