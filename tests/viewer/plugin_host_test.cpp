// The real viewer with the test plug-in module: the module's imported tables are called the
// way a plug-in calls them, and the viewer calls back into the module.
#include "tests/viewer/test_plugin_control.h"
#include "tests/viewer/viewer_test_support.h"
#include "viewer/app/document_window.h"
#include "viewer/app/main_window.h"
#include "viewer/view/presentation_view.h"

#include <QAction>
#include <QMenuBar>

#include <dlfcn.h>
#include <functional>
#include <memory>

namespace falbrix {
namespace {

// SetUp() looks for the loaded module under this same folder, so both paths have to change
// together.
const QString kGoodPlugins = QStringLiteral(TEST_PLUGIN_ROOT "/good");

// Gives each test a main window with the test module loaded. `m_control` points to a record the
// module hands out and the fixture does not own: the tables the module imported, a log of its
// events, a count of drawn pages, and switches that tell its callbacks what to do. Tests act
// through the tables, as a plug-in does, and check the result in the log, in the tables' answers
// or in the viewer's own widgets.
class ViewerWithTestPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = std::make_unique<app::MainWindow>();
        m_window->loadPlugins({kGoodPlugins});
        // RTLD_NOLOAD gives a handle only if the module is already loaded. If the viewer failed to
        // load it, this is null, instead of the test quietly loading the module itself.
        void* module = dlopen(TEST_PLUGIN_ROOT "/good/test_plugin.so", RTLD_NOW | RTLD_NOLOAD);
        ASSERT_TRUE(module) << "the viewer did not load the test module";
        auto controlOf =
            reinterpret_cast<TestPluginControlProc>(dlsym(module, FALBRIX_TEST_PLUGIN_CONTROL));
        dlclose(module); // only drops the reference taken here
        ASSERT_TRUE(controlOf);
        // Calling into the module after dlclose() works because the viewer still holds its own
        // reference to it.
        m_control = controlOf();
        m_window->showAndNotify();
    }
    void TearDown() override { m_window.reset(); }

    FalbrixTable view() const { return m_control->acroView; }
    FalbrixTable model() const { return m_control->pdModel; }

    // No file system is named, so the path keeps its '/' separators. The converted path lives only
    // until the call returns.
    FalbrixDocument open(const QString& path) {
        return FALBRIX_CALL(view(), OpenDocument)(path.toLocal8Bit().constData(), nullptr, nullptr);
    }
    // Waits until the page view of the document has announced a drawn page `calls` times.
    bool waitForDrawnCalls(int calls) {
        // `calls` is the total so far, not an increase, and a higher count passes too. A test that
        // allows no extra drawing therefore calls waitUntilIdle() next and compares pageDrawnCalls
        // exactly.
        return testing::waitFor([&] { return m_control->pageDrawnCalls >= calls; });
    }
    // Waits until the page view in front has nothing left to do, so that an announcement that
    // would still come has come.
    bool waitUntilIdle() const {
        // There must be a current document, as its page view is used without a check.
        return testing::waitUntilIdle(*m_window->currentDocument()->pageView());
    }
    // Tells only that the event occurred at some time. Where the order matters, tests compare the
    // start of the log or its last entry.
    bool saw(const std::string& event) const {
        return std::find(m_control->events.begin(), m_control->events.end(), event) !=
               m_control->events.end();
    }

    std::unique_ptr<app::MainWindow> m_window;
    TestPluginControl* m_control = nullptr;
};

