// The navigator window as "&Start" opens it: its pages before and after a collection opens,
// the automatic apply, resizing, hover tips, and the close and unload sequences.
#include "plugin/framework/report_list.h"
#include "plugin/navigation/ui/outline_tree.h"
#include "plugin/settings/navigator_page_layout.h"
#include "plugin/settings/ui/language_text.h"
#include "tests/navigator/ui/navigator_fixture.h"
#include "tests/support/qt/popup_answer.h"
#include "tests/support/qt/screenshot.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace falbrix::testing {
namespace {

const QString kSettingsTab = QStringLiteral("Einstellungen");

// The result is UTF-8, as QString::toStdString gives it; a std::string also prints readably when a
// comparison fails.
std::string latin1(const QString& text) {
    return text.toStdString();
}

TEST_F(NavigatorTest, StartShowsTheSettingsPageAloneAtItsPlace) {
    writeCollectionList({});
    loadPluginInSettingsFolder();
    start();
    ASSERT_TRUE(plugin().state.navigatorOpen);
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->frameGeometry(), QRect(NavigatorWindow::kPlace, NavigatorWindow::kSize));
    EXPECT_EQ(latin1(window()->windowTitle()), "Falbrix Navigator");
    EXPECT_FALSE(window()->windowIcon().isNull());
    EXPECT_EQ(tabTexts(), std::vector<QString>{kSettingsTab});
    EXPECT_EQ(sheet().activePage(), &sheet().settingsPage());
    EXPECT_EQ(m_viewer.modelessWindows, std::vector<FalbrixWindow>{navigator().window()});
    // The handle given to the viewer is the QWidget's own address under another type, so casting
    // it back must give the same window.
    EXPECT_EQ(reinterpret_cast<QWidget*>(navigator().window()), window());
    ASSERT_NE(navigator().stepBar(), nullptr);
    ASSERT_TRUE(navigator().stepBar()->hasWindow());
    EXPECT_FALSE(navigator().stepBar()->widget()->isVisible());
    test::saveScreenshot(window(), QStringLiteral("navigator_started_de"));

    // Without a collection nothing opens by itself.
    ASSERT_TRUE(waitForTicks(CAllControlsSheet::kMaximumTicks));
    // Waiting to kMaximumTicks passes the fifth tick as well, so an empty list is shown to open
    // nothing at it and to raise no message.
    EXPECT_EQ(tabTexts(), std::vector<QString>{kSettingsTab});
    EXPECT_TRUE(m_messages.empty());
}

// The fifth tick brings the navigator to the front, also when the user went on in another
// window meanwhile; the later ticks leave the activation alone.
TEST_F(NavigatorTest, TheFifthTickBringsTheNavigatorToTheFront) {
    writeCollectionList({});
    loadPluginInSettingsFolder();
    start();
    // Stands for the window the user went on in. Waiting for its activation runs the event loop,
    // and the navigator's timer with it, so ticks pass meanwhile.
    QWidget documentWindow;
    documentWindow.show();
    documentWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&documentWindow));
    // If the apply tick came while this window was being activated, the raise may already be spent
    // and the wait below would prove nothing.
    if (sheet().tickCount() >= CAllControlsSheet::kApplyTick)
        GTEST_SKIP() << "activating a window took this machine longer than four ticks";
    ASSERT_TRUE(waitForTicks(CAllControlsSheet::kApplyTick));
    EXPECT_TRUE(QTest::qWaitForWindowActive(window()));
    EXPECT_EQ(QApplication::activeWindow(), window());

    documentWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&documentWindow));
    ASSERT_TRUE(waitForTicks(CAllControlsSheet::kMaximumTicks));
    EXPECT_EQ(QApplication::activeWindow(), &documentWindow) << "once per window";
}

// The order gives the indices clickTab() takes: 0 search, 1 contents, 2 keywords, 3 settings. The
// last entry copies kSettingsTab, so that constant must stay above this one, as these globals are
// initialised from top to bottom.
const std::vector<QString> kCollectionTabs{QStringLiteral("Volltextsuche"),
                                           QStringLiteral("Inhalt"), QStringLiteral("Stichworte"),
                                           kSettingsTab};

