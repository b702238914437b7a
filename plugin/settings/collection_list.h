// The collection list ("Falbrix2.ini": one section per collection) and the folders derived from
// the collection the user applies.
#pragma once

#include "plugin/settings/ini_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

struct CollectionEntry {
    std::string name; // the section name, as the user sees it
    std::string path; // the "Path" value as read
};

struct CollectionList {
    std::vector<CollectionEntry> entries; // in file order
    int count = 0;
    // The entry whose "LastActive" reads 1 (the last such in file order). A reading that finds
    // none leaves both as the previous reading left them.
    int markedIndex = -1;
    std::string markedName;

    // The entry the settings page pre-selects: none for an empty list, the only entry of a
    // list of one, otherwise the marked entry (none while there is none, or while the mark
    // kept from an earlier reading lies beyond this list).
    std::optional<int> selectedIndex() const;
};

// Reads the collection list from settingsFile into list. A reading that finds a marked entry
// replaces groupSelection with that entry's "Checks" value; otherwise groupSelection stays.
// A missing or unreadable file reads as an empty list.
void readCollectionList(const std::string& settingsFile, CollectionList& list,
                        std::string& groupSelection);
// The same from a file already read.
void readCollectionList(const IniFile& file, CollectionList& list, std::string& groupSelection);

struct DataSetLocation {
    std::string collectionFolder; // the "Path" value less one trailing "/" or "\"
    std::string dataFolder;       // collectionFolder + "\data"
};

// Sets location from the "Path" text of the chosen collection (whatever the outcome) and
// tells whether all five data set files exist in the data folder.
bool checkDataSetFiles(std::string_view path, DataSetLocation& location);

} // namespace falbrix
