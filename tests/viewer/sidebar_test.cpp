// The sidebar: thumbnails rendered only while in view, so their memory stays bounded however
// long the document; a click on one goes to its page, and its frame follows the reader; the
// sidebar and the two-page view are remembered with each document.
#include "tests/viewer/viewer_window_fixture.h"
#include "viewer/app/sidebar.h"
#include "viewer/view/thumbnail_strip.h"

#include <QScrollBar>
#include <QTabWidget>
#include <QWheelEvent>

namespace falbrix {
namespace {

// Pages with a line each and no outline, so that the sidebar opens on the thumbnails.
QString plainPdf(const std::string& name, int pages) {
    testing::FixtureDocument document;
    for (int page = 0; page < pages; ++page) {
        document.pages.push_back({"Page " + std::to_string(page + 1)});
    }
    document.outline = std::vector<testing::FixtureOutlineEntry>{};
    return testing::documentPdf(name, document);
}

class SidebarTest : public testing::ViewerWindowTest {
protected:
    app::Sidebar* sidebar() const {
        return m_window->findChild<app::Sidebar*>(QStringLiteral("Sidebar"));
    }
    view::ThumbnailStrip* strip() const { return sidebar()->thumbnails(); }
    bool waitUntilThumbnailsDrawn() const {
        return testing::waitFor([&] { return strip()->isIdle(); });
    }
    // The wheel turned over the thumbnails, a notch at a time.
    void turnWheel(int notches) const {
        const QPoint at = strip()->viewport()->rect().center();
        for (int notch = 0; notch < std::abs(notches); ++notch) {
            QWheelEvent wheel(at, strip()->viewport()->mapToGlobal(at), QPoint(),
                              QPoint(0, notches < 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(strip()->viewport(), &wheel);
        }
    }
    // The most a picture of the strip takes, for the pages in view and one either side.
    size_t thumbnailBudget() const {
        const QRect picture = strip()->pictureRect(0);
        const int inView = strip()->viewport()->height() / picture.height() + 2;
        return static_cast<size_t>((inView + 2) * (picture.width() + 1) * (picture.height() + 1) *
                                   4);
    }
    // Whether the page's picture shows ink: its text, not a blank stand-in.
    bool pictureHasInk(int page) const {
        const QImage shown = strip()->viewport()->grab().toImage();
        const QRect picture = strip()->pictureRect(page).intersected(shown.rect());
        for (int y = picture.top(); y <= picture.bottom(); ++y) {
            for (int x = picture.left(); x <= picture.right(); ++x) {
                if (qGray(shown.pixel(x, y)) < 128) {
                    return true;
                }
            }
        }
        return false;
    }
    void showTab(int index) {
        m_window->findChild<QTabWidget*>(QStringLiteral("DocumentTabs"))->setCurrentIndex(index);
    }
};

TEST_F(SidebarTest, ThumbnailsAreRenderedOnlyWhileInView) {
    open(plainPdf("many_pages.pdf", 400));
    EXPECT_EQ(strip()->cachedBytes(), 0u) << "nothing is rendered before the sidebar shows";
    keyClick(Qt::Key_F9);
    ASSERT_TRUE(strip()->isVisible());
    ASSERT_TRUE(waitUntilThumbnailsDrawn());
    EXPECT_GT(strip()->cachedBytes(), 0u);
    EXPECT_LE(strip()->cachedBytes(), thumbnailBudget());
    EXPECT_TRUE(pictureHasInk(0));
    screenshot("thumbnails");

    turnWheel(2000);
    ASSERT_TRUE(waitUntilThumbnailsDrawn());
    EXPECT_EQ(strip()->verticalScrollBar()->value(), strip()->verticalScrollBar()->maximum());
    EXPECT_TRUE(pictureHasInk(399));
    EXPECT_LE(strip()->cachedBytes(), thumbnailBudget()) << "the pictures scrolled past went";
}

TEST_F(SidebarTest, AClickOnAThumbnailGoesToItsPageAndTheFrameFollowsTheReader) {
    open(plainPdf("thumbnail_clicks.pdf", 12));
    keyClick(Qt::Key_F9);
    ASSERT_TRUE(waitUntilThumbnailsDrawn());
    QTest::mouseClick(strip()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      strip()->pictureRect(2).center());
    EXPECT_EQ(pageView()->currentPage(), 2);
    EXPECT_EQ(strip()->currentPage(), 2);
    keyClick(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(pageView()->currentPage(), 0) << "Back returns from a thumbnail's page";
    pageView()->setFocus();
    keyClick(Qt::Key_End);
    EXPECT_EQ(strip()->currentPage(), 11);
    ASSERT_TRUE(waitUntilThumbnailsDrawn());
    EXPECT_TRUE(strip()->viewport()->rect().contains(strip()->pictureRect(11)))
        << "the reader's page is scrolled into view";
}

TEST_F(SidebarTest, TheSidebarAndTwoPagesAreRememberedWithEachDocument) {
    const QString first = plainPdf("remembered_a.pdf", 4);
    const QString second = plainPdf("remembered_b.pdf", 4);
    open(first);
    keyClick(Qt::Key_F9);
    pageView()->setFacing(true);
    open(second);
    EXPECT_TRUE(sidebar()->isVisible()) << "a new document keeps the sidebar there is";
    keyClick(Qt::Key_F9);
    EXPECT_FALSE(sidebar()->isVisible());
    showTab(0);
    EXPECT_TRUE(sidebar()->isVisible());
    showTab(1);
    EXPECT_FALSE(sidebar()->isVisible());
    keyClick(Qt::Key_W, Qt::ControlModifier);
    keyClick(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(m_window->documentCount(), 0);

    makeWindow();
    open(second);
    EXPECT_FALSE(sidebar()->isVisible());
    EXPECT_FALSE(pageView()->facing());
    open(first);
    EXPECT_TRUE(sidebar()->isVisible());
    EXPECT_EQ(sidebar()->panel(), app::SidebarPanel::Thumbnails);
    EXPECT_TRUE(pageView()->facing());
}

} // namespace
} // namespace falbrix
