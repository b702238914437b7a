// The mouse on the pages: links followed and gone back from, addresses outside opened only
// once confirmed, text selected by dragging and copied, the right-click menu.
#include "tests/viewer/viewer_window_fixture.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace falbrix {
namespace {

// Records the addresses the desktop was asked to open, instead of opening them.
class AddressCatcher : public QObject {
    Q_OBJECT
public:
    // Qt's URL handlers are global to the process, so while a catcher exists an address of these
    // four schemes opened through QDesktopServices reaches this object and no browser or mail
    // program.
    AddressCatcher() {
        for (const char* scheme : {"https", "http", "file", "mailto"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        }
    }
    // Takes out the same four schemes the constructor put in. Qt would otherwise keep a pointer to
    // a destroyed object and call it for the next address; a scheme added to one list must be
    // added to the other.
    ~AddressCatcher() override {
        for (const char* scheme : {"https", "http", "file", "mailto"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    QStringList opened;
public slots:
    // Called by Qt through its name, the string given to setUrlHandler, so it must stay a slot
    // taking one QUrl. Renaming it here alone would still compile, but nothing would be recorded.
    void open(const QUrl& url) { opened.append(url.toString()); }
};

testing::FixtureDocument linkedDocument() {
    // Words are counted through a page's lines: on page 0 "Go to the target" holds words 0 to 3,
    // "Example site" 4 and 5, "Local file" 6 and 7. The tests click by these numbers, so a changed
    // text moves them.
    return {{{"Go to the target", "Example site", "Local file"},
             {"Nothing here"},
             {"Third page", "", "", "", "", "", "", "", "", "", "The target line"},
             {"Fourth page"},
             {"Fifth page"}},
            {},
            {{0, 0, "", 2, 10}, {0, 1, "https://example.org/page"}, {0, 2, "file:///etc/passwd"}},
            std::nullopt};
}

QString linkedPdf() {
    return testing::documentPdf("linked.pdf", linkedDocument());
}

// What a right click on the pages sends.
void rightClick(QWidget* viewport, QPoint at) {
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, at);
    // The menu request is an event of its own in Qt, apart from press and release, and carries the
    // position both within the widget and on the screen.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
}

// Hidden widgets are passed over because a closed box or menu may still exist under the same name.
// The first visible match ends the search, and the result is null if it is not a Widget.
template <class Widget> Widget* shownWindow(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible()) {
            return qobject_cast<Widget*>(widget);
        }
    }
    return nullptr;
}

// The outcome of the wait is dropped and the window looked up once more, so a timeout gives null;
// callers have to assert the result before using it.
template <class Widget> Widget* waitForTopLevel(const QString& name) {
    testing::waitFor([&] { return shownWindow<Widget>(name) != nullptr; });
    return shownWindow<Widget>(name);
}

class PageInteractionTest : public testing::ViewerWindowTest {};

TEST_F(PageInteractionTest, InternalLinkGoesToItsLineAndBackReturns) {
    open(linkedPdf());
    const QPoint link = centreOf(0, 0);
    QTest::mouseMove(viewport(), link);
    EXPECT_EQ(viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(viewport(), onScreen(0, QPointF(300, 300)));
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, link);
    EXPECT_EQ(pageView()->currentPage(), 2);
    // The target line is near the viewport's top, not the page's.
    const pdf::PdfWord& target = word(2, 2);
    ASSERT_EQ(target.text, QStringLiteral("The"));
    const QRectF shown = pageView()->pageToViewport(2, target.box);
    EXPECT_GE(shown.top(), 0);
    EXPECT_LT(shown.top(), 40);

    keyClick(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(pageView()->currentPage(), 0);
    // Back restores the scroll position as well as the page: the top of page 0 is again one gap
    // below the viewport's top, give or take a pixel.
    EXPECT_NEAR(pageView()->pageToViewport(0, QRectF(0, 0, 1, 1)).top(), view::PageLayout::kGap, 1);
    keyClick(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(pageView()->currentPage(), 2);
    keyClick(Qt::Key_Left, Qt::AltModifier);
    keyClick(Qt::Key_Left, Qt::AltModifier); // nothing further back
    EXPECT_EQ(pageView()->currentPage(), 0);
}

TEST_F(PageInteractionTest, AddressOutsideOpensOnlyOnceConfirmed) {
    // Must exist before the first click, since the second round really confirms the address.
    AddressCatcher catcher;
    open(linkedPdf());
    for (const bool confirm : {false, true}) {
        QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(0, 4));
        auto* box = waitForTopLevel<QMessageBox>(QStringLiteral("LinkConfirmation"));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->informativeText(), QStringLiteral("https://example.org/page"));
        // In the second round this also shows that Cancel, pressed in the first, opened nothing.
        EXPECT_TRUE(catcher.opened.isEmpty());
        QAbstractButton* button = confirm ? box->findChild<QPushButton*>(QStringLiteral("OpenLink"))
                                          : box->button(QMessageBox::Cancel);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // The next round looks for a box of the same name and would find this one if it were still
        // visible.
        ASSERT_TRUE(testing::waitFor([&] { return !box->isVisible(); }));
    }
    EXPECT_EQ(catcher.opened, QStringList{QStringLiteral("https://example.org/page")});

    // A link to a local file is not handed to the desktop at all.
    ASSERT_EQ(word(0, 6).text, QStringLiteral("Local"));
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(0, 6));
    // There is no event to wait for when nothing should happen, so a box gets 100 ms to appear.
    QTest::qWait(100);
    EXPECT_FALSE(shownWindow<QMessageBox>(QStringLiteral("LinkConfirmation")));
    EXPECT_TRUE(statusText().contains(QStringLiteral("file:///etc/passwd")));
    // The catcher handles "file" too, so a local address passed to the desktop would have made
    // this 2.
    EXPECT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(pageView()->currentPage(), 0);
}

TEST_F(PageInteractionTest, DraggingSelectsTheTextBetweenAndCtrlCCopiesIt) {
    open(testing::fixturePdf("selection.pdf"));
    // From inside "Erste" to inside "Markt", the second line's last word.
    const pdf::PdfWord& erste = word(0, 0);
    const pdf::PdfWord& markt = word(0, 4);
    ASSERT_EQ(markt.text, QStringLiteral("Markt"));
    // The ends are letters 1 and 3, the "r" of "Erste" and the "k" of "Markt". Both letters under
    // the pointer count as selected, which gives "rste" and "Mark".
    const QPoint from = onScreen(0, erste.letterBoxes[1].center());
    const QPoint to = onScreen(0, markt.letterBoxes[3].center());
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(viewport(), (from + to) / 2);
    QTest::mouseMove(viewport(), to);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(pageView()->selectedText(), QStringLiteral("rste Seite\nRathaus am Mark"));
    screenshot("selection");
    // One stretch along each line: the blanks between the words are highlighted too.
    const QImage shown = viewport()->grab().toImage();
    // Word 1 is left out because "Seite" ends the first line, so no blank on the same line follows
    // it.
    for (size_t before : {0, 2, 3}) {
        const QRectF left = word(0, before).box;
        const QRectF right = word(0, before + 1).box;
        const QPoint blank = onScreen(0, {(left.right() + right.left()) / 2, left.center().y()});
        EXPECT_NE(shown.pixelColor(blank), QColor(Qt::white)) << before;
    }
    // Emptied first so that text left from earlier cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    keyClick(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("rste Seite\nRathaus am Mark"));

    // Dragged backwards the same letters are selected; a plain click clears the selection.
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, to);
    QTest::mouseMove(viewport(), from);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_EQ(pageView()->selectedText(), QStringLiteral("rste Seite\nRathaus am Mark"));
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, onScreen(0, {300, 300}));
    EXPECT_FALSE(pageView()->hasSelection());

    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(0, 2));
    EXPECT_EQ(pageView()->selectedText(), QStringLiteral("Rathaus"));
    keyClick(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(pageView()->selectedText(), QStringLiteral("Erste Seite\nRathaus am Markt"));
}

