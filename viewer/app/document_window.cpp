#include "viewer/app/document_window.h"

#include "viewer/app/file_change_watch.h"
#include "viewer/view/presentation_view.h"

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
      m_pageTexts(path, pdf->pageCount()), m_find(m_text, m_pageTexts),
      m_watch(new FileChangeWatch(path, this)) {
    m_pageView = new view::PageView(std::move(pdf), this);
    m_pageView->setDocumentText(&m_text);
    m_pageView->setFind(&m_find);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pageView);
    setFocusProxy(m_pageView);
    connect(m_pageView, &view::PageView::currentPageDrawn, this, [this] {
        if (m_pageDrawn && &shownPages() == m_pageView) {
            m_pageDrawn();
        }
    });
    connect(m_watch, &FileChangeWatch::changing, this, [this] { holdReading(); });
    connect(m_watch, &FileChangeWatch::changed, this, [this] { reload(); });
}

void DocumentWindow::holdReading() {
    // A half-written file read now gives poppler's errors and wrong pages.
    m_pageView->holdRendering();
    m_text.close();
    m_pageTexts.close();
    m_words.clear();
    emit changing();
}

void DocumentWindow::reload() {
    std::unique_ptr<pdf::PdfDocument> pdf = pdf::PdfDocument::open(m_path);
    if (!pdf) {
        emit unreadableAfterChange();
        return;
    }
    const int pages = pdf->pageCount();
    m_text.reopen(pages);
    m_pageTexts.reopen(pages);
    m_pageView->setDocument(std::move(pdf));
    m_find.restart();
    emit reloaded();
}

DocumentWindow::~DocumentWindow() {
    // The page view reads the text and the find to its end; they go after it.
    delete m_pageView;
}

view::ShownPages& DocumentWindow::shownPages() {
    // A presentation closed but not yet deleted shows nothing any more.
    if (m_presentation && m_presentation->isVisible()) {
        return *m_presentation;
    }
    return *m_pageView;
}

void DocumentWindow::setPageDrawnHandler(std::function<void()> handler) {
    m_pageDrawn = std::move(handler);
}

void DocumentWindow::present(view::PresentationView* presentation) {
    m_presentation = presentation;
    connect(presentation, &view::PresentationView::currentPageDrawn, this, [this] {
        if (m_pageDrawn && &shownPages() == m_presentation.data()) {
            m_pageDrawn();
        }
    });
}

QString DocumentWindow::title() const {
    return QFileInfo(m_path).fileName();
}

const std::vector<host::HostWord>& DocumentWindow::words(int page) {
    // A plug-in may hold a page the file no longer has since it was read anew.
    static const std::vector<host::HostWord> none;
    if (page < 0 || page >= pageCount()) {
        return none;
    }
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
