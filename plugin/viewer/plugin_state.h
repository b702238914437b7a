// What the plug-in keeps of its hand-shake with the viewer and of the navigator's life.
#pragma once

#include "plugin/viewer/collection_maker.h"
#include "plugin/viewer/navigator.h"
#include "sdk/falbrix_viewer_sdk.h"

#include <cstdint>
#include <memory>

namespace falbrix {

struct PluginState {
    FalbrixExtensionId extension = 0; // the viewer's handle for this plug-in
    // Registered for notification 8 by InitPlugin; kept to withdraw the same value.
    FalbrixCallback documentClosing = nullptr;
    FalbrixMenuItem startItem = nullptr;
    FalbrixMenuItem newCollectionItem = nullptr;
    bool navigatorOpen = false;
    int32_t startCount = 0; // navigators started since initialisation; only grows
    // Set by the navigator's code; without it a start only begins the marking.
    NavigatorFactory makeNavigator;
    // The most recently started one, with its stepping bar; kept after it closed until the
    // next start replaces it.
    std::unique_ptr<Navigator> navigator;
    // Set by the navigator's code; without it the new collection item does nothing.
    CollectionMakerFactory makeCollectionMaker;
    // Made at the first use of the item, kept until the plug-in is unloaded.
    std::unique_ptr<CollectionMaker> collectionMaker;
    // The settings folder is the working directory: start the navigator with the viewer.
    bool startFromCollection = false;
};

} // namespace falbrix