TEST_F(PageInteractionTest, SelectionStaysOnThePageTheDragBeganOn) {
    open(testing::fixturePdf("selection.pdf"));
    // The whole page has to fit for a point below it to be on screen. Positions are worked out
    // only after the new scale is drawn, as they depend on it.
    pageView()->setZoom(view::ZoomMode::FitPage, 1);
    waitUntilDrawn();
    // Down past the page's bottom, into the gap and the next page.
    const QPoint from = onScreen(0, word(0, 2).letterBoxes[0].center());
    const QPoint below = onScreen(0, QPointF(100, testing::kFixturePageSize.height + 30));
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(viewport(), below);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, below);
    // The selection runs to the last word of page 0 and takes nothing from the page below.
    EXPECT_EQ(pageView()->selectedText(), QStringLiteral("Rathaus am Markt"));
}

TEST_F(PageInteractionTest, RightClickMenuTurnsThePageAndFollowsLinks) {
    open(linkedPdf());
    rightClick(viewport(), onScreen(0, {300, 300}));
    auto* menu = waitForTopLevel<QMenu>(QStringLiteral("PageMenu"));
    ASSERT_TRUE(menu);
    QAction* turn = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("Rotate &Right")) {
            turn = action;
        }
        // The spot clicked has no link under it, so the entry must be missing here.
        EXPECT_NE(action->text(), QStringLiteral("&Follow the Link"));
    }
    ASSERT_TRUE(turn);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(turn).center());
    EXPECT_EQ(pageView()->quarterTurns(), 1);
    // centreOf below needs the turned page's positions.
    waitUntilDrawn();

    // Turned, the link still lies over its words and is followed from the menu.
    rightClick(viewport(), centreOf(0, 0));
    menu = waitForTopLevel<QMenu>(QStringLiteral("PageMenu"));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().front()->text(), QStringLiteral("&Follow the Link"));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(menu->actions().front()).center());
    EXPECT_EQ(pageView()->currentPage(), 2);
}

TEST_F(PageInteractionTest, ALinkPickedFromTheMenuAfterItsDocumentClosedGoesNowhere) {
    open(linkedPdf());
    rightClick(viewport(), centreOf(0, 0));
    auto* menu = waitForTopLevel<QMenu>(QStringLiteral("PageMenu"));
    ASSERT_TRUE(menu);
    QAction* follow = menu->actions().front();
    ASSERT_EQ(follow->text(), QStringLiteral("&Follow the Link"));

    // A plug-in closes the document while the menu is still open.
    ASSERT_TRUE(m_window->pluginHost().closeWindow(m_window->currentDocument()));
    // Objects given to deleteLater are destroyed only when such events are handled. Handling them
    // here makes sure the closed document's objects are gone before the action fires.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(m_window->documentCount(), 0);
    // Runs the action's handler at once, with its document closed; the test passes if that neither
    // crashes nor brings a document back.
    follow->trigger();
    EXPECT_EQ(m_window->documentCount(), 0);
}

} // namespace
} // namespace falbrix

#include "page_interaction_test.moc"
