// What the page view renders and keeps: each page once when paging, nothing for pages only
// scrolled past, images for what is shown and its neighbours, tiles of a page zoomed in;
// turned pages keep their boxes.
#include "tests/viewer/viewer_test_support.h"
#include "viewer/pdf/pdf_document.h"
#include "viewer/view/page_tiles.h"
#include "viewer/view/page_view.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

namespace falbrix {
namespace {

constexpr int kPages = 60;

const QString& uniformPdf() {
    static const QString path = [] {
        std::vector<std::vector<std::string>> pages;
        for (int page = 1; page <= kPages; ++page) {
            pages.push_back({"Page " + std::to_string(page), "Rathaus am Markt"});
        }
        return testing::fixturePdf("uniform.pdf", pages);
    }();
    return path;
}

class PageRendering : public ::testing::Test {
protected:
    PageRendering() : m_view(pdf::PdfDocument::open(uniformPdf())) {
        m_view.resize(900, 1000);
        m_view.show();
        QObject::connect(&m_view, &view::PageView::pageRendered,
                         [this](int page) { ++m_rendered[page]; });
        QObject::connect(&m_view, &view::PageView::currentPageDrawn, [this] { m_drawn = true; });
    }

    // Waits for the current page, then for its neighbours to be read ahead.
    void settle() {
        ASSERT_TRUE(testing::waitFor([this] { return m_drawn; }));
        ASSERT_TRUE(testing::waitUntilIdle(m_view));
        m_drawn = false;
    }
    // The pages rendered for the step and everything it set going.
    std::map<int, int> renderedSince(const std::function<void()>& step) {
        m_rendered.clear();
        step();
        EXPECT_TRUE(testing::waitUntilIdle(m_view));
        return m_rendered;
    }
    void wheel(int notches) {
        const QPoint at(m_view.viewport()->width() / 2, m_view.viewport()->height() / 2);
        QWheelEvent event(at, m_view.viewport()->mapToGlobal(at), QPoint(),
                          QPoint(0, notches * 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(m_view.viewport(), &event);
    }
    // The bytes of a page's image at the current zoom; an image has whole rows and columns, so
    // at most those of the pixels the page touches.
    size_t pageImageBytes() const {
        const QRectF page = m_view.pageToViewport(0, QRectF(QPointF(), QSizeF(420, 595)));
        return static_cast<size_t>(page.width() * page.height() * 4);
    }
    size_t pageImageBytesAtMost() const {
        const QRect page =
            m_view.pageToViewport(0, QRectF(QPointF(), QSizeF(420, 595))).toAlignedRect();
        return static_cast<size_t>(page.width()) * static_cast<size_t>(page.height()) * 4;
    }

    view::PageView m_view;
    std::map<int, int> m_rendered;
    bool m_drawn = false;
};

TEST_F(PageRendering, PagingRendersEachPageOnceOneAhead) {
    m_view.goToPage(10);
    settle();
    const std::map<int, int> rendered = renderedSince([this] {
        for (int step = 0; step < 10; ++step) {
            QTest::keyClick(&m_view, Qt::Key_PageDown);
            ASSERT_TRUE(testing::waitFor([this] { return m_drawn; }));
            m_drawn = false;
        }
    });
    ASSERT_EQ(m_view.currentPage(), 20);
    // Page 11 was read ahead before; each step reads the one after the page it goes to.
    std::map<int, int> expected;
    for (int page = 12; page <= 21; ++page) {
        expected[page] = 1;
    }
    EXPECT_EQ(rendered, expected);
    // Back a page: it is still there; at most the one before it is read ahead (it may still be
    // kept from before, when pages in view were waiting).
    for (const auto& [page, times] :
         renderedSince([this] { QTest::keyClick(&m_view, Qt::Key_PageUp); })) {
        EXPECT_EQ(page, 18);
        EXPECT_EQ(times, 1);
    }
}

TEST_F(PageRendering, IdleOnceThePageGoneToAndItsNeighboursAreIn) {
    settle();
    m_rendered.clear();
    m_view.goToPage(30);
    EXPECT_FALSE(m_view.isIdle());
    ASSERT_TRUE(testing::waitUntilIdle(m_view));
    EXPECT_TRUE(m_drawn);
    EXPECT_EQ(m_rendered, (std::map<int, int>{{29, 1}, {30, 1}, {31, 1}}));
}

// Counts the paintings of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

TEST_F(PageRendering, APageGoneToIsPaintedOnceItIsThereWithoutABlankFirst) {
    settle();
    // However slow the machine, the page comes before the one shown before gives way to a blank.
    m_view.setLongestBlankWait(60000);
    PaintCounter counter(m_view.viewport());
    m_view.goToPage(30);
    ASSERT_TRUE(testing::waitFor([this] { return m_drawn; }));
    ASSERT_TRUE(testing::waitFor([&] { return counter.paints > 0 && m_view.isIdle(); }));
    EXPECT_EQ(counter.paints, 1);
    const QImage shown = m_view.viewport()->grab().toImage();
    const QRectF line = m_view.pageToViewport(30, QRectF(72, 75, 150, 20));
    int dark = 0;
    for (int x = qCeil(line.left()); x < line.right(); ++x) {
        dark += qGray(shown.pixel(x, qRound(line.center().y()))) < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 0) << "the page's first line is drawn";
}

TEST_F(PageRendering, PagesOnlyScrolledPastAreNotRendered) {
    settle();
    const std::map<int, int> rendered = renderedSince([this] {
        // Painted between the events, but with no pause in them: the timers wait meanwhile.
        for (int step = 0; step < 40; ++step) {
            wheel(-10);
            QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        }
    });
    const int reached = m_view.currentPage();
    ASSERT_GT(reached, 20);
    ASSERT_FALSE(rendered.empty());
    for (const auto& [page, times] : rendered) {
        EXPECT_GE(page, reached - 1) << "reached " << reached;
        EXPECT_LE(page, reached + 2) << "reached " << reached;
        EXPECT_EQ(times, 1) << page;
    }
}

TEST_F(PageRendering, ScrollingOnSlowlyRendersThePagesComingIntoView) {
    settle();
    // Arrow-key speed: a page passes in about a second, and shows while it does.
    const std::map<int, int> rendered = renderedSince([this] {
        for (int step = 0; step < 60; ++step) {
            QTest::keyClick(&m_view, Qt::Key_Down);
            QTest::qWait(20);
        }
    });
    EXPECT_GE(m_view.currentPage(), 1);
    EXPECT_TRUE(rendered.count(2)) << "the page coming into view";
}

TEST_F(PageRendering, KeepsImagesOfWhatIsShownAndItsNeighboursOnly) {
    settle();
    for (int step = 0; step < 15; ++step) {
        QTest::keyClick(&m_view, Qt::Key_PageDown);
        ASSERT_TRUE(testing::waitFor([this] { return m_drawn; }));
        m_drawn = false;
    }
    ASSERT_TRUE(testing::waitUntilIdle(m_view));
    // At most two pages in view and one either side; no stand-in once all in view are there.
    EXPECT_LE(m_view.cachedBytes(), 4 * pageImageBytesAtMost());
    EXPECT_GE(m_view.cachedBytes(), 2 * pageImageBytes());
    // Small pages: many in view and all kept, in the room of what is in view.
    const size_t large = pageImageBytesAtMost();
    m_view.setZoom(view::ZoomMode::Fixed, 0.2);
    settle();
    // Going on a page at a time brings new pages into view at the bottom, each read once.
    const int first = m_view.currentPage();
    const std::map<int, int> rendered = renderedSince([&] {
        for (int page = first + 1; page <= first + 5; ++page) {
            m_view.goToPage(page);
            ASSERT_TRUE(testing::waitUntilIdle(m_view));
        }
    });
    EXPECT_FALSE(rendered.empty());
    for (const auto& [page, times] : rendered) {
        EXPECT_EQ(times, 1) << page;
        EXPECT_GT(page, first + 1) << "was in view already";
    }
    EXPECT_LE(m_view.cachedBytes(), 5 * large);
}

// The pixels where a page's part shows in the viewport that differ clearly from what poppler
// renders of that part at the zoom shown.
int pixelsUnlikePoppler(const view::PageView& view, int page) {
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The view renders at its scale in thousandths.
    const double scale = std::round(view.zoom() * view::kPixelsPerPointAtFullSize * 1000) / 1000;
    const QRect onPage = view.pageToViewport(page, QRectF(QPointF(), QSizeF(420, 595)))
                             .toRect()
                             .intersected(shown.rect());
    const QPoint pageTop = view.pageToViewport(page, QRectF(0, 0, 1, 1)).topLeft().toPoint();
    const QImage expected = pdf::PdfDocument::open(uniformPdf())
                                ->render(page, scale, 0, onPage.translated(-pageTop))
                                .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(expected.size(), onPage.size());
    int unlike = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const int there = qGray(shown.pixel(onPage.left() + x, onPage.top() + y));
            unlike += std::abs(there - qGray(expected.pixel(x, y))) > 48 ? 1 : 0;
        }
    }
    return unlike;
}

TEST_F(PageRendering, AZoomedInPageIsDrawnSharpFromTilesWithinAFewViewports) {
    m_view.goToPage(5);
    settle();
    size_t mostKept = 0;
    QObject::connect(&m_view, &view::PageView::pageRendered,
                     [&] { mostKept = std::max(mostKept, m_view.cachedBytes()); });
    const size_t viewportBytes = static_cast<size_t>(m_view.viewport()->width()) *
                                 static_cast<size_t>(m_view.viewport()->height()) * 4;
    for (double zoom : {4.0, view::PageView::kMaximumZoom}) {
        m_view.setZoom(view::ZoomMode::Fixed, zoom);
        // The first lines in view, from the page's left edge.
        m_view.goToPosition({5, 60});
        m_view.horizontalScrollBar()->setValue(0);
        settle();
        EXPECT_EQ(m_view.currentPage(), 5);
        // Text in view, every pixel of it as poppler renders it at this zoom: no stretched
        // picture of another zoom left.
        const QRectF line = m_view.pageToViewport(5, QRectF(72, 75, 150, 20));
        ASSERT_TRUE(m_view.viewport()->rect().intersects(line.toRect())) << zoom;
        EXPECT_EQ(pixelsUnlikePoppler(m_view, 5), 0) << zoom;
        // Whole, the page alone would take more than all that is kept.
        const QSizeF page = m_view.pageToViewport(5, QRectF(0, 0, 420, 595)).size();
        EXPECT_LT(m_view.cachedBytes(), static_cast<size_t>(page.width() * page.height() * 4))
            << zoom;
    }
    // The tiles in view, and while the zoom changed the stand-ins of the zoom before: a few
    // viewports, whatever the zoom.
    const size_t tileBytes = static_cast<size_t>(view::kTileSize) * view::kTileSize * 4;
    const size_t tilesOfAViewport =
        static_cast<size_t>((m_view.viewport()->width() / view::kTileSize + 2) *
                            (m_view.viewport()->height() / view::kTileSize + 2));
    EXPECT_LE(mostKept, 2 * tilesOfAViewport * tileBytes);
    EXPECT_LE(m_view.cachedBytes(), tilesOfAViewport * tileBytes);
    EXPECT_GE(m_view.cachedBytes(), viewportBytes);
}

TEST_F(PageRendering, AZoomKeepsThePointInTheMiddleOfTheViewWhereItWas) {
    m_view.goToPosition({7, 200});
    settle();
    // Scroll bars come and go with the zoom: the middle moves with them.
    const auto middle = [this] { return m_view.viewport()->rect().center(); };
    for (double zoom : {3.0, 0.5, 1.5}) {
        const std::optional<view::PagePoint> before = m_view.pagePointAt(middle());
        ASSERT_TRUE(before);
        // The middle pixel's point, at the coarser of the two zooms.
        const double pixel =
            1.0 / (std::min(zoom, m_view.zoom()) * view::kPixelsPerPointAtFullSize);
        m_view.setZoom(view::ZoomMode::Fixed, zoom);
        settle();
        const std::optional<view::PagePoint> after = m_view.pagePointAt(middle());
        ASSERT_TRUE(after) << zoom;
        EXPECT_EQ(after->page, before->page) << zoom;
        EXPECT_NEAR(after->point.x(), before->point.x(), 1.5 * pixel) << zoom;
        EXPECT_NEAR(after->point.y(), before->point.y(), 1.5 * pixel) << zoom;
    }
}

TEST_F(PageRendering, TurnedPagesKeepTheirWordsUnderTheirBoxes) {
    const auto pdf = pdf::PdfDocument::open(uniformPdf());
    const std::vector<pdf::PdfWord> words = pdf->words(0);
    ASSERT_EQ(words[2].text, QStringLiteral("Rathaus"));
    // The whole page in view, however it is turned.
    m_view.setZoom(view::ZoomMode::FitPage, 1);
    for (int turns : {1, 2, 3}) {
        m_view.setQuarterTurns(turns);
        settle();
        const QRectF box = m_view.pageToViewport(0, words[2].box);
        // Turned a quarter, the word stands upright on the screen: taller than wide.
        EXPECT_EQ(box.height() > box.width(), turns % 2 == 1) << turns;
        const QImage shown = m_view.viewport()->grab().toImage();
        int dark = 0;
        ASSERT_TRUE(QRectF(shown.rect()).contains(box)) << turns;
        for (int y = qCeil(box.top()); y < box.bottom(); ++y) {
            for (int x = qCeil(box.left()); x < box.right(); ++x) {
                dark += qGray(shown.pixel(x, y)) < 100 ? 1 : 0;
            }
        }
        EXPECT_GT(dark, box.width() * box.height() / 10) << turns;
        // And the way back: the box's middle on screen is the word's middle on the page.
        const std::optional<view::PagePoint> back = m_view.pagePointAt(box.center().toPoint());
        ASSERT_TRUE(back) << turns;
        EXPECT_EQ(back->page, 0);
        EXPECT_NEAR(back->point.x(), words[2].box.center().x(), 1.0) << turns;
        EXPECT_NEAR(back->point.y(), words[2].box.center().y(), 1.0) << turns;
    }
}

} // namespace
} // namespace falbrix
