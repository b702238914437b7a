/*
 * Sets one value or drops one section in an INI text, copying the other lines as they are, and
 * replaces the file by a rename. withIniValue and withoutIniSection only turn bytes into new
 * bytes. IniFileUpdate locks the folder, reads the file and applies one of them while it is
 * constructed; stage then writes the result to a temporary file and commit renames that over the
 * old one, so they have to be called in this order. An update that goes uncommitted takes its
 * temporary file and the folders it made with it.
 */
#include "indexer/ini_writer.h"

#include "common/text/characters.h"
#include "indexer/durable_files.h"
#include "indexer/folder_lock.h"
#include "plugin/dataset/regular_file.h"
#include "plugin/settings/ini_file.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace falbrix {
namespace fs = std::filesystem;

namespace {

// The length is given because the view would otherwise end before the NUL, which counts as a break
// here too.
constexpr std::string_view kLineBreaks("\r\n\0", 3);

// A bare file name has no parent path: "a.ini" lies in ".".
fs::path folderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// A key the reader gives back as it was written: no "=", not beginning like a comment or a
// header.
bool keyReadsBack(std::string_view key) {
    return !key.empty() && key.find_first_of(kLineBreaks) == std::string_view::npos &&
           key.find('=') == std::string_view::npos &&
           readIniLine(std::string(key) + "=").name == key;
}

std::string quotedIfNeeded(std::string_view value) {
    // The reader itself is asked whether the bare value comes back unchanged, so its rules are not
    // repeated here.
    const bool changedByReader = readIniLine("k=" + std::string(value)).value != value;
    return changedByReader ? "\"" + std::string(value) + "\"" : std::string(value);
}

// New lines end like the file's first line (CR LF, LF or CR); LF in a file of one line or none.
std::string lineEndOf(const std::vector<std::string_view>& lines) {
    const std::string_view first = lines.empty() ? std::string_view() : lines.front();
    const std::string_view end = first.substr(withoutLineEnd(first).size());
    return end.empty() ? "\n" : std::string(end);
}

} // namespace

bool isIniSectionName(std::string_view name) {
    return !name.empty() && name.find_first_of(kLineBreaks) == std::string_view::npos &&
           readIniLine("[" + std::string(name) + "]").name == name;
}

std::string withIniValue(std::string_view bytes, std::string_view section, std::string_view key,
                         std::string_view value) {
    if (!isIniSectionName(section)) {
        throw std::invalid_argument("cannot use \"" + std::string(section) +
                                    "\" as an INI section");
    }
    if (!keyReadsBack(key)) {
        throw std::invalid_argument("cannot use \"" + std::string(key) + "\" as an INI key");
    }
    if (value.find_first_of(kLineBreaks) != std::string_view::npos) {
        throw std::invalid_argument("an INI value cannot hold line breaks");
    }
    const std::vector<std::string_view> lines = iniLines(bytes);
    const std::string newline = lineEndOf(lines);
    const std::string keyLine = std::string(key) + "=" + quotedIfNeeded(value) + newline;

    std::optional<size_t> firstHeader;
    std::optional<size_t> keyAt;
    bool inSection = false;
    for (size_t i = 0; i < lines.size() && !keyAt; ++i) {
        const IniLine meaning = readIniLine(withoutLineEnd(lines[i]));
        if (meaning.kind == IniLine::Kind::Section) {
            inSection = !meaning.name.empty() && equalsIgnoringCase(meaning.name, section);
            if (inSection && !firstHeader) {
                firstHeader = i;
            }
        } else if (inSection && meaning.kind == IniLine::Kind::Value &&
                   equalsIgnoringCase(meaning.name, key)) {
            keyAt = i;
        }
    }

    std::string result;
    for (size_t i = 0; i < lines.size(); ++i) {
        // An empty optional equals no index, so without a found key no line is replaced. Further
        // lines with the same key stay as they are.
        if (keyAt == i) {
            result += keyLine;
            continue;
        }
        result += lines[i];
        if (!keyAt && firstHeader == i) {
            // The header may be the last line and lack a line end; the key would then run on in
            // the same line.
            if (withoutLineEnd(lines[i]).size() == lines[i].size()) {
                result += newline;
            }
            result += keyLine;
        }
    }
    // A found key implies a found header, so here the section is missing altogether. "[B]\nx=1"
    // first gets its line end, then an empty line, then "[A]" and the key; an empty file starts
    // with the header directly.
    if (!firstHeader) {
        if (!lines.empty() && withoutLineEnd(lines.back()).size() == lines.back().size()) {
            result += newline;
        }
        if (!result.empty()) {
            result += newline;
        }
        result += "[" + std::string(section) + "]" + newline + keyLine;
    }
    return result;
}

std::string withoutIniSection(std::string_view bytes, std::string_view section) {
    if (!isIniSectionName(section)) {
        throw std::invalid_argument("cannot use \"" + std::string(section) +
                                    "\" as an INI section");
    }
    std::string result;
    bool inSection = false;
    for (const std::string_view line : iniLines(bytes)) {
        const IniLine meaning = readIniLine(withoutLineEnd(line));
        if (meaning.kind == IniLine::Kind::Section) {
            inSection = !meaning.name.empty() && equalsIgnoringCase(meaning.name, section);
        }
        // The header has already set inSection, so it goes with its lines, and so does each repeat
        // of the section. Lines before the first header stay.
        if (!inSection) {
            result += line;
        }
    }
    return result;
}

