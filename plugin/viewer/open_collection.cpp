#include "plugin/viewer/open_collection.h"

namespace falbrix {

void OpenCollection::close() {
    dataSet.close();
    groupFilter.clear();
}

std::string OpenCollection::documentPath(uint32_t documentIndex) const {
    return dataSet.structure().documentPath(location.collectionFolder, documentIndex);
}

} // namespace falbrix
