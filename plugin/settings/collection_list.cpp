/*
 * Turns the sections of an INI file into a list of named paths, keeps track of the one marked as
 * last active, and checks that a chosen path holds a full data set. Reading rebuilds the entries
 * from scratch, but the mark and the group selection change only when a marked section turns up.
 * The folder check stands apart and works from the path text alone.
 */
#include "plugin/settings/collection_list.h"

#include "plugin/dataset/file_system.h"

#include <array>

namespace falbrix {
namespace {

constexpr std::array<std::string_view, 5> kDataSetFiles = {"\\data.idx", "\\data.re0", "\\data.re1",
                                                           "\\data.toc", "\\data.txt"};

} // namespace

std::optional<int> CollectionList::selectedIndex() const {
    if (count == 1) {
        // A lone entry is chosen whatever the mark says, as the mark may be absent or left from
        // another list.
        return 0;
    }
    // A mark kept from an earlier, longer list can lie beyond this one.
    if (count > 1 && markedIndex >= 0 && markedIndex < count) {
        return markedIndex;
    }
    return std::nullopt;
}

void readCollectionList(const std::string& settingsFile, CollectionList& list,
                        std::string& groupSelection) {
    readCollectionList(IniFile::load(settingsFile), list, groupSelection);
}

void readCollectionList(const IniFile& file, CollectionList& list, std::string& groupSelection) {
    list.entries.clear();
    for (const std::string& name : file.sectionNames()) {
        list.entries.push_back(CollectionEntry{name, file.value(name, "Path")});
        // Each marked section overwrites the one before it, so marks on the second and fourth
        // sections leave markedIndex at 3.
        if (decimalValue(file.value(name, "LastActive")) == 1) {
            list.markedIndex = static_cast<int>(list.entries.size()) - 1;
            list.markedName = name;
            groupSelection = file.value(name, "Checks");
        }
    }
    list.count = static_cast<int>(list.entries.size());
}

bool checkDataSetFiles(std::string_view path, DataSetLocation& location) {
    // Only one separator goes: "sets//" becomes "sets/", and "/" alone becomes the empty text.
    if (!path.empty() && (path.back() == '/' || path.back() == '\\')) {
        path.remove_suffix(1);
    }
    location.collectionFolder = std::string(path);
    location.dataFolder = location.collectionFolder + "\\data";
    bool allPresent = true;
    for (std::string_view file : kDataSetFiles) {
        // Every file is tested, also after a missing one.
        allPresent = fileExists(location.dataFolder + std::string(file)) && allPresent;
    }
    return allPresent;
}

} // namespace falbrix
