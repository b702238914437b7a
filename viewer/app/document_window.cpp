#include "viewer/app/document_window.h"

#include <QFileInfo>
#include <QVBoxLayout>

namespace falbrix::app {

namespace {
constexpr size_t kPagesOfWordsKept = 8;
}

DocumentWindow* DocumentWindow::open(const QString& path, QWidget* parent,
                                     pdf::PdfOpenError* error) {
    std::unique_ptr<pdf::PdfDocument> pdf = pdf::PdfDocument::open(path, error);
    if (!pdf) {
        return nullptr;
    }
    return new DocumentWindow(QFileInfo(path).absoluteFilePath(), std::move(pdf), parent);
}

DocumentWindow::DocumentWindow(const QString& path, std::unique_ptr<pdf::PdfDocument> pdf,
                               QWidget* parent)
    : QWidget(parent), m_path(path), m_text(path, pdf->pageCount()),
      m_pageTexts(path, pdf->pageCount()), m_find(m_text, m_pageTexts) {
    m_pageView = new view::PageView(std::move(pdf), this);
    m_pageView->setDocumentText(&m_text);
    m_pageView->setFind(&m_find);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pageView);
    setFocusProxy(m_pageView);
}

DocumentWindow::~DocumentWindow() {
    // The page view reads the text and the find to its end; they go after it.
    delete m_pageView;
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
        // A file gone or changed since it was opened has no words rather than wrong ones.
        found = m_words.emplace(page, host::toHostWords(*m_text.words(page))).first;
    }
    return found->second;
}

} // namespace falbrix::app
