// A document's pages as small pictures one below the other, each with its number, the page
// the reader is on framed; a click goes to a page. Only the pictures in view (and a row either
// side) are rendered and kept, by a renderer of the strip's own reading a file of its own,
// opened when the strip is first shown: its memory follows its height, not the document.
#pragma once

#include "viewer/view/page_renderer.h"
#include "viewer/view/posted_call.h"
#include "viewer/view/render_cache.h"

#include <QAbstractScrollArea>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

namespace falbrix::view {

class ThumbnailStrip : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ThumbnailStrip(QWidget* parent = nullptr);
    ~ThumbnailStrip() override;

    // The file shown (empty: none), also the same file read anew; it is read once the strip
    // shows.
    void setDocument(const QString& path);
    // Asks for no more pictures until the next setDocument: the file is being rewritten.
    void holdRendering();
    int pageCount() const { return static_cast<int>(m_sizes.size()); }
    // Framed, and scrolled into view.
    void setCurrentPage(int page);
    int currentPage() const { return m_currentPage; }
    void setQuarterTurns(int quarterTurns);
    // Where the page's picture lies in the viewport.
    QRect pictureRect(int page) const;
    size_t cachedBytes() const { return m_cache.usedBytes(); }
    // Every picture in view drawn, nothing asked of the renderer or on its way from it.
    bool isIdle() const;

signals:
    void pageChosen(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The room of one page: the picture's box and the number under it.
    QSize cellSize() const;
    QSize boxSize() const;
    // The top of the page's box in the viewport.
    int boxTop(int page) const;
    std::pair<int, int> pagesInView() const;
    RenderKey keyOf(int page) const;
    void openIfShown();
    void relayout();
    void requestSoon();
    void requestPagesInView();
    void receive(RenderKey key, QImage image);
    void correctSizes(int first, const std::vector<QSizeF>& sizes);

    QString m_path;
    bool m_opened = false;
    std::vector<QSizeF> m_sizes;
    int m_currentPage = 0;
    int m_quarterTurns = 0;
    RenderCache m_cache;
    std::unique_ptr<QObject> m_deliveries;
    std::unique_ptr<PageRenderer> m_renderer;
    PostedCall m_postedRequest;
    bool m_holding = false;
};

} // namespace falbrix::view