TEST_F(NavigatorTest, OneCollectionOpensByItselfAtTheFifthTickWithTheContentsPageInFront) {
    const std::string collection = writeCollection("sammlung");
    // Exactly one entry is what lets the fifth tick open a collection unasked; the tests with an
    // empty list and with two entries find the settings tab alone after the same ticks.
    writeCollectionList({{"Sammlung Eins", collection}});
    loadPluginInSettingsFolder();
    start();
    EXPECT_EQ(tabTexts(), std::vector<QString>{kSettingsTab});
    EXPECT_FALSE(plugin().collection.data.isOpen());

    ASSERT_TRUE(waitForTicks(CAllControlsSheet::kApplyTick));
    EXPECT_EQ(tabTexts(), kCollectionTabs);
    EXPECT_EQ(sheet().activePage(), &sheet().contentsPage());
    EXPECT_EQ(sheet().tabBar()->currentIndex(), 1);
    EXPECT_TRUE(sheet().settingsPage().collectionOpen());
    EXPECT_TRUE(sheet().settingsPage().collectionPagesShown());
    ASSERT_TRUE(plugin().collection.data.isOpen());
    EXPECT_EQ(plugin().collection.location.collectionFolder, collection);
    EXPECT_EQ(latin1(window()->windowTitle()), "Falbrix Navigator Sammlung Eins");
    test::saveScreenshot(window(), QStringLiteral("navigator_collection_open_de"));

    // Once per window: the later ticks open nothing again.
    ASSERT_TRUE(waitForTicks(CAllControlsSheet::kMaximumTicks));
    EXPECT_EQ(tabTexts(), kCollectionTabs);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(NavigatorTest, TwoCollectionsOpenNothingByThemselvesAndTheMarkedOneIsPreselected) {
    const std::string first = writeCollection("erste");
    const std::string second = writeCollection("zweite");
    // The third value marks Zweite, which puts it in the box though it is second in the list; the
    // mark does not make the fifth tick open it.
    writeCollectionList({{"Erste", first}, {"Zweite", second, true}});
    loadPluginInSettingsFolder();
    start();
    ASSERT_TRUE(waitForTicks(CAllControlsSheet::kMaximumTicks));
    EXPECT_EQ(tabTexts(), std::vector<QString>{kSettingsTab});
    EXPECT_FALSE(plugin().collection.data.isOpen());
    EXPECT_EQ(sheet().settingsPage().itemText(CConfCtrlPage::kCollectionBox),
              QStringLiteral("Zweite"));

    clickApply();
    EXPECT_EQ(tabTexts(), kCollectionTabs);
    EXPECT_EQ(sheet().activePage(), &sheet().contentsPage());
    EXPECT_EQ(plugin().collection.location.collectionFolder, second);
    EXPECT_EQ(latin1(window()->windowTitle()), "Falbrix Navigator Zweite");

    // Applying again, from the settings page, takes the collection pages away and adds them anew.
    clickTab(3);
    pick(settingsControl(CConfCtrlPage::kCollectionBox), QStringLiteral("Erste"));
    clickApply();
    EXPECT_EQ(tabTexts(), kCollectionTabs);
    EXPECT_EQ(sheet().activePage(), &sheet().contentsPage());
    EXPECT_EQ(plugin().collection.location.collectionFolder, first);
    EXPECT_EQ(latin1(window()->windowTitle()), "Falbrix Navigator Erste");
    EXPECT_TRUE(m_messages.empty());

    // Back on the settings page the marked collection is chosen again, not the one applied.
    clickTab(3);
    // Going back to the settings page sets the box from the mark again, so it says Zweite, index
    // 1, while Erste is the open data set. What the box shows does not tell which collection is
    // open.
    auto* box = sheet().settingsPage().control<ComboBox>(CConfCtrlPage::kCollectionBox);
    EXPECT_EQ(box->text(), QStringLiteral("Zweite"));
    EXPECT_EQ(box->selectedIndex(), 1);
    EXPECT_EQ(plugin().collection.location.collectionFolder, first) << "Erste stays open";
}

TEST_F(NavigatorTest, ACollectionThatCannotOpenIsReportedOnceAndOpensNothing) {
    struct Case {
        const char* what;
        // leftOut names files that will be missing, empty names files that are there without
        // content. The first kind fails on presence, the second at mapping, since a mapping of
        // length zero is refused.
        std::vector<std::string> leftOut, empty;
        int text;
    };
    const std::vector<Case> cases{
        {"a file missing", {"data.txt"}, {}, 11},
        {"a file that does not map", {}, {"data.toc"}, CConfCtrlPage::kUnreadableDataSetText},
    };
    writeCollectionList({});
    loadPluginInSettingsFolder();
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own for each case, sammlung1 and then sammlung2, so that no file of the
        // case before can make up for one left out.
        const std::string collection =
            writeCollection("sammlung" + std::to_string(++number), c.leftOut, c.empty);
        writeCollectionList({{"Sammlung", collection}});
        m_messages.clear();
        start();
        // Waiting past the apply tick shows that the failed opening is not tried again: one
        // message, not another at a later tick.
        ASSERT_TRUE(waitForTicks(CAllControlsSheet::kMaximumTicks));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].text, languageText(plugin().language, c.text));
        EXPECT_EQ(tabTexts(), std::vector<QString>{kSettingsTab});
        EXPECT_FALSE(sheet().settingsPage().collectionOpen());
        EXPECT_FALSE(sheet().settingsPage().collectionPagesShown());
        EXPECT_FALSE(plugin().collection.data.isOpen());
        // Closing sets the tick count back to zero, so the next start has its own fifth tick to
        // open the next case at.
        window()->close();
    }
}

