/*
 * Calls the plug-in's entry points directly or lets a fake viewer load, drive and unload it, then
 * checks the state and the calls left behind. The tests follow the plug-in's life: version answer,
 * table import, handshake, menu, viewer start, navigator starts, unload. Fake viewer, navigator
 * and collection maker append to one list of calls, so the order between them can be compared. The
 * plug-in is a single live object which the fixture reloads around a test. Settings files, the
 * working directory and scripted viewer failures must be in place before loadPlugin(), because
 * loading already acts on them.
 */
#include "plugin/viewer/plugin_entry.h"
#include "plugin/viewer/start_menu.h"
#include "tests/plugin/plugin_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace falbrix::testing {
namespace {

// Enters a folder for the test's length.
class InFolder {
public:
    // The old directory is read before the change. The working directory belongs to the whole
    // process, so without the way back later tests would run in this folder.
    explicit InFolder(const std::string& folder) : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

// Logs into the viewer's own call list rather than one of its own, so a test can check how
// navigator calls and viewer calls interleave.
class FakeNavigator : public Navigator {
public:
    // The window is a made-up handle derived from the number: navigator 1 gets 0x9001, navigator 2
    // gets 0x9002, which lets a test tell them apart.
    FakeNavigator(FakeViewer& viewer, int number)
        : m_viewer(viewer), m_window(reinterpret_cast<FalbrixWindow>(uintptr_t{0x9000} + number)) {
        m_viewer.calls.push_back("navigator: made");
    }
    ~FakeNavigator() override { m_viewer.calls.push_back("navigator: destroyed"); }
    FalbrixWindow window() const override { return m_window; }
    void bringToTop() override { m_viewer.calls.push_back("navigator: bring to top"); }
    void makeStepBar() override { m_viewer.calls.push_back("navigator: make stepping bar"); }
    void closeWindow() override { m_viewer.calls.push_back("navigator: close window"); }
    void openCollection(const CollectionEntry& entry) override {
        m_viewer.calls.push_back("navigator: open " + entry.name);
    }

private:
    // The destructor still writes here, so the viewer must outlive the navigator. The fixture
    // reloads the plug-in in its destructor body, while its viewer member still exists.
    FakeViewer& m_viewer;
    FalbrixWindow m_window;
};

class EntryTest : public PluginTest {
protected:
    // Navigators made from here on are fakes that log into the viewer's calls.
    void useFakeNavigators() {
        // Replaces the factory on the live plug-in only, before or after loading. The count goes
        // up first, so the first navigator carries number 1.
        plugin().state.makeNavigator = [this] {
            ++m_navigatorsMade;
            return std::make_unique<FakeNavigator>(m_viewer, m_navigatorsMade);
        };
    }
    const FakeViewer::Menu* falbrixMenu() const { return m_viewer.menuNamed(kMenuName); }
    // A registration counts only when it was made under this plug-in's extension and without
    // client data; the number alone is not enough.
    bool hasNotification(int32_t number) const {
        for (const FakeViewer::Notification& n : m_viewer.notifications) {
            if (n.number == number && n.extension == m_viewer.extension() &&
                n.clientData == nullptr) {
                return true;
            }
        }
        return false;
    }
    // The calls from the first one named `from` on.
    std::vector<std::string> callsFrom(const std::string& from) const {
        const auto first = std::find(m_viewer.calls.begin(), m_viewer.calls.end(), from);
        return {first, m_viewer.calls.end()};
    }

