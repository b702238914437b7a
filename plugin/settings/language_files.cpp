/*
 * Finds language files, lists the languages they offer and fills a table with the texts for one
 * code. textFiles lists the folders anew at each call and decides whether the settings folder or
 * the shipped one supplies the files; listing and loading both go through it. The start-up code
 * comes from a separate file whose path is settled in the constructor but which is read again each
 * time. The free functions further down deal with a single file's contents and with the choice box
 * text.
 */
#include "plugin/settings/language_files.h"

#include "common/text/characters.h"
#include "plugin/settings/folder_lookup.h"

#include <algorithm>

namespace falbrix {
namespace {

// The buffer sizes these files were always read with, terminating NUL included.
constexpr std::size_t kNumberBufferSize = 20;
constexpr std::size_t kLanguageNameBufferSize = 20;
constexpr std::size_t kCountryBufferSize = 20;
constexpr std::size_t kTextBufferSize = 255;

constexpr std::string_view kTextSection = "StringText";

int stringCount(const IniFile& file, std::string_view code) {
    // A missing section or key reads as the empty text and so counts as 0.
    return decimalValue(file.value(code, "StringCount", kNumberBufferSize));
}

// The language that a folder's entry offers; none unless it is a language file.
std::optional<LanguageInfo> languageOf(const std::string& folder, const FolderEntry& entry) {
    const std::string lowerName = toLowerCp1252(entry.name);
    if (lowerName.find(".ini") == std::string::npos) {
        return std::nullopt;
    }
    // "De.ini.bak" also passes the test above and gives the code "de". The file itself is opened
    // under its original spelling, which matters where file names are case-sensitive.
    const std::string code = lowerName.substr(0, lowerName.find('.'));
    return offeredLanguage(IniFile::load(folder + entry.name), code);
}

// The languages that the files among a folder's entries offer, in listing order.
std::vector<LanguageInfo> languagesIn(const std::string& folder,
                                      const std::vector<FolderEntry>& entries) {
    std::vector<LanguageInfo> found;
    for (const FolderEntry& entry : entries) {
        if (std::optional<LanguageInfo> language = languageOf(folder, entry)) {
            found.push_back(std::move(*language));
        }
    }
    return found;
}

bool offersALanguage(const std::string& folder, const std::vector<FolderEntry>& entries) {
    // Stops at the first file that offers a language, so the remaining files are not read.
    return std::any_of(entries.begin(), entries.end(), [&](const FolderEntry& entry) {
        return languageOf(folder, entry).has_value();
    });
}

} // namespace

// The path of the start-up file is built from m_folder and m_environment, so these must stay
// declared before m_startupLanguageFile: members are initialised in order of declaration. The
// folder parameter has already been moved from by then.
LanguageFiles::LanguageFiles(SettingsFolder folder, const SettingsEnvironment& environment)
    : m_folder(std::move(folder)), m_environment(environment),
      m_startupLanguageFile(m_folder.file(m_environment, kStartupLanguageFileName)) {}

std::optional<std::vector<FolderEntry>> LanguageFiles::listing(const std::string& folder) const {
    std::optional<std::vector<FolderEntry>> entries = m_environment.listFolder(folder);
    if (entries) {
        entries->erase(std::remove_if(entries->begin(), entries->end(),
                                      [](const FolderEntry& e) {
                                          return e.name.empty() || e.name.front() == '.';
                                      }),
                       entries->end());
        // The order has effects further on: loadLanguage lets later files overwrite earlier ones,
        // and currentLanguageDisplay takes the last match. Names compare byte by byte, so "EN.ini"
        // comes before "de.ini".
        std::sort(entries->begin(), entries->end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    }
    return entries;
}

std::optional<LanguageFiles::TextFiles> LanguageFiles::textFiles() const {
    std::optional<std::vector<FolderEntry>> own = listing(m_folder.path);
    // Without a shipped folder the settings folder is used even if it offers no language. With
    // one, a settings folder that cannot be listed is treated like one without languages, and the
    // shipped files step in.
    if (m_folder.shippedLanguages.empty() || (own && offersALanguage(m_folder.path, *own))) {
        return own ? std::optional<TextFiles>(TextFiles{m_folder.path, std::move(*own), false})
                   : std::nullopt;
    }
    std::optional<std::vector<FolderEntry>> shipped = listing(m_folder.shippedLanguages);
    return shipped ? std::optional<TextFiles>(
                         TextFiles{m_folder.shippedLanguages, std::move(*shipped), true})
                   : std::nullopt;
}

bool LanguageFiles::textsAreShipped() const {
    const std::optional<TextFiles> files = textFiles();
    return files && files->shipped;
}

int LanguageFiles::listLanguages() {
    const std::optional<TextFiles> files = textFiles();
    if (!files) {
        return -1;
    }
    std::vector<LanguageInfo> found = languagesIn(files->folder, files->entries);
    // m_languages is replaced only by a list with entries, so once set it is not empty.
    if (!found.empty()) {
        m_languages = std::move(found);
    }
    return 0;
}

int LanguageFiles::loadLanguage(std::string_view code, LanguageTable& table) const {
    const std::optional<TextFiles> files = textFiles();
    if (!files) {
        return -1;
    }
    const std::string wanted = toLowerCp1252(std::string(code) + ".ini");
    for (const FolderEntry& entry : files->entries) {
        // The name need only contain the wanted text: for "de" both "de.ini" and "xde.ini.bak"
        // match. Such a file still adds nothing unless its section named after code gives a
        // positive count.
        if (toLowerCp1252(entry.name).find(wanted) == std::string::npos) {
            continue;
        }
        loadLanguageTexts(IniFile::load(files->folder + entry.name), code, table);
    }
    return 0;
}

std::string LanguageFiles::startupLanguageCode() const {
    return IniFile::load(m_startupLanguageFile).value("Language", "Country", kCountryBufferSize);
}

std::string LanguageFiles::currentLanguageCode() const {
    const std::string country = startupLanguageCode();
    if (!country.empty()) {
        return country;
    }
    // Reached only when the start-up file names no language, which saves listing the folders in
    // the usual case.
    return textsAreShipped() ? localeLanguageCode(m_environment)
                             : std::string(kDefaultLanguageCode);
}

void LanguageFiles::loadStartupLanguage(LanguageTable& table) const {
    loadLanguage(currentLanguageCode(), table);
}

std::string localeLanguageCode(const SettingsEnvironment& environment) {
    const std::optional<std::string> locale = environment.variable("LANG");
    // Only the beginning is compared, so "de_DE.UTF-8" gives "de"; an unset variable gives "en".
    return locale && locale->rfind("de", 0) == 0 ? "de" : "en";
}

std::optional<LanguageInfo> offeredLanguage(const IniFile& file, std::string_view code) {
    // A negative count passes as well, although loadLanguageTexts then fills no slot.
    if (stringCount(file, code) == 0) {
        return std::nullopt;
    }
    return LanguageInfo{std::string(code),
                        file.value(code, "LanguageName", kLanguageNameBufferSize)};
}

void loadLanguageTexts(const IniFile& file, std::string_view code, LanguageTable& table) {
    // A count of 250 is cut to 100, which fills slots 0 to 99. Slots from the count upwards keep
    // what an earlier file put there.
    const int count = std::min(stringCount(file, code), LanguageTable::kSlotCount);
    for (int slot = 0; slot < count; ++slot) {
        // A number missing from the file empties its slot, since it reads as the empty text. The
        // cut to 254 bytes comes before the line breaks are converted, so a backslash-n pair
        // counts as two.
        table.setText(
            slot, withLineBreaks(file.value(kTextSection, std::to_string(slot), kTextBufferSize)));
    }
}

std::string languageDisplay(const LanguageInfo& language) {
    return "[" + language.code + "] " + language.name;
}

std::optional<std::string> codeFromDisplay(std::string_view text) {
    const std::size_t close = text.rfind(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view beforeClose = text.substr(0, close);
    // "[de] Deutsch" is cut to "[de" and then to "de". For a text that starts with "]" nothing is
    // left, and substr(1) on an empty view would throw.
    return std::string(beforeClose.empty() ? beforeClose : beforeClose.substr(1));
}

std::string currentLanguageDisplay(const std::vector<LanguageInfo>& languages,
                                   std::string_view code) {
    const auto match =
        std::find_if(languages.rbegin(), languages.rend(),
                     [&](const LanguageInfo& l) { return equalsIgnoringCase(l.code, code); });
    return match == languages.rend() ? std::string() : languageDisplay(*match);
}

std::string withLineBreaks(std::string_view text) {
    std::string converted;
    converted.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has no partner and is copied as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            converted += '\n';
            ++i;
        } else {
            converted += text[i];
        }
    }
    return converted;
}

} // namespace falbrix
