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
    : QWidget(parent), m_path(path), m_pageView(new view::PageView(std::move(pdf), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pageView);
    setFocusProxy(m_pageView);
}

QString DocumentWindow::title() const {
    return QFileInfo(m_path).fileName();
}

const std::vector<host::HostWord>& DocumentWindow::words(int page) {
    auto found = m_words.find(page);
    if (found == m_words.end()) {
        if (m_words.size() >= kPagesOfWordsKept) {
            m_words.erase(m_words.begin());
        }
        if (!m_wordsPdf) {
            m_wordsPdf = pdf::PdfDocument::open(m_path);
        }
        // A file gone or changed since it was opened has no words rather than wrong ones.
        std::vector<host::HostWord> words;
        if (m_wordsPdf && m_wordsPdf->pageCount() == pageCount()) {
            words = host::toHostWords(m_wordsPdf->words(page));
        }
        found = m_words.emplace(page, std::move(words)).first;
    }
    return found->second;
}

} // namespace falbrix::app
