// The settings page in a sheet that stands in for the navigator: its boxes, the title picture,
// and apply with what it opens and what it refuses.
#include "indexer/source_manifest.h"
#include "plugin/framework/combo_box.h"
#include "plugin/framework/dialog.h"
#include "plugin/framework/message_box.h"
#include "plugin/framework/property_sheet.h"
#include "plugin/settings/navigator_page_layout.h"
#include "plugin/settings/ui/language_text.h"
#include "plugin/settings/ui/settings_page.h"
#include "tests/plugin/collection_fixture.h"
#include "tests/support/qt/screenshot.h"
#include "tests/support/sharded_library.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTabBar>
#include <QTest>

#include <FreeImage.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
// What else happens while the image library starts up: once set, it runs at the next start.
std::function<void()> whileTheImageLibraryStarts;
} // namespace

// The image library's start, with the test's step after it.
extern "C" void FreeImage_Initialise(BOOL loadLocalPluginsOnly) {
    using Start = void (*)(BOOL);
    // RTLD_NEXT looks past this definition to the image library's own; a plain call by name would
    // come back here and recurse. The static keeps the address from the first call.
    static const auto start = reinterpret_cast<Start>(::dlsym(RTLD_NEXT, "FreeImage_Initialise"));
    start(loadLocalPluginsOnly);
    // The step is taken out of the hook before it runs, so it runs once, and a test can tell from
    // the emptied hook that the library was started.
    if (whileTheImageLibraryStarts)
        std::exchange(whileTheImageLibraryStarts, {})();
}

namespace falbrix::testing {
namespace {

// Holds the settings page and a second page to leave it for, and writes down what the page
// asks of the navigator.
class HostSheet : public PropertySheet, public CollectionPages {
public:
    // The page is handed this sheet as its CollectionPages, so what it asks for lands in the
    // overrides below instead of building real collection pages.
    HostSheet(PageContext context, const SettingsFolder& settingsFolder)
        : PropertySheet(QStringLiteral("Navigator")), page(context, settingsFolder, *this),
          other(141, QStringLiteral("Inhalt")) {
        // The order of adding fixes the tab numbers the tests click: 0 is the settings page, 1 the
        // page to leave it for.
        addPage(&page);
        addPage(&other);
    }
    void ShowCollectionPages() override { requests.push_back("show"); }
    // The request is written down before the step runs, so a test's step always falls inside the
    // removal. Unlike the image library's hook, this one is not emptied and runs at every removal
    // until a test resets it.
    void RemoveCollectionPages() override {
        requests.push_back("remove");
        if (whileRemoving)
            whileRemoving();
    }
    // Folds all three arguments into one line, so that a single comparison checks them, as in
    // "index again Sammlung titled Titel with keywords". No indexing happens; the result just
    // tells the page whether a run has begun.
    bool IndexAgain(const CollectionEntry& entry, const std::string& title,
                    bool outlineKeywords) override {
        requests.push_back("index again " + entry.name + " titled " + title +
                           (outlineKeywords ? " with keywords" : ""));
        return indexAgainStarts;
    }
    // Set to false, this plays a run that cannot start, after which the page is expected to open
    // the data set already there.
    bool indexAgainStarts = true;

    CConfCtrlPage page;
    PropertyPage other;
    // Requests stand in the order they were made. Tests compare the whole list, so an extra or
    // misplaced request fails them as surely as a missing one.
    std::vector<std::string> requests;
    std::function<void()> whileRemoving; // what else happens while the pages go
    int navigatorTicks = 0;

protected:
    // Counts the ticks of the navigator's timer alone; any other timer number reaching the sheet
    // is ignored.
    void OnTimer(int number) override {
        if (number == CConfCtrlPage::kNavigatorTimer)
            ++navigatorTicks;
    }
};

// Tests first write the collections and their list, then call open(), then work the page with real
// mouse clicks and keys. Message boxes are answered by a function and collected in m_messages, so
// none waits for a user, and a test can check both the wording and that nothing was said.
class SettingsPageTest : public CollectionsTest {
protected:
    SettingsPageTest() {
        // A yes-or-no question gets m_answer, which a test may change between clicks; every other
        // box is acknowledged with OK. The cursor has to be looked at here, while the page is
        // still waiting for its answer.
        setMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            m_messages.push_back(request);
            m_cursorAtMessage = QApplication::overrideCursor() != nullptr;
            return request.buttons == MessageButtons::YesNo ? m_answer : int{IdOk};
        });
    }
    // The answerer holds this fixture's address, so it is taken away before the fixture goes; a
    // box in a later test would otherwise call into a destroyed object.
    ~SettingsPageTest() override { setMessageBoxAnswerer({}); }

