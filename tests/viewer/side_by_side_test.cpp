// The main window makes room beside a plug-in's window that first shows over it, unless the
// user placed it, it is maximized or full screen, or the screen has no room for it.
#include "tests/viewer/viewer_test_support.h"
#include "viewer/app/main_window.h"
#include "viewer/app/side_by_side.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <optional>

namespace falbrix {
namespace {

using app::frameBeside;
using app::kGapBesideWindow;

TEST(FrameBeside, GoesRightOfTheOtherWindowKeepingItsTopAndHeightWithinTheScreen) {
    const QRect screen(0, 0, 1280, 1024);
    const QRect navigator(10, 100, 475, 540);
    const int left = navigator.right() + 1 + kGapBesideWindow;
    struct Case {
        const char* what;
        QRect frame;
        QRect other;
        std::optional<QRect> beside;
    };
    const Case cases[] = {
        {"narrow enough to keep its width", QRect(190, 40, 700, 940), navigator,
         QRect(left, 40, 700, 940)},
        {"narrowed where the screen ends", QRect(190, 40, 900, 940), navigator,
         QRect(QPoint(left, 40), QPoint(1279, 979))},
        {"lying to the right already", QRect(left, 40, 700, 940), navigator, std::nullopt},
        {"only overlapped by the other's frame", QRect(484, 40, 700, 940), navigator,
         QRect(left, 40, 700, 940)},
        {"too little room left of the screen's end", QRect(190, 40, 900, 940),
         QRect(700, 100, 475, 540), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frameBeside(c.frame, c.other, screen, 480), c.beside) << c.what;
    }
    // The narrowest width still left is enough.
    EXPECT_EQ(frameBeside(QRect(190, 40, 900, 940), QRect(0, 40, 800 - kGapBesideWindow, 10),
                          screen, 480),
              QRect(800, 40, 480, 940));
    EXPECT_EQ(frameBeside(QRect(190, 40, 900, 940), QRect(0, 40, 801 - kGapBesideWindow, 10),
                          screen, 480),
              std::nullopt);
}

// The viewer's main window and a window a plug-in registers as modeless, as the navigator is.
class RoomForAPluginWindow : public ::testing::Test {
protected:
    RoomForAPluginWindow() : m_free(QGuiApplication::primaryScreen()->availableGeometry()) {
        m_viewerPlace = QRect(m_free.topLeft() + QPoint(100, 40), QSize(500, 400));
        m_pluginPlace = QRect(m_free.topLeft() + QPoint(10, 60), QSize(150, 300));
    }

    void startViewer(void (QWidget::*show)() = &QWidget::show) {
        m_viewer.emplace(m_folder.filePath(QStringLiteral("viewer.ini")));
        m_viewer->setGeometry(m_viewerPlace);
        (*m_viewer.*show)();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*m_viewer));
        m_shownFrame = m_viewer->frameGeometry();
    }
    void showPluginWindow() {
        m_plugin.emplace(&*m_viewer, Qt::Dialog);
        m_plugin->setGeometry(m_pluginPlace);
        m_plugin->show();
        registerPluginWindow();
    }
    void registerPluginWindow() {
        ASSERT_TRUE(m_viewer->pluginHost().registrations().addModelessWindow(
            reinterpret_cast<FalbrixWindow>(&*m_plugin)));
    }
    // Whatever the viewer does with its window, it has done by then.
    void settle() {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*m_plugin));
        QTest::qWait(2 * app::kSettledMs);
    }
    QRect besidePlace() const {
        return QRect(
            QPoint(m_plugin->frameGeometry().right() + 1 + kGapBesideWindow, m_shownFrame.top()),
            m_shownFrame.size());
    }

    QTemporaryDir m_folder;
    const QRect m_free;
    QRect m_viewerPlace;
    QRect m_pluginPlace;
    QRect m_shownFrame; // where the viewer showed, its frame included
    std::optional<app::MainWindow> m_viewer;
    std::optional<QWidget> m_plugin;
};