    // Counts only navigators from useFakeNavigators(), and doubles as the number that sets each
    // one's window handle.
    int m_navigatorsMade = 0;
};

// ---- Entry and setup

struct VersionCase {
    // What the viewer announces to PlugInMain, beside what the plug-in must write back.
    FalbrixVersion viewer;
    FalbrixVersion answered;
};

// Needs no fake viewer: PlugInMain is called here with nothing but the version and the places for
// its answers.
class EntryVersion : public ::testing::TestWithParam<VersionCase> {};

// The cases show 0x20000 as the ceiling: 0x1FFFF comes back unchanged, while 0x20001 and 0x30000
// both come back as 0x20000.
TEST_P(EntryVersion, AnswersTheLowerOfTheViewersVersionAndItsOwn) {
    FalbrixVersion answered = 0;
    FalbrixSetupProc setup = nullptr;
    // The entry answers true even to the old 0x10000. Refusing such a viewer is left to SetupHost,
    // which the next test covers.
    EXPECT_TRUE(PlugInMain(GetParam().viewer, &answered, &setup, nullptr));
    EXPECT_EQ(answered, GetParam().answered);
    EXPECT_EQ(setup, &SetupHost);
}

INSTANTIATE_TEST_SUITE_P(Versions, EntryVersion,
                         ::testing::Values(VersionCase{0x10000, 0x10000},
                                           VersionCase{0x1FFFF, 0x1FFFF},
                                           VersionCase{0x20000, 0x20000},
                                           VersionCase{0x20001, 0x20000},
                                           VersionCase{0x30000, 0x20000}));

TEST_F(EntryTest, AnOlderViewerIsRefusedAtSetup) {
    // The version reaches setup twice, as argument and in the record, and both must fit. The calls
    // below try both old, then only the argument old, then only the record old, then no record at
    // all.
    FalbrixSetupRecord record{0x10000, m_viewer.extension(), m_viewer.coreTable(), nullptr};
    EXPECT_FALSE(SetupHost(0x10000, &record));
    record.handshakeVersion = FALBRIX_HANDSHAKE_VERSION;
    EXPECT_FALSE(SetupHost(0x10000, &record));
    record.handshakeVersion = 0x10000;
    EXPECT_FALSE(SetupHost(FALBRIX_HANDSHAKE_VERSION, &record));
    EXPECT_FALSE(SetupHost(FALBRIX_HANDSHAKE_VERSION, nullptr));
    EXPECT_EQ(record.handshake, nullptr);
    // The versions are checked before the import, so a refused viewer is not asked for a single
    // table.
    EXPECT_EQ(m_viewer.callCount("GetTable"), 0);
}

TEST_F(EntryTest, ImportsTheTablesInOrderAndHandsOverTheHandshake) {
    loadPlugin();
    // The whole list is compared, so a changed order, a repeated request or a different requested
    // version fails the test.
    EXPECT_EQ(m_viewer.callsNamed("GetTable"),
              (std::vector<std::string>{"GetTable AcroSupport 0x20002", "GetTable Cos 0x20002",
                                        "GetTable PDModel 0x20002", "GetTable AcroView 0x20002",
                                        "GetTable Win 0x20002"}));
    EXPECT_EQ(plugin().state.extension, m_viewer.extension());
    EXPECT_EQ(plugin().host.coreTable(), m_viewer.coreTable());
    EXPECT_EQ(plugin().host.win().version, 0x20002u);
}

// One table offered in unusual versions, with the outcome for the whole load. An empty `offered`
// list means the viewer lacks the table.
struct TableCase {
    // Becomes the end of the test's name, so it may hold only characters that GoogleTest accepts
    // there.
    const char* what;
    const char* table;
    std::vector<FalbrixVersion> offered;
    bool loads;
    FalbrixVersion granted; // of that table, when it loads
};

// Combines the plug-in fixture with a parameter; TestWithParam would bring its own base class
// instead of PluginTest.
class TableVersions : public PluginTest, public ::testing::WithParamInterface<TableCase> {
protected:
    // Maps a table's name to the host's accessor. A name that matches none of the first four falls
    // through to acroSupport(), so a misspelt one would silently check the wrong table.
    const ImportedTable& imported(const std::string& name) {
        ViewerHost& host = plugin().host;
        if (name == FALBRIX_WIN_NAME) {
            return host.win();
        }
        if (name == FALBRIX_ACRO_VIEW_NAME) {
            return host.acroView();
        }
        if (name == FALBRIX_PD_MODEL_NAME) {
            return host.pdModel();
        }
        return name == FALBRIX_COS_NAME ? host.cos() : host.acroSupport();
    }
};

TEST_P(TableVersions, DecideWhetherThePluginLoads) {
    // Changes the offer for this one table, so the outcome depends on it alone.
    m_viewer.offer(GetParam().table, GetParam().offered);
    const std::string refusal = m_viewer.load();
    if (GetParam().loads) {
        EXPECT_EQ(refusal, "");
        EXPECT_EQ(imported(GetParam().table).version, GetParam().granted);
        EXPECT_NE(imported(GetParam().table).table, nullptr);
    } else {
        EXPECT_EQ(refusal, "setup answered false");
        // A refused setup must end before the plug-in has created any callback in the viewer.
        EXPECT_EQ(m_viewer.callCount("CreateCallback"), 0);
    }
}

// Win may be older within its major version: 0x20000 and 0x20001 load as offered, and 0x20007 is
// granted as the requested 0x20002. A missing Win or one at 0x30002 stops the load, and so does an
// AcroView or AcroSupport that is merely older.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableVersions,
    ::testing::Values(TableCase{"WinOnlyInItsFirstVersion", "Win", {0x20000}, true, 0x20000},
                      TableCase{"WinInTheMiddleVersion", "Win", {0x20001}, true, 0x20001},
                      TableCase{"WinNewerThanAskedFor", "Win", {0x20007}, true, 0x20002},
                      TableCase{"WinMissing", "Win", {}, false, 0},
                      TableCase{"WinOfAnotherMajorVersion", "Win", {0x30002}, false, 0},
                      TableCase{"AcroViewOnlyOlder", "AcroView", {0x20001}, false, 0},
                      TableCase{"PDModelMissing", "PDModel", {}, false, 0},
                      TableCase{"CosMissing", "Cos", {}, false, 0},
                      TableCase{"AcroSupportOlder", "AcroSupport", {0x20000}, false, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// PDModel is third in the import order, so AcroView and Win after it must not appear among the
// requests.
TEST_F(EntryTest, StopsAskingAtTheFirstMissingTable) {
    m_viewer.offer(FALBRIX_PD_MODEL_NAME, {});
    EXPECT_EQ(m_viewer.load(), "setup answered false");
    EXPECT_EQ(m_viewer.callsNamed("GetTable"),
              (std::vector<std::string>{"GetTable AcroSupport 0x20002", "GetTable Cos 0x20002",
                                        "GetTable PDModel 0x20002"}));
}

TEST_F(EntryTest, HandshakeWritesOnlyItsOwnFields) {
    FalbrixSetupRecord setup{FALBRIX_HANDSHAKE_VERSION, m_viewer.extension(), m_viewer.coreTable(),
                             nullptr};
    // Setup has to run first: it imports the viewer's tables and hands over the Handshake
    // procedure called below.
    ASSERT_TRUE(SetupHost(FALBRIX_HANDSHAKE_VERSION, &setup));
    ASSERT_EQ(setup.handshake, reinterpret_cast<FalbrixCallback>(&Handshake));

    const auto viewersProc = reinterpret_cast<FalbrixCallback>(uintptr_t{0xABC0});
    FalbrixHandshakeRecord record{};
    // These three fields get recognisable values beforehand. A handshake that cleared the record
    // or filled it whole would change them, and the checks at the end would notice.
    record.size = 0x1234;
    record.reserved = 0xBEEF;
    record.reservedProc = viewersProc;
    // The refused call comes first, while registerProc is still null, so it shows that a refusal
    // leaves that field unwritten.
    EXPECT_FALSE(Handshake(0x20001, &record));
    EXPECT_EQ(record.registerProc, nullptr);
    ASSERT_TRUE(Handshake(FALBRIX_HANDSHAKE_VERSION, &record));
    // The name is stored as an atom, so its text has to be looked up in the viewer.
    EXPECT_EQ(m_viewer.atomText(record.extensionName), "Quorix_Falbrix");
    EXPECT_EQ(record.registerProc, reinterpret_cast<FalbrixCallback>(&RegisterWithViewer));
    EXPECT_EQ(record.initProc, reinterpret_cast<FalbrixCallback>(&InitPlugin));
    EXPECT_EQ(record.unloadProc, reinterpret_cast<FalbrixCallback>(&UnloadPlugin));
    EXPECT_EQ(record.size, 0x1234u);
    EXPECT_EQ(record.reserved, 0xBEEF);
    EXPECT_EQ(record.reservedProc, viewersProc);
}

// ---- Registering and initialising

TEST_F(EntryTest, RegistersBothNotificationsAndAddsTheMenu) {
    loadPlugin();
    EXPECT_TRUE(hasNotification(FALBRIX_NOTIFY_VIEWER_STARTED));
    EXPECT_TRUE(hasNotification(FALBRIX_NOTIFY_DOCUMENT_CLOSING));
    EXPECT_NE(plugin().state.documentClosing, nullptr);
    ASSERT_NE(falbrixMenu(), nullptr);
    EXPECT_EQ(falbrixMenu()->title, "Falbrix");
    EXPECT_TRUE(falbrixMenu()->inMenubar);
    EXPECT_EQ(falbrixMenu()->items,
              (std::vector<std::string>{"Quorix:DocPDFContentGetContent", "Quorix:NewCollection"}));
    ASSERT_EQ(m_viewer.menuItems.size(), 2u);
    EXPECT_EQ(m_viewer.menuItems[0].title, "&Start");
    EXPECT_EQ(m_viewer.menuItems[0].execute, &StartNavigator);
    // Without a language file, the new collection item is not left blank.
    EXPECT_EQ(m_viewer.menuItems[1].title, "&New collection\x85");
    EXPECT_EQ(m_viewer.menuItems[1].execute, &NewCollection);
    EXPECT_NE(plugin().state.startItem, nullptr);
    EXPECT_NE(plugin().state.newCollectionItem, nullptr);
    EXPECT_EQ(m_viewer.callsNamed("AddMenu"), std::vector<std::string>{"AddMenu 9999"});
    EXPECT_EQ(m_viewer.callsNamed("AddMenuItem"),
              (std::vector<std::string>{"AddMenuItem 9999", "AddMenuItem 9999"}));
    // Loading only puts the items in place; nothing is opened or counted as a start yet.
    EXPECT_FALSE(plugin().state.navigatorOpen);
    EXPECT_EQ(plugin().state.startCount, 0);
}

TEST_F(EntryTest, AnExistingMenuOfThatNameTakesTheItem) {
    // The menu is recognised by its name, not its title. It therefore keeps the title "Earlier",
    // and the plug-in's items go behind the one already there.
    m_viewer.menus.push_back({"Earlier", kMenuName, true, {"Other:Item"}});
    loadPlugin();
    EXPECT_EQ(m_viewer.callCount("NewMenu"), 0);
    EXPECT_EQ(m_viewer.callCount("AddMenu"), 0);
    ASSERT_NE(falbrixMenu(), nullptr);
    EXPECT_EQ(falbrixMenu()->title, "Earlier");
    EXPECT_EQ(falbrixMenu()->items,
              (std::vector<std::string>{"Other:Item", "Quorix:DocPDFContentGetContent",
                                        "Quorix:NewCollection"}));
}

// A fault to script into the viewer before loading, and whether the plug-in's menu still reaches
// the menubar.
struct MenuFailureCase {
    const char* what;
    // A plain function pointer, so the lambdas in the case list must not capture anything.
    void (*script)(FakeViewer&);
    bool menuMade;
};

class MenuFailures : public EntryTest, public ::testing::WithParamInterface<MenuFailureCase> {};

// A menu that cannot be built costs the user the items but not the plug-in: loading still succeeds
// and the document closing notification is still registered.
TEST_P(MenuFailures, EndTheMenuStepButTheViewerStillLoadsThePlugin) {
    GetParam().script(m_viewer);
    loadPlugin();
    // True only for ItemRefused: there the menu is already in the menubar when its item is
    // refused, and it stays behind empty.
    EXPECT_EQ(falbrixMenu() != nullptr && falbrixMenu()->inMenubar, GetParam().menuMade);
    EXPECT_TRUE(falbrixMenu() == nullptr || falbrixMenu()->items.empty());
    EXPECT_EQ(plugin().state.startItem, nullptr);
    EXPECT_FALSE(m_viewer.choose(kStartItemName));
    EXPECT_TRUE(hasNotification(FALBRIX_NOTIFY_DOCUMENT_CLOSING));
    // Whatever frames the plug-in pushed on the viewer must be popped again, also when FindMenu or
    // AddMenu fails midway.
    EXPECT_EQ(m_viewer.pushedFrames(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuFailures,
    ::testing::Values(
        MenuFailureCase{"NoMenubar", [](FakeViewer& v) { v.hasMenubar = false; }, false},
        MenuFailureCase{"NoAboutExtensionsMenu",
                        [](FakeViewer& v) { v.hasAboutExtensionsMenu = false; }, false},
        MenuFailureCase{"MenuRefused", [](FakeViewer& v) { v.refuseNewMenu = true; }, false},
        MenuFailureCase{"ItemRefused", [](FakeViewer& v) { v.refuseNewMenuItem = true; }, true},
        MenuFailureCase{"AddMenuFails", [](FakeViewer& v) { v.failOperation("AddMenu"); }, false},
        MenuFailureCase{"FindMenuFails", [](FakeViewer& v) { v.failOperation("FindMenu"); },
                        false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(EntryTest, AViewerWithoutAboutExtensionsIsNotAskedForMore) {
    m_viewer.hasAboutExtensionsMenu = false;
    loadPlugin();
    // This lookup is the menu step's first; when it finds nothing, the plug-in does not even look
    // for its own menu.
    EXPECT_EQ(m_viewer.callsNamed("FindMenu"),
              std::vector<std::string>{"FindMenu AboutExtensions"});
    EXPECT_EQ(m_viewer.callCount("NewMenu"), 0);
    EXPECT_EQ(m_viewer.callCount("NewMenuItem"), 0);
}

TEST_F(EntryTest, TheWorkingDirectoryIsPutBackAfterTheMenuIsMade) {
    // Starts somewhere other than "/", the folder the fake switches to, so that a forgotten
    // restore shows.
    const InFolder inFolder(folder());
    // Read back instead of using folder(), because the system may report the same directory with
    // another spelling, such as with symbolic links resolved.
    const auto before = std::filesystem::current_path();
    m_viewer.changeDirectoryOnNewMenu = "/";
    loadPlugin();
    EXPECT_EQ(std::filesystem::current_path(), before);
    ASSERT_NE(falbrixMenu(), nullptr);
}

TEST_F(EntryTest, TheWorkingDirectoryIsPutBackWhenTheMenuStepStops) {
    const InFolder inFolder(folder());
    const auto before = std::filesystem::current_path();
    m_viewer.changeDirectoryOnNewMenu = "/";
    // The step now ends early, so the directory must be restored on that path too and not just
    // after a finished menu.
    m_viewer.refuseNewMenu = true;
    loadPlugin();
    EXPECT_EQ(std::filesystem::current_path(), before);
}

// ---- Viewer started

class SettingsFolderTest : public EntryTest {
protected:
    // Falbrix2.ini is the file whose presence decides whether the navigator starts with the
    // viewer. Country=en in Falbrix.ini selects en.ini, from which text 0 reads "Settings".
    void writeSettings(bool withCollectionList) {
        if (withCollectionList) {
            writeFile(folder() + "/Falbrix2.ini", "[Falbrix]\n");
        }
        writeFile(folder() + "/Falbrix.ini", "[Language]\nCountry=en\n");
        writeFile(folder() + "/en.ini", "[en]\nStringCount=2\n[StringText]\n0=Settings\n");
    }
};

TEST_F(SettingsFolderTest, ACollectionListInTheWorkingDirectoryStartsTheNavigatorWithTheViewer) {
    writeSettings(true);
    // Must come before loadPlugin(), which looks for the settings in the working directory.
    const InFolder inFolder(folder());
    loadPlugin();
    EXPECT_TRUE(plugin().state.startFromCollection);
    EXPECT_EQ(plugin().language.text(0), "Settings");
    // Loading only notes the wish to start; the navigator opens when the viewer reports that it
    // has started.
    EXPECT_FALSE(plugin().state.navigatorOpen);
    m_viewer.sendViewerStarted();
    EXPECT_TRUE(plugin().state.navigatorOpen);
    EXPECT_EQ(plugin().state.startCount, 1);
    EXPECT_EQ(m_viewer.pageDrawnProcs.size(), 1u);
}

TEST_F(SettingsFolderTest, OtherwiseTheViewerStartingStartsNothing) {
    writeSettings(false);
    const InFolder inFolder(folder());
    loadPlugin();
    EXPECT_FALSE(plugin().state.startFromCollection);
    m_viewer.sendViewerStarted();
    EXPECT_FALSE(plugin().state.navigatorOpen);
    // Without the collection list no page-drawn procedure is registered either, so no marking
    // begins.
    EXPECT_EQ(m_viewer.callCount("RegisterPageDrawnProc"), 0);
}

// A maker that writes down what the plug-in asks of it.
class FakeCollectionMaker : public CollectionMaker {
public:
    // Logs its making, starting and end, so a test can tell one maker started twice from two
    // makers.
    explicit FakeCollectionMaker(FakeViewer& viewer) : m_viewer(viewer) {
        m_viewer.calls.push_back("maker: made");
    }
    ~FakeCollectionMaker() override { m_viewer.calls.push_back("maker: destroyed"); }
    void start() override { m_viewer.calls.push_back("maker: start"); }
    bool indexAgain(const CollectionEntry&, const std::string&, bool) override { return false; }

private:
    FakeViewer& m_viewer;
};

TEST_F(SettingsFolderTest, TheNewCollectionItemSpeaksTheLanguageAndShowsTheMakersWindow) {
    writeSettings(false);
    // Replaces the en.ini just written with one that also holds text 1, the title of the new
    // collection item.
    writeFile(folder() + "/en.ini",
              "[en]\nStringCount=2\n[StringText]\n0=Settings\n1=&New collection\x85\n");
    const InFolder inFolder(folder());
    plugin().state.makeCollectionMaker = [this] {
        return std::make_unique<FakeCollectionMaker>(m_viewer);
    };
    loadPlugin();
    ASSERT_EQ(m_viewer.menuItems.size(), 2u);
    EXPECT_EQ(m_viewer.menuItems[1].title, "&New collection\x85");
    ASSERT_TRUE(m_viewer.choose(kNewCollectionItemName));
    // The second choice must reuse the first maker: the list below has one "made" and two "start"
    // entries.
    ASSERT_TRUE(m_viewer.choose(kNewCollectionItemName));
    // One maker for the plug-in's life, which ends before the viewer unloads the module.
    EXPECT_EQ(callsFrom("maker: made"),
              (std::vector<std::string>{"maker: made", "maker: start", "maker: start"}));
    m_viewer.unload();
    EXPECT_EQ(m_viewer.callCount("maker: destroyed"), 1);
    EXPECT_EQ(plugin().state.collectionMaker, nullptr);
}

TEST_F(EntryTest, WithoutAMakerTheNewCollectionItemDoesNothing) {
    loadPlugin();
    // The item exists and can be chosen, so this is true although no maker factory is set and
    // nothing gets made.
    EXPECT_TRUE(m_viewer.choose(kNewCollectionItemName));
    EXPECT_EQ(plugin().state.collectionMaker, nullptr);
    EXPECT_FALSE(plugin().state.navigatorOpen);
}

// ---- Start and unload

TEST_F(EntryTest, StartRegistersTheNavigatorAndTheMarking) {
    useFakeNavigators();
    loadPlugin();
    ASSERT_TRUE(m_viewer.choose(kStartItemName));
    EXPECT_TRUE(plugin().state.navigatorOpen);
    EXPECT_EQ(plugin().state.startCount, 1);
    EXPECT_EQ(m_navigatorsMade, 1);
    ASSERT_NE(plugin().state.navigator, nullptr);
    EXPECT_EQ(m_viewer.modelessWindows,
              std::vector<FalbrixWindow>{plugin().state.navigator->window()});
    EXPECT_EQ(m_viewer.pageDrawnProcs, std::vector<FalbrixPageDrawnProc>{&OnPageDrawn});
    // The navigator has to exist before its window can be registered, and its stepping bar comes
    // last, once the marking is registered.
    EXPECT_EQ(callsFrom("navigator: made"),
              (std::vector<std::string>{"navigator: made", "RegisterModelessWindow",
                                        "RegisterPageDrawnProc", "navigator: make stepping bar"}));
}

TEST_F(EntryTest, TheInstalledNavigatorFactoryServesTheLiveAndEveryReloadedPlugin) {
    // The installed factory refers to `made` and to this test. The guard removes it however the
    // test ends, so that no later reload picks up dangling references.
    struct Uninstall {
        ~Uninstall() { Plugin::installNavigatorFactory(nullptr); }
    } uninstall;
    int made = 0;
    Plugin::installNavigatorFactory([&] {
        ++made;
        return std::make_unique<FakeNavigator>(m_viewer, made);
    });
    // The live plug-in was created before the install; reloading shows that a fresh one receives
    // the factory as well.
    Plugin::reload();
    loadPlugin();
    m_viewer.choose(kStartItemName);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(plugin().state.navigator);
    // Removing it must reach the live plug-in at once, and the reload after it must not bring it
    // back.
    Plugin::installNavigatorFactory(nullptr);
    EXPECT_FALSE(plugin().state.makeNavigator);
    Plugin::reload();
    EXPECT_FALSE(plugin().state.makeNavigator);
}

// Nothing is thrown back into the viewer: a start that runs out of memory gives up, says so, and
// the next start works.
TEST_F(EntryTest, AStartThatRunsOutOfMemoryGivesUpWithoutThrowingIntoTheViewer) {
    loadPlugin();
    // Stands in for memory running out while the navigator is being made.
    plugin().state.makeNavigator = []() -> std::unique_ptr<Navigator> { throw std::bad_alloc(); };
    ::testing::internal::CaptureStdout();
    EXPECT_NO_THROW(m_viewer.choose(kStartItemName));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "StartNavigator: out of memory\n");
    // Had the failed start left this set, the next one would only try to raise a navigator that
    // does not exist.
    EXPECT_FALSE(plugin().state.navigatorOpen);
    useFakeNavigators();
    m_viewer.choose(kStartItemName);
    EXPECT_TRUE(plugin().state.navigatorOpen);
    EXPECT_EQ(m_navigatorsMade, 1);
}

TEST_F(EntryTest, StartWhileOpenRaisesTheNavigatorInstead) {
    useFakeNavigators();
    loadPlugin();
    m_viewer.choose(kStartItemName);
    // Kept for comparing addresses: the second start must leave the same object in place, not an
    // equal replacement.
    const Navigator* first = plugin().state.navigator.get();
    m_viewer.choose(kStartItemName);
    EXPECT_EQ(m_navigatorsMade, 1);
    EXPECT_EQ(plugin().state.navigator.get(), first);
    EXPECT_EQ(plugin().state.startCount, 1);
    EXPECT_EQ(m_viewer.callCount("navigator: bring to top"), 1);
    // A second registration would have the marking procedure listed twice for each drawn page.
    EXPECT_EQ(m_viewer.callCount("RegisterPageDrawnProc"), 1);
}

TEST_F(EntryTest, StartCloseStartMakesASecondNavigator) {
    useFakeNavigators();
    loadPlugin();
    m_viewer.choose(kStartItemName);
    // Sets words so that their removal by endNavigator() can be seen.
    plugin().marking.setMarkWords("haus ");
    // Ends the marking and marks the navigator as closed, but keeps the object; the next start or
    // the unload destroys it.
    endNavigator();
    EXPECT_FALSE(plugin().state.navigatorOpen);
    EXPECT_FALSE(plugin().marking.markWords().has_value());
    EXPECT_TRUE(m_viewer.pageDrawnProcs.empty());
    m_viewer.calls.clear();
    m_viewer.choose(kStartItemName);
    EXPECT_EQ(plugin().state.startCount, 2);
    EXPECT_EQ(m_navigatorsMade, 2);
    // The old navigator, with its stepping bar, is gone before the new one is made.
    EXPECT_EQ(callsFrom("navigator: destroyed"),
              (std::vector<std::string>{"navigator: destroyed", "navigator: made",
                                        "RegisterModelessWindow", "RegisterPageDrawnProc",
                                        "navigator: make stepping bar"}));
    // The second navigator's handle, 0x9000 + 2, which proves that the state no longer holds the
    // first one.
    EXPECT_EQ(plugin().state.navigator->window(), reinterpret_cast<FalbrixWindow>(0x9002));
    EXPECT_EQ(m_viewer.pageDrawnProcs.size(), 1u);
}

// With no factory set there is no navigator object, yet the plug-in counts as open. The second
// start therefore neither raises the count nor registers the marking again.
TEST_F(EntryTest, WithoutNavigatorWindowAStartStillBeginsTheMarking) {
    loadPlugin();
    m_viewer.choose(kStartItemName);
    m_viewer.choose(kStartItemName);
    EXPECT_TRUE(plugin().state.navigatorOpen);
    EXPECT_EQ(plugin().state.startCount, 1);
    EXPECT_EQ(m_viewer.callCount("RegisterModelessWindow"), 0);
    EXPECT_EQ(m_viewer.pageDrawnProcs.size(), 1u);
}

TEST_F(EntryTest, UnloadWhileOpenWithdrawsEverythingThenRunsTheCloseSequence) {
    useFakeNavigators();
    loadPlugin();
    m_viewer.choose(kStartItemName);
    plugin().marking.setMarkWords("haus ");
    m_viewer.unload();
    // The viewer's registrations are withdrawn first, then the window is closed, and the object
    // goes last, so the viewer keeps no reference to a destroyed navigator.
    EXPECT_EQ(callsFrom("UnregisterNotification 8"),
              (std::vector<std::string>{"UnregisterNotification 8", "UnregisterModelessWindow",
                                        "UnregisterPageDrawnProc", "navigator: close window",
                                        "navigator: destroyed"}));
    EXPECT_FALSE(hasNotification(FALBRIX_NOTIFY_DOCUMENT_CLOSING));
    EXPECT_TRUE(m_viewer.modelessWindows.empty());
    EXPECT_TRUE(m_viewer.pageDrawnProcs.empty());
    EXPECT_FALSE(plugin().marking.markWords().has_value());
    EXPECT_FALSE(plugin().state.navigatorOpen);
}

TEST_F(EntryTest, UnloadAfterTheNavigatorClosedDoesNotCloseItAgain) {
    useFakeNavigators();
    loadPlugin();
    m_viewer.choose(kStartItemName);
    endNavigator();
    m_viewer.unload();
    // endNavigator() has already withdrawn the page-drawn procedure and closed the window, so both
    // are missing here; the window's registration and the object were still left for the unload.
    EXPECT_EQ(callsFrom("UnregisterNotification 8"),
              (std::vector<std::string>{"UnregisterNotification 8", "UnregisterModelessWindow",
                                        "navigator: destroyed"}));
    // This one call comes from endNavigator(); a second would mean that the unload closed the
    // window again.
    EXPECT_EQ(m_viewer.callCount("navigator: close window"), 1);
}

TEST_F(EntryTest, UnloadWhenNeverStartedWithdrawsTheDocumentClosingNotification) {
    useFakeNavigators();
    loadPlugin();
    m_viewer.unload();
    EXPECT_FALSE(hasNotification(FALBRIX_NOTIFY_DOCUMENT_CLOSING));
    // What was never registered must not be withdrawn: only a start registers the window and the
    // page-drawn procedure.
    EXPECT_EQ(m_viewer.callCount("UnregisterModelessWindow"), 0);
    EXPECT_EQ(m_viewer.callCount("UnregisterPageDrawnProc"), 0);
    EXPECT_EQ(m_navigatorsMade, 0);
}

TEST_F(EntryTest, UnloadSurvivesAViewerFailure) {
    useFakeNavigators();
    loadPlugin();
    m_viewer.choose(kStartItemName);
    // Fails the first withdrawal of the unload. The failure may end that step only; the window
    // must still be withdrawn and closed afterwards.
    m_viewer.failOperation("UnregisterNotification");
    m_viewer.unload();
    EXPECT_EQ(m_viewer.callCount("UnregisterModelessWindow"), 1);
    EXPECT_EQ(m_viewer.callCount("navigator: close window"), 1);
    EXPECT_FALSE(plugin().state.navigatorOpen);
}

} // namespace
} // namespace falbrix::testing