TEST_F(ViewerWithTestPlugin, RunsTheHandshakeInOrderAndGrantsTheTables) {
    // Only the first six events are compared, so the log may go on after "started".
    const std::vector<std::string> start(m_control->events.begin(), m_control->events.begin() + 6);
    EXPECT_EQ(start, (std::vector<std::string>{"PlugInMain", "setup", "handshake", "register",
                                               "init", "started"}));
    EXPECT_EQ(m_control->winVersion, 0x20002u);
    const auto getTable = FALBRIX_CALL(m_control->core, GetTable);
    const auto atom = FALBRIX_CALL(m_control->core, AtomFromString);
    // The same name gives the same atom each time, so a plug-in may compare atoms instead of
    // strings.
    EXPECT_EQ(atom("AcroView"), atom("AcroView"));
    EXPECT_NE(atom("AcroView"), atom("Win"));
    EXPECT_EQ(atom(""), 0);
    struct Case {
        const char* name;
        FalbrixVersion version;
        bool granted;
    };
    // The upper 16 bits of a version must match the viewer's and the lower ones must not exceed
    // them. "Win" is granted at 0x20000 and 0x20003 but not at 0x20004, and "AcroView" is refused
    // at both 0x10002 and 0x30000. An unknown name is refused at any version.
    for (const Case& c : {Case{"Win", 0x20000, true}, Case{"Win", 0x20003, true},
                          Case{"Win", 0x20004, false}, Case{"AcroView", 0x20002, true},
                          Case{"AcroView", 0x10002, false}, Case{"AcroView", 0x30000, false},
                          Case{"Cos", 0x20002, true}, Case{"Nothing", 0x20000, false}}) {
        EXPECT_EQ(getTable(atom(c.name), c.version) != nullptr, c.granted) << c.name << c.version;
    }
    // Asking again gives the very table the module imported, not a copy.
    EXPECT_EQ(getTable(atom("AcroView"), 0x20002), view());
}

TEST_F(ViewerWithTestPlugin, TellsItsMainWindowForThePluginsWindowsToBeTransientFor) {
    const auto getTable = FALBRIX_CALL(m_control->core, GetTable);
    const auto atom = FALBRIX_CALL(m_control->core, AtomFromString);
    // Asks for 0x20003, which is above the 0x20002 that the handshake test finds in winVersion.
    const FalbrixTable win = getTable(atom("Win"), 0x20003);
    ASSERT_NE(win, nullptr);
    // The handle is the address of the widget, so it is compared as a QWidget pointer, to which
    // the main window's pointer converts.
    EXPECT_EQ(reinterpret_cast<QWidget*>(FALBRIX_CALL(win, GetViewerWindow)()), m_window.get());
}

TEST_F(ViewerWithTestPlugin, PluginMenuComesLastAndRunsItsExecuteProcedure) {
    const QList<QAction*> menus = m_window->menuBar()->actions();
    QStringList names;
    for (QAction* action : menus) {
        // Menus are compared by object name, which is where the plug-in's name "Test:Menu" ends
        // up. The order of the menu bar's actions is the order on screen, so the last name is the
        // last menu.
        names.append(action->menu()->objectName());
    }
    EXPECT_EQ(names, (QStringList{"File", "Edit", "View", "Go", "Window", "Help", "Test:Menu"}));
    auto* about = m_window->menuBar()->findChild<QMenu*>(FALBRIX_ABOUT_EXTENSIONS_MENU);
    ASSERT_TRUE(about);
    ASSERT_EQ(about->actions().size(), 1);
    EXPECT_EQ(about->actions()[0]->text(), QStringLiteral("Falbrix_Test"));

    QAction* run = m_window->findChild<QAction*>(QStringLiteral("Test:Run"));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->text(), QStringLiteral("&Run"));
    // trigger() runs the plug-in's procedure before it returns, so the event is checked without
    // waiting.
    run->trigger();
    EXPECT_TRUE(saw("execute"));
    // A name in use is refused, and a menu found by name is the one the plug-in made.
    FalbrixMenubar menubar = FALBRIX_CALL(view(), GetMenubar)();
    // The title "Again" is new but the name "Test:Menu" is taken, and it is the name that has to
    // be unique.
    EXPECT_FALSE(FALBRIX_CALL(view(), NewMenu)("Again", "Test:Menu", m_control->extension));
    EXPECT_TRUE(FALBRIX_CALL(view(), FindMenu)(menubar, "Test:Menu"));
    EXPECT_FALSE(FALBRIX_CALL(view(), FindMenu)(menubar, "No:Such:Menu"));
}