TEST_F(RoomForAPluginWindow, TheViewerMovesBesideItWhenItFirstShows) {
    startViewer();
    showPluginWindow();
    ASSERT_TRUE(testing::waitFor([&] { return m_viewer->frameGeometry() == besidePlace(); }))
        << "at " << m_viewer->frameGeometry().x() << "," << m_viewer->frameGeometry().y();
    EXPECT_EQ(m_plugin->geometry(), m_pluginPlace) << "the plug-in's window stays put";
    // Once beside it, a window of the next start at the same place moves nothing.
    const QRect beside = m_viewer->frameGeometry();
    m_plugin.reset();
    showPluginWindow();
    settle();
    EXPECT_EQ(m_viewer->frameGeometry(), beside);
    // Its own move is no place of the user's: a wider window of a later start over it moves it
    // on beside that one.
    m_plugin.reset();
    m_pluginPlace.setWidth(250);
    showPluginWindow();
    EXPECT_TRUE(testing::waitFor([&] { return m_viewer->frameGeometry() == besidePlace(); }));
}

TEST_F(RoomForAPluginWindow, AWindowRegisteredHiddenMakesRoomWhenItShows) {
    startViewer();
    m_plugin.emplace(&*m_viewer, Qt::Dialog);
    m_plugin->setGeometry(m_pluginPlace);
    registerPluginWindow();
    QTest::qWait(2 * app::kSettledMs);
    EXPECT_EQ(m_viewer->frameGeometry(), m_shownFrame) << "nothing shows yet";
    m_plugin->show();
    EXPECT_TRUE(testing::waitFor([&] { return m_viewer->frameGeometry() == besidePlace(); }));
}

TEST_F(RoomForAPluginWindow, AViewerPlacedByTheUserOrByItsStateStaysWhereItIs) {
    struct Case {
        const char* what;
        void (QWidget::*show)();
        std::function<void(app::MainWindow&)> place; // after it showed
    };
    const QPoint shownAt = m_viewerPlace.topLeft();
    const QSize shownSize = m_viewerPlace.size();
    const auto fullScreenByKey = [](app::MainWindow& viewer) {
        QApplication::setActiveWindow(&viewer);
        QTest::keyClick(&viewer, Qt::Key_F11);
        ASSERT_TRUE(testing::waitFor([&] { return viewer.isFullScreen(); }));
    };
    const Case cases[] = {
        {"moved after it showed", &QWidget::show,
         [&](app::MainWindow& viewer) { viewer.move(shownAt + QPoint(20, 10)); }},
        {"resized after it showed", &QWidget::show,
         [&](app::MainWindow& viewer) { viewer.resize(shownSize - QSize(30, 0)); }},
        {"maximized after it showed", &QWidget::show,
         [](app::MainWindow& viewer) { viewer.showMaximized(); }},
        {"full screen after it showed", &QWidget::show, fullScreenByKey},
        // Where it first showed, the window manager put it so.
        {"maximized as it showed", &QWidget::showMaximized, nullptr},
        {"full screen as it showed", &QWidget::showFullScreen, nullptr},
    };
    for (const Case& c : cases) {
        startViewer(c.show);
        if (c.place) {
            c.place(*m_viewer);
        }
        QTest::qWait(50);
        const QRect placed = m_viewer->frameGeometry();
        showPluginWindow();
        settle();
        EXPECT_EQ(m_viewer->frameGeometry(), placed) << c.what;
        m_plugin.reset();
        m_viewer.reset();
    }
}

TEST_F(RoomForAPluginWindow, AViewerPutBackWhereTheUserLeftItStaysThere) {
    startViewer();
    m_viewer->close(); // remembers its place
    m_viewer.reset();
    m_viewer.emplace(m_folder.filePath(QStringLiteral("viewer.ini")));
    m_viewer->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*m_viewer));
    ASSERT_EQ(m_viewer->geometry(), m_viewerPlace);
    showPluginWindow();
    settle();
    EXPECT_EQ(m_viewer->geometry(), m_viewerPlace);
}

} // namespace
} // namespace falbrix
