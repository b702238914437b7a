// Showing a document to an audience: one page at a time, fitted to the screen on black; keys,
// clicks and the wheel page on, Esc ends it.
#pragma once

#include "viewer/view/page_renderer.h"
#include "viewer/view/render_cache.h"

#include <QSizeF>
#include <QWidget>

#include <memory>
#include <vector>

namespace falbrix::pdf {
class PdfDocument;
}

namespace falbrix::view {

class PresentationView : public QWidget {
    Q_OBJECT
public:
    // Renders from a file of its own, so the document's page view keeps its renderer; nullptr
    // when the file cannot be read. A top-level window that deletes itself when closed.
    static PresentationView* open(const QString& path, int page, int quarterTurns);
    ~PresentationView() override;

    int pageCount() const { return static_cast<int>(m_sizes.size()); }
    int currentPage() const { return m_page; }
    // Pages beyond either end go to the first or last one.
    void goToPage(int page);

signals:
    // Closed, on the page shown last.
    void finished(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    PresentationView(std::unique_ptr<pdf::PdfDocument> document, int page, int quarterTurns);
    RenderKey keyOf(int page) const;
    // The page and its neighbours, so that paging on shows the next one at once.
    void request();
    void receive(RenderKey key, QImage image);
    void correctSizes(int first, const std::vector<QSizeF>& sizes);

    std::vector<QSizeF> m_sizes;
    int m_page;
    int m_quarterTurns;
    RenderCache m_cache;
    std::unique_ptr<PageRenderer> m_renderer;
};

} // namespace falbrix::view
