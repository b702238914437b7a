/*
 * Connects the plug-in to the viewer in a chain in which each procedure hands out the next:
 * PlugInMain gives SetupHost, SetupHost gives Handshake, and Handshake gives the register, init
 * and unload procedures. SetupHost must come first, since it stores the extension and imports the
 * function tables the later steps use. InitPlugin loads the settings and adds the menu items;
 * StartNavigator then opens the navigator and begins the marking, and endNavigator undoes both.
 * Most procedures run in shieldedCall, with the value to return on failure as an argument, and
 * group their viewer calls in host.guarded.
 */
#include "plugin/viewer/plugin_entry.h"

#include "plugin/settings/language_files.h"
#include "plugin/settings/shipped_language_folder.h"
#include "plugin/settings/system_environment.h"
#include "plugin/viewer/plugin.h"
#include "plugin/viewer/shielded_call.h"
#include "plugin/viewer/start_menu.h"

#include <filesystem>

namespace falbrix {

namespace {

constexpr FalbrixVersion kHandshakeVersion = FALBRIX_HANDSHAKE_VERSION;

// Erases the signature so that procedures of different types fit the viewer's one pointer type.
// The compiler no longer checks them, so each must keep exactly the parameters the viewer calls it
// with.
template <class Procedure> FalbrixProc asProc(Procedure procedure) {
    return reinterpret_cast<FalbrixProc>(procedure);
}

// Needs the extension and the host's tables, so it works only after SetupHost has stored the one
// and imported the other.
FalbrixCallback callbackFor(Plugin& plugin, FalbrixProc procedure) {
    return plugin.host.CreateCallback(plugin.state.extension, procedure);
}

// The working directory of the moment, put back when the scope ends (a viewer may change it
// while it builds menus).
class WorkingDirectoryKeeper {
public:
    WorkingDirectoryKeeper() : m_path(std::filesystem::current_path(m_unknown)) {}
    // Uses the overload with an error code, since an exception must not leave a destructor. When
    // the directory could not be read at the start, there is nothing to put back.
    ~WorkingDirectoryKeeper() {
        std::error_code ignored;
        if (!m_unknown) {
            std::filesystem::current_path(m_path, ignored);
        }
    }
    WorkingDirectoryKeeper(const WorkingDirectoryKeeper&) = delete;
    WorkingDirectoryKeeper& operator=(const WorkingDirectoryKeeper&) = delete;

private:
    // Must stay declared before m_path: members are initialised in declaration order, and the
    // initialiser of m_path writes its error here.
    std::error_code m_unknown;
    std::filesystem::path m_path;
};

void loadSettings(Plugin& plugin) {
    const SystemEnvironment environment;
    // Assigns the whole structure, so it has to precede the line that fills in shippedLanguages.
    // The language is loaded last because LanguageFiles reads from the finished folder.
    plugin.settingsFolder = locateSettingsFolder(environment);
    plugin.settingsFolder.shippedLanguages = shippedLanguageFolder(environment);
    plugin.state.startFromCollection = plugin.settingsFolder.startFromCollection;
    LanguageFiles(plugin.settingsFolder, environment).loadStartupLanguage(plugin.language);
}

} // namespace

FalbrixBool PlugInMain(FalbrixVersion viewerVersion, FalbrixVersion* handshakeVersion,
                       FalbrixSetupProc* setupProc, void* /*platformData*/) {
    // Answers with the lower of the two versions: a newer viewer gets kHandshakeVersion, an older
    // one its own version, which SetupHost refuses if it is passed back there.
    if (handshakeVersion != nullptr) {
        *handshakeVersion = viewerVersion < kHandshakeVersion ? viewerVersion : kHandshakeVersion;
    }
    if (setupProc != nullptr) {
        *setupProc = &SetupHost;
    }
    return true;
}

FalbrixBool SetupHost(FalbrixVersion version, FalbrixSetupRecord* setupRecord) {
    return shieldedCall("SetupHost", FalbrixBool(false), [&]() -> FalbrixBool {
        if (version != kHandshakeVersion || setupRecord == nullptr ||
            setupRecord->handshakeVersion != kHandshakeVersion) {
            return false;
        }
        Plugin& plugin = Plugin::live();
        plugin.state.extension = setupRecord->extension;
        plugin.host.setCoreTable(setupRecord->coreTable);
        // Becomes true only after the last step, so a failed table import or a failure while
        // making the callback both refuse the setup.
        bool imported = false;
        plugin.host.guarded([&] {
            if (!plugin.host.importTables()) {
                return;
            }
            setupRecord->handshake = callbackFor(plugin, asProc(&Handshake));
            imported = true;
        });
        return imported;
    });
}

FalbrixBool Handshake(FalbrixVersion version, FalbrixHandshakeRecord* handshakeRecord) {
    return shieldedCall("Handshake", FalbrixBool(false), [&]() -> FalbrixBool {
        if (version != kHandshakeVersion || handshakeRecord == nullptr) {
            return false;
        }
        Plugin& plugin = Plugin::live();
        // The result of guarded is the answer to the viewer, so a failure in one of these steps
        // fails the hand-shake.
        return plugin.host.guarded([&] {
            handshakeRecord->extensionName = plugin.host.AtomFromString(kExtensionName);
            handshakeRecord->registerProc = callbackFor(plugin, asProc(&RegisterWithViewer));
            handshakeRecord->initProc = callbackFor(plugin, asProc(&InitPlugin));
            handshakeRecord->unloadProc = callbackFor(plugin, asProc(&UnloadPlugin));
        });
    });
}

// Reports success even when the registration fails: what is lost is the start by itself in
// OnViewerStarted, while the menu item is added separately by InitPlugin.
FalbrixBool RegisterWithViewer() {
    return shieldedCall("RegisterWithViewer", FalbrixBool(true), [&]() -> FalbrixBool {
        Plugin& plugin = Plugin::live();
        plugin.host.guarded([&] {
            plugin.host.RegisterNotification(FALBRIX_NOTIFY_VIEWER_STARTED, plugin.state.extension,
                                             asProc(&OnViewerStarted), nullptr);
        });
        return true;
    });
}

FalbrixBool InitPlugin() {
    return shieldedCall("InitPlugin", FalbrixBool(true), [&]() -> FalbrixBool {
        Plugin& plugin = Plugin::live();
        // Declared before the settings and menu steps so that its destructor runs after them, on
        // every way out.
        const WorkingDirectoryKeeper workingDirectory;
        loadSettings(plugin);
        plugin.state.navigatorOpen = false;
        plugin.state.startCount = 0;
        plugin.host.guarded([&] {
            // Kept in the state because UnloadPlugin has to withdraw the notification with the
            // same callback; it also shows there whether one was made.
            plugin.state.documentClosing = callbackFor(plugin, asProc(&OnDocumentClosing));
            plugin.host.RegisterNotification(FALBRIX_NOTIFY_DOCUMENT_CLOSING,
                                             plugin.state.extension, plugin.state.documentClosing,
                                             nullptr);
        });
        // Read after loadSettings has filled the language table. The menu has a guarded call of
        // its own, so a failed notification does not cost the menu items.
        const std::string newCollectionTitle = plugin.language.text(kNewCollectionItemText);
        plugin.host.guarded([&] {
            addStartMenu(plugin.host, plugin.state, {&StartNavigator, &NewCollection},
                         newCollectionTitle.empty() ? kNewCollectionItemFallback
                                                    : newCollectionTitle);
        });
        // A failed step is not the viewer's business: the navigator can still start with it.
        return true;
    });
}

FalbrixBool UnloadPlugin() {
    return shieldedCall("UnloadPlugin", FalbrixBool(true), [&]() -> FalbrixBool {
        Plugin& plugin = Plugin::live();
        PluginState& state = plugin.state;
        // Withdrawn also when the navigator never started: nothing may call into an unloaded
        // module.
        if (state.documentClosing != nullptr) {
            plugin.host.guarded([&] {
                plugin.host.UnregisterNotification(FALBRIX_NOTIFY_DOCUMENT_CLOSING, state.extension,
                                                   state.documentClosing, nullptr);
            });
        }
        // Done while the navigator still exists, since its window handle is needed for the call.
        if (state.startCount > 0 && state.navigator) {
            plugin.host.guarded(
                [&] { plugin.host.UnregisterModelessWindow(state.navigator->window()); });
        }
        // A run still indexing stops with nothing written, before the windows go.
        state.collectionMaker.reset();
        // Has to run before the navigator is reset, because endNavigator calls closeWindow on it.
        if (state.navigatorOpen) {
            endNavigator();
        }
        // Its windows go while the viewer's windowing still runs, not with the module's statics.
        state.navigator.reset();
        return true;
    });
}

void OnViewerStarted(void* /*clientData*/) {
    shieldedCall("OnViewerStarted", [&] {
        // The setting was copied into the state by loadSettings, so InitPlugin must have run
        // before this notification has an effect.
        if (Plugin::live().state.startFromCollection) {
            StartNavigator(nullptr);
        }
    });
}

void OnDocumentClosing(FalbrixDocument document, void* /*clientData*/) {
    Plugin::live().documents.OnDocumentClosing(document);
}

void StartNavigator(void* /*clientData*/) {
    shieldedCall("StartNavigator", [&] {
        Plugin& plugin = Plugin::live();
        PluginState& state = plugin.state;
        // A second start while open only raises the window; it registers nothing twice and does
        // not count as a start.
        if (state.navigatorOpen) {
            if (state.navigator) {
                state.navigator->bringToTop();
            }
            return;
        }
        // The previous navigator goes first, with its stepping bar: no orphan bar stays behind.
        state.navigator.reset();
        state.navigator = state.makeNavigator ? state.makeNavigator() : nullptr;
        if (state.navigator) {
            // So that the viewer's message loop serves the window's keyboard navigation.
            plugin.host.guarded(
                [&] { plugin.host.RegisterModelessWindow(state.navigator->window()); });
        }
        plugin.host.guarded(
            [&] { plugin.host.RegisterPageDrawnProc(asProc(&OnPageDrawn), nullptr); });
        // Set even when no factory made a navigator: the page-drawn procedure is registered by
        // then, and the flag is what makes UnloadPlugin call endNavigator to withdraw it.
        state.navigatorOpen = true;
        ++state.startCount;
        if (state.navigator) {
            state.navigator->makeStepBar();
        }
    });
}

void NewCollection(void* /*clientData*/) {
    shieldedCall("NewCollection", [&] {
        if (CollectionMaker* maker = Plugin::live().collectionMaker()) {
            maker->start();
        }
    });
}

// Ignores the page view it is given; the marker asks the viewer for the active document and marks
// the page shown there.
int32_t OnPageDrawn(FalbrixPageView /*pageView*/, void* /*clientData*/) {
    return shieldedCall("OnPageDrawn", int32_t{0},
                        [&]() -> int32_t { return Plugin::live().marking.OnPageDrawn(); });
}

// The mark words go first, so a page drawn during the rest of the sequence finds nothing to mark.
// The navigator object itself survives with its window closed, until the next StartNavigator or
// UnloadPlugin destroys it.
void endNavigator() {
    Plugin& plugin = Plugin::live();
    plugin.marking.clearMarkWords();
    plugin.host.guarded([&] { plugin.host.UnregisterPageDrawnProc(asProc(&OnPageDrawn)); });
    if (plugin.state.navigator) {
        plugin.state.navigator->closeWindow();
    }
    plugin.state.navigatorOpen = false;
}

} // namespace falbrix
