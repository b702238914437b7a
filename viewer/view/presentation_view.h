// Showing a document to an audience: one page at a time, fitted to the screen on black; keys,
// clicks and the wheel page on, Esc ends it. Each page shown is announced once drawn, so that
// plug-ins mark it as they mark the page view's.
#pragma once

#include "viewer/view/page_highlights.h"
#include "viewer/view/page_renderer.h"
#include "viewer/view/render_cache.h"
#include "viewer/view/shown_pages.h"

#include <QSizeF>
#include <QWidget>

#include <memory>
#include <vector>

namespace falbrix::pdf {
class PdfDocument;
}

namespace falbrix::view {

class PresentationView : public QWidget, public ShownPages {
    Q_OBJECT
public:
    // Renders from a file of its own, so the document's page view keeps its renderer; nullptr
    // when the file cannot be read. A top-level window that deletes itself when closed.
    static PresentationView* open(const QString& path, int page, int quarterTurns);
    ~PresentationView() override;

    int pageCount() const override { return static_cast<int>(m_sizes.size()); }
    int currentPage() const override { return m_page; }
    // Pages beyond either end go to the first or last one.
    void goToPage(int page) override;
    void refresh() override;
    void setHighlightColor(const QColor& color) override { m_highlights.setColor(color); }
    void addHighlight(int page, const std::vector<QRectF>& boxes) override;
    // The whole page is always in view.
    void revealFirstHighlight() override {}
    // From the page's points to the window's pixels, the page fitted and centred.
    QTransform pageToWidget(int page) const;

signals:
    // Once each time the page shown has been rendered anew (page change, resize, refresh);
    // highlights added from a handler do not emit it again.
    void currentPageDrawn();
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
    // Pixels per point that fit the page to the screen.
    double fitScale(int page) const;
    RenderKey keyOf(int page) const;
    // Where the page lies, fitted and centred.
    QRectF pageArea(int page) const;
    // A new page or size: the highlights go, and the page is announced once its image is in.
    void renderAnew();
    void announceIfDrawn();
    // The page and its neighbours, so that paging on shows the next one at once.
    void request();
    void receive(RenderKey key, QImage image);
    void correctSizes(int first, const std::vector<QSizeF>& sizes);

    std::vector<QSizeF> m_sizes;
    int m_page;
    int m_quarterTurns;
    RenderCache m_cache;
    std::unique_ptr<PageRenderer> m_renderer;
    PageHighlights m_highlights;
    bool m_drawPending = true;
    bool m_insidePageDrawn = false;
    // Counts the renderings begun, so that an announcement a newer one overtook is dropped.
    unsigned m_renderings = 0;
};

} // namespace falbrix::view
