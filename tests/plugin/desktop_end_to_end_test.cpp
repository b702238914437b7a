// The navigator beside the real viewer on a desktop with a window manager (Xvfb with openbox,
// started by the test's main): the keys the user presses go where the window manager's focus
// is, and what the tests check of the windows is what the window manager says of them. A user
// types a query, presses Enter and walks the hits with Down or ">>" without the mouse or
// Alt+Tab: the navigator keeps the keyboard and lies above the viewer, the stepping bar too,
// and the marked words of each page are in view. Every page is laid out right the first time,
// and a message box opens above the navigator, centred on it, with the keyboard.
#include "tests/plugin/indexed_pdfs.h"
#include "tests/plugin/marked_pixels.h"
#include "tests/plugin/navigator_in_viewer.h"
#include "tests/support/desktop/desktop_session.h"
#include "tests/support/desktop/x_desktop.h"
#include "viewer/app/side_by_side.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace falbrix::testing {
namespace {

constexpr int kPatienceMs = 30000;
// What the window manager does with a request of ours comes within this; only a check that
// something did not happen waits for it.
constexpr int kSettleMs = 200;

class DesktopEndToEnd : public ::testing::Test, protected NavigatorInViewer {
protected:
    void SetUp() override {
        prepare();
        if (IsSkipped() || HasFatalFailure())
            return;
        startViewer();
        ASSERT_TRUE(waitForTabs(4));
        ASSERT_TRUE(waitForActive(navigator()));
    }

    // The desktop and the collection, before the viewer starts.
    void prepare() {
        if (!DesktopSession::programsInstalled())
            GTEST_SKIP() << "Xvfb and openbox are not installed (scripts/install-deps.sh "
                            "installs them); the desktop tests need them";
        ASSERT_NE(DesktopSession::current(), nullptr);
        ASSERT_TRUE(DesktopSession::current()->started()) << DesktopSession::current()->whyNot();
        ASSERT_TRUE(m_x.connected());

        // Hafenbuch: "Haus" on page 1, on the last line of page 2 (below the fold), on page 3;
        // Seebuch: "Haus" on page 1.
        std::vector<std::string> low(17, "Eine Zeile am Wasser");
        low.push_back("Das Haus ganz unten");
        DataSetBuilder builder;
        ASSERT_TRUE(addIndexedPdfs(builder, m_collection.path(),
                                   {{"hafen.pdf",
                                     "Hafenbuch",
                                     {{"Das Haus am Hafen", "Ein Boot liegt vor Anker"},
                                      low,
                                      {"Noch ein Haus", "mit Garten"}}},
                                    {"see.pdf", "Seebuch", {{"Haus am See"}}}}));
        builder.addContentsEntry(0, "Am Hafen", 1, 1);
        builder.addContentsEntry(0, "Ganz unten", 1, 2);
        builder.addContentsEntry(0, "Im Garten", 1, 3);
        builder.addContentsEntry(1, "Am See", 1, 1);
        builder.addFlatChain("Hafen und See");
        builder.write(m_collection.file("data"));
        writeSettings("de", "Hafen und See", m_collection.path());
    }

