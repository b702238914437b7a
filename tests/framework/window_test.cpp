#include "plugin/framework/dialog.h"
#include "plugin/framework/property_page.h"
#include "plugin/framework/simple_controls.h"
#include "tests/support/qt/screenshot.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace falbrix {
namespace {

const QColor kPatch(255, 0, 255);

// A settings page that paints a flat patch over the middle of its picture 1084 and over its
// button 1027, as the settings page paints the collection's title picture over 1084.
class PatchPage : public PropertyPage {
public:
    explicit PatchPage(bool overChildren) : PropertyPage(136, QStringLiteral("settings")) {
        setPaintOverChildren(overChildren);
        createFromTemplate(nullptr, Qt::Widget);
        widget()->show();
    }

    QPoint pictureMiddle() const { return item(1084)->geometry().center(); }
    QPoint buttonMiddle() const { return item(1027)->geometry().center(); }

protected:
    void OnPaint(QPainter& painter) override {
        for (const QPoint& middle : {pictureMiddle(), buttonMiddle()})
            painter.fillRect(QRect(middle - QPoint(5, 5), QSize(11, 11)), kPatch);
    }
};

TEST(WindowPaintTest, PaintingOverTheChildrenShowsAboveAPicture) {
    for (const bool over : {false, true}) {
        PatchPage page(over);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.widget()));
        const QImage shot = page.widget()->grab().toImage();
        test::saveImage(shot, over ? "paint_over_children" : "paint_beneath_children");
        const QColor atPicture = shot.pixelColor(page.pictureMiddle());
        const QColor atButton = shot.pixelColor(page.buttonMiddle());
        if (over) {
            EXPECT_EQ(atPicture, kPatch);
            EXPECT_EQ(atButton, kPatch);
            const QPoint besidePatch = page.pictureMiddle() + QPoint(30, 30);
            EXPECT_NE(shot.pixelColor(besidePatch), kPatch) << "the picture shows around it";
        } else {
            EXPECT_NE(atPicture, kPatch) << "beneath the picture";
            EXPECT_NE(atButton, kPatch) << "beneath the button";
        }
    }
}

TEST(WindowPaintTest, ClicksGoThroughThePaintingToTheControlBelow) {
    PatchPage page(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.widget()));
    QSignalSpy clicked(page.control<PushButton>(1027), &QPushButton::clicked);
    // Through the window, so that Qt finds the widget under the point as for a real click.
    QTest::mouseClick(page.widget()->windowHandle(), Qt::LeftButton, {}, page.buttonMiddle());
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(page.widget()->childAt(page.buttonMiddle()), page.item(1027));
}

TEST(WindowPaintTest, ControlsMadeLaterAndResizingKeepThePaintingOnTop) {
    PatchPage page(true);
    auto* cover = new StaticText(page.widget());
    cover->setAutoFillBackground(true);
    cover->setGeometry(QRect(page.pictureMiddle() - QPoint(20, 20), QSize(41, 41)));
    cover->show();
    page.widget()->resize(page.widget()->size() + QSize(100, 80));
    const QImage shot = page.widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(page.pictureMiddle()), kPatch);
    EXPECT_NE(shot.pixelColor(page.pictureMiddle() + QPoint(15, 15)), kPatch);

    page.setPaintOverChildren(false);
    EXPECT_NE(page.widget()->grab().toImage().pixelColor(page.pictureMiddle()), kPatch)
        << "painting beneath again";
}

// What a window's handlers saw of it: whether it was still whole when a handler ran.
struct HandlerLog {
    bool objectGoing = false;
    int callsWhileGoing = 0;
    int calls = 0;
};

// A dialog whose edit box reports losing the focus, as the index word browser's prefix box does.
class FocusDialog : public Dialog {
public:
    explicit FocusDialog(HandlerLog& log) : Dialog(131), m_log(log) {}
    ~FocusDialog() override { m_log.objectGoing = true; }

protected:
    void BindNotifications() override {
        QObject::connect(control<EditBox>(1061), &EditBox::focusLost, widget(), [this] {
            ++m_log.calls;
            if (m_log.objectGoing)
                ++m_log.callsWhileGoing;
        });
    }

private:
    HandlerLog& m_log;
};

TEST(WindowLifetimeTest, AWindowGoingWithItsObjectCallsNoHandlerOfTheObject) {
    for (const bool destroyedFirst : {false, true}) {
        SCOPED_TRACE(destroyedFirst ? "window destroyed first" : "window going with the object");
        HandlerLog log;
        {
            FocusDialog dialog(log);
            ASSERT_TRUE(dialog.createModeless());
            dialog.widget()->show();
            dialog.widget()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.widget()));
            dialog.focusItem(1061);
            ASSERT_TRUE(dialog.item(1061)->hasFocus());
            if (destroyedFirst)
                dialog.destroyWindow();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(log.callsWhileGoing, 0);
        // Destroyed while the object is whole, the window still tells it of the focus it lost.
        EXPECT_EQ(log.calls, destroyedFirst ? 1 : 0);
    }
}

} // namespace
} // namespace falbrix