// The references captured here need to last only for this call: the other constructor runs the
// change before it returns and does not keep it.
IniFileUpdate::IniFileUpdate(std::string path, std::string_view section, std::string_view key,
                             std::string_view value)
    : IniFileUpdate(std::move(path), [&](std::string_view bytes) {
          return withIniValue(bytes, section, key, value);
      }) {}

std::unique_ptr<IniFileUpdate> IniFileUpdate::removingSection(std::string path,
                                                              std::string_view section) {
    return std::unique_ptr<IniFileUpdate>(
        new IniFileUpdate(std::move(path), [&](std::string_view bytes) {
            return withoutIniSection(bytes, section);
        }));
}

IniFileUpdate::IniFileUpdate(std::string path, const Change& change) : m_path(std::move(path)) {
    const fs::path folder = folderOf(m_path);
    try {
        makeFolder(folder);
        // Held until the update goes: no other run reads or writes the file meanwhile.
        m_lock = FolderLock(folder, fs::path(m_path).filename().string());
        // A missing file is started afresh; anything else that cannot be read whole stays.
        RegularFile file = RegularFile::open(m_path, kTextFileLimit);
        std::string bytes;
        if (!file.isMissing() && !(file.isOpen() && file.readAll(bytes))) {
            throw std::runtime_error(m_path + " " + file.failure());
        }
        m_bytes = change(bytes);
        // The folder's rights matter, not the file's: the temporary file is created in it and the
        // rename changes its entries.
        if (::access(folder.c_str(), W_OK | X_OK) != 0) {
            throw std::runtime_error("cannot write " + m_path + ": " + folder.string() +
                                     " is not writable");
        }
    } catch (...) {
        // No destructor runs after a throw from here, so the folders made so far are removed by
        // hand.
        removeMadeFolders();
        throw;
    }
}

// This body runs before the members are destroyed, so a held lock still covers the clean-up.
IniFileUpdate::~IniFileUpdate() {
    std::error_code ignored;
    if (!m_staged.empty()) {
        fs::remove(m_staged, ignored);
    }
    removeMadeFolders();
}

void IniFileUpdate::makeFolder(const fs::path& folder) {
    std::vector<fs::path> missing;
    fs::path there = folder;
    // Climbs to the nearest name that exists; a dangling link counts as existing and then fails
    // the folder test. With only "/home" there, "/home/a/b" collects b, then a, and the loop below
    // makes them in reverse. A relative path may end at "", which stands for the current folder.
    while (!fs::exists(fs::symlink_status(there)) && there != there.parent_path()) {
        missing.push_back(there);
        there = there.parent_path();
    }
    if (!fs::is_directory(there.empty() ? fs::path(".") : there)) {
        throw std::runtime_error("cannot write " + m_path + ": " + there.string() +
                                 " is not a folder");
    }
    for (auto step = missing.rbegin(); step != missing.rend(); ++step) {
        const bool made = ::mkdir(step->c_str(), 0755) == 0;
        if (!made && errno != EEXIST) {
            throw std::runtime_error("cannot make " + step->string() + ": " + std::strerror(errno));
        }
        // A folder that somebody else made in the meantime (EEXIST) is used but not noted, so it
        // is not removed later.
        if (made) {
            m_madeFolders.push_back(*step);
        }
    }
}

void IniFileUpdate::removeMadeFolders() {
    // Deepest first, and only while empty: nothing another program put there goes with them.
    for (auto folder = m_madeFolders.rbegin(); folder != m_madeFolders.rend(); ++folder) {
        ::rmdir(folder->c_str());
    }
    m_madeFolders.clear();
}

// The temporary file lies in the target's own folder because a rename cannot cross file systems.
void IniFileUpdate::stage() {
    m_staged = writeTemporaryFile(folderOf(m_path), fs::path(m_path).filename().string(), m_bytes);
}

void IniFileUpdate::commit() {
    if (::rename(m_staged.c_str(), m_path.c_str()) != 0) {
        throw std::runtime_error("cannot put " + m_staged.string() + " in place of " + m_path +
                                 ": " + std::strerror(errno));
    }
    // Nothing is left for the destructor to undo: the temporary name is gone, and the folders now
    // hold the file.
    m_staged.clear();
    m_madeFolders.clear();
    const fs::path folder = folderOf(m_path);
    if (m_lock.isHeld()) { // without the lock, a hidden file may be another run's, still busy
        removeTemporaryFilesOlderThan(folder, fs::path(m_path).filename().string(), m_lock.since());
    }
    syncFolder(folder);
}

// The caller must not hold a FolderLock on the file's folder, as the update takes its own and
// would be refused.
void setIniValue(const std::string& path, std::string_view section, std::string_view key,
                 std::string_view value) {
    IniFileUpdate update(path, section, key, value);
    update.stage();
    update.commit();
}

} // namespace falbrix