TEST_F(ViewerWithTestPlugin, OpensGoesToPageAndCloses) {
    const QString path = testing::fixturePdf("open_close.pdf");
    // The "Win_K" file system takes '\' separators.
    FalbrixFileSystem winK = FALBRIX_CALL(m_control->acroSupport, FileSystemFromName)(
        FALBRIX_CALL(m_control->core, AtomFromString)(FALBRIX_FILE_SYSTEM_WIN_K));
    ASSERT_TRUE(winK);
    QString backslashed = path;
    backslashed.replace('/', '\\');
    FalbrixDocument document =
        FALBRIX_CALL(view(), OpenDocument)(backslashed.toLocal8Bit().constData(), winK, nullptr);
    ASSERT_TRUE(document);
    FALBRIX_CALL(view(), AdjustNewDocument)(document, 0);
    EXPECT_EQ(FALBRIX_CALL(view(), GetActiveDocument)(), document);
    // One open document has several handles: the document itself, its PDF document and its page
    // view. Each is obtained from the document handle, and the page view's handle leads back to
    // it.
    FalbrixPdfDocument pdf = FALBRIX_CALL(view(), GetPdfDocument)(document);
    EXPECT_EQ(FALBRIX_CALL(model(), GetPageCount)(pdf), 3);
    FalbrixPageView pageView = FALBRIX_CALL(view(), GetPageView)(document);
    EXPECT_EQ(FALBRIX_CALL(view(), GetPageViewDocument)(pageView), document);
    ASSERT_TRUE(waitForDrawnCalls(1));
    // Events name pages from 0, as GoToPage and GetPageNumber do, so the first page shown is
    // "drawn 0".
    EXPECT_EQ(m_control->events.back(), "drawn 0");

    FALBRIX_CALL(view(), ShowDocumentWindow)(FALBRIX_CALL(view(), GetDocumentWindow)(document));
    FALBRIX_CALL(view(), GoToPage)(pageView, 2);
    FALBRIX_CALL(view(), RefreshPageView)(pageView);
    EXPECT_EQ(FALBRIX_CALL(view(), GetPageNumber)(pageView), 2);
    ASSERT_TRUE(waitForDrawnCalls(2));
    EXPECT_EQ(m_control->events.back(), "drawn 2");
    // Going to a page and refreshing it is one drawing, announced once.
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(m_control->pageDrawnCalls, 2);

    EXPECT_TRUE(FALBRIX_CALL(view(), CloseDocument)(document, 1));
    // The handle is stale by now and is only compared by value here.
    EXPECT_EQ(m_control->lastClosing, document);
    EXPECT_FALSE(FALBRIX_CALL(view(), GetActiveDocument)());
    // Handles of a closed document fail without harm; without a frame they answer 0.
    EXPECT_EQ(FALBRIX_CALL(model(), GetPageCount)(pdf), 0);
    EXPECT_FALSE(FALBRIX_CALL(view(), CloseDocument)(document, 1));
    EXPECT_FALSE(open(QStringLiteral(TEST_OUTPUT_DIR "/missing.pdf")));
}

