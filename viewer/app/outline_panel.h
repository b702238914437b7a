// The document's outline, a panel of the sidebar: an entry clicked goes to its place, and the
// entry of the page shown is selected as the reader moves on. The outline is read only while
// the panel shows.
#pragma once

#include "viewer/pdf/pdf_document.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace falbrix::app {

class DocumentWindow;

class OutlinePanel : public QWidget {
    Q_OBJECT
public:
    explicit OutlinePanel(QWidget* parent = nullptr);

    // The document whose outline is shown (nullptr: none).
    void setDocument(DocumentWindow* document);
    QTreeWidget* tree() const { return m_tree; }

signals:
    // The user chose an entry that goes somewhere in the document.
    void destinationChosen(const pdf::PdfDestination& destination);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillIfShown();
    void addEntries(const std::vector<pdf::PdfOutlineEntry>& entries);
    // A last row, and a warning naming the file, when the outline was read only in part.
    void sayWhatIsLeftOut(const OutlineCut& cut);
    void followPage(int page);
    void choose(QTreeWidgetItem* item);

    QTreeWidget* m_tree;
    QPointer<DocumentWindow> m_document;
    // Filled for this document; empty until the sidebar is first shown with it.
    QPointer<DocumentWindow> m_filledFor;
    QMetaObject::Connection m_pageConnection;
    // Each item with its destination, in the outline's order.
    std::vector<std::pair<QTreeWidgetItem*, pdf::PdfDestination>> m_entries;
};

} // namespace falbrix::app
