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
    : QWidget(parent), path_(path), pageView_(new view::PageView(std::move(pdf), this)) {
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
        if (!wordsPdf_) {
            wordsPdf_ = pdf::PdfDocument::open(path_);
        }
        // A file gone or changed since it was opened has no words rather than wrong ones.
        std::vector<host::HostWord> words;
        if (wordsPdf_ && wordsPdf_->pageCount() == pageCount()) {
            words = host::toHostWords(wordsPdf_->words(page));
        }
        found = words_.emplace(page, std::move(words)).first;
    }
    return found->second;
}

} // namespace falbrix::app
