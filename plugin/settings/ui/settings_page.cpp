/*
 * Fills the language and collection boxes, keeps the entry that counts as chosen, and turns that
 * entry into an open data set. The collection box and m_collectionList.entries hold the same names
 * in the same order, so a box index is also an index into the entries. A pick only settles the
 * name and the picture; apply then checks the files, may offer to index again, and hands over to
 * open, which swaps the data in m_context.collection and has the navigator change its pages.
 * Rereading the list invalidates references to its entries, so whatever is needed longer is copied
 * first.
 */
#include "plugin/settings/ui/settings_page.h"

#include "common/text_qt/qt_codepage.h"
#include "indexer/ini_writer.h"
#include "indexer/source_manifest.h"
#include "plugin/dataset/collection_data.h"
#include "plugin/dataset/file_system.h"
#include "plugin/framework/combo_box.h"
#include "plugin/framework/dialog.h"
#include "plugin/framework/message_box.h"
#include "plugin/framework/property_sheet.h"
#include "plugin/framework/wait_cursor.h"
#include "plugin/settings/navigator_page_layout.h"
#include "plugin/settings/ui/language_text.h"
#include "plugin/settings/ui/title_picture.h"

#include <QAbstractButton>
#include <QPainter>

namespace falbrix {

// m_languageFiles and m_settingsFile are built with m_environment, and members are initialised in
// the order the header declares them, so m_environment must stay declared before both. The
// settings folder and the navigator are held by reference and must outlive the page.
CConfCtrlPage::CConfCtrlPage(PageContext context, const SettingsFolder& settingsFolder,
                             CollectionPages& navigator)
    : PropertyPage(kTemplate, languageText(context.language, 0)), m_context(context),
      m_settingsFolder(settingsFolder), m_navigator(navigator),
      m_languageFiles(settingsFolder, m_environment),
      m_settingsFile(settingsFolder.file(m_environment, kSettingsFileName)) {
    // The title picture covers part of the fixed picture 1084.
    setPaintOverChildren(true);
}

void CConfCtrlPage::BindNotifications() {
    if (auto* collections = control<ComboBox>(kCollectionBox)) {
        // Typing is taken back at once, so the box's text cannot drift from the chosen entry; a
        // pick counts when the list closes.
        QObject::connect(collections, &ComboBox::editChanged, widget(), [this] { undoTyping(); });
        QObject::connect(collections, &ComboBox::dropDownClosed, widget(),
                         [this] { pickCollection(); });
    }
    if (auto* button = control<QAbstractButton>(kApply))
        QObject::connect(button, &QAbstractButton::clicked, widget(), [this] { apply(); });
    if (auto* button = control<QAbstractButton>(kRemove))
        QObject::connect(button, &QAbstractButton::clicked, widget(),
                         [this] { removeCollection(); });
    if (auto* languages = control<ComboBox>(kLanguageBox))
        QObject::connect(languages, &ComboBox::dropDownClosed, widget(),
                         [this] { pickLanguage(); });
}

bool CConfCtrlPage::OnInitDialog() {
    // The navigator counts the ticks: its automatic apply and hover tips run on them.
    if (PropertySheet* navigator = sheet())
        navigator->setTimer(kNavigatorTimer, kNavigatorTimerMilliseconds);
    m_context.activation.pageActivated(this);
    fillLanguageBox();
    fillCollectionBox();
    setItemText(kCollectionLabel, languageText(m_context.language, 3));
    setItemText(kApply, languageText(m_context.language, 7));
    setItemText(kLanguageLabel, languageText(m_context.language, 75));
    // A language table without this text leaves the button with the caption it already has.
    if (!m_context.language.text(kRemoveText).empty())
        setItemText(kRemove, languageText(m_context.language, kRemoveText));
    return true;
}

bool CConfCtrlPage::OnSetActive() {
    m_context.activation.pageActivated(this);
    layOutControls();
    return PropertyPage::OnSetActive();
}

void CConfCtrlPage::OnSize(int, int) {
    layOutControls();
}

bool CConfCtrlPage::OnKillActive() {
    // A pick that was not applied is forgotten.
    fillCollectionBox();
    return PropertyPage::OnKillActive();
}

void CConfCtrlPage::OnPaint(QPainter& painter) {
    const QWidget* area = item(kPictureArea);
    if (m_picture.isNull() || !area)
        return;
    // The picture is scaled to fill the area's rectangle, whatever its own proportions are.
    painter.drawImage(area->geometry(), m_picture);
}

void CConfCtrlPage::fillLanguageBox() {
    auto* box = control<ComboBox>(kLanguageBox);
    m_languageFiles.listLanguages();
    const auto& languages = m_languageFiles.languages();
    if (!box || !languages)
        return;
    box->removeAll();
    for (const LanguageInfo& language : *languages)
        box->addString(cp1252ToQString(languageDisplay(language)));
    // The current language is shown as text with no entry selected, so closing the list without a
    // pick still gives -1 and pickLanguage loads nothing.
    box->selectIndex(-1);
    box->setText(
        cp1252ToQString(currentLanguageDisplay(*languages, m_languageFiles.currentLanguageCode())));
}

// Puts the page back to what the list file says: the marked name and the chosen entry are
// overwritten even when the box is missing, so a pick that was not applied is lost here.
void CConfCtrlPage::fillCollectionBox() {
    readCollectionList(m_settingsFile, m_collectionList, m_context.collection.groupSelection);
    m_currentName = m_collectionList.markedName;
    m_chosenEntry = m_collectionList.selectedIndex();
    auto* box = control<ComboBox>(kCollectionBox);
    if (!box)
        return;
    box->removeAll();
    for (const CollectionEntry& entry : m_collectionList.entries)
        box->addString(cp1252ToQString(entry.name));
    box->selectIndex(m_chosenEntry.value_or(-1));
}

// Restores the box to m_chosenEntry. With entry 2 chosen, entry 2 is selected and its name written
// back over the typed text; with none chosen, -1 clears the selection and no text is set.
void CConfCtrlPage::undoTyping() {
    auto* box = control<ComboBox>(kCollectionBox);
    if (!box)
        return;
    const int chosen = m_chosenEntry.value_or(-1);
    box->selectIndex(chosen);
    // Selecting the entry that is selected already leaves the typed text in place.
    if (chosen >= 0)
        box->setText(box->itemText(chosen));
    box->setEditSelection(0, 0);
}

void CConfCtrlPage::pickCollection() {
    const auto* box = control<ComboBox>(kCollectionBox);
    const int picked = box ? box->selectedIndex() : -1;
    // -1 stands for no box as well as no pick. With three collections, 0 to 2 pass.
    if (picked < 0 || picked >= m_collectionList.count)
        return;
    // From here on undoTyping comes back to this entry. The open data set stays as it is until
    // apply.
    m_chosenEntry = picked;
    m_currentName = m_collectionList.entries[static_cast<size_t>(picked)].name;
    // The name "Maps 2" gives the file Maps_2.jpg. Without a usable file the picture is null and
    // OnPaint draws nothing.
    m_picture = loadTitlePicture(m_settingsFolder.path, m_currentName);
    widget()->update();
}

void CConfCtrlPage::pickLanguage() {
    const auto* box = control<ComboBox>(kLanguageBox);
    const int picked = box ? box->selectedIndex() : -1;
    if (picked < 0)
        return;
    // The language code is read back out of the entry's display text, so what languageDisplay
    // writes must stay readable to codeFromDisplay.
    const std::optional<std::string> code = codeFromDisplay(qStringToCp1252(box->itemText(picked)));
    if (!code)
        return;
    m_languageFiles.loadLanguage(*code, m_context.language);
    layOutControls();
}

void CConfCtrlPage::apply() {
    // Document numbers count within one data set: number 5 of the next collection may be another
    // file, so the last one must not be compared with it.
    m_context.documents.forgetLastDocumentNumber();
    auto* box = control<ComboBox>(kCollectionBox);
    const int selected = box ? box->selectedIndex() : -1;
    if (selected < 0 || selected >= m_collectionList.count) {
        if (box)
            box->setText(QString());
        showMessage(10);
        // Brings back the list's own choice after the text was emptied.
        fillCollectionBox();
        return;
    }
    // A copy: showing the pages again reads the collection list anew.
    const CollectionEntry entry = m_collectionList.entries[static_cast<size_t>(selected)];
    // The open collection keeps its folders until another one really opens.
    DataSetLocation location;
    if (!checkDataSetFiles(entry.path, location)) {
        showMessage(kMissingDataSetText);
        return;
    }
    // True means the navigator has taken over and opens the collection after indexing. Unchanged,
    // declined or unable to start all give false, and the existing data set opens.
    if (!indexedAgain(entry, location))
        open(entry, location);
}

void CConfCtrlPage::openCollection(const CollectionEntry& entry) {
    m_context.documents.forgetLastDocumentNumber();
    DataSetLocation location;
    if (!checkDataSetFiles(entry.path, location)) {
        showMessage(kMissingDataSetText);
        return;
    }
    open(entry, location);
}

bool CConfCtrlPage::indexedAgain(const CollectionEntry& entry, const DataSetLocation& location) {
    const std::optional<OutOfDate> stale = outOfDate(nativePath(location.collectionFolder));
    if (!stale)
        return false;
    const SourceChanges& changes = stale->changes;
    // The text's places are %1 name, %2 added, %3 removed, %4 changed. They are filled in one
    // call, so a collection name that itself contains "%2" is not filled in again.
    const QString question =
        languageText(m_context.language, kOutOfDateText)
            .arg(cp1252ToQString(entry.name), QString::number(changes.added),
                 QString::number(changes.removed), QString::number(changes.changed));
    if (messageBox(widget(), question, languageText(m_context.language, 8),
                   MessageButtons::YesNo) != IdYes)
        return false;
    return m_navigator.IndexAgain(entry, stale->recorded.title, stale->recorded.outlineKeywords);
}

// The entry must not refer into m_collectionList: taking the pages away can make this page reread
// the list, and the name is still needed for the title afterwards.
void CConfCtrlPage::open(const CollectionEntry& entry, const DataSetLocation& location) {
    std::optional<WaitCursor> waiting(std::in_place);
    // Tried before anything is taken down, so a data set that does not open leaves the current
    // collection and its pages untouched.
    if (!dataSetMaps(location.dataFolder)) {
        waiting.reset(); // the box comes with the normal cursor
        showMessage(kUnreadableDataSetText);
        return;
    }
    // Remembered now because the navigator can change the flag through setCollectionPagesShown
    // while it removes the pages. The pages go before the data they show is closed.
    const bool pagesWereShown = m_collectionPagesShown;
    m_collectionOpen = true;
    if (m_collectionPagesShown)
        m_navigator.RemoveCollectionPages();
    OpenCollection& collection = m_context.collection;
    // A copy, since openCollectionAt overwrites the location; without it there would be no way
    // back to the previous collection.
    const DataSetLocation previous = collection.location;
    const bool previousOpen = collection.data.isOpen();
    collection.close();
    if (!openCollectionAt(location)) {
        // The files changed since they were tried: the collection open before comes back with
        // its pages, under the title that still names it.
        m_collectionOpen = previousOpen && openCollectionAt(previous);
        waiting.reset();
        showMessage(kUnreadableDataSetText);
        if (m_collectionOpen && pagesWereShown)
            m_navigator.ShowCollectionPages();
        else if (PropertySheet* navigator = sheet())
            navigator->setTitle(navigatorTitle(m_context.language));
        return;
    }
    if (PropertySheet* navigator = sheet())
        navigator->setTitle(navigatorTitle(m_context.language) + QLatin1Char(' ') +
                            cp1252ToQString(entry.name));
    // Comes last: the data is open and collectionOpen() already answers true when the navigator
    // puts the pages up.
    m_navigator.ShowCollectionPages();
}

bool CConfCtrlPage::openCollectionAt(const DataSetLocation& location) {
    OpenCollection& collection = m_context.collection;
    collection.location = location;
    collection.data.setDataFolder(location.dataFolder);
    // Only 1 counts as opened; after any other result close() leaves nothing half open. The words
    // are counted only once the data is there.
    if (collection.data.open() != 1) {
        collection.close();
        return false;
    }
    collection.data.countWords();
    return true;
}

// Removes the list entry only: a collection that is open stays open, with its pages and title.
void CConfCtrlPage::removeCollection() {
    const auto* box = control<ComboBox>(kCollectionBox);
    const int selected = box ? box->selectedIndex() : -1;
    if (selected < 0 || selected >= m_collectionList.count) {
        showMessage(10);
        return;
    }
    const std::string name = m_collectionList.entries[static_cast<size_t>(selected)].name;
    const QString caption = languageText(m_context.language, 8);
    if (messageBox(widget(),
                   languageText(m_context.language, kRemoveQuestionText).arg(cp1252ToQString(name)),
                   caption, MessageButtons::YesNo) != IdYes)
        return;
    // Written as falbrix-index writes the list: the other sections byte for byte, the new file
    // put in place in one step. Nothing else of the collection goes.
    try {
        const std::unique_ptr<IniFileUpdate> removal =
            IniFileUpdate::removingSection(nativePath(m_settingsFile), name);
        // Either step may throw; the user then reads the reason, and the code below still runs.
        removal->stage();
        removal->commit();
    } catch (const std::exception& failed) {
        messageBox(widget(),
                   languageText(m_context.language, kListUnchangedText)
                       .arg(QString::fromStdString(failed.what())),
                   caption);
    }
    // Reread after a failure too, so the box shows what the file really holds.
    fillCollectionBox();
    m_picture = QImage();
    widget()->update();
}

void CConfCtrlPage::collectionClosedAsChanged() {
    // Both flags are cleared before the message box, because the navigator's timer can go on
    // ticking while the box waits for an answer.
    m_collectionOpen = false;
    m_collectionPagesShown = false;
    if (PropertySheet* navigator = sheet())
        navigator->setTitle(navigatorTitle(m_context.language));
    showMessage(kChangedOnDiskText);
}

void CConfCtrlPage::layOutControls() {
    QWidget* area = item(kPictureArea);
    if (!area)
        return;
    const QWidget* button = item(kApply);
    // The layout takes the apply button's height into account when there is such a button.
    const Rect place =
        SettingsPageLayout(Size{widget()->width(), widget()->height()},
                           button ? std::optional<int>(button->height()) : std::nullopt);
    area->setGeometry(place.x, place.y, place.width, place.height);
    // The page itself paints the picture, so it has to be drawn again wherever the area now lies.
    widget()->update();
}

void CConfCtrlPage::showMessage(int textNumber) {
    const LanguageTable& language = m_context.language;
    // A language file made before the text of an unreadable data file says what text 11 says.
    if (textNumber == kUnreadableDataSetText && language.text(textNumber).empty())
        textNumber = kMissingDataSetText;
    messageBox(widget(), languageText(language, textNumber), languageText(language, 8));
}

bool CConfCtrlPage::dataSetMaps(const std::string& dataFolder) {
    // A local object, gone on return, so the trial never touches the data in m_context.collection.
    CollectionData trial;
    trial.setDataFolder(dataFolder);
    return trial.open() == 1;
}

} // namespace falbrix
