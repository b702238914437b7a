/*
 * Picks German or English from the environment and fills a table of texts from the language file
 * carried in the program.
 */
#include "tools/search/search_language.h"

#include "plugin/settings/ini_file.h"
#include "plugin/settings/language_files.h"
#include "tools/search/shipped_languages.h"

#include <cstdlib>

namespace falbrix {

std::string localeLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. The first filled one decides alone: LC_ALL=C gives
        // "en" even with LANG=de_DE.UTF-8.
        if (value != nullptr && *value != '\0') {
            return std::string_view(value).substr(0, 2) == "de" ? "de" : "en";
        }
    }
    return "en";
}

LanguageTable shippedLanguage(std::string_view code) {
    LanguageTable table;
    loadLanguageTexts(IniFile::parse(shippedLanguageFile(code)), code, table);
    return table;
}

} // namespace falbrix
