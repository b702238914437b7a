#include "plugin/settings/shipped_language_folder.h"

#include "common/text/codepage.h"
#include "plugin/settings/language_files.h"

#include <dlfcn.h>
#include <filesystem>

namespace falbrix {
namespace fs = std::filesystem;
namespace {

// Any object of this code: the system says which loaded file holds its address.
const char kAnchor = 0;

// The file the module holding this code was loaded from, its links resolved, so that a module
// linked into another plug-in folder still finds the tree it was installed with.
std::string loadedModuleFile() {
    Dl_info info{};
    if (::dladdr(&kAnchor, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0') {
        return {};
    }
    std::error_code error;
    const fs::path resolved = fs::canonical(info.dli_fname, error);
    return error ? std::string(info.dli_fname) : resolved.string();
}

std::string folderName(const fs::path& folder) {
    std::string name = utf8ToCp1252(folder.lexically_normal().string());
    if (name.empty() || name.back() != '/') {
        name += '/';
    }
    return name;
}

} // namespace

std::vector<std::string> shippedLanguageCandidates(const std::string& moduleFile) {
    std::vector<std::string> candidates;
    if (!moduleFile.empty()) {
        const fs::path moduleFolder = fs::path(moduleFile).parent_path();
        candidates.push_back(folderName(moduleFolder / FALBRIX_LANG_FROM_INSTALLED_MODULE));
        candidates.push_back(folderName(moduleFolder / FALBRIX_LANG_FROM_BUILT_MODULE));
    }
    candidates.push_back(folderName(FALBRIX_LANG_INSTALL_DIR));
    return candidates;
}

std::string firstLanguageFolder(const std::vector<std::string>& candidates,
                                const SettingsEnvironment& environment) {
    for (const std::string& folder : candidates) {
        LanguageFiles files(SettingsFolder{folder}, environment);
        if (files.listLanguages() == 0 && files.languages()) {
            return folder;
        }
    }
    return {};
}

std::string shippedLanguageFolder(const SettingsEnvironment& environment) {
    return firstLanguageFolder(shippedLanguageCandidates(loadedModuleFile()), environment);
}

} // namespace falbrix
