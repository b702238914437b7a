// One settings input through the INI reader, the collection list and the language files;
// shared by the fuzz target and the replay of its inputs in the ordinary tests.
#pragma once

#include "common/text/characters.h"
#include "plugin/settings/collection_list.h"
#include "plugin/settings/ini_file.h"
#include "plugin/settings/language_files.h"
#include "plugin/settings/mount_table.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace falbrix {

inline bool holdsLineEndOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\n\0", 2)) != std::string_view::npos;
}

// What is wrong with the readers' answer to the input, or "" when everything holds. The input
// is read as text, as a collection list and as the language file of code "de", all in memory:
// the file readers' own way to the bytes is tested apart.
inline std::string checkSettingsInput(std::string_view bytes) {
    const IniFile ini = IniFile::parse(bytes);
    std::size_t listBytes = 0;
    const std::vector<std::string> names = ini.sectionNames();
    for (const std::string& name : names) {
        listBytes += name.size() + 1;
        if (name.empty() || holdsLineEndOrNul(name)) {
            return "a section name is empty or holds a line end";
        }
        const std::string path = ini.value(name, "Path");
        if (path.size() >= kValueBufferSize || holdsLineEndOrNul(path)) {
            return "a value is longer than its buffer or holds a line end";
        }
        if (ini.value(toLowerCp1252(name), "path") != path) {
            return "names do not match without regard to case: " + name;
        }
    }
    if (listBytes >= kSectionNamesBufferSize) {
        return "the section names overrun their buffer";
    }

    CollectionList list;
    std::string groupSelection;
    readCollectionList(ini, list, groupSelection);
    if (list.count != static_cast<int>(names.size()) || list.markedIndex < -1 ||
        list.markedIndex >= list.count) {
        return "the collection list disagrees with the file";
    }
    if (const auto selected = list.selectedIndex(); selected && *selected >= list.count) {
        return "the selection lies beyond the list";
    }

    LanguageTable table;
    loadLanguageTexts(ini, "de", table);
    const int stringCount = decimalValue(ini.value("de", "StringCount", 20));
    if (offeredLanguage(ini, "de").has_value() != (stringCount != 0)) {
        return "the language is offered against its string count";
    }
    const int count = std::max(0, std::min(stringCount, 100));
    for (int slot = 0; slot < LanguageTable::kSlotCount; ++slot) {
        const std::string expected =
            slot < count ? withLineBreaks(ini.value("StringText", std::to_string(slot), 255)) : "";
        if (table.text(slot) != expected || table.text(slot).size() > 254) {
            return "text " + std::to_string(slot) + " differs from the file";
        }
    }

    if (const auto code = codeFromDisplay(bytes); code && code->size() >= bytes.size()) {
        return "a code longer than its display text";
    }
    for (const Mount& mount :
         parseMountTable(bytes, [](const std::string& device) { return device.size() % 2 == 0; })) {
        if (mount.mountPoint.empty() || mount.mountPoint.front() != '/') {
            return "a mount point that is no absolute path";
        }
    }
    return "";
}

} // namespace falbrix
