// The new collection window (dialog 135): the folder of PDF files, the collection's name (the
// folder's name until the user writes another), whether PDF files without a keyword file get a
// register from their outline, and the language the navigator starts in. OK checks the folder
// and the name before anything is written, as falbrix-collection checks them, and names what
// keeps them from becoming a collection.
#pragma once

#include "plugin/framework/dialog.h"
#include "plugin/settings/language_files.h"
#include "plugin/settings/language_table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace falbrix {

struct NewCollectionChoice {
    std::filesystem::path folder; // absolute
    std::string name;             // UTF-8
    bool outlineKeywords = false;
    std::string languageCode; // empty when no language is on offer
};

class CNewCollectionDialog : public Dialog {
public:
    static constexpr int kTemplate = 135;
    static constexpr int kFolderLabel = 1090;
    static constexpr int kFolder = 1091;
    static constexpr int kBrowse = 1092;
    static constexpr int kNameLabel = 1093;
    static constexpr int kName = 1094;
    static constexpr int kOutlineKeywords = 1095;
    static constexpr int kLanguageLabel = 1096;
    static constexpr int kLanguage = 1097;

    // The languages on offer and the one chosen first; listFolder is the settings folder whose
    // collection list the new collection joins.
    CNewCollectionDialog(const LanguageTable& language, std::vector<LanguageInfo> languages,
                         std::string languageCode, std::filesystem::path listFolder);

    // What the last OK took.
    const NewCollectionChoice& choice() const { return m_choice; }

protected:
    void BindNotifications() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void browse();
    // The name follows the folder until the user edits it.
    void folderChanged();
    // The text that says what is wrong with the choice, or an empty text.
    QString fault(const NewCollectionChoice& choice) const;
    void setTextFromTable(int id, int textNumber);

    const LanguageTable& m_language;
    std::vector<LanguageInfo> m_languages;
    std::string m_languageCode;
    std::filesystem::path m_listFolder;
    NewCollectionChoice m_choice;
    bool m_nameEdited = false;
};

} // namespace falbrix
