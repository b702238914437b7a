#include "indexer/settings_folder_setup.h"

#include "common/text/characters.h"
#include "common/text/codepage.h"
#include "indexer/durable_files.h"
#include "indexer/ini_writer.h"
#include "plugin/dataset/regular_file.h"
#include "plugin/settings/ini_file.h"
#include "plugin/settings/language_files.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace falbrix {
namespace fs = std::filesystem;

namespace {

// A language file as the language listing takes one: its code is its name up to the first ".".
bool isLanguageFile(const fs::path& path, std::string& bytes) {
    const std::string lower = toLowerCp1252(utf8ToCp1252(path.filename().string()));
    if (lower.empty() || lower.front() == '.' || lower.find(".ini") == std::string::npos) {
        return false;
    }
    RegularFile file = RegularFile::open(path.string(), kTextFileLimit);
    return file.isOpen() && file.readAll(bytes) &&
           offeredLanguage(IniFile::parse(bytes), lower.substr(0, lower.find('.')));
}

void copyInto(const fs::path& folder, const std::string& name, const std::string& bytes) {
    const fs::path written = writeTemporaryFile(folder, name, bytes);
    if (::rename(written.c_str(), (folder / name).c_str()) != 0) {
        const std::string why = std::strerror(errno);
        fs::remove(written);
        throw std::runtime_error("cannot put " + name + " into " + folder.string() + ": " + why);
    }
}

} // namespace

void prepareSettingsFolder(const fs::path& folder, const fs::path& languagesFrom,
                           const std::string& languageCode) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
    }
    if (!fs::equivalent(folder, languagesFrom, error)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(languagesFrom, error)) {
            std::string bytes;
            const std::string name = entry.path().filename().string();
            if (!fs::exists(folder / name) && isLanguageFile(entry.path(), bytes)) {
                copyInto(folder, name, bytes);
            }
        }
    }
    if (!languageCode.empty()) {
        setIniValue((folder / std::string(kStartupLanguageFileName)).string(), "Language",
                    "Country", languageCode);
    }
    syncFolder(folder);
}

} // namespace falbrix