    // Call it after the list of collections is written if the first initialisation is to show that
    // list. The ASSERTs leave just this function when they fail, not the test that called it.
    void open() {
        // The plugin is loaded first because the sheet takes the page context and the settings
        // folder from it.
        loadPluginInSettingsFolder();
        m_sheet = std::make_unique<HostSheet>(pageContext(), plugin().settingsFolder);
        ASSERT_TRUE(m_sheet->create());
        m_sheet->widget()->show();
        // Clicks, popups and grabs need a window that is really on the screen, so the test waits
        // for it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_sheet->widget()));
    }
    CConfCtrlPage& page() { return m_sheet->page; }
    ComboBox* box(int id) { return page().control<ComboBox>(id); }
    ComboBox* collections() { return box(CConfCtrlPage::kCollectionBox); }
    std::vector<std::string> entries(ComboBox* combo) {
        std::vector<std::string> texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.push_back(combo->itemText(i).toStdString());
        return texts;
    }
    void clickApply() { QTest::mouseClick(page().item(CConfCtrlPage::kApply), Qt::LeftButton); }
    // Changes pages the way a user does. Clicking 1 and then 0 leaves the settings page and comes
    // back, which is how tests make it take in a changed list.
    void clickTab(int index) {
        QTabBar* tabs = m_sheet->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    // Opens the box's list and clicks the entry of that text.
    static void pick(ComboBox* combo, const QString& text) {
        // An absent text gives -1, and the check stops here before that is used as a row to click.
        const int index = combo->findStringExact(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        // The list drops down in a window of its own, which has to be on the screen before its
        // entries have places that can be clicked.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        // visualRect answers in the viewport's coordinates, so the click goes to the viewport and
        // not to the list around it.
        const QRect entry = list->visualRect(list->model()->index(index, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        QTest::qWait(1); // the list-closed notification follows the pick
    }
    // A picture in the settings folder under the name the page forms.
    void writePicture(const std::string& fileName, QColor colour) {
        // 64 by 48 is the size a test expects back from the page. One flat colour at quality 100
        // keeps the decoded pixels close to the colour given, so tests compare with wide bounds
        // and not for equality.
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(QString::fromStdString(settingsFile(fileName)), "JPEG", 100));
    }
    // Writes two collections and marks the second, so the page starts with "Zweite" chosen at
    // index 1 and apply works without a pick. Returns the marked collection's folder.
    std::string twoCollections() {
        const std::string first = writeCollection("erste");
        const std::string second = writeCollection("zweite");
        writeCollectionList({{"Erste", first}, {"Zweite", second, true}});
        return second;
    }

    // The record of the sources a run writes beside the data set, of the folder as it is now.
    void recordSources(const std::string& collection) {
        // The title and the keyword setting are recorded so that a test can see them come back in
        // the request to index again.
        SourceManifest manifest;
        manifest.title = "Titel";
        manifest.outlineKeywords = true;
        // The stamps describe the folder at this moment: whatever a test writes there afterwards
        // counts as a change, so the order of the two calls decides whether the page asks.
        manifest.files = stampSources(collection, scanSourceFolder(collection));
        writeFile(collection + "/data/sources.manifest", manifestText(manifest));
    }

    std::unique_ptr<HostSheet> m_sheet;
    std::vector<MessageBoxRequest> m_messages;
    int m_answer = IdYes; // to the questions
    // Overwritten at each box, so it tells about the latest one: true if an override cursor, such
    // as a wait cursor, was still set when the box came.
    bool m_cursorAtMessage = false;
};

// The list is written before the page opens, so these checks see the first initialisation alone,
// without a pick or a change of page.
TEST_F(SettingsPageTest, InitialisationFillsBothBoxesAndItsLabels) {
    twoCollections();
    open();
    EXPECT_EQ(lastActivatedPage(), &page());
    EXPECT_EQ(entries(box(CConfCtrlPage::kLanguageBox)),
              (std::vector<std::string>{"[de] Deutsch", "[en] English"}));
    EXPECT_EQ(box(CConfCtrlPage::kLanguageBox)->text(), QStringLiteral("[de] Deutsch"));
    // The box shows a text although no entry is selected: the text is put into the edit field, and
    // the index stays at -1 until the user picks.
    EXPECT_EQ(box(CConfCtrlPage::kLanguageBox)->selectedIndex(), -1);
    EXPECT_EQ(entries(collections()), (std::vector<std::string>{"Erste", "Zweite"}));
    EXPECT_EQ(collections()->selectedIndex(), 1) << "the marked entry";
    EXPECT_EQ(collections()->text(), QStringLiteral("Zweite"));
    EXPECT_EQ(page().itemText(CConfCtrlPage::kCollectionLabel),
              QStringLiteral("Name der Sammlung"));
    EXPECT_EQ(page().itemText(CConfCtrlPage::kApply), QStringLiteral("Öffnen"));
    EXPECT_EQ(page().itemText(CConfCtrlPage::kLanguageLabel),
              QStringLiteral("Sprache der Benutzeroberfläche"));
    EXPECT_EQ(m_sheet->tabBar()->tabText(0), QStringLiteral("Einstellungen"));
    // The wait lets events through, without which no timer would fire. Two ticks are asked for
    // because one could also come from a timer that fires a single time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sheet->navigatorTicks >= 2; }, 1000))
        << "the navigator's timer runs";
}

// A marked entry is chosen wherever it stands; without a mark a lone entry is chosen, while none
// or several leave the box at -1. So two unmarked sections give -1, and three with the second
// marked give 1.
TEST_F(SettingsPageTest, TheCollectionBoxSelectsWhatTheListsRuleNames) {
    const std::string path = writeCollection("sammlung");
    struct Case {
        std::vector<CollectionSection> sections;
        int selected;
    };
    const std::vector<Case> cases{
        {{}, -1},
        {{{"Allein", path}}, 0},
        {{{"Eins", path}, {"Zwei", path}}, -1},
        {{{"Eins", path}, {"Zwei", path, true}, {"Drei", path}}, 1},
    };
    // The page opens on an empty list, so what each round finds comes from the list that round
    // wrote.
    writeCollectionList({});
    open();
    for (const Case& c : cases) {
        writeCollectionList(c.sections);
        clickTab(1); // leaving the page reads the list again
        clickTab(0);
        EXPECT_EQ(collections()->count(), static_cast<int>(c.sections.size()));
        EXPECT_EQ(collections()->selectedIndex(), c.selected) << c.sections.size() << " sections";
        EXPECT_EQ(page().collectionCount(), static_cast<int>(c.sections.size()));
    }
}

// The box can be typed into but takes its choice from the list alone: typed text is replaced by
// the name of the current choice, or by nothing where there is none.
TEST_F(SettingsPageTest, TypingIntoTheCollectionBoxIsUndoneAtOnce) {
    const std::string path = writeCollection("sammlung");
    writeCollectionList({{"Eins", path}, {"Zwei", path}});
    open();
    // With nothing chosen the box stays empty.
    collections()->setFocus();
    // The typed text is the name of an entry on purpose: even an exact match must not choose it.
    QTest::keyClicks(collections()->lineEdit(), QStringLiteral("Eins"));
    EXPECT_EQ(collections()->text(), QString());
    EXPECT_EQ(collections()->selectedIndex(), -1);

    // The same again with an entry chosen: now the text goes back to that entry's name, with the
    // cursor at the front and nothing selected, as if no key had been pressed.
    writeCollectionList({{"Eins", path}, {"Zwei", path, true}});
    clickTab(1);
    clickTab(0);
    collections()->setFocus();
    QTest::keyClicks(collections()->lineEdit(), QStringLiteral("xy"));
    EXPECT_EQ(collections()->text(), QStringLiteral("Zwei"));
    EXPECT_EQ(collections()->lineEdit()->cursorPosition(), 0);
    EXPECT_FALSE(collections()->lineEdit()->hasSelectedText());
    EXPECT_EQ(collections()->selectedIndex(), 1);
}

TEST_F(SettingsPageTest, PickingACollectionShowsItsPictureStretchedOverThePictureArea) {
    // Both entries share one folder, since the picture is found by the collection's name in the
    // settings folder and not by where the collection lies.
    const std::string path = writeCollection("buecher");
    // A blank and an umlaut each become "_" in the picture's name.
    const std::string name = "Meine B\xFC"
                             "cher";
    // The name carries the umlaut as the single byte FC, while the box shows it as Unicode, so the
    // pick below uses the one form and currentName() the other. The literal above is split after
    // \xFC because the "c" that follows is a hex digit and would be read into the escape.
    writeCollectionList({{"Erste", path}, {name, path}});
    writePicture("Meine_B_cher.jpg", QColor(200, 30, 40));
    open();
    EXPECT_TRUE(page().picture().isNull()) << "no picture before a pick";
    pick(collections(), QStringLiteral("Meine Bücher"));
    EXPECT_EQ(page().currentName(), name);
    ASSERT_FALSE(page().picture().isNull());
    EXPECT_EQ(page().picture().size(), QSize(64, 48));

    // The area reaches below the page by the button's height; the part on the page shows.
    const QRect area =
        page().item(CConfCtrlPage::kPictureArea)->geometry().intersected(page().widget()->rect());
    const QWidget* fixedPicture = page().item(1084);
    const QImage shown = page().widget()->grab().toImage();
    test::saveImage(shown, QStringLiteral("settings_page_picture_de"));
    // Stretched over the whole area, over the fixed picture too.
    const QRect overFixed = area.intersected(fixedPicture->geometry());
    // Without an overlap the third sample below would not lie on the fixed picture and would prove
    // nothing about covering it.
    ASSERT_FALSE(overFixed.isEmpty());
    // Two samples sit two pixels inside opposite corners, which a picture left at its own size or
    // merely centred could miss, and the third lies over the fixed picture. The bounds of 170 and
    // 70 leave room around the red of 200 and the green of 30 for what JPEG and scaling change.
    for (const QPoint at :
         {area.topLeft() + QPoint(2, 2), area.bottomRight() - QPoint(2, 2), overFixed.center()}) {
        const QColor pixel = shown.pixelColor(at);
        EXPECT_GT(pixel.red(), 170) << at.x() << "," << at.y();
        EXPECT_LT(pixel.green(), 70) << at.x() << "," << at.y();
    }
    EXPECT_TRUE(m_messages.empty());
}

// The picture decoded is the file that was checked to be a regular file, read through its
// descriptor: the name given to another file once the check is done, while the image library
// starts up, changes nothing.
TEST_F(SettingsPageTest, ThePictureDecodedIsTheFileThatWasChecked) {
    // Two pictures of clearly different colour tell which file was decoded: green is the one
    // checked, red the one that takes its name.
    const std::string path = writeCollection("sammlung");
    writeCollectionList({{"Erste", path}, {"Bild", path}});
    writePicture("Bild.jpg", QColor(20, 200, 40));
    writePicture("Anderes.jpg", QColor(200, 20, 40));
    open();
    // The rename puts the red picture in place of the green one in a single step, after the check
    // and before decoding. A page that opened the file again by name would then show red.
    whileTheImageLibraryStarts = [this] {
        std::filesystem::rename(settingsFile("Anderes.jpg"), settingsFile("Bild.jpg"));
    };
    pick(collections(), QStringLiteral("Bild"));
    // An emptied hook shows that the swap took place; if it had not, the green picture below would
    // say nothing.
    EXPECT_FALSE(whileTheImageLibraryStarts) << "the library was started";
    ASSERT_FALSE(page().picture().isNull());
    const QColor shown = page().picture().pixelColor(10, 10);
    EXPECT_GT(shown.green(), 170);
    EXPECT_LT(shown.red(), 70);
}

TEST_F(SettingsPageTest, APictureThatIsNoJpegOrNoRegularFileShowsNothingAndSaysNothing) {
    const std::string path = writeCollection("sammlung");
    writeCollectionList({{"Kaputt", path}, {"Fifo", path}, {"Ohne Bild", path}});
    writeFile(settingsFile("Kaputt.jpg"), "not a picture at all");
    // Opening a pipe for reading normally blocks until someone writes to it, and nobody does here,
    // so a page that simply opened it would hang the test. The third name has no file at all.
    ASSERT_EQ(::mkfifo(settingsFile("Fifo.jpg").c_str(), 0600), 0);
    open();
    for (const char* name : {"Kaputt", "Fifo", "Ohne Bild"}) {
        pick(collections(), QString::fromLatin1(name));
        EXPECT_EQ(page().currentName(), name);
        EXPECT_TRUE(page().picture().isNull()) << name;
    }
    EXPECT_TRUE(m_messages.empty());
}

// A pick lives in the page until apply. Coming back reads the list again, so the index goes from
// the picked 0 to the marked 1, and the navigator hears nothing.
TEST_F(SettingsPageTest, LeavingThePageWithoutApplyingForgetsThePick) {
    twoCollections();
    open();
    pick(collections(), QStringLiteral("Erste"));
    EXPECT_EQ(collections()->selectedIndex(), 0);
    clickTab(1);
    clickTab(0);
    EXPECT_EQ(collections()->selectedIndex(), 1) << "the marked entry again";
    EXPECT_TRUE(m_sheet->requests.empty());
}

// Covers the first opening and then a change of collection, where the old pages have to go before
// the new ones are asked for.
TEST_F(SettingsPageTest, ApplyOpensTheChosenCollectionAndAsksForTheCollectionPages) {
    const std::string second = twoCollections();
    open();
    // Nothing is picked first: the entry marked in the list is already the choice when the page
    // opens.
    clickApply();
    EXPECT_EQ(m_sheet->requests, std::vector<std::string>{"show"});
    EXPECT_TRUE(page().collectionOpen());
    // A reference to the plugin's own collection, not a copy, so the checks after the second apply
    // see what that one opened.
    const OpenCollection& collection = plugin().collection;
    ASSERT_TRUE(collection.data.isOpen());
    EXPECT_EQ(collection.location.collectionFolder, second);
    // The data folder is joined on with a backslash, although the collection's own path uses
    // slashes.
    EXPECT_EQ(collection.data.dataFolder(), second + "\\data");
    EXPECT_EQ(collection.data.wordCount(), 2u) << "Hafen and Garten";
    EXPECT_EQ(m_sheet->title(), QStringLiteral("Falbrix Navigator Zweite"));
    EXPECT_TRUE(m_messages.empty());

    // Applying another while the collection pages show takes them away first; the group
    // filter of the collection closed goes with it.
    plugin().collection.groupFilter.rebuild("1", collection.data.shards());
    // The filter must be active first, or finding it inactive after the second apply would show
    // nothing.
    ASSERT_TRUE(collection.groupFilter.isActive());
    // The sheet adds no collection pages, so the page has to be told that they show; otherwise it
    // has no reason to ask for their removal.
    page().setCollectionPagesShown(true);
    pick(collections(), QStringLiteral("Erste"));
    clickApply();
    EXPECT_FALSE(collection.groupFilter.isActive());
    EXPECT_EQ(m_sheet->requests, (std::vector<std::string>{"show", "remove", "show"}));
    EXPECT_EQ(collection.location.collectionFolder, folder() + "/erste");
    EXPECT_TRUE(collection.data.isOpen());
    EXPECT_EQ(m_sheet->title(), QStringLiteral("Falbrix Navigator Erste"));
}

// Covers each refusal while nothing is open: exactly one box, no request to the navigator, and the
// plugin's collection still empty afterwards.
TEST_F(SettingsPageTest, ApplyThatCannotOpenSaysWhyAndChangesNothing) {
    const std::string good = writeCollection("gut");
    struct Case {
        const char* what;
        std::vector<CollectionSection> sections;
        int text;
    };
    // The first case has two unmarked sections, which leaves nothing chosen. In the others a lone
    // section is chosen by itself: writeCollection leaves out the files in its second argument,
    // and spoils those in its third so that they are there but do not map.
    const std::vector<Case> cases{
        {"no collection chosen", {{"Eins", good}, {"Zwei", good}}, 10},
        {"a file missing", {{"Lueckenhaft", writeCollection("luecke", {"data.toc"})}}, 11},
        {"a file that does not map",
         {{"Leer", writeCollection("leer", {}, {"data.re0"})}},
         CConfCtrlPage::kUnreadableDataSetText},
    };
    writeCollectionList({});
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeCollectionList(c.sections);
        clickTab(1);
        clickTab(0);
        // Emptied in every round, so the count of one below belongs to this round's click.
        m_messages.clear();
        clickApply();
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].text, languageText(plugin().language, c.text));
        EXPECT_EQ(m_messages[0].caption, QStringLiteral("Falbrix"));
        // Checked apart from the wording, because two missing texts would be equal as well.
        EXPECT_FALSE(m_messages[0].text.isEmpty());
        EXPECT_FALSE(m_cursorAtMessage) << "the box comes with the normal cursor";
        EXPECT_TRUE(m_sheet->requests.empty());
        EXPECT_FALSE(page().collectionOpen());
        EXPECT_FALSE(plugin().collection.data.isOpen());
        // No round opens anything, so the folder has to be empty each time and not merely
        // unchanged.
        EXPECT_EQ(plugin().collection.location.collectionFolder, "");
        if (c.text == 10) {
            EXPECT_EQ(collections()->text(), QString());
        }
    }
}

