#include "indexer/ini_writer.h"

#include "common/text/characters.h"
#include "indexer/durable_files.h"
#include "plugin/dataset/regular_file.h"
#include "plugin/settings/ini_file.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace falbrix {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLineBreaks("\r\n\0", 3);

// A key the reader gives back as it was written: no "=", not beginning like a comment or a
// header.
bool keyReadsBack(std::string_view key) {
    return !key.empty() && key.find_first_of(kLineBreaks) == std::string_view::npos &&
           key.find('=') == std::string_view::npos &&
           readIniLine(std::string(key) + "=").name == key;
}

std::string quotedIfNeeded(std::string_view value) {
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
        if (keyAt == i) {
            result += keyLine;
            continue;
        }
        result += lines[i];
        if (!keyAt && firstHeader == i) {
            if (withoutLineEnd(lines[i]).size() == lines[i].size()) {
                result += newline;
            }
            result += keyLine;
        }
    }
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
        if (!inSection) {
            result += line;
        }
    }
    return result;
}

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
    // A missing file is started afresh; anything else that cannot be read whole stays as it is.
    RegularFile file = RegularFile::open(m_path, kTextFileLimit);
    std::string bytes;
    if (!file.isMissing() && !(file.isOpen() && file.readAll(bytes))) {
        throw std::runtime_error(m_path + " " + file.failure());
    }
    m_bytes = change(bytes);
    // The nearest folder that is there must take a new file or folder.
    fs::path folder = fs::path(m_path).parent_path();
    while (!folder.empty() && !fs::exists(folder) && folder != folder.parent_path()) {
        folder = folder.parent_path();
    }
    if (folder.empty()) {
        folder = ".";
    }
    if (!fs::is_directory(folder) || ::access(folder.c_str(), W_OK | X_OK) != 0) {
        throw std::runtime_error(
            "cannot write " + m_path + ": " + folder.string() +
            (fs::is_directory(folder) ? " is not writable" : " is not a folder"));
    }
}

IniFileUpdate::~IniFileUpdate() {
    std::error_code ignored;
    if (!m_staged.empty()) {
        fs::remove(m_staged, ignored);
    }
    if (!m_madeFolder.empty()) {
        fs::remove_all(m_madeFolder, ignored);
    }
}

void IniFileUpdate::stage() {
    const fs::path folder = fs::path(m_path).parent_path();
    if (!folder.empty() && !fs::exists(folder)) {
        fs::path first = folder;
        while (!fs::exists(first.parent_path()) && first != first.parent_path()) {
            first = first.parent_path();
        }
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) {
            throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
        }
        m_madeFolder = first;
    }
    m_staged = writeTemporaryFile(folder.empty() ? fs::path(".") : folder,
                                  fs::path(m_path).filename().string(), m_bytes);
}

void IniFileUpdate::commit() {
    if (::rename(m_staged.c_str(), m_path.c_str()) != 0) {
        throw std::runtime_error("cannot put " + m_staged.string() + " in place of " + m_path +
                                 ": " + std::strerror(errno));
    }
    m_staged.clear();
    m_madeFolder.clear();
    const fs::path folder = fs::path(m_path).parent_path();
    syncFolder(folder.empty() ? fs::path(".") : folder);
}

void setIniValue(const std::string& path, std::string_view section, std::string_view key,
                 std::string_view value) {
    IniFileUpdate update(path, section, key, value);
    update.stage();
    update.commit();
}

} // namespace falbrix