// cp or rsync --inplace of a smaller data set over the open one cuts its files short under the
// pages that read them in place: the result list draws its rows again, a row clicked builds its
// document's path and the contents tree opens a branch, all from files now empty, without a
// fault; the next tick closes the collection and says why.
TEST_F(NavigatorTest, ADataSetCutShortWhileOpenIsClosedAndReported) {
    ASSERT_TRUE(startWithOneCollection());
    clickTab(0);
    auto* query = qobject_cast<ComboBox*>(sheet().searchPage().item(CSearchCtrlPage::kQueryBox));
    ASSERT_TRUE(query);
    QTest::mouseClick(query->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(query->lineEdit(), "hafen");
    QTest::keyClick(query->lineEdit(), Qt::Key_Return);
    ReportList* list = sheet().searchPage().resultList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->model()->rowCount(), 4) << "two documents, a page each";
    // The search may have opened a document already, so the click is measured against this count
    // and not against zero.
    const std::size_t openedBefore = m_viewer.documents.size();

    // truncate() keeps the file and its mapping and takes the bytes away; touching a mapped page
    // past the new end raises SIGBUS. Replacing the file by a rename would leave the old mapping
    // readable and would not bring this about.
    for (const char* extension : DataSet::kExtensions) {
        ASSERT_EQ(::truncate((folder() + "/sammlung/data/data." + extension).c_str(), 0), 0);
    }
    // repaint() draws at once, where update() would wait for the event loop, in which a tick could
    // close the collection before a row was drawn from the empty files.
    list->viewport()->repaint();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_EQ(m_viewer.documents.size(), openedBefore) << "no document named by empty files";
    clickTab(1);
    OutlineTree* contents = sheet().contentsPage().tree();
    ASSERT_TRUE(contents);
    contents->setFocus();
    QTest::keyClick(contents, Qt::Key_Right);
    contents->repaint();
    EXPECT_TRUE(m_messages.empty()) << "nothing is said before the tick";

    letTicksPass();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text,
              languageText(plugin().language, CConfCtrlPage::kChangedOnDiskText));
    EXPECT_EQ(tabTexts(), std::vector<QString>{kSettingsTab});
    EXPECT_EQ(sheet().activePage(), &sheet().settingsPage());
    EXPECT_FALSE(sheet().settingsPage().collectionOpen());
    EXPECT_FALSE(plugin().collection.data.isOpen());
    EXPECT_EQ(latin1(window()->windowTitle()), "Falbrix Navigator");

    // Once the collection is whole again, Open opens it.
    writeCollection("sammlung");
    clickApply();
    EXPECT_EQ(tabTexts(), kCollectionTabs);
    EXPECT_TRUE(plugin().collection.data.isOpen());
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_F(NavigatorTest, TheWindowSpringsBackToItsMinimumSizeAndKeepsThePageInsideTheTabs) {
    writeCollectionList({});
    loadPluginInSettingsFolder();
    start();
    window()->resize(200, 150);
    EXPECT_EQ(window()->frameGeometry().size(), CAllControlsSheet::kMinimumSize);
    const QSize frame = window()->frameGeometry().size() - window()->size();
    window()->resize(500, 250);
    // Width and height are corrected apart: 500 is wide enough and stays, while 250 plus the frame
    // comes up to the least outer height of 300.
    EXPECT_EQ(window()->frameGeometry().size(), QSize(500 + frame.width(), 300))
        << "the larger width stays";

    CConfCtrlPage& page = sheet().settingsPage();
    window()->resize(400, 450);
    const QSize client = window()->size();
    const QRect tabs = sheet().tabControl()->geometry();
    EXPECT_EQ(tabs.topLeft(), QPoint(7, 7));
    // QRect::right() is the last column inside, so 1 is added to get the edge. In a client 400
    // wide the tabs end at 393 and the page at 386, 7 further in.
    EXPECT_EQ(tabs.right() + 1, client.width() - 7);
    EXPECT_EQ(tabs.bottom() + 1, client.height() - 7);
    const QRect shown = page.widget()->geometry();
    EXPECT_EQ(shown.right() + 1, client.width() - 14);
    EXPECT_EQ(shown.bottom() + 1, client.height() - 14);
    // The page laid out its picture area at the size it has now.
    const Rect area = SettingsPageLayout(Size{shown.width(), shown.height()},
                                         page.item(CConfCtrlPage::kApply)->height());
    // The expected area comes from the same layout rule, fed with the page's present size; a page
    // that kept the layout of an earlier size would differ.
    EXPECT_EQ(page.item(CConfCtrlPage::kPictureArea)->geometry(),
              QRect(area.x, area.y, area.width, area.height));
}

