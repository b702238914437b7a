/*
 * Closes the data sets and the group filter together, leaving location and groupSelection
 * unchanged, and builds document paths through the shards.
 */
#include "plugin/viewer/open_collection.h"

namespace falbrix {

void OpenCollection::close() {
    data.close();
    groupFilter.clear();
}

std::string OpenCollection::documentPath(uint32_t documentIndex) const {
    return data.shards().documentPath(location.collectionFolder, documentIndex);
}

} // namespace falbrix
