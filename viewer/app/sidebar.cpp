/*
 * Docks the thumbnails and the outline as two tabs and ties them to one document at a time.
 * setDocument exchanges the document together with its connections, through which changes of page,
 * zoom and content reach the thumbnails. The user's choices go the other way, passed on as the
 * sidebar's own signals. The panel shown is not stored here but derived from the dock's hidden
 * state and the current tab.
 */
#include "viewer/app/sidebar.h"

#include "viewer/app/document_window.h"
#include "viewer/app/outline_panel.h"
#include "viewer/view/page_view.h"
#include "viewer/view/thumbnail_strip.h"

#include <QTabWidget>

namespace falbrix::app {

Sidebar::Sidebar(QWidget* parent)
    : QDockWidget(tr("Sidebar"), parent), m_panels(new QTabWidget(this)),
      m_thumbnails(new view::ThumbnailStrip(m_panels)), m_outline(new OutlinePanel(m_panels)) {
    setObjectName(QStringLiteral("Sidebar"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    // The panels' tabs say what it is; F9 and the toolbar show and hide it.
    setTitleBarWidget(new QWidget(this));
    m_panels->setObjectName(QStringLiteral("SidebarPanels"));
    m_panels->setDocumentMode(true);
    m_thumbnails->setObjectName(QStringLiteral("Thumbnails"));
    m_panels->addTab(m_thumbnails, tr("Thumbnails"));
    m_panels->addTab(m_outline, tr("Outline"));
    setWidget(m_panels);
    connect(m_thumbnails, &view::ThumbnailStrip::pageChosen, this, &Sidebar::pageChosen);
    connect(m_outline, &OutlinePanel::destinationChosen, this, &Sidebar::destinationChosen);
    connect(m_panels, &QTabWidget::currentChanged, this, &Sidebar::panelChanged);
    // panel() depends on the tab and on the visibility, so a change of either is announced.
    connect(this, &QDockWidget::visibilityChanged, this, &Sidebar::panelChanged);
}

void Sidebar::setDocument(DocumentWindow* document) {
    if (document == m_document) {
        return;
    }
    // Otherwise the document shown before would go on setting the page of thumbnails that now
    // belong to another.
    for (const QMetaObject::Connection& connection : m_documentConnections) {
        disconnect(connection);
    }
    m_documentConnections.clear();
    m_document = document;
    m_outline->setDocument(document);
    if (document) {
        view::PageView* pageView = document->pageView();
        m_documentConnections.push_back(connect(pageView, &view::PageView::currentPageChanged,
                                                m_thumbnails,
                                                &view::ThumbnailStrip::setCurrentPage));
        // A turn is announced as a change of zoom.
        m_documentConnections.push_back(
            connect(pageView, &view::PageView::zoomChanged, this, [this] { followDocument(); }));
        // m_document is the sender here, since setDocument drops this connection before it sets
        // another document.
        m_documentConnections.push_back(connect(document, &DocumentWindow::reloaded, this, [this] {
            m_thumbnails->setDocument(m_document->path());
            followDocument();
        }));
    }
    m_thumbnails->setDocument(document ? document->path() : QString());
    // The signals report later changes only, so the present turn and page are fetched once.
    followDocument();
}

void Sidebar::followDocument() {
    if (m_document) {
        m_thumbnails->setQuarterTurns(m_document->pageView()->quarterTurns());
        m_thumbnails->setCurrentPage(m_document->pageView()->currentPage());
    }
}

SidebarPanel Sidebar::panel() const {
    // isHidden() stays false while merely the parent window is not shown yet, where isVisible()
    // would already report no panel.
    if (isHidden()) {
        return SidebarPanel::None;
    }
    return m_panels->currentWidget() == m_outline ? SidebarPanel::Outline
                                                  : SidebarPanel::Thumbnails;
}

void Sidebar::showPanel(SidebarPanel panel) {
    if (panel == SidebarPanel::None) {
        hide();
        return;
    }
    // The cast gives both branches one type. The tab is chosen before show(), so the sidebar does
    // not appear on the old panel first.
    m_panels->setCurrentWidget(panel == SidebarPanel::Outline ? static_cast<QWidget*>(m_outline)
                                                              : m_thumbnails);
    show();
}

void Sidebar::toggle() {
    if (!isHidden()) {
        hide();
        return;
    }
    const std::optional<SidebarPanel> chosen =
        m_document ? m_document->sidebarPanel() : std::nullopt;
    // A remembered None names no panel to open, so it is treated like no choice at all.
    if (chosen && *chosen != SidebarPanel::None) {
        showPanel(*chosen);
    } else {
        const bool outlined = m_document && !m_document->text().outline().entries.empty();
        showPanel(outlined ? SidebarPanel::Outline : SidebarPanel::Thumbnails);
    }
}

} // namespace falbrix::app
