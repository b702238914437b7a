// How the viewer's windows meet on a desktop with a window manager (openbox): the main window
// comes back where it was left, a selection is offered for the middle button's paste, and the
// print dialog stays on the screen as it grows.
#include "tests/support/desktop/desktop_session.h"
#include "tests/viewer/viewer_test_support.h"
#include "viewer/app/document_window.h"
#include "viewer/app/main_window.h"
#include "viewer/view/page_view.h"

#include <QApplication>
#include <QClipboard>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>

namespace falbrix {
namespace {

// The tests run on a desktop of their own, or not at all.
class ViewerOnADesktop : public ::testing::Test {
protected:
    void SetUp() override {
        const testing::DesktopSession* desktop = testing::DesktopSession::current();
        if (!desktop || !desktop->started()) {
            GTEST_SKIP() << (desktop ? desktop->whyNot() : std::string("no desktop"));
        }
    }
};

// The window manager has framed the window, so its frame is where the desktop shows it.
bool waitUntilFramed(const QWidget& window) {
    return testing::waitFor(
        [&] { return window.isVisible() && window.frameGeometry() != window.geometry(); });
}

template <class Widget> Widget* waitForTopLevel(const QString& name) {
    Widget* found = nullptr;
    testing::waitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == name && widget->isVisible()) {
                found = qobject_cast<Widget*>(widget);
            }
        }
        return found != nullptr;
    });
    return found;
}

bool insideTheScreen(const QWidget& window) {
    return window.screen()->availableGeometry().contains(window.frameGeometry());
}

// What the desktop shows, once the windows have painted what they last changed.
void saveTheScreen(const char* name) {
    QTest::qWait(300);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
        QStringLiteral(TEST_OUTPUT_DIR "/%1.png").arg(name)));
}

TEST_F(ViewerOnADesktop, TheWindowComesBackWhereItWasLeft) {
    const QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("viewer.ini"));
    QRect left;
    {
        app::MainWindow window(settings);
        window.show();
        ASSERT_TRUE(waitUntilFramed(window));
        window.move(150, 100);
        window.resize(640, 480);
        ASSERT_TRUE(testing::waitFor(
            [&] { return window.pos() == QPoint(150, 100) && window.size() == QSize(640, 480); }));
        left = window.frameGeometry();
        window.close();
    }
    app::MainWindow restarted(settings);
    restarted.show();
    ASSERT_TRUE(waitUntilFramed(restarted));
    EXPECT_TRUE(testing::waitFor([&] { return restarted.frameGeometry() == left; }))
        << "left at " << left.x() << "," << left.y() << " " << left.width() << "x" << left.height()
        << ", back at " << restarted.frameGeometry().x() << "," << restarted.frameGeometry().y()
        << " " << restarted.frameGeometry().width() << "x" << restarted.frameGeometry().height();
}

TEST_F(ViewerOnADesktop, ASelectedWordIsOfferedForTheMiddleButtonsPaste) {
    ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
    app::MainWindow window;
    window.show();
    ASSERT_TRUE(waitUntilFramed(window));
    window.openFiles({testing::fixturePdf("primary_selection.pdf")});
    view::PageView* pageView = window.currentDocument()->pageView();
    ASSERT_TRUE(testing::waitUntilIdle(*pageView));
    const auto words = window.currentDocument()->text().words(0);
    const QPoint rathaus = pageView->pageToViewport(0, words->at(2).box).center().toPoint();
    QTest::mouseDClick(pageView->viewport(), Qt::LeftButton, Qt::NoModifier, rathaus);
    ASSERT_EQ(pageView->selectedText(), QStringLiteral("Rathaus"));
    EXPECT_TRUE(testing::waitFor([] {
        return QGuiApplication::clipboard()->text(QClipboard::Selection) ==
               QStringLiteral("Rathaus");
    }));
}

TEST_F(ViewerOnADesktop, ThePrintDialogStaysOnTheScreenAsItsOptionsOpen) {
    app::MainWindow window;
    // Low on the screen, so that a dialog centred on it and growing downwards would leave it.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    window.setGeometry(free.right() - 560, free.bottom() - 340, 520, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.openFiles({testing::fixturePdf("print_on_desktop.pdf")});
    ASSERT_TRUE(testing::waitUntilIdle(*window.currentDocument()->pageView()));
    QTest::keyClick(window.currentDocument()->pageView(), Qt::Key_P, Qt::ControlModifier);
    auto* dialog = waitForTopLevel<QPrintDialog>(QStringLiteral("PrintDialog"));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntilFramed(*dialog));
    EXPECT_TRUE(testing::waitFor([&] { return insideTheScreen(*dialog); }));
    QPushButton* options = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text().contains(QStringLiteral("Options"))) {
            options = button;
        }
    }
    ASSERT_TRUE(options);
    const int closedHeight = dialog->height();
    QTest::mouseClick(options, Qt::LeftButton);
    ASSERT_TRUE(testing::waitFor([&] { return dialog->height() > closedHeight; }));
    EXPECT_TRUE(testing::waitFor([&] { return insideTheScreen(*dialog); }));
    saveTheScreen("print_dialog_on_desktop");
    dialog->reject();
}

} // namespace
} // namespace falbrix
