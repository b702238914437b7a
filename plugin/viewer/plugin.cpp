/*
 * Keeps the one live Plugin in a function-local static, made at first use, and forwards the free
 * functions to it. The two factories live in statics of their own, outside the instance, so that a
 * reload can discard all other state and the new instance's constructor still finds them.
 */
#include "plugin/viewer/plugin.h"

#include <memory>

namespace falbrix {

namespace {

std::unique_ptr<Plugin>& liveInstance() {
    static std::unique_ptr<Plugin> instance = std::make_unique<Plugin>();
    return instance;
}

NavigatorFactory& installedNavigatorFactory() {
    static NavigatorFactory factory;
    return factory;
}

CollectionMakerFactory& installedCollectionMakerFactory() {
    static CollectionMakerFactory factory;
    return factory;
}

} // namespace

Plugin::Plugin() {
    state.makeNavigator = installedNavigatorFactory();
    state.makeCollectionMaker = installedCollectionMakerFactory();
}

Plugin& Plugin::live() {
    return *liveInstance();
}

// The new instance is complete before the old one is destroyed. References obtained from live()
// earlier dangle afterwards.
void Plugin::reload() {
    liveInstance() = std::make_unique<Plugin>();
}

void Plugin::installNavigatorFactory(NavigatorFactory factory) {
    // Copied here first, because the next statement moves the argument away.
    installedNavigatorFactory() = factory;
    live().state.makeNavigator = std::move(factory);
}

void Plugin::installCollectionMakerFactory(CollectionMakerFactory factory) {
    installedCollectionMakerFactory() = factory;
    live().state.makeCollectionMaker = std::move(factory);
}

CollectionMaker* Plugin::collectionMaker() {
    // Without a factory nothing is remembered, so a call after one is installed still makes the
    // window. A maker already made is kept when the factory changes.
    if (!state.collectionMaker && state.makeCollectionMaker) {
        state.collectionMaker = state.makeCollectionMaker();
    }
    return state.collectionMaker.get();
}

void OpenAtHit(int32_t documentNumber, std::string_view path, int32_t page) {
    Plugin::live().documents.OpenAtHit(documentNumber, path, page);
}

void CloseAllDocuments() {
    Plugin::live().documents.CloseAllDocuments();
}

void setMarkWords(std::string_view terms) {
    Plugin::live().marking.setMarkWords(terms);
}

} // namespace falbrix