// The shards count as one collection: either all three are open or the apply is refused.
TEST_F(SettingsPageTest, ACollectionOfSeveralDataSetsOpensWholeOrNotAtAll) {
    const std::string library = folder() + "/geteilt";
    testing::shardedLibrary().write(library + "/data");
    writeCollectionList({{"Geteilt", library}});
    open();
    clickApply();
    EXPECT_TRUE(m_messages.empty());
    const OpenCollection& collection = plugin().collection;
    ASSERT_TRUE(collection.data.isOpen());
    EXPECT_EQ(collection.data.shardCount(), 3u);
    // The expected count comes from the same library built as one data set, so a word found in
    // several shards counts once; adding up the shards' own counts would give too many.
    const DataSetFiles alone = testing::libraryAsOneDataSet().build();
    EXPECT_EQ(collection.data.wordCount(),
              WordIndex({}, {alone.txt.data(), alone.txt.size()}, {}).countWords())
        << "the words of all three data sets, each once";
    EXPECT_EQ(m_sheet->title(), QStringLiteral("Falbrix Navigator Geteilt"));

    // A shard gone: the collection is refused, the one open stays.
    std::filesystem::remove_all(library + "/data/shard-3");
    // Applying the collection that is already open tries its files afresh, which is how the
    // missing shard is noticed.
    clickApply();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text,
              languageText(plugin().language, CConfCtrlPage::kUnreadableDataSetText));
    EXPECT_TRUE(collection.data.isOpen());
    EXPECT_EQ(collection.data.shardCount(), 3u);
}

