/*
 * Fills a settings folder with the language files it lacks and sets its start-up language, or
 * lists beforehand what the folder would then offer. Both public functions read a folder's
 * languages through languagesOf and match them by code with offers, so a language counts as
 * lacking by the same test in either. The copying goes file by file: read whole, check, write
 * under a temporary name, rename. The start-up language comes after the language files, and the
 * folder is synced last.
 */
#include "indexer/settings_folder_setup.h"

#include "common/text/characters.h"
#include "common/text/codepage.h"
#include "indexer/durable_files.h"
#include "indexer/ini_writer.h"
#include "plugin/dataset/regular_file.h"
#include "plugin/settings/ini_file.h"
#include "plugin/settings/language_files.h"
#include "plugin/settings/system_environment.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace falbrix {
namespace fs = std::filesystem;

namespace {

// A language file as the language listing takes one; its code is its name up to the first ".".
std::optional<std::string> languageFileCode(const fs::path& path, std::string& bytes) {
    // ".ini" may stand anywhere in the name: "Eng.ini.txt" passes and has the code "eng".
    const std::string lower = toLowerCp1252(utf8ToCp1252(path.filename().string()));
    if (lower.empty() || lower.front() == '.' || lower.find(".ini") == std::string::npos) {
        return std::nullopt;
    }
    const std::string code = lower.substr(0, lower.find('.'));
    // The bytes checked here go back through the parameter, so that copyInto writes those very
    // bytes without a second read. They mean nothing when no code is returned.
    RegularFile file = RegularFile::open(path.string(), kTextFileLimit);
    if (!file.isOpen() || !file.readAll(bytes) || !offeredLanguage(IniFile::parse(bytes), code)) {
        return std::nullopt;
    }
    return code;
}

// The languages a folder offers, as the navigator lists them.
std::vector<LanguageInfo> languagesOf(const fs::path& folder) {
    const SystemEnvironment environment;
    LanguageFiles files(SettingsFolder{utf8ToCp1252(folder.string()) + "/"}, environment);
    files.listLanguages();
    return files.languages().value_or(std::vector<LanguageInfo>());
}

bool offers(const std::vector<LanguageInfo>& languages, const std::string& code) {
    return std::any_of(languages.begin(), languages.end(),
                       [&](const LanguageInfo& language) { return language.code == code; });
}

void copyInto(const fs::path& folder, const std::string& name, const std::string& bytes) {
    const fs::path written = writeTemporaryFile(folder, name, bytes);
    if (::rename(written.c_str(), (folder / name).c_str()) != 0) {
        // Kept before the removal, which may itself change errno.
        const std::string why = std::strerror(errno);
        fs::remove(written);
        throw std::runtime_error("cannot put " + name + " into " + folder.string() + ": " + why);
    }
}

} // namespace

bool prepareSettingsFolder(const fs::path& folder, const fs::path& languagesFrom,
                           const std::string& languageCode) {
    bool completed = false;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
    }
    // One folder given twice has nothing to copy. When languagesFrom cannot be read, the loop
    // below has no entries and the start-up language is still set.
    if (!fs::equivalent(folder, languagesFrom, error)) {
        const std::vector<LanguageInfo> own = languagesOf(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(languagesFrom, error)) {
            std::string bytes;
            const std::string name = entry.path().filename().string();
            const std::optional<std::string> code = languageFileCode(entry.path(), bytes);
            // symlink_status does not follow links, so even a link that leads nowhere keeps its
            // name; the rename would replace it.
            if (code && !offers(own, *code) && !fs::exists(fs::symlink_status(folder / name))) {
                copyInto(folder, name, bytes);
                completed = true;
            }
        }
    }
    if (!languageCode.empty()) {
        const fs::path startup = folder / std::string(kStartupLanguageFileName);
        // Looked up before setIniValue, which makes the file when it is missing.
        completed = completed || !fs::exists(fs::symlink_status(startup));
        setIniValue(startup.string(), "Language", "Country", languageCode);
    }
    syncFolder(folder);
    return completed;
}

std::vector<LanguageInfo> languagesOncePrepared(const fs::path& folder,
                                                const fs::path& languagesFrom) {
    const std::vector<LanguageInfo> own = languagesOf(folder);
    std::vector<LanguageInfo> languages = own;
    for (LanguageInfo& shipped : languagesOf(languagesFrom)) {
        // Asks the folder's own list, not the growing one, and reads the code before the entry is
        // moved away.
        if (!offers(own, shipped.code)) {
            languages.push_back(std::move(shipped));
        }
    }
    return languages;
}

} // namespace falbrix