    // Rows of "haus": 0 Hafenbuch, 1 page 1, 2 page 2, 3 page 3, 4 Seebuch, 5 its page 1.
    void searchWithTheKeyboard(const char* query) {
        clickOn(tabs(), tabs()->tabRect(0).center());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return queryBox() && queryBox()->isVisible(); }, kPatienceMs));
        clickOn(queryBox(), queryBox()->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return queryBox()->hasFocus(); }, kPatienceMs));
        m_x.type(query);
        m_x.pressKey("Return");
    }

    QComboBox* queryBox() { return qobject_cast<QComboBox*>(control(140, 1033)); }
    QWidget* stepBar() { return findWidget(QStringLiteral("dialog162")); }

    void clickOn(QWidget* widget, QPoint at) { m_x.click(widget->mapToGlobal(at)); }
    bool waitForActive(QWidget* window) {
        return QTest::qWaitFor([&] { return m_x.activeWindow() == window->winId(); }, kPatienceMs);
    }
    // The viewer's document in front as "file.pdf page" (1-based), once it is that one and
    // drawn.
    bool shows(const std::string& file, int page) {
        return waitForPage(m_collection.file(file), page - 1) && pageDrawn();
    }
    // The red of the word is in the view as it is, without the viewer being touched.
    bool markedInView(const QString& word) {
        return QTest::qWaitFor([&] { return redShare(word) > 1.0 / 3; }, kPatienceMs);
    }
    // After a row opened: the viewer did not take the keyboard nor come up over the window.
    void expectStaysInFront(QWidget* window, const std::string& step) {
        QTest::qWait(kSettleMs);
        EXPECT_EQ(m_x.activeWindow(), navigator()->winId()) << step << ": the keyboard moved";
        EXPECT_TRUE(m_x.above(window->winId(), viewer().winId()))
            << step << ": " << window->objectName().toStdString() << " fell behind the viewer";
    }
    void screenshot(const std::string& name) {
        const QString file =
            QString::fromStdString(FALBRIX_TEST_OUTPUT_DIR "/desktop_" + name + ".png");
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(file))
            << file.toStdString();
    }

    // Where a widget is on the screen.
    static QRect onScreen(const QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }
    // The share of the screen's pixels in the box that are the marking red: what the user sees
    // there, with whatever window lies over it.
    static double redOnScreen(const QRect& box) {
        const BoxPixels pixels =
            pixelsIn(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), box);
        return pixels.all > 0 ? double(pixels.red) / pixels.all : 0;
    }
    // The viewer's pages lie beside the navigator, none of them under it.
    bool pagesBesideTheNavigator() {
        return QTest::qWaitFor(
            [&] {
                return !onScreen(viewer().centralWidget()).intersects(navigator()->frameGeometry());
            },
            kPatienceMs);
    }

    XDesktop m_x;
    TempFolder m_collection;
};

// Where the plug-in puts its navigator; the window manager frames it around that.
const QRect kNavigatorPlace(10, 100, 475, 540);

TEST_F(DesktopEndToEnd, TheViewerMakesRoomBesideTheNavigatorAndItsRedWordsLieUncovered) {
    EXPECT_TRUE(pagesBesideTheNavigator());
    EXPECT_EQ(navigator()->geometry(), kNavigatorPlace) << "the navigator was moved";
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(free.contains(viewer().frameGeometry())) << "the viewer runs off the screen";
    EXPECT_EQ(viewer().frameGeometry().left(),
              navigator()->frameGeometry().right() + 1 + app::kGapBesideWindow);
    EXPECT_GE(viewer().frameGeometry().width(), app::kNarrowestMainWindow);
    screenshot("room_beside_the_navigator");

    searchWithTheKeyboard("haus");
    ASSERT_TRUE(shows("hafen.pdf", 1));
    ASSERT_TRUE(markedInView(QStringLiteral("Haus")));
    const QRect word = wordOnScreen(QStringLiteral("Haus"));
    ASSERT_FALSE(word.isEmpty());
    EXPECT_FALSE(word.intersects(navigator()->frameGeometry())) << "the navigator covers it";
    ASSERT_TRUE(QTest::qWaitFor([&] { return stepBar() && stepBar()->isVisible(); }, kPatienceMs));
    EXPECT_FALSE(word.intersects(stepBar()->frameGeometry())) << "the stepping bar covers it";
    EXPECT_TRUE(QTest::qWaitFor([&] { return redOnScreen(word) > 1.0 / 3; }, kPatienceMs))
        << "the screen does not show it red";
    screenshot("red_word_uncovered");
}

