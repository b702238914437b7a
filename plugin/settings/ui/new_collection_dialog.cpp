/*
 * Asks for the folder, name, outline option and language of a new collection and keeps them as a
 * choice once they pass the checks. While the dialog is open, a change of folder also fills in the
 * name, until the user types one. OK gathers the fields into a local choice, has fault() judge it,
 * and either shows the reason and stays open or stores the choice and closes through the base
 * class.
 */
#include "plugin/settings/ui/new_collection_dialog.h"

#include "common/text_qt/qt_codepage.h"
#include "indexer/collection_folder_check.h"
#include "indexer/source_folder.h"
#include "plugin/framework/combo_box.h"
#include "plugin/framework/message_box.h"
#include "plugin/framework/simple_controls.h"
#include "plugin/settings/ui/language_text.h"

#include <QFileDialog>

namespace falbrix {
namespace fs = std::filesystem;

namespace {

constexpr int kCaptionText = 2;
constexpr int kMessageCaptionText = 8;
constexpr int kCancelText = 95;

// fromStdString reads the path's bytes as UTF-8.
QString shown(const fs::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

CNewCollectionDialog::CNewCollectionDialog(const LanguageTable& language,
                                           std::vector<LanguageInfo> languages,
                                           std::string languageCode, fs::path listFolder)
    : Dialog(kTemplate), m_language(language), m_languages(std::move(languages)),
      m_languageCode(std::move(languageCode)), m_listFolder(std::move(listFolder)) {}

void CNewCollectionDialog::BindNotifications() {
    // The window is the context object of these connections, so they end with it and no handler
    // runs for a destroyed window.
    QObject::connect(control<QAbstractButton>(kBrowse), &QAbstractButton::clicked, widget(),
                     [this] { browse(); });
    QObject::connect(control<EditBox>(kFolder), &EditBox::changed, widget(),
                     [this] { folderChanged(); });
    // textEdited is sent for the user's typing and not for text set by code. The name that
    // folderChanged() fills in therefore does not count as edited, and the next change of folder
    // can replace it.
    QObject::connect(control<EditBox>(kName), &QLineEdit::textEdited, widget(),
                     [this] { m_nameEdited = true; });
}

bool CNewCollectionDialog::OnInitDialog() {
    if (!languageText(m_language, kCaptionText).isEmpty())
        setTitle(languageText(m_language, kCaptionText));
    setTextFromTable(kFolderLabel, 4);
    setTextFromTable(kBrowse, 5);
    setTextFromTable(kNameLabel, 6);
    setTextFromTable(kOutlineKeywords, 9);
    setTextFromTable(kLanguageLabel, 15);
    setTextFromTable(IdOk, 16);
    setTextFromTable(IdCancel, kCancelText);
    auto* languages = control<ComboBox>(kLanguage);
    for (const LanguageInfo& language : m_languages)
        languages->addString(cp1252ToQString(languageDisplay(language)));
    // The current language is found by its display text, the same form the list was filled with.
    // If it is not in the list the first entry is chosen; an empty list leaves nothing selected,
    // and OnOK then leaves the language code as it was initialised.
    const std::string current = currentLanguageDisplay(m_languages, m_languageCode);
    languages->selectIndex(languages->findStringExact(cp1252ToQString(current)));
    if (languages->selectedIndex() < 0 && !m_languages.empty())
        languages->selectIndex(0);
    m_nameEdited = false;
    focusItem(kFolder);
    return true;
}

// A window template's text stays where the language file has none.
void CNewCollectionDialog::setTextFromTable(int id, int textNumber) {
    if (!m_language.text(textNumber).empty())
        setItemText(id, languageText(m_language, textNumber));
}

void CNewCollectionDialog::browse() {
    const QString folder = QFileDialog::getExistingDirectory(
        widget(), languageText(m_language, kCaptionText), itemText(kFolder));
    // A cancelled folder picker returns an empty string, and the field keeps its text.
    if (!folder.isEmpty())
        setItemText(kFolder, folder);
}

// Once the user has typed a name it is left alone, whatever the folder becomes. Until then the
// name follows the folder, and an empty folder field clears it.
void CNewCollectionDialog::folderChanged() {
    if (m_nameEdited)
        return;
    const QString folder = itemText(kFolder).trimmed();
    setItemText(kName, folder.isEmpty() ? QString()
                                        : QString::fromStdString(folderName(folder.toStdString())));
}

void CNewCollectionDialog::OnOK() {
    NewCollectionChoice choice;
    const QString folder = itemText(kFolder).trimmed();
    // A relative entry is taken from the working directory and its dots are folded:
    // "scans/../books" in "/home/u" becomes "/home/u/books". An empty field leaves the folder
    // empty for the check to judge.
    if (!folder.isEmpty())
        choice.folder = fs::absolute(folder.toStdString()).lexically_normal();
    choice.name = itemText(kName).toStdString();
    choice.outlineKeywords = control<CheckBox>(kOutlineKeywords)->isChecked();
    const auto* languages = control<ComboBox>(kLanguage);
    if (languages->selectedIndex() >= 0)
        choice.languageCode =
            codeFromDisplay(qStringToCp1252(languages->itemText(languages->selectedIndex())))
                .value_or(std::string());
    const QString why = fault(choice);
    if (!why.isEmpty()) {
        messageBox(widget(), why, languageText(m_language, kMessageCaptionText));
        return;
    }
    // Stored after the checks have passed, so a refused attempt leaves the earlier m_choice
    // untouched.
    m_choice = std::move(choice);
    Dialog::OnOK();
}

// Returns the first reason against the choice, or an empty string to let OnOK go on. The folder is
// judged before the name, and the clash with a listed collection last, so with several faults the
// user sees one at a time.
QString CNewCollectionDialog::fault(const NewCollectionChoice& choice) const {
    const FolderCheck check = checkCollectionFolder(choice.folder);
    switch (check.fault) {
    case FolderFault::NotAFolder:
        return languageText(m_language, 19).arg(shown(check.folder));
    case FolderFault::NoPdfFiles:
        return languageText(m_language, 20).arg(shown(check.folder));
    case FolderFault::NotWritable:
        return languageText(m_language, 22).arg(shown(check.folder));
    case FolderFault::None:
        break;
    }
    if (!isCollectionName(choice.name))
        return languageText(m_language, 23);
    // The same folder again keeps its entry, and so does a name whose folder is gone; another
    // folder cannot take a name listed already.
    const fs::path listed = listedFolder(m_listFolder, choice.name);
    // Passing an error code keeps the file system queries from throwing. A listed folder that
    // cannot be examined counts as gone.
    std::error_code unknown;
    // equivalent compares the folders themselves and not their spelling, so a link to the listed
    // folder counts as the same one. If the comparison fails it yields false, and the name is
    // refused.
    if (!listed.empty() && fs::exists(listed, unknown) &&
        !fs::equivalent(listed, choice.folder, unknown))
        return languageText(m_language, 24).arg(QString::fromStdString(choice.name), shown(listed));
    return {};
}

} // namespace falbrix
