// The plug-in's one live state, reachable from the viewer's callbacks, and the operations the
// navigator's pages call on it.
#pragma once

#include "plugin/search/query_pipeline.h"
#include "plugin/settings/language_table.h"
#include "plugin/settings/settings_folder.h"
#include "plugin/viewer/document_opener.h"
#include "plugin/viewer/hit_marking.h"
#include "plugin/viewer/open_collection.h"
#include "plugin/viewer/plugin_state.h"
#include "plugin/viewer/viewer_host.h"

#include <cstdint>
#include <string_view>

namespace falbrix {

class Plugin {
public:
    // Its state makes navigators with the installed factory.
    Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // The instance the viewer's callbacks work on.
    static Plugin& live();
    // Replaces the live instance by a fresh one, as a new load of the module would give.
    static void reload();
    // The navigator every instance makes from now on, the live one and those of later reloads
    // included. The module installs its windows' at its entry; without one a start only
    // begins the marking.
    static void installNavigatorFactory(NavigatorFactory factory);
    // The same for the window that makes new collections.
    static void installCollectionMakerFactory(CollectionMakerFactory factory);
    // The live instance's maker, made at its first use; nullptr without a factory.
    CollectionMaker* collectionMaker();

    ViewerHost host;
    PluginState state;
    DocumentOpener documents{host};
    HitMarker marking{host, documents};
    SettingsFolder settingsFolder;
    LanguageTable language;
    OpenCollection collection;
    // The search page's queries; its term list is the navigator's one.
    QueryPipeline query;
};

// The live instance's document opening and marking, for the end-to-end tests, which find them in
// the module the viewer loaded.
void OpenAtHit(int32_t documentNumber, std::string_view path, int32_t page);
void CloseAllDocuments();
void setMarkWords(std::string_view terms);

} // namespace falbrix