TEST_F(DesktopEndToEnd, EnterThenDownWalksTheHitsWhileTheNavigatorKeepsTheKeyboard) {
    searchWithTheKeyboard("haus");
    ASSERT_TRUE(shows("hafen.pdf", 1));
    EXPECT_TRUE(markedInView(QStringLiteral("Haus")));
    expectStaysInFront(navigator(), "Enter");
    screenshot("enter");

    struct Step {
        int row;
        int page;
    };
    for (const Step step : {Step{1, 1}, Step{2, 2}, Step{3, 3}}) {
        const std::string name = "down_to_row_" + std::to_string(step.row);
        m_x.pressKey("Down");
        ASSERT_TRUE(QTest::qWaitFor([&] { return results()->currentIndex().row() == step.row; },
                                    kPatienceMs))
            << name;
        ASSERT_TRUE(shows("hafen.pdf", step.page)) << name;
        // Page 2 has its word on its last line, below the fold until the view goes to it.
        EXPECT_TRUE(markedInView(QStringLiteral("Haus"))) << name;
        expectStaysInFront(navigator(), name);
        screenshot(name);
    }
}

TEST_F(DesktopEndToEnd, TheStepBarWorksAtEveryClickAndStaysAboveTheViewer) {
    searchWithTheKeyboard("haus");
    ASSERT_TRUE(shows("hafen.pdf", 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stepBar() && stepBar()->isVisible(); }, kPatienceMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_x.above(stepBar()->winId(), viewer().winId()); },
                                kPatienceMs));
    // It came up near the viewer's top right corner, over none of the page.
    const QRect viewerArea = viewer().geometry();
    EXPECT_TRUE(viewerArea.contains(stepBar()->frameGeometry()));
    EXPECT_GT(stepBar()->frameGeometry().left(), viewerArea.center().x());
    EXPECT_LT(stepBar()->frameGeometry().top(), viewerArea.top() + 60);

    QWidget* forward = control(162, 1016);
    for (const int page : {1, 2}) {
        const std::string name = "bar_forward_to_page_" + std::to_string(page);
        clickOn(forward, forward->rect().center());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return results()->currentIndex().row() == page; }, kPatienceMs))
            << name;
        ASSERT_TRUE(shows("hafen.pdf", page)) << name;
        EXPECT_TRUE(markedInView(QStringLiteral("Haus"))) << name;
        expectStaysInFront(stepBar(), name);
        EXPECT_TRUE(m_x.above(navigator()->winId(), viewer().winId())) << name;
        screenshot(name);
    }

    // A click into the page gives the viewer the keyboard and brings it up; the windows of
    // ours belong to it and stay above it.
    QWidget* page = viewer().currentDocument()->pageView()->viewport();
    clickOn(page, QPoint(page->width() - 40, page->height() - 40));
    ASSERT_TRUE(waitForActive(&viewer()));
    QTest::qWait(kSettleMs);
    EXPECT_TRUE(m_x.above(navigator()->winId(), viewer().winId())) << "the navigator fell behind";
    EXPECT_TRUE(m_x.above(stepBar()->winId(), viewer().winId())) << "the bar fell behind";
    clickOn(forward, forward->rect().center());
    ASSERT_TRUE(shows("hafen.pdf", 3));
    EXPECT_EQ(m_x.activeWindow(), viewer().winId()) << "the bar took the keyboard";
    screenshot("viewer_clicked");
}

// The geometry of every control of the page in front.
std::vector<QRect> controlPlaces(QWidget* page) {
    std::vector<QRect> places;
    for (const QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        places.push_back(child->geometry());
    return places;
}

TEST_F(DesktopEndToEnd, EveryPageIsLaidOutTheFirstTimeAsAfterAResize) {
    const QSize size = navigator()->size();
    for (int tab = 0; tab < tabs()->count(); ++tab) {
        const std::string name = "page_" + std::to_string(tab);
        clickOn(tabs(), tabs()->tabRect(tab).center());
        QWidget* page = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (QWidget* child : navigator()->findChildren<QWidget*>()) {
                    if (child->objectName().startsWith(QStringLiteral("dialog")) &&
                        child->isVisible() && child->parentWidget() == navigator())
                        page = child;
                }
                return page && tabs()->currentIndex() == tab;
            },
            kPatienceMs))
            << name;
        QCoreApplication::processEvents();
        const std::vector<QRect> first = controlPlaces(page);
        screenshot(name + "_first");

        // The window manager resizes the window, and back.
        for (const QSize to : {size + QSize(80, 60), size}) {
            navigator()->resize(to);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return m_x.windowSize(navigator()->winId()) == to && navigator()->size() == to;
                },
                kPatienceMs))
                << name;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(controlPlaces(page), first) << name;
    }
    // The search page's query box and result list end inside it (the labels of the templates
    // may be wider than their texts).
    clickOn(tabs(), tabs()->tabRect(0).center());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return queryBox() && queryBox()->isVisible(); }, kPatienceMs));
    for (QWidget* control : {static_cast<QWidget*>(queryBox()), static_cast<QWidget*>(results())})
        EXPECT_LE(control->geometry().right(), control->parentWidget()->width())
            << control->objectName().toStdString() << " runs off the page";
}

