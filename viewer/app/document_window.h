// One document tab: the PDF file, its page view and its words.
#pragma once

#include "host/host_words.h"
#include "pdf/pdf_document.h"
#include "view/page_view.h"

#include <QWidget>

#include <map>
#include <memory>

namespace falbrix::app {

class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    // Nullptr when the file is no readable PDF.
    static DocumentWindow* open(const QString& path, QWidget* parent = nullptr);

    const QString& path() const { return path_; }
    QString title() const;
    view::PageView* pageView() const { return pageView_; }
    int pageCount() const { return pageView_->pageCount(); }
    // page must be in range; kept for a few pages, since plug-ins read a page once per term.
    const std::vector<host::HostWord>& words(int page);

private:
    DocumentWindow(const QString& path, std::unique_ptr<pdf::PdfDocument> pdf, QWidget* parent);

    QString path_;
    view::PageView* pageView_;
    // The page view renders from the document opened to check the file; the words come from a
    // second one, opened when a plug-in first asks.
    std::unique_ptr<pdf::PdfDocument> wordsPdf_;
    std::map<int, std::vector<host::HostWord>> words_;
};

} // namespace falbrix::app
