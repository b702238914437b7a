// The navigator window as the plug-in's start and unload drive it; the window itself, with its
// pages, is made by the navigator's own code through a NavigatorFactory.
#pragma once

#include "plugin/settings/collection_list.h"
#include "sdk/falbrix_viewer_sdk.h"

#include <functional>
#include <memory>

namespace falbrix {

class Navigator {
public:
    virtual ~Navigator() = default;
    // Its top-level window, as the viewer's modeless window list takes it.
    virtual FalbrixWindow window() const = 0;
    virtual void bringToTop() = 0;
    // A new hit stepping bar, hidden; the last step of a start.
    virtual void makeStepBar() = 0;
    // The window's share of the close sequence (timer, pages, destroying the window, hiding
    // the stepping bar); the marking and the open flag are ended around it by endNavigator.
    virtual void closeWindow() = 0;
    // Opens a collection of the list as the settings page's button does, without asking
    // whether its folder changed: a new collection, or one just indexed again.
    virtual void openCollection(const CollectionEntry& entry) = 0;
};

// Makes a new navigator with its window shown at its start place.
using NavigatorFactory = std::function<std::unique_ptr<Navigator>()>;

} // namespace falbrix