// The search page's controls as the flow places them on the page at the size it has now.
std::vector<QRect> flowedSearchPage(CSearchCtrlPage& page) {
    // Takes the places the controls have now, lets the layout move them and returns the outcome in
    // template order. A page already laid out for its size must come back unchanged, so comparing
    // with searchPagePlaces() finds a layout that was left at an older size.
    std::vector<PageChild> children;
    for (const ControlTemplate& control : page.dialogTemplate().controls) {
        const QRect place = page.item(control.id)->geometry();
        children.push_back({control.id, {place.x(), place.y(), place.width(), place.height()}});
    }
    SearchPageLayout({page.widget()->width(), page.widget()->height()}, children);
    std::vector<QRect> places;
    for (const PageChild& child : children)
        places.emplace_back(child.rect.x, child.rect.y, child.rect.width, child.rect.height);
    return places;
}

std::vector<QRect> searchPagePlaces(CSearchCtrlPage& page) {
    std::vector<QRect> places;
    for (const ControlTemplate& control : page.dialogTemplate().controls)
        places.push_back(page.item(control.id)->geometry());
    return places;
}

TEST_F(NavigatorTest, TheSearchPageIsLaidOutRightTheFirstTimeItShowsAndAfterEveryResize) {
    ASSERT_TRUE(startWithOneCollection());
    // A window manager gives the window its size after it showed, before the page is made.
    window()->resize(560, 480);
    // The search page has not been in front yet, since opening the collection showed the contents
    // page; this click makes the first showing happen after the resize to 560 by 480 and not at
    // the size of the start.
    clickTab(0);
    CSearchCtrlPage& page = sheet().searchPage();
    ASSERT_EQ(sheet().activePage(), &page);
    EXPECT_EQ(searchPagePlaces(page), flowedSearchPage(page)) << "the first time";
    const QWidget* list = page.item(CSearchCtrlPage::kResultList);
    EXPECT_EQ(list->width(), page.widget()->width() - 15);
    test::saveScreenshot(window(), QStringLiteral("search_page_first_layout"));
    for (const QSize size : {QSize(400, 420), QSize(700, 600)}) {
        window()->resize(size);
        EXPECT_EQ(searchPagePlaces(page), flowedSearchPage(page)) << size.width();
        EXPECT_EQ(list->width(), page.widget()->width() - 15) << size.width();
    }
}

