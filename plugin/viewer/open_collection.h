// The one collection the navigator has open: its mapped data sets, where it lies, and the
// documents a search may report.
#pragma once

#include "plugin/dataset/collection_data.h"
#include "plugin/search/group_filter.h"
#include "plugin/settings/collection_list.h"

#include <cstdint>
#include <string>

namespace falbrix {

struct OpenCollection {
    CollectionData data;
    DataSetLocation location;   // the folders of the collection applied last
    std::string groupSelection; // "Checks" of the marked collection in the collection list
    GroupFilter groupFilter;

    // Unmaps the data sets and empties the group filter with them.
    void close();
    // The path the viewer opens for a document of the collection.
    std::string documentPath(uint32_t documentIndex) const;
};

} // namespace falbrix