// The broken collection is refused at its trial, before anything of the open one is touched.
TEST_F(SettingsPageTest, ARefusedCollectionLeavesTheOpenOneAsItWas) {
    const std::string good = writeCollection("gut");
    const std::string broken = writeCollection("kaputt", {}, {"data.idx"});
    writeCollectionList({{"Gut", good, true}, {"Kaputt", broken}});
    open();
    clickApply();
    ASSERT_TRUE(plugin().collection.data.isOpen());
    // With its pages reported as showing, a removal made too early would turn up in the requests.
    page().setCollectionPagesShown(true);
    pick(collections(), QStringLiteral("Kaputt"));
    clickApply();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text,
              languageText(plugin().language, CConfCtrlPage::kUnreadableDataSetText));
    // The single "show" comes from the first apply; the refused one adds neither a removal nor
    // another showing.
    EXPECT_EQ(m_sheet->requests, std::vector<std::string>{"show"}) << "its pages stay";
    EXPECT_TRUE(plugin().collection.data.isOpen());
    EXPECT_EQ(plugin().collection.location.collectionFolder, good);
    EXPECT_EQ(plugin().collection.data.wordCount(), 2u);
}

// A folder whose PDF files changed since its data set was made: the page says so and offers to
// index it again; declining, or a run that cannot start, opens the data set there is.
TEST_F(SettingsPageTest, AChangedFolderIsOfferedToBeIndexedAgain) {
    const std::string collection = writeCollection("sammlung");
    // The record is taken before gamma.pdf is written below, so the comparison finds one file
    // added, none removed and none changed, the three numbers in the question.
    recordSources(collection);
    writeCollectionList({{"Sammlung", collection}});
    writeFile(collection + "/gamma.pdf", "%PDF-1.4\n");
    open();
    clickApply();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(m_messages[0].text,
              QStringLiteral("Der Ordner von \"Sammlung\" hat sich seit dem Indexieren geändert "
                             "(Dateien hinzugekommen: 1, entfernt: 0, geändert: 0). Jetzt neu "
                             "indexieren?\nNein öffnet die Sammlung, wie sie indexiert wurde."));
    // Title and keywords come from the record, so the new run would repeat the settings of the
    // last one.
    EXPECT_EQ(m_sheet->requests,
              std::vector<std::string>{"index again Sammlung titled Titel with keywords"});
    EXPECT_FALSE(page().collectionOpen()) << "it opens once indexed";

    // The folder still differs from its record, so the question comes a second time; No leads
    // straight to opening.
    m_answer = IdNo;
    clickApply();
    EXPECT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_sheet->requests.back(), "show");
    EXPECT_TRUE(plugin().collection.data.isOpen());

    // Yes again, but the run does not start: the request is followed by "show", so the user gets
    // the old data set instead of nothing.
    m_answer = IdYes;
    m_sheet->indexAgainStarts = false;
    m_sheet->requests.clear();
    clickApply();
    EXPECT_EQ(m_sheet->requests, (std::vector<std::string>{
                                     "index again Sammlung titled Titel with keywords", "show"}));
}