TEST_F(NavigatorTest, MinimizingChangesNoLayout) {
    writeCollectionList({});
    loadPluginInSettingsFolder();
    start();
    CConfCtrlPage& page = sheet().settingsPage();
    const QRect tabs = sheet().tabControl()->geometry();
    const QRect shown = page.widget()->geometry();
    const QRect area = page.item(CConfCtrlPage::kPictureArea)->geometry();
    window()->showMinimized();
    ASSERT_TRUE(window()->isMinimized());
    // Smaller than the 200 by 150 that springs back in the minimum size test. Minimized, the
    // window must keep it, and the tabs, the page and the picture area must keep the places
    // recorded before.
    window()->resize(160, 120);
    EXPECT_EQ(window()->size(), QSize(160, 120)) << "no minimum while minimized";
    EXPECT_EQ(sheet().tabControl()->geometry(), tabs);
    EXPECT_EQ(page.widget()->geometry(), shown);
    EXPECT_EQ(page.item(CConfCtrlPage::kPictureArea)->geometry(), area);
}

TEST_F(NavigatorTest, SwitchingTheLanguageReLabelsEachPageWhenItsWindowIsNextInitialised) {
    const std::string first = writeCollection("erste");
    writeCollectionList({{"Erste", first}, {"Zweite", writeCollection("zweite"), true}});
    loadPluginInSettingsFolder();
    start();
    ASSERT_TRUE(waitForTicks(CAllControlsSheet::kApplyTick)); // it raised itself
    pick(settingsControl(CConfCtrlPage::kLanguageBox), QStringLiteral("[en] English"));
    EXPECT_EQ(sheet().settingsPage().itemText(CConfCtrlPage::kApply), QStringLiteral("Öffnen"));

    // Apply makes the settings page's window anew: its labels come in English. The tabs keep
    // the captions their pages took when the navigator was made.
    clickApply();
    EXPECT_EQ(sheet().settingsPage().itemText(CConfCtrlPage::kApply), QStringLiteral("Open"));
    EXPECT_EQ(sheet().settingsPage().itemText(CConfCtrlPage::kCollectionLabel),
              QStringLiteral("Collection name"));
    // Two languages at once: the page's controls are English while the tabs, also those of the
    // pages just added, stay German.
    EXPECT_EQ(tabTexts(), kCollectionTabs);

    // The next navigator is English throughout.
    window()->close();
    start();
    // The language choice outlives the window, and the new navigator takes its tab captions from
    // it.
    EXPECT_EQ(tabTexts(), std::vector<QString>{QStringLiteral("Settings")});
    EXPECT_EQ(sheet().settingsPage().itemText(CConfCtrlPage::kLanguageLabel),
              QStringLiteral("User interface language"));
    clickApply();
    EXPECT_EQ(tabTexts(),
              (std::vector<QString>{QStringLiteral("Full-text search"), QStringLiteral("Contents"),
                                    QStringLiteral("Keywords"), QStringLiteral("Settings")}));
    clickTab(3);
    test::saveScreenshot(window(), QStringLiteral("navigator_settings_en"));
}

