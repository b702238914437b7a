// The navigator and its stepping bar beside a viewer that tells its main window: both are
// transient for it with the frames they ask of the window manager, the navigator is never
// maximized, and the bar first shows near the viewer's top right corner and then keeps the
// place the user drags it to, also across starts.
#include "plugin/framework/caption_strip.h"
#include "plugin/framework/simple_controls.h"
#include "tests/navigator/ui/navigator_fixture.h"
#include "tests/support/qt/screenshot.h"

#include <QLineEdit>

namespace falbrix::testing {
namespace {

class NavigatorOnViewer : public NavigatorTest {
protected:
    void SetUp() override {
        m_viewerWindow.setGeometry(100, 60, 900, 700);
        m_viewerWindow.show();
        m_viewer.viewerWindow = reinterpret_cast<FalbrixWindow>(&m_viewerWindow);
        ASSERT_TRUE(startWithOneCollection());
        activate();
    }

    QWidget* bar() { return navigator().stepBar()->widget(); }
    QWidget* captionStrip() {
        return bar()->findChild<QWidget*>(QStringLiteral("caption"), Qt::FindDirectChildrenOnly);
    }
    void search(const char* query) {
        clickTab(0);
        auto* box = sheet().searchPage().control<ComboBox>(CSearchCtrlPage::kQueryBox);
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(box->lineEdit(), query);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    // Drags the bar by its caption strip, as the user does.
    void dragBar(QPoint by) {
        QWidget* strip = captionStrip();
        ASSERT_NE(strip, nullptr);
        const QPoint grip(20, CaptionStrip::kHeight / 2);
        QTest::mousePress(strip, Qt::LeftButton, {}, grip);
        // The strip moves with the window: each step is from where the pointer is on it now.
        QTest::mouseMove(strip, grip + by / 2);
        QTest::mouseMove(strip, grip + by / 2);
        QTest::mouseRelease(strip, Qt::LeftButton, {}, grip);
    }

    QWidget m_viewerWindow;
};

TEST_F(NavigatorOnViewer, BothWindowsAreTransientForTheViewersWindowWithTheirOwnFrames) {
    // Transient: a dialog or tool window of the viewer's, never above other programs' windows.
    EXPECT_EQ(window()->parentWidget(), &m_viewerWindow);
    EXPECT_EQ(window()->windowType(), Qt::Dialog);
    const Qt::WindowFlags frame = window()->windowFlags();
    EXPECT_TRUE(frame & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(frame & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(frame & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(frame & Qt::WindowStaysOnTopHint);

    EXPECT_EQ(bar()->parentWidget(), &m_viewerWindow);
    EXPECT_EQ(bar()->windowType(), Qt::Tool);
    EXPECT_TRUE(bar()->windowFlags() & Qt::FramelessWindowHint) << "no buttons drawn into it";
    EXPECT_TRUE(bar()->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_FALSE(bar()->windowFlags() & Qt::WindowStaysOnTopHint);
    // Its caption is a strip across its top; the buttons lie below it.
    const QWidget* strip = captionStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->geometry(), QRect(0, 0, bar()->width(), CaptionStrip::kHeight));
    for (const int button : {CHitStepBar::kBack, CHitStepBar::kForward})
        EXPECT_GE(navigator().stepBar()->item(button)->y(), CaptionStrip::kHeight) << button;
}

TEST_F(NavigatorOnViewer, TheNavigatorIsNeverMaximized) {
    const QRect before = window()->geometry();
    window()->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window()->isMaximized(); }, 5000));
    EXPECT_EQ(window()->geometry(), before);
}

TEST_F(NavigatorOnViewer, TheBarShowsNearTheViewersTopRightAndKeepsWhereTheUserDragsIt) {
    search("hafen");
    ASSERT_TRUE(bar()->isVisible());
    const QRect viewer = m_viewerWindow.geometry();
    EXPECT_EQ(bar()->frameGeometry().topRight(),
              viewer.topRight() +
                  QPoint(-NavigatorWindow::kStepBarInset.x(), NavigatorWindow::kStepBarInset.y()));
    test::saveScreenshot(bar(), QStringLiteral("step_bar_with_caption"));

    const QPoint first = bar()->pos();
    dragBar(QPoint(-300, 200));
    const QPoint moved = bar()->pos();
    EXPECT_EQ(moved, first + QPoint(-300, 200));

    clickTab(1); // the bar hides with the search page
    ASSERT_FALSE(bar()->isVisible());
    clickTab(0);
    ASSERT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->pos(), moved);

    // A new start makes a new bar; it comes where the user left the old one.
    window()->close();
    start();
    ASSERT_TRUE(waitForTicks(CAllControlsSheet::kApplyTick));
    activate();
    search("hafen");
    ASSERT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->pos(), moved);
}

} // namespace
} // namespace falbrix::testing
