// Making a collection from a folder without a terminal, as the plug-in's menu item and the
// settings page drive it: the window that asks for the folder and the indexing run with its
// progress window are made by the navigator's code through a CollectionMakerFactory.
#pragma once

#include "plugin/settings/collection_list.h"

#include <functional>
#include <memory>
#include <string>

namespace falbrix {

class CollectionMaker {
public:
    // Stops a run still going, with nothing written, and waits for it.
    virtual ~CollectionMaker() = default;
    // The new collection window; while a run goes, its progress window comes to the front.
    virtual void start() = 0;
    // Indexes a listed collection again, with the title and outline keywords its data set was
    // made with, and then has the navigator open it: the new data set, or the one it had when
    // the run was cancelled or failed. False, with the user told why, when a run goes already.
    virtual bool indexAgain(const CollectionEntry& entry, const std::string& title,
                            bool outlineKeywords) = 0;
};

using CollectionMakerFactory = std::function<std::unique_ptr<CollectionMaker>()>;

} // namespace falbrix
