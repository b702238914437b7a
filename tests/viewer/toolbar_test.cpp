// The toolbar: each button runs its command, the zoom box takes a typed zoom and its choices,
// and the keys of other viewers (j, k, the space bar) and the two-page view page as expected.
#include "tests/viewer/viewer_window_fixture.h"
#include "viewer/app/sidebar.h"
#include "viewer/view/page_layout.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

namespace falbrix {
namespace {

// Five pages, so that two pages a row leave one alone at the end.
QString fivePages() {
    return testing::fixturePdf("five_pages.pdf", {{"One"}, {"Two"}, {"Three"}, {"Four"}, {"Five"}});
}

class ToolbarTest : public testing::ViewerWindowTest {
protected:
    QToolBar* bar() const { return m_window->findChild<QToolBar*>(QStringLiteral("ToolBar")); }
    // The button showing the command whose menu text is `text` ("Zoom &In").
    QToolButton* button(const QString& text) const {
        for (QAction* action : bar()->actions()) {
            if (action->text() == text) {
                return qobject_cast<QToolButton*>(bar()->widgetForAction(action));
            }
        }
        return nullptr;
    }
    void click(const QString& text) {
        QToolButton* found = button(text);
        ASSERT_TRUE(found) << text.toStdString();
        ASSERT_TRUE(found->isEnabled()) << text.toStdString();
        QTest::mouseClick(found, Qt::LeftButton);
    }
    QComboBox* zoomBox() const {
        return m_window->findChild<QComboBox*>(QStringLiteral("ZoomBox"));
    }
    void typeZoom(const QString& text) {
        QLineEdit* edit = zoomBox()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    int scrolled() const { return pageView()->verticalScrollBar()->value(); }
};

TEST_F(ToolbarTest, EachButtonRunsItsCommand) {
    open(fivePages());
    screenshot("toolbar");
    for (const char* text : {"Side&bar", "&Open...", "&Back", "For&ward", "Zoom &Out", "Zoom &In",
                             "Fit &Width", "Fit &Page", "&Two Pages", "&Find..."}) {
        QToolButton* found = button(QString::fromLatin1(text));
        ASSERT_TRUE(found) << text;
        EXPECT_FALSE(found->toolTip().isEmpty()) << text;
    }
    const double fitted = pageView()->zoom();
    click(QStringLiteral("Zoom &In"));
    EXPECT_EQ(pageView()->zoomMode(), view::ZoomMode::Fixed);
    EXPECT_NEAR(pageView()->zoom(), fitted * 1.25, 1e-9);
    click(QStringLiteral("Zoom &Out"));
    EXPECT_NEAR(pageView()->zoom(), fitted, 1e-9);
    click(QStringLiteral("Fit &Page"));
    EXPECT_EQ(pageView()->zoomMode(), view::ZoomMode::FitPage);
    click(QStringLiteral("Fit &Width"));
    EXPECT_EQ(pageView()->zoomMode(), view::ZoomMode::FitWidth);

    click(QStringLiteral("&Two Pages"));
    EXPECT_TRUE(pageView()->facing());
    EXPECT_TRUE(button(QStringLiteral("&Two Pages"))->isChecked());
    waitUntilDrawn();
    EXPECT_EQ(pageView()->pageToViewport(1, {}).top(), pageView()->pageToViewport(0, {}).top());
    screenshot("two_pages");
    click(QStringLiteral("&Two Pages"));
    EXPECT_FALSE(pageView()->facing());

    // A jump, then back and forward from the toolbar.
    pageView()->jumpTo(view::ViewPosition{3, 0});
    click(QStringLiteral("&Back"));
    EXPECT_EQ(pageView()->currentPage(), 0);
    click(QStringLiteral("For&ward"));
    EXPECT_EQ(pageView()->currentPage(), 3);

    click(QStringLiteral("&Find..."));
    EXPECT_TRUE(m_window->findChild<QLineEdit*>(QStringLiteral("FindBox"))->isVisible());
    auto* sidebar = m_window->findChild<app::Sidebar*>(QStringLiteral("Sidebar"));
    click(QStringLiteral("Side&bar"));
    EXPECT_TRUE(sidebar->isVisible());
    click(QStringLiteral("Side&bar"));
    EXPECT_FALSE(sidebar->isVisible());
}

TEST_F(ToolbarTest, TheZoomBoxTakesATypedZoomAndItsChoices) {
    open(fivePages());
    typeZoom(QStringLiteral("150"));
    EXPECT_EQ(pageView()->zoomMode(), view::ZoomMode::Fixed);
    EXPECT_DOUBLE_EQ(pageView()->zoom(), 1.5);
    EXPECT_EQ(zoomBox()->currentText(), QStringLiteral("150 %"));
    EXPECT_TRUE(pageView()->hasFocus()) << "the keys page on again";
    typeZoom(QStringLiteral("87.5 %"));
    EXPECT_DOUBLE_EQ(pageView()->zoom(), 0.875);

    // Words and nonsense leave the zoom as it is and say what the box takes.
    typeZoom(QStringLiteral("big"));
    EXPECT_DOUBLE_EQ(pageView()->zoom(), 0.875);
    EXPECT_EQ(statusText(), QStringLiteral("big is no zoom: type a percentage such as 150"));
    EXPECT_EQ(zoomBox()->currentText(), QStringLiteral("88 %"));
    typeZoom(QStringLiteral("5000"));
    EXPECT_DOUBLE_EQ(pageView()->zoom(), view::PageView::kMaximumZoom);
    EXPECT_EQ(statusText(), QStringLiteral("The zoom goes from 10 % to 800 %"));
    typeZoom(QStringLiteral("fit page"));
    EXPECT_EQ(pageView()->zoomMode(), view::ZoomMode::FitPage);

    // A choice picked from the list, as the mouse picks it.
    zoomBox()->showPopup();
    QAbstractItemView* list = zoomBox()->view();
    ASSERT_TRUE(testing::waitFor([&] { return list->isVisible(); }));
    const QModelIndex fitWidth = list->model()->index(0, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(fitWidth).center());
    EXPECT_EQ(pageView()->zoomMode(), view::ZoomMode::FitWidth);
    zoomBox()->showPopup();
    ASSERT_TRUE(testing::waitFor([&] { return list->isVisible(); }));
    const QModelIndex twoHundred = list->model()->index(7, 0);
    ASSERT_EQ(twoHundred.data().toString(), QStringLiteral("200 %"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(twoHundred).center());
    EXPECT_DOUBLE_EQ(pageView()->zoom(), 2.0);
}

TEST_F(ToolbarTest, JKAndTheSpaceBarScrollAsInOtherViewers) {
    open(fivePages());
    pageView()->setFocus();
    const int line = pageView()->verticalScrollBar()->singleStep();
    const int screen = pageView()->viewport()->height();
    keyClick(Qt::Key_J);
    EXPECT_EQ(scrolled(), line);
    keyClick(Qt::Key_J);
    keyClick(Qt::Key_K);
    EXPECT_EQ(scrolled(), line);
    keyClick(Qt::Key_Space);
    // A screen less a line, so the line last read stays in view.
    EXPECT_EQ(scrolled(), line + screen - line);
    keyClick(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(scrolled(), line);
    // With Ctrl they are no scrolling keys.
    keyClick(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(scrolled(), line);
}

TEST_F(ToolbarTest, TwoPagesTurnAPairAtATime) {
    open(fivePages());
    pageView()->setFacing(true);
    pageView()->setFocus();
    for (int expected : {2, 4, 4}) {
        keyClick(Qt::Key_PageDown);
        EXPECT_EQ(pageView()->currentPage(), expected);
    }
    keyClick(Qt::Key_Left);
    EXPECT_EQ(pageView()->currentPage(), 2);
    // A page of a pair gone to turns on from its pair.
    pageView()->goToPage(1);
    keyClick(Qt::Key_Right);
    EXPECT_EQ(pageView()->currentPage(), 2);
    // The fit zoom makes room for both pages of a row.
    pageView()->setZoom(view::ZoomMode::FitWidth, 1);
    waitUntilDrawn();
    const QRectF left = pageView()->pageToViewport(2, QRectF(0, 0, 1, 1));
    const QRectF right = pageView()->pageToViewport(3, QRectF(0, 0, 1, 1));
    EXPECT_LT(left.left(), right.left());
    EXPECT_EQ(left.top(), right.top());
    EXPECT_LE(pageView()
                  ->pageToViewport(3, QRectF(QPointF(), QSizeF(testing::kFixturePageSize.width,
                                                               testing::kFixturePageSize.height)))
                  .right(),
              pageView()->viewport()->width());
}

} // namespace
} // namespace falbrix