// A dialog of a page that, like the index word browser, becomes the last initialised window.
class PageDialog : public Dialog {
public:
    explicit PageDialog(PageActivation& activation) : Dialog(131), m_activation(activation) {}

protected:
    bool OnInitDialog() override {
        m_activation.pageActivated(this);
        // A zero timer fires at the next turn of the event loop, so initialisation is finished
        // before the dialog ends. With widget() as its context, the call is dropped if the window
        // goes first.
        QTimer::singleShot(0, widget(), [this] { endDialog(IdOk); });
        return true;
    }

private:
    PageActivation& m_activation;
};

class NavigatorTipTest : public NavigatorTest {
protected:
    void startWithoutCollection() {
        writeCollectionList({});
        loadPluginInSettingsFolder();
        start();
        // The fifth tick brings the navigator to the front; past it, activation stays put.
        ASSERT_TRUE(waitForTicks(CAllControlsSheet::kApplyTick));
        activate();
    }
    QPoint centreOf(int controlId) {
        QWidget* control = settingsControl(controlId);
        return control->mapToGlobal(control->rect().center());
    }
    // Rests the cursor there for the time given, ticks passing at its start and end.
    void rest(QPoint global, std::uint32_t milliseconds) {
        moveCursor(global);
        // These ticks see the new place and start the rest at the present time. Without them the
        // clock would move on first and the rest would be counted from the later time: moved at
        // 1000 and advanced to 1601, it has to be 601 ms long, not 0.
        letTicksPass();
        advanceClock(milliseconds);
        letTicksPass();
    }
    QString tipText() { return sheet().tipWindow() ? sheet().tipWindow()->text() : QString(); }
};

TEST_F(NavigatorTipTest, ATipShowsOnceTheCursorRestedLongerThan600Milliseconds) {
    startWithoutCollection();
    const QPoint overApply = centreOf(CConfCtrlPage::kApply);
    rest(overApply, 600);
    EXPECT_EQ(sheet().tipWindow(), nullptr) << "600 milliseconds are not enough";
    // The rest has lasted 600 ms at this point, which is not longer than 600; one more makes 601
    // and the tip is due.
    advanceClock(1);
    letTicksPass();
    const CHoverTip* tip = sheet().tipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), languageText(plugin().language, 62));
    ASSERT_TRUE(tip->hasWindow());
    EXPECT_EQ(tip->widget()->pos(), overApply + CAllControlsSheet::kTipOffset);
    EXPECT_TRUE(tip->widget()->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), window()) << "the tip takes no activation";
    test::saveScreenshot(window(), QStringLiteral("navigator_tip_de"));

    // 1000 ms more is well inside the tip's life of just over four seconds, so a different pointer
    // here would mean a second tip for the same rest.
    advanceClock(1000);
    letTicksPass();
    EXPECT_EQ(sheet().tipWindow(), tip) << "one tip per rest";

    // Moved by one pixel and resting again: a new tip.
    rest(overApply + QPoint(1, 0), 601);
    ASSERT_NE(sheet().tipWindow(), nullptr);
    EXPECT_NE(sheet().tipWindow(), tip);
    EXPECT_EQ(sheet().tipWindow()->widget()->pos(),
              overApply + QPoint(1, 0) + CAllControlsSheet::kTipOffset);
}

TEST_F(NavigatorTipTest, TheCollectionBoxShowsItsTipFromX370OnAndTheLanguageBoxEverywhere) {
    startWithoutCollection();
    QWidget* page = sheet().settingsPage().widget();
    QWidget* box = settingsControl(CConfCtrlPage::kCollectionBox);
    ASSERT_GT(box->geometry().right(), 370) << "the box reaches past x 370";
    const int y = box->geometry().center().y();
    // x is counted from the page's left edge, not from the box's or the screen's: 369 gives
    // nothing and 370 the tip, at the same height.
    rest(page->mapToGlobal(QPoint(369, y)), 700);
    EXPECT_EQ(tipText(), QString());
    rest(page->mapToGlobal(QPoint(370, y)), 700);
    EXPECT_EQ(tipText(), languageText(plugin().language, 61));
    rest(centreOf(CConfCtrlPage::kLanguageBox), 700);
    EXPECT_EQ(tipText(), languageText(plugin().language, 75));
}

