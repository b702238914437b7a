// The marks a plug-in puts on a page it goes to: the first of them is brought into view, with
// lines around it, unless it is in view already; a page drawn for any other reason stays put.
#include "tests/viewer/viewer_test_support.h"
#include "viewer/pdf/pdf_document.h"
#include "viewer/view/page_view.h"

#include <QScrollBar>

#include <memory>

namespace falbrix {
namespace {

struct MarkCase {
    const char* what;
    double top;  // of the mark on page 2, in points from the page's top
    bool reveal; // the page was gone to with revealFirstHighlight
    bool moves;
};

class PageMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(PageMarks, TheFirstMarkOfAPageGoneToEndsInView) {
    const MarkCase& c = GetParam();
    view::PageView pageView(pdf::PdfDocument::open(testing::fixturePdf("marks.pdf")));
    pageView.resize(900, 700);
    pageView.show();
    ASSERT_TRUE(testing::waitUntilIdle(pageView));
    const QRectF mark(72, c.top, 60, 14);
    // As a plug-in's page-drawn procedure marks its words; the second mark lies further down.
    QObject::connect(&pageView, &view::PageView::currentPageDrawn, &pageView, [&] {
        pageView.addHighlight(pageView.currentPage(), {mark, mark.translated(0, 20)});
    });
    pageView.goToPage(1);
    if (c.reveal)
        pageView.revealFirstHighlight();
    const int pageTop = pageView.verticalScrollBar()->value();
    ASSERT_TRUE(testing::waitUntilIdle(pageView));
    QCoreApplication::processEvents();

    const QRectF shown = pageView.pageToViewport(1, mark);
    EXPECT_EQ(pageView.verticalScrollBar()->value() != pageTop, c.moves);
    EXPECT_EQ(pageView.currentPage(), 1);
    if (c.moves) {
        EXPECT_TRUE(QRectF(pageView.viewport()->rect()).contains(shown)) << shown.top();
        EXPECT_GT(shown.top(), pageView.viewport()->height() / 3) << "lines above it show too";
        QImage drawn = pageView.viewport()->grab().toImage();
        EXPECT_NE(drawn.pixelColor(shown.center().toPoint()), QColor(Qt::white))
            << "the mark is still drawn after the scroll";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PageMarks,
                         ::testing::Values(MarkCase{"LowOnThePage", 560, true, true},
                                           MarkCase{"InViewAlready", 100, true, false},
                                           MarkCase{"LowButNotGoneToByAPlugin", 560, false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace falbrix