TEST_F(ViewerWithTestPlugin, PageDrawnProcedureRunsOnceOnEveryZoomAndResize) {
    FalbrixDocument document = open(testing::fixturePdf("drawn_on_zoom.pdf"));
    FalbrixPageView pageView = FALBRIX_CALL(view(), GetPageView)(document);
    ASSERT_TRUE(waitForDrawnCalls(1));
    // Moving to page 1 makes the steps below end in "drawn 1", which cannot be confused with the
    // "drawn 0" from opening.
    FALBRIX_CALL(view(), GoToPage)(pageView, 1);
    ASSERT_TRUE(waitForDrawnCalls(2));
    view::PageView* pageWidget = m_window->currentDocument()->pageView();
    // The zoom is a fixed-point number with 16 fraction bits: 0x18000 is 98304, and 98304 / 65536
    // is 1.5. The first member carries the record's size.
    const FalbrixViewState fixed{sizeof(FalbrixViewState), kFalbrixZoomFixed, 0x18000, 0};
    const FalbrixViewState fitPage{sizeof(FalbrixViewState), kFalbrixZoomFitPage, 0, 0};
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The order matters: each resize runs under the zoom mode that the steps before it have set.
    // Zooming in keeps the zoom fixed, so the first resize is one at a fixed zoom. The steps
    // capture the test's locals by reference and have to run inside it.
    const std::vector<Step> steps{
        {"fixed zoom from the plug-in",
         [&] {
             FALBRIX_CALL(view(), SetViewState)
             (document, &fixed);
         }},
        {"zoom in", [&] { pageWidget->zoomIn(); }},
        {"resize at a fixed zoom", [&] { m_window->resize(700, 800); }},
        {"fit width", [&] { pageWidget->setZoom(view::ZoomMode::FitWidth, 1.0); }},
        {"resize at fit width", [&] { m_window->resize(1000, 900); }},
        {"fit page from the plug-in",
         [&] {
             FALBRIX_CALL(view(), SetViewState)
             (document, &fitPage);
         }},
        {"resize at fit page", [&] { m_window->resize(800, 700); }},
    };
    for (const Step& step : steps) {
        // Each step counts from its own start. The wait needs one more drawing, and the idle wait
        // then gives a second one time to arrive, so the exact comparison catches both a missing
        // and a repeated drawing.
        const int before = m_control->pageDrawnCalls;
        step.change();
        EXPECT_TRUE(waitForDrawnCalls(before + 1)) << step.name;
        ASSERT_TRUE(waitUntilIdle()) << step.name;
        EXPECT_EQ(m_control->pageDrawnCalls, before + 1) << step.name;
        EXPECT_EQ(m_control->events.back(), "drawn 1") << step.name;
    }
}

TEST_F(ViewerWithTestPlugin, WordListHoldsTheKnownWordsWithTheirAttributeBits) {
    FalbrixDocument document = open(testing::fixturePdf("word_list.pdf"));
    FalbrixPdfDocument pdf = FALBRIX_CALL(view(), GetPdfDocument)(document);
    FalbrixWordFinder finder = FALBRIX_CALL(model(), GetWordFinder)(pdf, 0);
    ASSERT_TRUE(finder);
    // Asking again for the same document gives the same finder, not a second one.
    EXPECT_EQ(FALBRIX_CALL(model(), GetWordFinder)(pdf, 0), finder);
    FalbrixWord* list = nullptr;
    int32_t count = 0;
    FALBRIX_CALL(model(), AcquireWordList)(finder, 1, &list, nullptr, nullptr, &count);
    FALBRIX_CALL(model(), ReleaseWordList)(finder, 1);
    ASSERT_EQ(count, 6);
    // The texts have one byte a character: 0xDC is "Ü" in Latin-1. That literal is split because
    // 'b' and 'e' are hexadecimal digits and would otherwise be read as part of the escape. The
    // last word of a line has the last-on-line bit in place of the followed-by-space bit.
    const std::vector<std::pair<std::string, uint16_t>> expected{
        {"\xDC"
         "ber",
         FALBRIX_WORD_FOLLOWED_BY_SPACE},
        {"das", FALBRIX_WORD_FOLLOWED_BY_SPACE},
        {"Haus.", FALBRIX_WORD_LAST_ON_LINE},
        {"Die", FALBRIX_WORD_FOLLOWED_BY_SPACE},
        {"Auflage", FALBRIX_WORD_FOLLOWED_BY_SPACE},
        {"steigt", FALBRIX_WORD_LAST_ON_LINE}};
    for (int32_t i = 0; i < count; ++i) {
        // Words are read one by one after the list was released, as the marking does.
        FalbrixWord word = FALBRIX_CALL(model(), GetNthWord)(finder, i);
        EXPECT_EQ(word, list[i]);
        char text[200];
        ASSERT_TRUE(FALBRIX_CALL(model(), GetWordText)(word, text, sizeof text));
        EXPECT_EQ(text, expected[static_cast<size_t>(i)].first) << i;
        EXPECT_EQ(FALBRIX_CALL(model(), GetWordAttributes)(word),
                  expected[static_cast<size_t>(i)].second)
            << i;
    }
    // A short buffer truncates and terminates.
    char shortBuffer[4];
    // Four bytes hold three characters and the terminator, so "Auflage" becomes "Auf".
    FALBRIX_CALL(model(), GetWordText)(list[4], shortBuffer, sizeof shortBuffer);
    EXPECT_STREQ(shortBuffer, "Auf");
    // Another page's list replaces the words of this one.
    FalbrixWord stale = list[0];
    // The finder holds one page's words at a time. Once page 0 is acquired, a handle kept from
    // page 1 answers 0 for its attributes instead of its old bits.
    FALBRIX_CALL(model(), AcquireWordList)(finder, 0, &list, nullptr, nullptr, &count);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(FALBRIX_CALL(model(), GetWordAttributes)(stale), 0);
}

