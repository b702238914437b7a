// The sidebar beside the pages, with two panels: the pages' thumbnails and the outline. F9 and
// the toolbar show and hide it; it opens on the panel last chosen for the document, else on the
// outline when the document has one, else on the thumbnails.
#pragma once

#include "viewer/app/sidebar_panel.h"
#include "viewer/pdf/pdf_document.h"

#include <QDockWidget>
#include <QPointer>

class QTabWidget;

namespace falbrix::view {
class ThumbnailStrip;
}

namespace falbrix::app {

class DocumentWindow;
class OutlinePanel;

class Sidebar : public QDockWidget {
    Q_OBJECT
public:
    explicit Sidebar(QWidget* parent = nullptr);

    // The document whose pages and outline it shows (nullptr: none).
    void setDocument(DocumentWindow* document);
    // The panel shown, None when the sidebar is hidden.
    SidebarPanel panel() const;
    void showPanel(SidebarPanel panel);
    // Shows it on the panel for the document, or hides it.
    void toggle();
    OutlinePanel* outline() const { return m_outline; }
    view::ThumbnailStrip* thumbnails() const { return m_thumbnails; }

signals:
    // The user chose a page or an outline entry.
    void pageChosen(int page);
    void destinationChosen(const pdf::PdfDestination& destination);
    // Shown, hidden, or on another panel.
    void panelChanged();

private:
    void followDocument();

    QTabWidget* m_panels;
    view::ThumbnailStrip* m_thumbnails;
    OutlinePanel* m_outline;
    QPointer<DocumentWindow> m_document;
    std::vector<QMetaObject::Connection> m_documentConnections;
};

} // namespace falbrix::app
