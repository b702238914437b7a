// The main window's page box follows the zoom a fit mode takes when the window is resized.
#include "app/document_window.h"
#include "app/main_window.h"
#include "view/page_layout.h"
#include "viewer_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include <algorithm>

namespace falbrix {
namespace {

// The page box as the user reads it, "Page [n] of N   Z %", from the toolbar's widgets in order.
QString pageBoxText(const app::MainWindow& window) {
    const auto* bar = window.findChild<QToolBar*>(QStringLiteral("PageBar"));
    if (!bar) {
        return {};
    }
    QString text;
    for (QAction* action : bar->actions()) {
        QWidget* widget = bar->widgetForAction(action);
        if (const auto* label = qobject_cast<QLabel*>(widget)) {
            text += label->text();
        } else if (const auto* box = qobject_cast<QLineEdit*>(widget)) {
            text += "[" + box->text() + "]";
        }
    }
    return text;
}

// The zoom, in per cent, that fits the fixture's page into the viewport.
int fitZoomPercent(view::ZoomMode mode, QSize viewport) {
    constexpr double kGaps = 2.0 * view::PageLayout::kGap;
    const double byWidth = (viewport.width() - kGaps) / testing::kFixturePageSize.width;
    const double byHeight = (viewport.height() - kGaps) / testing::kFixturePageSize.height;
    const double pixelsPerPoint =
        mode == view::ZoomMode::FitWidth ? byWidth : std::min(byWidth, byHeight);
    return qRound(pixelsPerPoint / view::kPixelsPerPointAtFullSize * 100);
}

TEST(MainWindow, PageBoxShowsTheFitZoomAfterAResize) {
    app::MainWindow window;
    window.showAndNotify();
    window.openFiles({testing::fixturePdf("page_box.pdf")});
    ASSERT_EQ(window.documentCount(), 1);
    view::PageView* pageView = window.currentDocument()->pageView();
    for (view::ZoomMode mode : {view::ZoomMode::FitWidth, view::ZoomMode::FitPage}) {
        pageView->setZoom(mode, 1.0);
        std::vector<int> zooms;
        for (QSize size : {QSize(700, 600), QSize(1100, 1000), QSize(800, 1200)}) {
            const QSize before = pageView->viewport()->size();
            window.resize(size);
            ASSERT_TRUE(testing::waitFor([&] { return pageView->viewport()->size() != before; }));
            QTest::qWait(100); // the layout settles, scroll bars included
            const int zoom = fitZoomPercent(mode, pageView->viewport()->size());
            EXPECT_EQ(pageBoxText(window).toStdString(),
                      QStringLiteral("Page [1] of 3   %1 %").arg(zoom).toStdString())
                << static_cast<int>(mode) << " " << size.width() << "x" << size.height();
            zooms.push_back(zoom);
        }
        // Each size has a zoom of its own, so a page box left behind shows.
        std::sort(zooms.begin(), zooms.end());
        EXPECT_EQ(std::unique(zooms.begin(), zooms.end()), zooms.end()) << static_cast<int>(mode);
    }
}

} // namespace
} // namespace falbrix