// Counts the viewport pixels inside `box` that are the highlight colour (red multiplied over
// white paper) and the pixels that are plain white paper.
std::pair<int, int> redAndWhite(const QImage& image, const QRect& box) {
    // Each comparison adds 0 or 1. Dark letters and their blended edges count as neither colour,
    // so the two sums need not add up to the area. The box's bottom and right are inclusive, and
    // an empty box gives zeros.
    int red = 0;
    int white = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            red += pixel.red() > 240 && pixel.green() < 15 && pixel.blue() < 15;
            white += pixel.red() > 240 && pixel.green() > 240 && pixel.blue() > 240;
        }
    }
    return {red, white};
}

// Words 0 and 2 of page 2 are marked, "Über" and "Haus.", and the rest of the page is not:
// "das" between them, and the rows between the lines. `toImage` maps the page's points to the
// image's pixels.
void expectFirstAndThirdWordMarked(const QImage& image, const std::vector<host::HostWord>& words,
                                   const std::function<QRectF(const QRectF&)>& toImage) {
    ASSERT_EQ(words.size(), 6u);
    for (size_t i = 0; i < words.size(); ++i) {
        // The rectangle is rounded to whole pixels and loses one on each side, so pixels shared
        // with the surroundings do not count.
        const QRect box = toImage(words[i].box).toRect().adjusted(1, 1, -1, -1);
        const auto [red, white] = redAndWhite(image, box);
        const bool marked = i == 0 || i == 2;
        if (marked) {
            // Letters cover part of the box, so a third of it is enough: a box of 40 by 15 pixels
            // needs more than 200 red ones. White must be missing entirely, which shows that the
            // mark covers the whole word.
            EXPECT_GT(red, box.width() * box.height() / 3) << i;
            EXPECT_EQ(white, 0) << i;
        } else {
            EXPECT_EQ(red, 0) << i;
            EXPECT_GT(white, box.width() * box.height() / 3) << i;
        }
    }
    // The first word's box moved up by its own height lies above the first line, where a mark that
    // is too tall would show.
    const QRectF gapAbove = words[0].box.translated(0, -words[0].box.height());
    EXPECT_EQ(redAndWhite(image, toImage(gapAbove).toRect()).first, 0);
}