TEST_F(DesktopEndToEnd, TheNavigatorIsNotMaximizedWhateverTheWindowManagerOffers) {
    const QRect before = navigator()->geometry();
    // Openbox draws its maximize button into every caption, and maximizes when asked.
    m_x.askToMaximize(navigator()->winId());
    QTest::qWait(kSettleMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_x.maximized(navigator()->winId()); }, kPatienceMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return navigator()->geometry() == before; }, kPatienceMs));
    EXPECT_EQ(m_x.windowSize(navigator()->winId()), before.size());
}

TEST_F(DesktopEndToEnd, AMessageBoxOpensAboveTheNavigatorCentredOnItWithTheKeyboard) {
    // The box is modal: it is looked at, and closed with the keyboard, from inside its loop.
    struct Seen {
        bool box = false;
        bool active = false;
        bool above = false;
        QPoint offCentre;
        bool closedByKey = false;
    } seen;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen.box = true;
        if (m_x.activeWindow() != box->winId())
            return;
        seen.active = true;
        seen.above = m_x.above(box->winId(), navigator()->winId());
        seen.offCentre = box->frameGeometry().center() - navigator()->frameGeometry().center();
        screenshot("message_box");
        look.stop();
        m_x.pressKey("Return"); // the box has the keyboard: Return closes it
        seen.closedByKey = true;
    });
    look.start();
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->reject();
    });
    giveUp.start(kPatienceMs);

    searchWithTheKeyboard("haus or or or hof"); // more operators than words
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.closedByKey || !giveUp.isActive(); },
                                kPatienceMs + 1000));
    EXPECT_TRUE(seen.box) << "no message box";
    EXPECT_TRUE(seen.active) << "the box did not get the keyboard";
    EXPECT_TRUE(seen.above) << "the box lies behind the navigator";
    EXPECT_LE(seen.offCentre.manhattanLength(), 4) << "not centred on the navigator";
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, kPatienceMs))
        << "Return did not close it";
}

// The viewer shows first; the user starts the navigator later from its menu.
class NavigatorStartedFromTheMenu : public DesktopEndToEnd {
protected:
    void SetUp() override {
        prepare();
        if (IsSkipped() || HasFatalFailure())
            return;
        startViewer(false);
        ASSERT_TRUE(waitForActive(&viewer()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewer().frameGeometry() != viewer().geometry(); },
                                    kPatienceMs))
            << "the window manager did not frame the viewer";
        QTest::qWait(kSettleMs);
        m_shown = viewer().frameGeometry();
        // The window manager put it where the navigator is going to show.
        ASSERT_TRUE(m_shown.intersects(kNavigatorPlace));
    }

    // "Falbrix", then "Start", clicked as the user does.
    void startFromTheMenu() {
        QMenuBar* bar = viewer().menuBar();
        QAction* falbrix = nullptr;
        for (QAction* action : bar->actions()) {
            if (action->text() == QStringLiteral("Falbrix"))
                falbrix = action;
        }
        ASSERT_TRUE(falbrix && falbrix->menu() && startItem());
        clickOn(bar, bar->actionGeometry(falbrix).center());
        QMenu* menu = falbrix->menu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kPatienceMs));
        clickOn(menu, menu->actionGeometry(startItem()).center());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return navigator() && navigator()->isVisible(); }, kPatienceMs));
        ASSERT_TRUE(waitForTabs(4));
        // Whatever the viewer does to make room, it has done by then.
        QTest::qWait(kSettleMs + app::kSettledMs);
    }

    QRect m_shown; // the viewer's frame as the window manager placed it
};

