// One document tab: the PDF file, its page view, its words and links, and the find in it. When
// the file changes on disk it is read anew once whole, the page, zoom and turn kept.
#pragma once

#include "viewer/app/sidebar_panel.h"
#include "viewer/host/host_words.h"
#include "viewer/host/viewer_shell.h"
#include "viewer/pdf/pdf_document.h"
#include "viewer/view/document_find.h"
#include "viewer/view/document_text.h"
#include "viewer/view/page_texts.h"
#include "viewer/view/page_view.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace falbrix::view {
class PresentationView;
}

namespace falbrix::app {

class FileChangeWatch;

class DocumentWindow : public QWidget, public host::ShellDocument {
    Q_OBJECT
public:
    // Nullptr when the file is no readable PDF; `error` then says why.
    static DocumentWindow* open(const QString& path, QWidget* parent = nullptr,
                                pdf::PdfOpenError* error = nullptr);
    ~DocumentWindow() override;

    const QString& path() const { return m_path; }
    QString title() const;
    // host::ShellDocument
    QWidget* documentWidget() override { return this; }
    view::PageView* pageView() const override { return m_pageView; }
    int pageCount() const override { return m_pageView->pageCount(); }
    view::ShownPages& shownPages() override;
    void setPageDrawnHandler(std::function<void()> handler) override;
    // Kept for a few pages, since plug-ins read a page once per term.
    const std::vector<host::HostWord>& words(int page) override;
    view::DocumentText& text() { return m_text; }
    view::PageTexts& pageTexts() { return m_pageTexts; }
    view::DocumentFind& find() { return m_find; }
    // The document is shown in the presentation (not taken over) until it closes: plug-ins mark
    // its pages there.
    void present(view::PresentationView* presentation);
    // The sidebar's panel beside this document; none until the sidebar is first set for it.
    std::optional<SidebarPanel> sidebarPanel() const { return m_sidebarPanel; }
    void setSidebarPanel(SidebarPanel panel) { m_sidebarPanel = panel; }

signals:
    // The file is being rewritten: nothing more of it is read until it is whole.
    void changing();
    // The file was read anew.
    void reloaded();
    // The file changed and is no readable PDF any more; the pages read before stay.
    void unreadableAfterChange();

private:
    DocumentWindow(const QString& path, std::unique_ptr<pdf::PdfDocument> pdf, QWidget* parent);
    void holdReading();
    void reload();

    QString m_path;
    view::PageView* m_pageView;
    // The page view renders from the document opened to check the file; words, links and the
    // outline come from a second one, opened when first asked for.
    view::DocumentText m_text;
    // The texts to find in, read in the background when first looked in, kept with the tab.
    view::PageTexts m_pageTexts;
    view::DocumentFind m_find;
    std::map<int, std::vector<host::HostWord>> m_words;
    QPointer<view::PresentationView> m_presentation;
    std::function<void()> m_pageDrawn;
    std::optional<SidebarPanel> m_sidebarPanel;
    FileChangeWatch* m_watch;
};

} // namespace falbrix::app