TEST_F(ViewerWithTestPlugin, HighlightPaintsTheColourOverExactlyTheWordsAndNoNewDrawing) {
    // Each pair is a first word and a number of words, so these mark word 0 and word 2. They are
    // set before the document is opened, so the callback finds them from the first drawing on.
    m_control->highlightInPageDrawn = {{0, 1}, {2, 1}};
    FalbrixDocument document = open(testing::fixturePdf("highlight.pdf"));
    FalbrixPageView pageView = FALBRIX_CALL(view(), GetPageView)(document);
    ASSERT_TRUE(waitForDrawnCalls(1));
    FALBRIX_CALL(view(), GoToPage)(pageView, 1);
    ASSERT_TRUE(waitForDrawnCalls(2));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(m_control->pageDrawnCalls, 2) << "a highlight must not cause another drawing";

    app::DocumentWindow* shown = m_window->currentDocument();
    ASSERT_TRUE(shown);
    view::PageView* pageWidget = shown->pageView();
    // The viewport is grabbed, not the whole page view, so that the image has the coordinates
    // pageToViewport() returns.
    const QImage image = pageWidget->viewport()->grab().toImage();
    ASSERT_TRUE(m_window->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/highlighted_words.png")));
    expectFirstAndThirdWordMarked(image, shown->words(1), [&](const QRectF& box) {
        return pageWidget->pageToViewport(1, box);
    });
}

TEST_F(ViewerWithTestPlugin, APresentationRunsThePageDrawnProcedureAndShowsItsMarks) {
    m_control->highlightInPageDrawn = {{0, 1}, {2, 1}};
    FalbrixDocument document = open(testing::fixturePdf("presented_marks.pdf"));
    FalbrixPageView pageView = FALBRIX_CALL(view(), GetPageView)(document);
    ASSERT_TRUE(waitForDrawnCalls(1));
    ASSERT_TRUE(waitUntilIdle());
    // Qt delivers a shortcut only in the active window, so the window is made active before F5 is
    // sent.
    QApplication::setActiveWindow(m_window.get());
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    view::PresentationView* presentation = nullptr;
    // The presentation is a top-level window of its own, so it is looked for among the
    // application's windows.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<view::PresentationView*>(window)) {
            presentation = found;
        }
    }
    ASSERT_TRUE(presentation);
    // Its first page is drawn and announced, then the one Space goes on to.
    ASSERT_TRUE(waitForDrawnCalls(2));
    QTest::keyClick(presentation, Qt::Key_Space);
    ASSERT_TRUE(waitForDrawnCalls(3));
    EXPECT_EQ(m_control->events.back(), "drawn 1");
    // The plug-in reaches the presentation through the document's page view.
    EXPECT_EQ(FALBRIX_CALL(view(), GetPageNumber)(pageView), 1);
    // The page view stays on page 0 meanwhile, so the 1 answered through its handle can only be
    // the presentation's page.
    EXPECT_EQ(m_window->currentDocument()->pageView()->currentPage(), 0);
    const QImage image = presentation->grab().toImage();
    ASSERT_TRUE(image.save(QStringLiteral(TEST_OUTPUT_DIR "/presentation_marks.png")));
    expectFirstAndThirdWordMarked(
        image, m_window->currentDocument()->words(1),
        [&](const QRectF& box) { return presentation->pageToWidget(1).mapRect(box); });

    // Ended, the page view takes the page over and is marked again.
    QTest::keyClick(presentation, Qt::Key_Escape);
    // Leaving the presentation moves the page view from page 0 to page 1, which is the fourth
    // drawing.
    ASSERT_TRUE(waitForDrawnCalls(4));
    EXPECT_EQ(m_control->events.back(), "drawn 1");
    EXPECT_EQ(m_window->currentDocument()->pageView()->currentPage(), 1);
}

