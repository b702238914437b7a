#include "document_window.h"

#include <QFileInfo>
#include <QVBoxLayout>

namespace falbrix::app {

namespace {
constexpr size_t kPagesOfWordsKept = 8;
}

DocumentWindow* DocumentWindow::open(const QString& path, QWidget* parent) {
    std::unique_ptr<pdf::PdfDocument> pdf = pdf::PdfDocument::open(path);
    if (!pdf) {
        return nullptr;
    }
    return new DocumentWindow(QFileInfo(path).absoluteFilePath(), std::move(pdf), parent);
}

DocumentWindow::DocumentWindow(const QString& path, std::unique_ptr<pdf::PdfDocument> pdf,
                               QWidget* parent)
    : QWidget(parent), path_(path), pdf_(std::move(pdf)) {
    std::vector<QSizeF> sizes;
    for (int page = 0; page < pdf_->pageCount(); ++page) {
        sizes.push_back(pdf_->pageSize(page));
    }
    pageView_ = new view::PageView(path_, std::move(sizes), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageView_);
    setFocusProxy(pageView_);
}

QString DocumentWindow::title() const {
    return QFileInfo(path_).fileName();
}

const std::vector<host::HostWord>& DocumentWindow::words(int page) {
    auto found = words_.find(page);
    if (found == words_.end()) {
        if (words_.size() >= kPagesOfWordsKept) {
            words_.erase(words_.begin());
        }
        found = words_.emplace(page, host::toHostWords(pdf_->words(page))).first;
    }
    return found->second;
}

} // namespace falbrix::app