TEST_F(NavigatorTipTest, TheContentsTreeExplainsItselfAtItsTopAndBelowOnlyWithoutAChoice) {
    ASSERT_TRUE(startWithOneCollection());
    activate();
    CNavCtrl& contents = sheet().contentsPage();
    ASSERT_EQ(sheet().activePage(), &contents);
    QWidget* page = contents.widget();
    const QRect area = contents.item(CNavCtrl::kTree)->geometry();
    ASSERT_LE(area.top(), 50);
    ASSERT_GT(area.bottom(), 60);
    const int x = area.left() + 40;
    rest(page->mapToGlobal(QPoint(x, 50)), 700);
    EXPECT_EQ(tipText(), languageText(plugin().language, 59));

    // Filling the tree chose its top entry: below y 50 the tree asks for no choice.
    ASSERT_NE(contents.selectedItem(), nullptr);
    const CHoverTip* before = sheet().tipWindow();
    rest(page->mapToGlobal(QPoint(x, 51)), 700);
    // The cursor moved, which ends the window of the old tip, but the sheet still gives out the
    // same object: no new tip was made for the place below y 50.
    EXPECT_EQ(sheet().tipWindow(), before);

    // A right click over empty space leaves nothing chosen: below y 50 the tree asks for a
    // choice.
    OutlineTree* tree = contents.tree();
    test::PopupSeen seen;
    // Set up before the click, because the popup opens and is answered while the click is being
    // delivered.
    test::answerNextPopup(seen, false);
    const QPoint emptySpace(10, tree->viewport()->height() - 5);
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, emptySpace);
    ASSERT_TRUE(seen.opened);
    ASSERT_EQ(contents.selectedItem(), nullptr);
    activate();
    // y 52 and not 51 again: a different place begins a new rest, now with nothing chosen in the
    // tree.
    rest(page->mapToGlobal(QPoint(x, 52)), 700);
    EXPECT_EQ(tipText(), languageText(plugin().language, 58));
    // tipText() is empty when there is no tip, so without this check a missing tip and an empty
    // language text would pass as equal.
    EXPECT_FALSE(tipText().isEmpty());
}

TEST_F(NavigatorTipTest, NoTipsWhileAnotherWindowIsActive) {
    startWithoutCollection();
    QWidget documentWindow;
    documentWindow.show();
    documentWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&documentWindow));
    // 2000 ms is far past 600, so the missing tip is due to the activation. No time is added and
    // the cursor is not moved before the check after activate(): the rest was counted while the
    // other window was active.
    rest(centreOf(CConfCtrlPage::kApply), 2000);
    EXPECT_EQ(sheet().tipWindow(), nullptr);
    activate();
    letTicksPass();
    EXPECT_NE(sheet().tipWindow(), nullptr) << "the rest goes on; now the tip is due";
}

TEST_F(NavigatorTipTest, NoTipsAfterAPageDialogWasInitialisedUntilAPageIsActivatedAgain) {
    ASSERT_TRUE(startWithOneCollection());
    activate();
    clickTab(3);
    ASSERT_EQ(sheet().lastActivatedPage(), &sheet().settingsPage());

    // When it runs, the dialog makes itself the sheet's last activated page, and it still counts
    // as that after it ended, although the settings page is in front again; so a long rest over a
    // control brings no tip.
    PageDialog dialog(sheet());
    EXPECT_EQ(dialog.runModal(window()), IdOk);
    activate();
    rest(centreOf(CConfCtrlPage::kApply), 1000);
    EXPECT_EQ(sheet().tipWindow(), nullptr);

    // The settings tab is current already, and a tab bar reports no change for a click on its
    // current tab; going by the keywords tab makes it a real change of page.
    clickTab(2);
    clickTab(3);
    rest(centreOf(CConfCtrlPage::kApply) + QPoint(1, 1), 1000);
    EXPECT_EQ(tipText(), languageText(plugin().language, 62));
}