TEST_F(ViewerWithTestPlugin, ViewStateCarriesZoomToTheNextDocument) {
    FalbrixDocument first = open(testing::fixturePdf("view_state_a.pdf"));
    FalbrixViewState state{};
    // A record GetViewState never filled is refused.
    FALBRIX_CALL(view(), SetViewState)(first, &state);
    // A record built by hand has to carry its size, which is what the zeroed one above lacks.
    FalbrixViewState wanted{sizeof(FalbrixViewState), kFalbrixZoomFixed, 0x18000, 0};
    FALBRIX_CALL(view(), SetViewState)(first, &wanted);
    FALBRIX_CALL(view(), GetViewState)(first, &state);
    EXPECT_EQ(state.size, sizeof(FalbrixViewState));
    EXPECT_EQ(state.zoomMode, kFalbrixZoomFixed);
    EXPECT_EQ(state.zoom, 0x18000);
    FALBRIX_CALL(view(), CloseDocument)(first, 1);

    FalbrixDocument second = open(testing::fixturePdf("view_state_b.pdf"));
    // The record is a plain value that outlives the first document, so it can be applied to
    // another one.
    FALBRIX_CALL(view(), SetViewState)(second, &state);
    EXPECT_DOUBLE_EQ(m_window->currentDocument()->pageView()->zoom(), 1.5);

    const FalbrixViewState fitPage{sizeof(FalbrixViewState), kFalbrixZoomFitPage, 0, 0};
    FALBRIX_CALL(view(), SetViewState)(second, &fitPage);
    FALBRIX_CALL(view(), GetViewState)(second, &state);
    EXPECT_EQ(state.zoomMode, kFalbrixZoomFitPage);
    EXPECT_EQ(m_window->currentDocument()->pageView()->zoomMode(), view::ZoomMode::FitPage);
}

TEST_F(ViewerWithTestPlugin, FailureInsideAFrameReachesItsRestoreProcedure) {
    FalbrixDocument document = open(testing::fixturePdf("frame.pdf"));
    FalbrixPageView pageView = FALBRIX_CALL(view(), GetPageView)(document);
    int32_t error = 0;
    // `error` starts at 0, so the expected code must have been stored by the call itself.
    EXPECT_TRUE(m_control->failInsideFrame(pageView, &error));
    EXPECT_EQ(error, kFalbrixErrorBadArgument);
    // The viewer is unharmed and still answers.
    EXPECT_EQ(FALBRIX_CALL(view(), GetPageNumber)(pageView), 0);
}

TEST_F(ViewerWithTestPlugin, PluginsMayCloseDocumentsFromInsideAnyCallback) {
    const QString path = testing::fixturePdf("callbacks.pdf");
    // Opening the same path twice gives two documents, not one shown again.
    open(path);
    open(path);
    ASSERT_EQ(m_window->documentCount(), 2);
    m_control->closeAllOnExecute = true;
    // The closing happens while the action is still running, so the count is 0 as soon as
    // trigger() returns.
    m_window->findChild<QAction*>(QStringLiteral("Test:Run"))->trigger();
    EXPECT_EQ(m_window->documentCount(), 0);

    // From inside the page-drawn procedure.
    open(path);
    // The switch can be set after opening because the test counts on the drawing being announced
    // only during the wait below.
    m_control->closeInPageDrawn = true;
    ASSERT_TRUE(testing::waitFor([&] { return m_window->documentCount() == 0; }));

    // From inside the document-closing notification of another document.
    FalbrixDocument first = open(path);
    open(path);
    open(path);
    m_control->closeOthersWhenClosing = true;
    // Closing the first document makes the module close the other two from inside this call, so
    // all three are gone when it returns.
    EXPECT_TRUE(FALBRIX_CALL(view(), CloseDocument)(first, 1));
    EXPECT_EQ(m_window->documentCount(), 0);
    // The closed windows are deleted from the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ViewerWithTestPlugin, UnloadProcedureRunsWhenTheViewerCloses) {
    // Closing the window is enough to unload the plug-in. The window object lives on until
    // TearDown(), and "unload" has to be the last event by then.
    m_window->close();
    EXPECT_EQ(m_control->events.back(), "unload");
}

} // namespace
} // namespace falbrix
