// One document tab: the PDF file, its page view, its words and links, and the find in it.
#pragma once

#include "viewer/host/host_words.h"
#include "viewer/host/viewer_shell.h"
#include "viewer/pdf/pdf_document.h"
#include "viewer/view/document_find.h"
#include "viewer/view/document_text.h"
#include "viewer/view/page_texts.h"
#include "viewer/view/page_view.h"

#include <QWidget>

#include <map>
#include <memory>

namespace falbrix::app {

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
    // Kept for a few pages, since plug-ins read a page once per term.
    const std::vector<host::HostWord>& words(int page) override;
    view::DocumentText& text() { return m_text; }
    view::PageTexts& pageTexts() { return m_pageTexts; }
    view::DocumentFind& find() { return m_find; }

private:
    DocumentWindow(const QString& path, std::unique_ptr<pdf::PdfDocument> pdf, QWidget* parent);

    QString m_path;
    view::PageView* m_pageView;
    // The page view renders from the document opened to check the file; words, links and the
    // outline come from a second one, opened when first asked for.
    view::DocumentText m_text;
    // The texts to find in, read in the background when first looked in, kept with the tab.
    view::PageTexts m_pageTexts;
    view::DocumentFind m_find;
    std::map<int, std::vector<host::HostWord>> m_words;
};

} // namespace falbrix::app