// A prepared collection keeps no record of its sources, and a folder as it was recorded has not
// changed: neither is questioned.
TEST_F(SettingsPageTest, ACollectionWithoutARecordOrUnchangedOpensWithoutAQuestion) {
    // Both ways to pass without a question: this folder gains a file but has no record to compare
    // it with, the other has a record that still matches.
    const std::string prepared = writeCollection("vorbereitet");
    const std::string current = writeCollection("aktuell");
    recordSources(current);
    writeFile(prepared + "/gamma.pdf", "%PDF-1.4\n");
    writeCollectionList({{"Vorbereitet", prepared}, {"Aktuell", current}});
    open();
    for (const QString& name : {QStringLiteral("Vorbereitet"), QStringLiteral("Aktuell")}) {
        pick(collections(), name);
        clickApply();
        EXPECT_EQ(plugin().collection.location.collectionFolder,
                  name == QStringLiteral("Aktuell") ? current : prepared);
    }
    EXPECT_TRUE(m_messages.empty());
    // Two openings and no "remove" between them, because the page was never told that collection
    // pages show.
    EXPECT_EQ(m_sheet->requests, (std::vector<std::string>{"show", "show"}));
}

// First declines the question and expects the list untouched, then accepts it and expects one
// section gone and every other byte kept.
TEST_F(SettingsPageTest, RemovingACollectionTakesOnlyItsSectionOutOfTheList) {
    const std::string first = writeCollection("erste");
    const std::string second = writeCollection("zweite");
    // Written by hand with a comment, a further key, a blank line and CRLF ends, all of which a
    // list read in and written out anew could lose.
    const std::string list = "; Sammlungen\r\n[Erste]\r\nPath=" + first +
                             "\r\nChecks=101\r\n\r\n[Zweite]\r\nPath=" + second +
                             "\r\n[Dritte]\r\nPath=/nirgends\r\nLastActive=1\r\n";
    writeFile(settingsFile("Falbrix2.ini"), list);
    open();
    EXPECT_EQ(page().itemText(CConfCtrlPage::kRemove), QStringLiteral("Entfernen"));
    pick(collections(), QStringLiteral("Zweite"));
    m_answer = IdNo;
    QTest::mouseClick(page().item(CConfCtrlPage::kRemove), Qt::LeftButton);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text,
              QStringLiteral("\"Zweite\" aus der Liste der Sammlungen entfernen?\nIhr Ordner, ihre "
                             "PDF-Dateien und ihr Datenbestand bleiben, wie sie sind."));
    EXPECT_EQ(readFile(settingsFile("Falbrix2.ini")), list);

    m_answer = IdYes;
    pick(collections(), QStringLiteral("Zweite"));
    QTest::mouseClick(page().item(CConfCtrlPage::kRemove), Qt::LeftButton);
    // The section goes from its header up to the next one. The blank line before [Zweite] belongs
    // to the section above it and stays, so [Dritte] now follows it.
    EXPECT_EQ(readFile(settingsFile("Falbrix2.ini")),
              "; Sammlungen\r\n[Erste]\r\nPath=" + first +
                  "\r\nChecks=101\r\n\r\n[Dritte]\r\nPath=/nirgends\r\nLastActive=1\r\n");
    // The box is filled again without leaving the page, and an entry stays in it even if its
    // folder does not exist.
    EXPECT_EQ(entries(collections()), (std::vector<std::string>{"Erste", "Dritte"}));
    EXPECT_TRUE(std::filesystem::exists(second + "/data/data.idx")) << "nothing else goes";
    EXPECT_TRUE(std::filesystem::exists(second + "/alpha.pdf"));
}

