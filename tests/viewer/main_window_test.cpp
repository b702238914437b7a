// The main window: its page box, title, empty state and failures, reopening documents where
// they were left, full screen and presentation.
#include "tests/support/fifo_feeder.h"
#include "tests/viewer/viewer_window_fixture.h"
#include "viewer/app/document_window.h"
#include "viewer/app/main_window.h"
#include "viewer/app/menu_text.h"
#include "viewer/app/pdf_file_printing.h"
#include "viewer/app/settings_file.h"
#include "viewer/view/page_layout.h"
#include "viewer/view/presentation_view.h"

#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <sys/stat.h>

namespace falbrix {
namespace {

// The page and zoom boxes as the user reads them, "Page [n] of N [Z %]", from the toolbar's
// widgets in order.
QString pageBoxText(const app::MainWindow& window) {
    // Reads what is on the toolbar rather than what the window believes, so a label or box that
    // was not updated is noticed.
    const auto* bar = window.findChild<QToolBar*>(QStringLiteral("ToolBar"));
    if (!bar) {
        return {};
    }
    QString text;
    for (QAction* action : bar->actions()) {
        // For a plain action this is the tool button, which none of the casts below accepts, so
        // buttons add nothing to the text.
        QWidget* widget = bar->widgetForAction(action);
        if (const auto* label = qobject_cast<QLabel*>(widget)) {
            text += label->text();
        } else if (const auto* box = qobject_cast<QLineEdit*>(widget)) {
            text += "[" + box->text() + "]";
        } else if (const auto* zoom = qobject_cast<QComboBox*>(widget)) {
            // The labels bring their own spaces while the zoom box gets one here, giving for
            // example "Page [1] of 3 [80 %]".
            text += " [" + zoom->currentText() + "]";
        }
    }
    return text;
}

// The zoom, in per cent, that fits the fixture's page into the viewport.
int fitZoomPercent(view::ZoomMode mode, QSize viewport) {
    // A gap on either side of the page, taken off before the scale is worked out.
    constexpr double kGaps = 2.0 * view::PageLayout::kGap;
    const double byWidth = (viewport.width() - kGaps) / testing::kFixturePageSize.width;
    const double byHeight = (viewport.height() - kGaps) / testing::kFixturePageSize.height;
    // Fitting the page takes the smaller scale so that both sides fit: with 1.2 by width and 0.9
    // by height, FitPage gives 0.9 and FitWidth 1.2, the page then running past the bottom.
    const double pixelsPerPoint =
        mode == view::ZoomMode::FitWidth ? byWidth : std::min(byWidth, byHeight);
    // The page box shows whole per cent, so the expected value has to be rounded too before the
    // texts are compared.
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
            // A resize takes effect through the event loop, so the old viewport size is kept to
            // see when the new one has arrived.
            const QSize before = pageView->viewport()->size();
            window.resize(size);
            ASSERT_TRUE(testing::waitFor([&] { return pageView->viewport()->size() != before; }));
            // The layout settles, scroll bars included.
            ASSERT_TRUE(testing::waitUntilIdle(*pageView));
            // Worked out from the viewport as it is after settling, since a scroll bar that comes
            // or goes changes the width the page is fitted to.
            const int zoom = fitZoomPercent(mode, pageView->viewport()->size());
            EXPECT_EQ(pageBoxText(window).toStdString(),
                      QStringLiteral("Page [1] of 3 [%1 %]").arg(zoom).toStdString())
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

namespace falbrix {
namespace {

// Adds a look-up for windows that belong to no fixed place in the main window's widget tree:
// message boxes, the print dialog and the presentation.
class ViewerWindow : public testing::ViewerWindowTest {
protected:
    template <class Widget> Widget* shown(const QString& name) const {
        // Qt lists hidden top-level windows as well, so a dialog already closed but not yet
        // deleted is passed over by its visibility.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == name && widget->isVisible()) {
                // A visible window of that name but another type gives null, just as no window
                // does, so callers check the result before they use it.
                return qobject_cast<Widget*>(widget);
            }
        }
        return nullptr;
    }
};

TEST_F(ViewerWindow, TitleNamesTheDocumentAndAnEmptyViewerSaysHowToOpenOne) {
    // Found once and used to the end: the hint is hidden while a document is open, not deleted,
    // and must come back when the last one closes.
    const auto* hint = m_window->findChild<QLabel*>(QStringLiteral("EmptyHint"));
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("File \u25b8 Open")));
    EXPECT_EQ(m_window->windowTitle().toStdString(), "falbrix-viewer");
    open(testing::fixturePdf("titled.pdf"));
    EXPECT_FALSE(hint->isVisible());
    // The bytes are an en dash in UTF-8. The space after \x93 matters: a hex escape takes in all
    // hex digits that follow, and the "f" of the name is one.
    EXPECT_EQ(m_window->windowTitle().toStdString(), "titled.pdf \xE2\x80\x93 falbrix-viewer");
    open(testing::fixturePdf("second.pdf"));
    EXPECT_EQ(m_window->windowTitle().toStdString(), "second.pdf \xE2\x80\x93 falbrix-viewer");
    // Closing the shown tab brings back the other document, and the title has to follow it; the
    // second Ctrl+W leaves none and the bare name.
    keyClick(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(m_window->windowTitle().toStdString(), "titled.pdf \xE2\x80\x93 falbrix-viewer");
    keyClick(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(m_window->windowTitle().toStdString(), "falbrix-viewer");
    EXPECT_TRUE(hint->isVisible());
}

TEST_F(ViewerWindow, EveryFileThatDoesNotOpenIsReportedWithItsReason) {
    const QString good = testing::fixturePdf("good.pdf");
    const QString missing = QStringLiteral(TEST_OUTPUT_DIR "/no_such_file.pdf");
    const QString folder = QStringLiteral(TEST_OUTPUT_DIR);
    // The good file stands between the two bad ones, so the first failure must not stop the rest
    // from being tried.
    m_window->openFiles({missing, good, folder});
    EXPECT_EQ(m_window->documentCount(), 1);
    // Shown from the event loop, once the window it belongs to is, and centred on it.
    ASSERT_TRUE(
        testing::waitFor([&] { return shown<QMessageBox>(QStringLiteral("OpenFailures")); }));
    auto* box = shown<QMessageBox>(QStringLiteral("OpenFailures"));
    EXPECT_EQ(box->parentWidget(), m_window.get());
    // Centres are whole pixels and an odd width or height rounds, so up to two pixels in all are
    // allowed.
    EXPECT_LE(
        (box->frameGeometry().center() - m_window->frameGeometry().center()).manhattanLength(), 2);
    // One line for each file, in the order given and each with its own reason; the status bar
    // below has just their number.
    EXPECT_EQ(box->informativeText(), missing + QStringLiteral(": no such file\n") + folder +
                                          QStringLiteral(": not a regular file"));
    EXPECT_EQ(statusText(), QStringLiteral("Cannot open 2 files"));
    box->close();
}

TEST_F(ViewerWindow, ADocumentShownForAPluginLeavesTheKeyboardToTheWindowTheUserWorksIn) {
    open(testing::fixturePdf("good.pdf"));
    open(testing::fixturePdf("three_pages.pdf"));
    // On the stack though it has a parent: it is destroyed at the end of the test, before the
    // fixture's window, and leaves the parent's children as it goes.
    QWidget navigator(m_window.get(), Qt::Dialog);
    navigator.show();
    // The other window must really be active before a document is shown, or the check that it
    // keeps the keyboard would prove nothing.
    QApplication::setActiveWindow(&navigator);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator));
    // The tab shows; the other window keeps the keyboard.
    m_window->showDocument(m_window->documentAt(0));
    EXPECT_EQ(m_window->currentDocument(), m_window->documentAt(0));
    // Lets an activation that was asked for arrive, so that an unwanted one is seen by the check
    // after it.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &navigator);
    // Shown while the viewer is the window in use (or none of the viewer's is), it comes up.
    navigator.hide();
    // With the dialog hidden and no window active, nobody's typing is interrupted, and showing a
    // document may bring the viewer to the front.
    QApplication::setActiveWindow(nullptr);
    m_window->showDocument(m_window->documentAt(1));
    EXPECT_EQ(m_window->currentDocument(), m_window->documentAt(1));
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
}

TEST_F(ViewerWindow, OpenDialogStartsInTheFolderOfTheDocumentShown) {
    // A folder made for this test, so the dialog cannot be right merely by starting in its usual
    // place.
    QTemporaryDir elsewhere;
    const QString inFolder = elsewhere.filePath(QStringLiteral("in_folder.pdf"));
    ASSERT_TRUE(testing::writePdf(inFolder.toStdString(), testing::knownPages()));
    open(inFolder);
    keyClick(Qt::Key_O, Qt::ControlModifier);
    auto* dialog = m_window->findChild<QFileDialog*>(QStringLiteral("OpenDialog"));
    ASSERT_TRUE(dialog);
    // Both sides are resolved to their real paths, since the temporary folder may be reached
    // through a symbolic link.
    EXPECT_EQ(QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(),
              QFileInfo(elsewhere.path()).canonicalFilePath());
    dialog->reject();
}

TEST_F(ViewerWindow, APageBeyondTheEndSaysSoAndShowsTheLast) {
    open(testing::fixturePdf("three_pages.pdf"));
    auto* box = m_window->findChild<QLineEdit*>(QStringLiteral("PageBox"));
    ASSERT_TRUE(box);
    box->setFocus();
    // The box holds the current page's number; unselected, typing would add to it and ask for
    // another page.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("99"));
    QTest::keyClick(box, Qt::Key_Return);
    // Pages are counted from 0 inside and from 1 in the box: index 2 is the last of three, shown
    // as "3".
    EXPECT_EQ(pageView()->currentPage(), 2);
    EXPECT_EQ(box->text(), QStringLiteral("3"));
    EXPECT_EQ(statusText().toStdString(), "Page 99 is beyond the end: this document has 3 pages.");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("2"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(pageView()->currentPage(), 1);
}

TEST_F(ViewerWindow, ADocumentReopensWhereItWasLeftAfterARestart) {
    const QString path = testing::fixturePdf("reopened.pdf");
    open(path);
    // The keys that follow are commands of the pages and need the keyboard there.
    pageView()->setFocus();
    keyClick(Qt::Key_PageDown);
    keyClick(Qt::Key_Right, Qt::ControlModifier); // a quarter turn
    keyClick(Qt::Key_Plus, Qt::ControlModifier);  // a fixed zoom
    // Kept as a number, as zooming in goes by a step from whatever the fit gave in this window's
    // size.
    const double zoom = pageView()->zoom();
    ASSERT_EQ(pageView()->currentPage(), 1);
    ASSERT_EQ(pageView()->zoomMode(), view::ZoomMode::Fixed);
    // The place has to be remembered when the document closes, since it is no longer open when the
    // window itself goes.
    keyClick(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(m_window->documentCount(), 0);

    // A new window on the same settings file stands for the restart: what it knows of the document
    // it has read from there.
    makeWindow();
    open(path);
    EXPECT_EQ(pageView()->currentPage(), 1);
    EXPECT_EQ(pageView()->quarterTurns(), 1);
    EXPECT_EQ(pageView()->zoomMode(), view::ZoomMode::Fixed);
    // A small tolerance, as the zoom has been written to the settings file and read back.
    EXPECT_NEAR(pageView()->zoom(), zoom, 1e-9);
    // The File menu lists it among the recent files.
    auto* recent = m_window->findChild<QMenu*>(QStringLiteral("RecentFiles"));
    ASSERT_TRUE(recent);
    // The menu is filled as it opens; the signal does that without putting the menu on the screen.
    emit recent->aboutToShow();
    ASSERT_FALSE(recent->actions().isEmpty());
    // "&1" makes the digit the key for the entry. U+2068 and U+2069 isolate the name, so its
    // writing direction cannot affect the text around it.
    EXPECT_EQ(recent->actions().front()->text(), QStringLiteral("&1 \u2068reopened.pdf\u2069"));
    // Nothing of it is written outside the settings file the window was given.
    EXPECT_TRUE(QFile::exists(settingsFile()));
}

// viewer.ini is read as the other readers read their files: what is no regular file, or is too
// large, is neither waited on nor read nor replaced; the viewer keeps its settings for this run
// and says why.
TEST_F(ViewerWindow, ASettingsFileThatIsNoRegularFileIsNeitherWaitedOnNorRead) {
    const QString path = testing::fixturePdf("recent.pdf");
    const std::string settings = settingsFile().toStdString();
    // Each case makes its thing at the settings file's path and names the part of the message that
    // must explain it.
    struct Case {
        const char* what;
        std::function<void()> make;
        QString says;
    };
    // Held outside the cases because the feeder has to live on after its lambda returns, until the
    // window has come and gone.
    std::unique_ptr<testing::FifoFeeder> fifo;
    const Case cases[] = {
        {"a FIFO",
         [&] {
             fifo = std::make_unique<testing::FifoFeeder>(settings,
                                                          "[recent]\nfiles=/elsewhere.pdf\n");
         },
         QStringLiteral("is a FIFO, not a regular file")},
        {"a folder", [&] { QDir().mkpath(settingsFile()); },
         QStringLiteral("is a folder, not a regular file")},
        {"a huge file",
         [&] {
             QFile file(settingsFile());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // One byte past the limit, the smallest size that is refused.
             ASSERT_TRUE(file.resize(app::kSettingsFileLimit + 1));
         },
         QStringLiteral("is larger than 4194304 bytes")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old window goes before the path is cleared, so that nothing it writes as it ends can
        // land on what the case puts there.
        m_window.reset();
        // The two calls complement each other: the first removes a file or FIFO, the second a
        // folder; where the thing is not of its kind, the call changes nothing.
        QFile::remove(settingsFile());
        QDir(settingsFile()).removeRecursively();
        // Made before the window, which reads its settings as it is built and reports the trouble
        // in its status bar.
        c.make();
        makeWindow();
        EXPECT_TRUE(statusText().contains(c.says)) << statusText().toStdString();
        EXPECT_TRUE(statusText().startsWith(settingsFile()));
        // The refused file must not stop the viewer from working: a document opens and is listed
        // as recent from memory.
        open(path);
        auto* recent = m_window->findChild<QMenu*>(QStringLiteral("RecentFiles"));
        ASSERT_TRUE(recent);
        emit recent->aboutToShow();
        EXPECT_EQ(recent->actions().front()->text(), QStringLiteral("&1 \u2068recent.pdf\u2069"));
        // Ends the window now, so that anything it would write on its way out has been written
        // before the path is looked at.
        m_window.reset();
        struct stat info {};
        ASSERT_EQ(::stat(settings.c_str(), &info), 0);
        // Settings written by the viewer would be a small regular file. The FIFO and the folder
        // are not regular, and the huge file is still over the limit, so each passes only if left
        // as it was.
        EXPECT_FALSE(S_ISREG(info.st_mode) && info.st_size < app::kSettingsFileLimit)
            << "it was not replaced";
        if (fifo) {
            // No reader ever opened the FIFO; opening it to read could have kept the viewer
            // waiting.
            EXPECT_EQ(fifo->readersFed(), 0);
            fifo.reset(); // before another thing takes its name
        }
    }
    // The last case ended with no window; the fixture gets one back before the test returns.
    makeWindow();
}

// A file's name shows in Open Recent as it is written: "&" is no mnemonic, and a right-to-left
// override turns nothing around. The entry still opens its file.
TEST_F(ViewerWindow, OpenRecentShowsFileNamesAsTheyAreWritten) {
    // U+202E turns the text after it around, so the name would show as if it ended in another
    // extension, and a lone "&" would be swallowed as a mnemonic.
    const QString crafted = testing::ownFile(QStringLiteral("Fish & Chips\u202Efdp.exe.pdf"));
    ASSERT_TRUE(QFile::copy(testing::fixturePdf("recent_source.pdf"), crafted));
    open(crafted);
    // Closed first, so that the entry clicked below has something to do: the document count goes
    // from 0 to 1.
    keyClick(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(m_window->documentCount(), 0);
    auto* recent = m_window->findChild<QMenu*>(QStringLiteral("RecentFiles"));
    ASSERT_TRUE(recent);
    recent->popup(m_window->mapToGlobal(QPoint(20, 20))); // filled as it opens
    ASSERT_TRUE(QTest::qWaitForWindowExposed(recent));
    ASSERT_FALSE(recent->actions().isEmpty());
    QAction* entry = recent->actions().front();
    // The "&" is doubled, which a menu shows as one, and the override becomes U+FFFD, so the user
    // sees that a character stands there.
    EXPECT_EQ(entry->text(), QStringLiteral("&1 \u2068Fish && Chips\uFFFDfdp.exe.pdf\u2069"));
    // A control character such as the tab, a directional isolate and the two direction marks are
    // each replaced one for one, so the length of the name stays recognisable.
    EXPECT_EQ(app::literalMenuText(QStringLiteral("tab\there\u2066\u200F\u061C")),
              QStringLiteral("\u2068tab\uFFFDhere\uFFFD\uFFFD\uFFFD\u2069"));
    // An action has a place to click only in a menu that is showing, hence the popup and the wait
    // above.
    QTest::mouseClick(recent, Qt::LeftButton, {}, recent->actionGeometry(entry).center());
    ASSERT_EQ(m_window->documentCount(), 1);
    // The real path is kept apart from the text shown; opening by the shown text would look for a
    // file that does not exist.
    EXPECT_EQ(m_window->currentDocument()->path(), crafted);
}

TEST_F(ViewerWindow, FullScreenLeavesOnlyThePagesUntilEscape) {
    open(testing::fixturePdf("full_screen.pdf"));
    auto* bar = m_window->findChild<QToolBar*>(QStringLiteral("ToolBar"));
    auto* outline = m_window->findChild<QDockWidget*>(QStringLiteral("Sidebar"));
    ASSERT_TRUE(outline);
    // The sidebar is opened first so that full screen has something to hide, and leaving it
    // something to bring back.
    keyClick(Qt::Key_F9);
    ASSERT_TRUE(outline->isVisible());
    keyClick(Qt::Key_F11);
    // The window manager carries out the change, so it is waited for here and on the way back.
    ASSERT_TRUE(testing::waitFor([&] { return m_window->isFullScreen(); }));
    EXPECT_FALSE(m_window->menuBar()->isVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(outline->isVisible());
    waitUntilDrawn();
    screenshot("full_screen");
    // The commands still answer with the menu bar gone.
    pageView()->setFocus();
    keyClick(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(m_window->findChild<QLineEdit*>(QStringLiteral("FindBox"))->isVisible());
    // Escape in the find box closes the bar instead, so the keyboard goes back to the pages before
    // full screen is left.
    pageView()->setFocus();
    keyClick(Qt::Key_Escape);
    ASSERT_TRUE(testing::waitFor([&] { return !m_window->isFullScreen(); }));
    EXPECT_TRUE(m_window->menuBar()->isVisible());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(outline->isVisible());
}

TEST_F(ViewerWindow, CtrlQQuitsFromAnotherWindowOfTheViewer) {
    open(testing::fixturePdf("quit.pdf"));
    // Like a plug-in's window, with the keyboard in its box.
    QWidget other;
    // Owned by `other`, which deletes it at the end of the test.
    auto* box = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    box->setFocus();
    // The key must come from a box that really has the keyboard, as a text box could take the
    // shortcut for itself.
    ASSERT_TRUE(testing::waitFor([&] { return box->hasFocus(); }));
    QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_window->documentCount(), 0) << "closing shuts the documents";
}

TEST_F(ViewerWindow, TheWindowComesBackWithItsSizeAndPlace) {
    m_window->setGeometry(120, 90, 640, 480);
    // Closing saves the geometry; the next window reads it from the same settings file.
    m_window->close();
    // One viewer at a time, as in a process of its own.
    m_window.reset();
    app::MainWindow restarted(settingsFile());
    // Compared before the window is shown, so it is the restored geometry and not one a window
    // manager chose.
    EXPECT_EQ(restarted.geometry(), QRect(120, 90, 640, 480));
}

TEST_F(ViewerWindow, PresentationShowsOnePageFittedAndPagesOn) {
    open(testing::fixturePdf("presented.pdf"));
    keyClick(Qt::Key_F5);
    auto* presentation = shown<view::PresentationView>(QStringLiteral("Presentation"));
    ASSERT_TRUE(presentation);
    EXPECT_TRUE(presentation->isFullScreen());
    // The page is drawn after the window appears; white in the middle of the screen means that it
    // has arrived there.
    ASSERT_TRUE(testing::waitFor([&] {
        const QImage image = presentation->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2) == QColor(Qt::white);
    }));
    EXPECT_EQ(presentation->currentPage(), 0);
    // Space and Right each go one page on, from index 0 to 2, the last of three.
    QTest::keyClick(presentation, Qt::Key_Space);
    QTest::keyClick(presentation, Qt::Key_Right);
    EXPECT_EQ(presentation->currentPage(), 2);
    QTest::keyClick(presentation, Qt::Key_Right); // the last page stays
    QTest::mouseClick(presentation, Qt::RightButton);
    // Right at the end changed nothing, so one right click goes from 2 back to 1; had it gone
    // round to the start, the result would differ.
    EXPECT_EQ(presentation->currentPage(), 1);
    // Turns null when the presentation is deleted, which tells a window really gone from one
    // merely hidden.
    const QPointer<view::PresentationView> ended(presentation);
    QTest::keyClick(presentation, Qt::Key_Escape);
    ASSERT_TRUE(testing::waitFor([&] { return !shown<QWidget>(QStringLiteral("Presentation")); }));
    ASSERT_TRUE(testing::waitFor([&] { return ended.isNull(); })) << "it goes with its renderer";
    // The main window follows to the page the presentation ended on.
    EXPECT_EQ(pageView()->currentPage(), 1);
}

// The user's home for one test: HOME and the folders the desktop names under it.
class OwnHome {
public:
    // The old values are saved before the body changes them. m_folder is declared first and so
    // exists by the time its path is put into HOME.
    OwnHome() : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", m_folder.path().toLocal8Bit());
        // Set, it would still point to the user's own configuration; unset, the configuration is
        // looked for under the new HOME.
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~OwnHome() {
        qputenv("HOME", m_home);
        // Empty stands for not set before, and then the variable stays unset. This body runs
        // before m_folder is deleted, so HOME never names a removed folder.
        if (!m_config.isEmpty()) {
            qputenv("XDG_CONFIG_HOME", m_config);
        }
    }
    QString path(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    QByteArray m_home;
    QByteArray m_config;
};

TEST_F(ViewerWindow, PrintingProposesTheDocumentsFolderAndKeepsTheTextInAPdfFile) {
    if (app::PdfFilePrinting::distiller().isEmpty()) {
        GTEST_SKIP() << "ghostscript is not installed (scripts/install-deps.sh installs it)";
    }
    // In place before the print dialog opens, which works out its proposal from HOME, and kept
    // until the end, as the printed file lies inside it.
    const OwnHome home;
    ASSERT_TRUE(QDir().mkpath(home.path(QStringLiteral("Documents"))));
    open(testing::fixturePdf("to_print_from_window.pdf"));
    keyClick(Qt::Key_P, Qt::ControlModifier);
    auto* dialog = shown<QPrintDialog>(QStringLiteral("PrintDialog"));
    ASSERT_TRUE(dialog);
    // The name Qt's own print dialog gives its output file box; there is no public call that
    // reaches it.
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->text(), home.path(QStringLiteral("Documents/to_print_from_window.pdf")));

    const QString output = home.path(QStringLiteral("Documents/chosen.pdf"));
    // The typed path replaces the proposal, and Return then accepts the dialog as the user would.
    file->selectAll();
    QTest::keyClicks(file, output);
    QTest::keyClick(file, Qt::Key_Return);
    // Printing goes on after the dialog has closed; the file is complete once the status bar says
    // so.
    ASSERT_TRUE(
        testing::waitFor([&] { return statusText().startsWith(QStringLiteral("Printed")); }));
    EXPECT_EQ(statusText(), QStringLiteral("Printed to_print_from_window.pdf into ") + output);
    const auto printed = pdf::PdfDocument::open(output);
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->pageCount(), 3);
    // Words can be read back only if the text was kept as text; pages printed as pictures would
    // have none.
    EXPECT_EQ(printed->words(2).front().text, QStringLiteral("Dritte"));
}

TEST_F(ViewerWindow, ClosingTheViewerEndsAPresentationAtOnce) {
    open(testing::fixturePdf("presented.pdf"));
    keyClick(Qt::Key_F5);
    // A plain pointer could not be checked after the window is closed; this one is null once its
    // object is deleted.
    const QPointer<view::PresentationView> presentation =
        shown<view::PresentationView>(QStringLiteral("Presentation"));
    ASSERT_TRUE(presentation);
    // Unlike after Escape, where the deletion is waited for, no events are processed between this
    // call and the check, so the deletion has to happen inside close().
    m_window->close();
    // Not left to the event loop, which may not run again: its renderer would outlive the viewer.
    EXPECT_TRUE(presentation.isNull());
}

} // namespace
} // namespace falbrix
