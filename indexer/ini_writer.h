// Sets one value in an INI file and leaves every other byte as it was: the collection list
// that falbrix-index adds its collection to. Lines are read by the same rules as IniFile's.
#pragma once

#include "indexer/folder_lock.h"
#include "indexer/staged_change.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

// Whether a section of that name reads back as written: not empty, without line breaks, NUL bytes
// or blanks around it.
bool isIniSectionName(std::string_view name);

// The file's bytes with key set to value in section: the first line of the section that holds
// the key is rewritten; a section without the key gets it right below its first header; a
// missing section is appended. New lines end like the file's first line (CR LF, LF or CR). A value
// that the reader would change (blanks around it, enclosing quotes) is quoted. Throws
// std::invalid_argument for a section or key the reader could not give back (empty, with line
// breaks or NUL bytes, with blanks around it, a key holding "=" or beginning with ";", "#" or
// "[").
std::string withIniValue(std::string_view bytes, std::string_view section, std::string_view key,
                         std::string_view value);

// The file's bytes without the section: every line from a header of that name (matched without
// regard to case) up to the next header of another section goes, each other byte stays. Throws
// std::invalid_argument as withIniValue does for the section.
std::string withoutIniSection(std::string_view bytes, std::string_view section);

// One change of the INI file at path, checked when made and written in two steps: the file's new
// bytes go to a new hidden file beside it (created anew, synced), which is then renamed over it.
// The file's folder is locked for the update's life (FolderLock), so that two runs never update
// one file from the same old bytes; a folder made for it is removed again when the update is
// dropped before it is committed, and so is the hidden file. A commit also removes the hidden
// files of earlier runs that were killed before their rename.
class IniFileUpdate : public StagedChange {
public:
    // Makes the file's folder where it is missing, locks it, reads the file (a missing file is
    // empty) and works out its new bytes, with the value set. Throws std::invalid_argument as
    // withIniValue does, std::runtime_error when another run holds the folder, the file is no
    // regular file or cannot be read, or its folder cannot be made or written; nothing is left
    // made then.
    IniFileUpdate(std::string path, std::string_view section, std::string_view key,
                  std::string_view value);
    // The same, with the section taken out.
    static std::unique_ptr<IniFileUpdate> removingSection(std::string path,
                                                          std::string_view section);
    ~IniFileUpdate() override;
    IniFileUpdate(const IniFileUpdate&) = delete;
    IniFileUpdate& operator=(const IniFileUpdate&) = delete;

    // Throws std::runtime_error.
    void stage() override;
    void commit() override;
    // Why the folder is not locked, where its file system takes no lock; else "".
    const std::string& whyNotLocked() const { return m_lock.whyNotHeld(); }

private:
    using Change = std::function<std::string(std::string_view bytes)>;
    IniFileUpdate(std::string path, const Change& change);
    void makeFolder(const std::filesystem::path& folder);
    void removeMadeFolders();

    std::string m_path;
    std::string m_bytes;
    std::vector<std::filesystem::path> m_madeFolders; // outermost first
    FolderLock m_lock;
    std::filesystem::path m_staged;
};

// An IniFileUpdate staged and committed at once. Throws as it does.
void setIniValue(const std::string& path, std::string_view section, std::string_view key,
                 std::string_view value);

} // namespace falbrix