TEST_F(SettingsPageTest, RemovingWithoutAChoiceOrFromAListThatCannotBeWrittenSaysSo) {
    const std::string path = writeCollection("sammlung");
    writeCollectionList({{"Eins", path}, {"Zwei", path}});
    open();
    // Two unmarked sections leave nothing chosen, so there is no question, just text 10, the one
    // apply uses in the same case.
    QTest::mouseClick(page().item(CConfCtrlPage::kRemove), Qt::LeftButton);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, languageText(plugin().language, 10));

    // A folder in the list's place: nothing can be written there.
    const std::string listed = readFile(settingsFile("Falbrix2.ini"));
    // Picked while the list can still be read, so the removal gets as far as writing.
    pick(collections(), QStringLiteral("Eins"));
    std::filesystem::remove(settingsFile("Falbrix2.ini"));
    std::filesystem::create_directory(settingsFile("Falbrix2.ini"));
    QTest::mouseClick(page().item(CConfCtrlPage::kRemove), Qt::LeftButton);
    // The three boxes are the refusal without a choice, the question, which m_answer accepts by
    // default, and the failure to write.
    ASSERT_EQ(m_messages.size(), 3u);
    EXPECT_TRUE(m_messages[2].text.startsWith(
        QStringLiteral("Die Liste der Sammlungen kann nicht geändert werden: ")))
        << m_messages[2].text.toStdString();
    EXPECT_TRUE(std::filesystem::is_directory(settingsFile("Falbrix2.ini")));
}