TEST_F(NavigatorTest, StartCloseStartMakesANewNavigatorAndBarAndTheOldBarGoes) {
    ASSERT_TRUE(startWithOneCollection());
    ASSERT_TRUE(plugin().collection.data.isOpen());
    // Gives the close sequence something to undo: mark words and an active group filter. The
    // filter is built from the open collection's shards, so this has to come before closing.
    plugin().marking.setMarkWords("hafen ");
    plugin().collection.groupFilter.rebuild("1", plugin().collection.data.shards());
    ASSERT_TRUE(plugin().collection.groupFilter.isActive());
    // A QPointer turns null when its object is destroyed, which is how the test tells a hidden
    // window from one that is gone.
    const QPointer<QWidget> firstWindow = window();
    const QPointer<QWidget> firstBar = navigator().stepBar()->widget();

    // The window's close button.
    firstWindow->close();
    EXPECT_FALSE(plugin().state.navigatorOpen);
    // The navigator object stays after its window has closed, so its sheet can still be asked for
    // its state.
    EXPECT_FALSE(sheet().hasWindow());
    EXPECT_EQ(sheet().tickCount(), 0);
    EXPECT_FALSE(plugin().collection.data.isOpen()) << "closing closes the data set";
    EXPECT_FALSE(plugin().collection.groupFilter.isActive());
    EXPECT_FALSE(plugin().marking.markWords().has_value());
    EXPECT_TRUE(m_viewer.pageDrawnProcs.empty());
    ASSERT_TRUE(firstBar);
    EXPECT_FALSE(firstBar->isVisible()) << "the bar is hidden with the navigator";
    const int ticks = sheet().tickCount();
    // A stopped timer gives no tick to wait for, so real time has to pass here.
    QTest::qWait(150);
    EXPECT_EQ(sheet().tickCount(), ticks) << "the timer stopped";

    start();
    EXPECT_EQ(plugin().state.startCount, 2);
    // The test runs no event loop between start() and this check, so the old windows have to be
    // destroyed within the start itself and not by a deletion left for later.
    EXPECT_FALSE(firstBar) << "the old bar is destroyed before the new one is made";
    EXPECT_FALSE(firstWindow);
    ASSERT_NE(navigator().stepBar(), nullptr);
    EXPECT_FALSE(navigator().stepBar()->widget()->isVisible());
    EXPECT_EQ(tabTexts(), std::vector<QString>{kSettingsTab}) << "the settings page alone";
    EXPECT_EQ(m_viewer.modelessWindows.back(), navigator().window());
}

TEST_F(NavigatorTest, UnloadWhileOpenClosesTheNavigator) {
    ASSERT_TRUE(startWithOneCollection());
    // Taken before the unload, because window() and navigator() go through the navigator object,
    // which the plugin gives up when it is unloaded.
    const QPointer<QWidget> shown = window();
    const QPointer<QWidget> bar = navigator().stepBar()->widget();
    m_viewer.unload();
    EXPECT_FALSE(plugin().state.navigatorOpen);
    EXPECT_FALSE(plugin().collection.data.isOpen());
    EXPECT_TRUE(m_viewer.modelessWindows.empty());
    EXPECT_TRUE(m_viewer.pageDrawnProcs.empty());
    EXPECT_TRUE(!shown || !shown->isVisible());
    EXPECT_FALSE(bar) << "the windows go with the unload";
}

TEST_F(NavigatorTest, UnloadAfterCloseWithdrawsTheClosedWindowOnly) {
    writeCollectionList({});
    loadPluginInSettingsFolder();
    start();
    window()->close();
    m_viewer.unload();
    EXPECT_EQ(m_viewer.callsNamed("UnregisterModelessWindow").size(), 1u);
    // Closing already withdrew the page-drawn procedure once; a count of 1 after the unload shows
    // that it was not withdrawn a second time.
    EXPECT_EQ(m_viewer.callCount("UnregisterPageDrawnProc"), 1) << "no second close sequence";
    EXPECT_TRUE(m_viewer.modelessWindows.empty());
    EXPECT_EQ(plugin().state.navigator, nullptr);
}

} // namespace
} // namespace falbrix::testing
