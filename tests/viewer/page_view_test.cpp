// The page view on a long file whose pages differ in size: it lays every page out at the first
// page's size and corrects the sizes as the renderer reads them.
#include "tests/viewer/viewer_test_support.h"
#include "viewer/pdf/pdf_document.h"
#include "viewer/view/page_layout.h"
#include "viewer/view/page_view.h"

#include <QScrollBar>

#include <algorithm>
#include <memory>

namespace falbrix {
namespace {

// Long enough that the sizes arrive while the view is already in use.
constexpr int kPages = 1000;
constexpr int kWidePage = 900;
constexpr int kSmallPage = 950;
constexpr testing::PageSize kWideSize{842, 595};
constexpr testing::PageSize kSmallSize{300, 300};
constexpr int kGap = view::PageLayout::kGap;

QSizeF sizeOf(int page) {
    const testing::PageSize size = page == kWidePage    ? kWideSize
                                   : page == kSmallPage ? kSmallSize
                                                        : testing::kFixturePageSize;
    return QSizeF(size.width, size.height);
}

const QString& mixedPdf() {
    static const QString path = [] {
        std::vector<std::vector<std::string>> pages;
        for (int page = 0; page < kPages; ++page) {
            pages.push_back({"Page " + std::to_string(page + 1)});
        }
        return testing::fixturePdf("mixed_sizes.pdf", pages,
                                   {{kWidePage, kWideSize}, {kSmallPage, kSmallSize}});
    }();
    return path;
}

class PageViewWithMixedSizes : public ::testing::Test {
protected:
    void open() {
        m_view = std::make_unique<view::PageView>(pdf::PdfDocument::open(mixedPdf()));
        m_view->resize(900, 1000);
        m_view->show();
        QObject::connect(m_view.get(), &view::PageView::currentPageDrawn,
                         [this] { m_zoomAtDrawn.push_back(m_view->zoom()); });
        QObject::connect(m_view.get(), &view::PageView::currentPageChanged,
                         [this](int page) { m_pagesChanged.push_back(page); });
    }

    double scale() const { return m_view->zoom() * view::kPixelsPerPointAtFullSize; }
    // The layout the view would have had knowing every size from the start.
    view::PageLayout exactLayout() const {
        std::vector<QSizeF> sizes;
        for (int page = 0; page < kPages; ++page) {
            sizes.push_back(sizeOf(page));
        }
        view::PageLayout layout(sizes);
        layout.update(scale(), m_view->viewport()->width());
        return layout;
    }
    bool laidOutExactly() const {
        return m_view->verticalScrollBar()->maximum() ==
               exactLayout().contentSize().height() - m_view->viewport()->height();
    }
    // Every size is read and the current page drawn at the zoom the view ends at; a drawing
    // announced late would have come by then.
    bool settle() {
        const bool settled = testing::waitFor([this] {
            return laidOutExactly() && !m_zoomAtDrawn.empty() &&
                   m_zoomAtDrawn.back() == m_view->zoom();
        });
        return testing::waitUntilIdle(*m_view) && settled;
    }
    int drawnAtZoom(double zoom) const {
        return static_cast<int>(std::count(m_zoomAtDrawn.begin(), m_zoomAtDrawn.end(), zoom));
    }