// A language file made before text 76 says what text 11 says rather than nothing.
TEST_F(SettingsPageTest, AnUnreadableDataFileWithoutItsOwnTextSaysTheMissingFilesText) {
    writeCollectionList({{"Leer", writeCollection("leer", {}, {"data.re0"})}});
    open();
    // Done after open(), which loads the plugin whose texts are changed here.
    plugin().language.setText(CConfCtrlPage::kUnreadableDataSetText, "");
    clickApply();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text,
              languageText(plugin().language, CConfCtrlPage::kMissingDataSetText));
    // The comparison above would also hold if both texts were empty, so the text shown must be
    // there as well.
    EXPECT_FALSE(m_messages[0].text.isEmpty());
}

// The data set mapped when it was tried and changed before it was opened: the collection open
// before stays open, its pages come back and the title still names it.
TEST_F(SettingsPageTest, ACollectionThatFailsAfterItsTrialGivesBackTheOneOpenBefore) {
    // "Zweite" is the marked entry, but "Erste" is opened first, so that there is a collection to
    // fall back to.
    const std::string second = twoCollections();
    open();
    pick(collections(), QStringLiteral("Erste"));
    clickApply();
    ASSERT_TRUE(plugin().collection.data.isOpen());
    page().setCollectionPagesShown(true);
    m_sheet->requests.clear();
    // The page asks for the removal after its trial of the new data set and before opening it, so
    // a file deleted at this point passes the trial and fails the opening.
    m_sheet->whileRemoving = [&] { std::filesystem::remove(second + "/data/data.re0"); };
    pick(collections(), QStringLiteral("Zweite"));
    clickApply();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text,
              languageText(plugin().language, CConfCtrlPage::kUnreadableDataSetText));
    EXPECT_FALSE(m_cursorAtMessage) << "the box comes with the normal cursor";
    // The page has already had the old pages removed when the opening fails, so it must ask for
    // them again; without the second request the collection would be open with no pages.
    EXPECT_EQ(m_sheet->requests, (std::vector<std::string>{"remove", "show"}))
        << "the pages come back";
    EXPECT_TRUE(page().collectionOpen());
    const OpenCollection& collection = plugin().collection;
    EXPECT_TRUE(collection.data.isOpen());
    EXPECT_EQ(collection.location.collectionFolder, folder() + "/erste");
    EXPECT_EQ(collection.data.wordCount(), 2u);
    EXPECT_EQ(m_sheet->title(), QStringLiteral("Falbrix Navigator Erste"));
}