TEST_F(NavigatorStartedFromTheMenu, TheViewerMovesBesideItKeepingItsTopAndHeight) {
    startFromTheMenu();
    ASSERT_TRUE(pagesBesideTheNavigator());
    EXPECT_EQ(navigator()->geometry(), kNavigatorPlace);
    // Right of the navigator and narrowed to the screen's right edge, its top and height kept.
    const int left = navigator()->frameGeometry().right() + 1 + app::kGapBesideWindow;
    const int right = QGuiApplication::primaryScreen()->availableGeometry().right();
    EXPECT_EQ(viewer().frameGeometry(),
              QRect(QPoint(left, m_shown.top()), QPoint(right, m_shown.bottom())));
    screenshot("started_from_the_menu");
}

// A viewer the user moved or resized by its frame stays where the user put it.
TEST_F(NavigatorStartedFromTheMenu, AViewerTheUserPlacedStaysWhereTheUserPutIt) {
    // The title bar's middle, dragged to the left and down; then the lower right corner's grip
    // dragged in.
    const int titleHeight = viewer().geometry().top() - m_shown.top();
    const QPoint title(m_shown.center().x(), m_shown.top() + titleHeight / 2);
    m_x.drag(title, title + QPoint(-60, 20));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return viewer().frameGeometry() == m_shown.translated(-60, 20); }, kPatienceMs))
        << "the drag did not move the viewer";
    const QPoint corner = viewer().frameGeometry().bottomRight() - QPoint(3, 3);
    m_x.drag(corner, corner - QPoint(100, 50));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return viewer().frameGeometry().size() == m_shown.size() - QSize(100, 50); },
        kPatienceMs))
        << "the drag did not resize the viewer";
    const QRect placed = viewer().frameGeometry();
    screenshot("placed_by_the_user");

    startFromTheMenu();
    EXPECT_EQ(viewer().frameGeometry(), placed) << "the viewer moved";
    EXPECT_EQ(navigator()->geometry(), kNavigatorPlace);
    screenshot("placed_by_the_user_with_the_navigator");
}

TEST(ViewerOnADesktop, TheCannotOpenBoxOfItsStartOpensAboveItCentredWithTheKeyboard) {
    if (!DesktopSession::programsInstalled())
        GTEST_SKIP()
            << "Xvfb and openbox are not installed (scripts/install-deps.sh installs them)";
    XDesktop x;
    ASSERT_TRUE(x.connected());
    // As a file named on the command line that does not open: reported before the window shows.
    app::MainWindow viewer;
    viewer.openFiles({QStringLiteral(FALBRIX_TEST_OUTPUT_DIR "/no_such_file.pdf")});
    viewer.showAndNotify();
    QPointer<QMessageBox> box; // it deletes itself when closed
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            box = viewer.findChild<QMessageBox*>(QStringLiteral("OpenFailures"));
            return box && box->isVisible() && x.activeWindow() == box->winId();
        },
        kPatienceMs))
        << "the box did not get the keyboard";
    QTest::qWait(kSettleMs);
    EXPECT_TRUE(x.above(box->winId(), viewer.winId())) << "the box lies behind the viewer";
    EXPECT_LE((box->frameGeometry().center() - viewer.frameGeometry().center()).manhattanLength(),
              4)
        << "not centred on the viewer";
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QStringLiteral(FALBRIX_TEST_OUTPUT_DIR "/desktop_cannot_open.png"));
    x.pressKey("Return");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box || !box->isVisible(); }, kPatienceMs))
        << "Return did not close it";
}

} // namespace
} // namespace falbrix::testing
