// The language files of the settings folder: which languages are on offer, loading one into
// the LanguageTable, and the language chosen at start-up.
//
// A language file is any file whose lower-cased name contains ".ini" and whose section named
// after its code (the lower-cased name up to the first ".") gives a "StringCount" other than 0.
// Its texts are the keys "0", "1", ... of section "StringText"; "\n" in a text is a line break.
// Files are taken in the order of their names; names beginning with "." are skipped.
//
// A settings folder that holds no language file at all (a folder made by hand, an old install)
// would leave every window blank: its texts and languages come from the shipped language files
// instead, until it has a language file of its own.
#pragma once

#include "plugin/settings/ini_file.h"
#include "plugin/settings/language_table.h"
#include "plugin/settings/settings_environment.h"
#include "plugin/settings/settings_folder.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

inline constexpr std::string_view kStartupLanguageFileName = "Falbrix.ini";
inline constexpr std::string_view kDefaultLanguageCode = "DE";

struct LanguageInfo {
    std::string code; // the lower-cased file name up to its first "."
    std::string name; // the file's "LanguageName", at most 19 characters
};

class LanguageFiles {
public:
    // The environment must outlive this object.
    LanguageFiles(SettingsFolder folder, const SettingsEnvironment& environment);

    // Rebuilds the language list; returns 0, or -1 when the folder cannot be listed. A listing
    // that finds no language keeps the previous list.
    int listLanguages();

    // None until a listing found a language.
    const std::optional<std::vector<LanguageInfo>>& languages() const { return m_languages; }

    // Loads every file whose lower-cased name contains code + ".ini", in name order, each
    // overwriting the slots it gives (at most 0 to 99). Returns 0, also when no file matched,
    // or -1 when the folder cannot be listed.
    int loadLanguage(std::string_view code, LanguageTable& table) const;

    // Loads the language that "Language"/"Country" of the start-up language file names, or
    // the default language when the file or the value is missing.
    void loadStartupLanguage(LanguageTable& table) const;

    const std::string& startupLanguageFile() const { return m_startupLanguageFile; }

    // "Language"/"Country" of the start-up language file as it is now; empty when missing.
    std::string startupLanguageCode() const;

    // The code that the start-up language file names now: the file's value, not a language
    // picked while the plug-in runs. Without one, the default code; while the texts are the
    // shipped ones, the language of the user's locale instead, as falbrix-collection chooses.
    std::string currentLanguageCode() const;

private:
    struct TextFiles {
        std::string folder;
        std::vector<FolderEntry> entries;
        bool shipped; // the settings folder offers no language
    };
    // The language files' folder and its entries: the settings folder, or the shipped files'
    // folder while the settings folder offers no language. None when it cannot be listed.
    std::optional<TextFiles> textFiles() const;
    // Whether the texts come from the shipped language files, the settings folder holding none.
    bool textsAreShipped() const;
    // The folder's entries in name order, without those whose name begins with ".".
    std::optional<std::vector<FolderEntry>> listing(const std::string& folder) const;

    SettingsFolder m_folder;
    const SettingsEnvironment& m_environment;
    std::string m_startupLanguageFile;
    std::optional<std::vector<LanguageInfo>> m_languages;
};

// The language that a file of the given code offers: none unless its "StringCount" is other
// than 0.
std::optional<LanguageInfo> offeredLanguage(const IniFile& file, std::string_view code);

// Fills slots 0 to "StringCount" - 1 (at most 99) of table from one language file of code.
void loadLanguageTexts(const IniFile& file, std::string_view code, LanguageTable& table);

// The language falbrix-collection starts a new settings folder in: "de" when $LANG is German,
// else "en".
std::string localeLanguageCode(const SettingsEnvironment& environment);

// A language as the choice box shows it: "[code] name".
std::string languageDisplay(const LanguageInfo& language);

// The code of a choice box text: the text up to its last "]", less its first character.
// None for an empty text or one without "]".
std::optional<std::string> codeFromDisplay(std::string_view text);

// The choice box text of the last language in list order whose code equals code without
// regard to case; empty when none does.
std::string currentLanguageDisplay(const std::vector<LanguageInfo>& languages,
                                   std::string_view code);

// A language file text with each backslash-n pair turned into a line break.
std::string withLineBreaks(std::string_view text);

} // namespace falbrix