TEST_F(SettingsPageTest, PickingALanguageLoadsItAndTheLabelsFollowAtTheNextInitialisation) {
    twoCollections();
    open();
    // The page gets another size before the pick; after it, the page is laid out at that size
    // (each size the page gets lays it out too, so the pick's layout keeps what holds).
    m_sheet->widget()->resize(m_sheet->widget()->size() - QSize(60, 50));
    // Works out the expected place from the size the page has when called, so it is called after
    // the pick and holds whatever the sheet leaves for the page.
    const auto laidOut = [this] {
        const Rect place =
            SettingsPageLayout(Size{page().widget()->width(), page().widget()->height()},
                               page().item(CConfCtrlPage::kApply)->height());
        return QRect(place.x, place.y, place.width, place.height);
    };
    pick(box(CConfCtrlPage::kLanguageBox), QStringLiteral("[en] English"));
    // The new language is in the plugin at once; the labels still on the screen were set by the
    // last initialisation.
    EXPECT_EQ(plugin().language.text(0), "Settings");
    EXPECT_EQ(page().itemText(CConfCtrlPage::kApply), QStringLiteral("Öffnen"))
        << "texts on screen keep their language";
    EXPECT_EQ(page().item(CConfCtrlPage::kPictureArea)->geometry(), laidOut())
        << "the pick lays the page out";

    // Taking the page off the sheet and adding it again makes it initialise anew, which is when
    // the labels are read from the loaded language.
    m_sheet->removePage(&page());
    m_sheet->addPage(&page());
    m_sheet->setActivePage(&page());
    EXPECT_EQ(page().itemText(CConfCtrlPage::kApply), QStringLiteral("Open"));
    EXPECT_EQ(page().itemText(CConfCtrlPage::kCollectionLabel), QStringLiteral("Collection name"));
    EXPECT_EQ(box(CConfCtrlPage::kLanguageBox)->text(), QStringLiteral("[de] Deutsch"))
        << "the box shows the start-up language file's choice";
    test::saveScreenshot(m_sheet->widget(), QStringLiteral("settings_page_en"));
}

} // namespace
} // namespace falbrix::testing