    std::unique_ptr<view::PageView> m_view;
    std::vector<double> m_zoomAtDrawn;
    std::vector<int> m_pagesChanged;
};

TEST_F(PageViewWithMixedSizes, FixtureFileHoldsPagesOfTheirOwnSize) {
    const auto pdf = pdf::PdfDocument::open(mixedPdf());
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->pageCount(), kPages);
    for (int page : {0, 3, kWidePage, kSmallPage, kPages - 1}) {
        EXPECT_NEAR(pdf->pageSize(page).width(), sizeOf(page).width(), 0.5) << page;
        EXPECT_NEAR(pdf->pageSize(page).height(), sizeOf(page).height(), 0.5) << page;
    }
}

TEST_F(PageViewWithMixedSizes, IdleOnlyOnceEverySizeIsIn) {
    open();
    ASSERT_TRUE(testing::waitUntilIdle(*m_view));
    EXPECT_TRUE(laidOutExactly());
    ASSERT_FALSE(m_zoomAtDrawn.empty());
    EXPECT_EQ(m_zoomAtDrawn.back(), m_view->zoom());
}

TEST_F(PageViewWithMixedSizes, FitWidthEndsAtTheWidestPageDrawnOnceAtThatZoom) {
    open();
    m_view->goToPage(kWidePage);
    ASSERT_TRUE(settle());
    EXPECT_NEAR(scale(), (m_view->viewport()->width() - 2.0 * kGap) / kWideSize.width, 1e-9);
    EXPECT_EQ(drawnAtZoom(m_view->zoom()), 1);
    EXPECT_EQ(m_view->currentPage(), kWidePage);
    EXPECT_EQ(m_pagesChanged, std::vector<int>{kWidePage});
    // The page lies where the exact layout puts it, at the top of the viewport.
    const QRectF shown = m_view->pageToViewport(kWidePage, QRectF(QPointF(), sizeOf(kWidePage)));
    EXPECT_NEAR(shown.top(), kGap, 0.5);
    EXPECT_NEAR(shown.width(), exactLayout().pageRect(kWidePage).width(), 1.0);
}

TEST_F(PageViewWithMixedSizes, FitPageFollowsTheCurrentPagesRealSize) {
    open();
    m_view->setZoom(view::ZoomMode::FitPage, 1.0);
    const auto fitScale = [this](const testing::PageSize& page) {
        const QSize viewport = m_view->viewport()->size();
        return std::min((viewport.width() - 2.0 * kGap) / page.width,
                        (viewport.height() - 2.0 * kGap) / page.height);
    };
    m_view->goToPage(kWidePage);
    ASSERT_TRUE(settle());
    EXPECT_NEAR(scale(), fitScale(kWideSize), 1e-9);
    EXPECT_EQ(drawnAtZoom(m_view->zoom()), 1);
    // The next page has the first page's size and is fitted by its height; the wide page then
    // no longer fits the width, and the horizontal scroll bar takes from the viewport's height.
    m_view->goToPage(kWidePage + 1);
    ASSERT_TRUE(settle());
    EXPECT_NEAR(scale(), fitScale(testing::kFixturePageSize), 1e-9);
    EXPECT_EQ(drawnAtZoom(m_view->zoom()), 1);
}

TEST_F(PageViewWithMixedSizes, FixedZoomKeepsTheCurrentPageWhereTheUserScrolledIt) {
    open();
    // Low enough that the wide page needs no horizontal scroll bar: a scroll bar coming resizes
    // the viewport, and a resize goes to the current page's top.
    m_view->resize(900, 300);
    m_view->setZoom(view::ZoomMode::Fixed, 0.5);
    constexpr int kPage = 990;
    constexpr int kScrolled = 100;
    m_view->goToPage(kPage);
    ASSERT_TRUE(testing::waitFor([this] { return !m_zoomAtDrawn.empty(); }));
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value() + kScrolled);
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_view->currentPage(), kPage);
    EXPECT_NEAR(m_view->pageToViewport(kPage, QRectF(0, 0, 1, 1)).top(), kGap - kScrolled, 0.5);
    EXPECT_EQ(m_view->verticalScrollBar()->value(),
              exactLayout().pageRect(kPage).top() - kGap + kScrolled);
    // Sizes corrected at a fixed zoom change no drawing of the current page.
    EXPECT_EQ(m_zoomAtDrawn.size(), 1u);

    // The small page, once gone to, lies at the top at its own size.
    m_view->goToPage(kSmallPage);
    const QRectF shown = m_view->pageToViewport(kSmallPage, QRectF(QPointF(), sizeOf(kSmallPage)));
    EXPECT_NEAR(shown.height(), kSmallSize.height * 0.5 * view::kPixelsPerPointAtFullSize, 1.0);
    EXPECT_NEAR(shown.top(), kGap, 0.5);
}

TEST_F(PageViewWithMixedSizes, ClosingRightAfterOpeningIsSafe) {
    // The renderer is still reading sizes and pages when the view goes; whatever it delivers
    // late must not reach the destroyed view.
    for (int i = 0; i < 20; ++i) {
        m_zoomAtDrawn.clear();
        open();
        const int page = i * 37 % kPages;
        m_view->goToPage(page);
        QTest::qWait(i % 3);
        EXPECT_EQ(m_view->currentPage(), page);
        m_view.reset();
        QTest::qWait(1);
    }
}

} // namespace
} // namespace falbrix
