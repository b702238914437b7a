// The navigator's settings page (dialog 136): the user interface language, the collection to
// work with and its title picture. Applying a collection opens its data set and has the
// navigator add the collection pages.
#pragma once

#include "plugin/framework/property_page.h"
#include "plugin/settings/collection_list.h"
#include "plugin/settings/language_files.h"
#include "plugin/settings/system_environment.h"
#include "plugin/viewer/page_context.h"

#include <QImage>
#include <optional>
#include <string>

namespace falbrix {

struct SettingsFolder;

// What the settings page asks of the navigator that holds it.
class CollectionPages {
public:
    // Shows the collection pages in front of the settings page once a collection is open,
    // otherwise the settings page alone.
    virtual void ShowCollectionPages() = 0;
    virtual void RemoveCollectionPages() = 0;
    // Indexes the collection again, with the title and outline keywords its data set was made
    // with, and opens it afterwards; false when that cannot start (the user was told why).
    virtual bool IndexAgain(const CollectionEntry& entry, const std::string& title,
                            bool outlineKeywords) = 0;

protected:
    ~CollectionPages() = default;
};

class CConfCtrlPage : public PropertyPage {
public:
    static constexpr int kTemplate = 136;
    static constexpr int kLanguageBox = 1076;
    static constexpr int kLanguageLabel = 1081;
    static constexpr int kCollectionBox = 1038;
    static constexpr int kApply = 1027;
    static constexpr int kCollectionLabel = 1045;
    static constexpr int kPictureArea = 1077;
    static constexpr int kRemove = 1085; // ours: takes the chosen collection out of the list
    // The navigator's periodic timer, started on the navigator window.
    static constexpr int kNavigatorTimer = 1;
    static constexpr int kNavigatorTimerMilliseconds = 50;
    // Data set files missing; our own texts: one that exists but cannot be mapped; the open
    // collection's data set changed on disk, so the navigator closed it; a folder changed since
    // its data set was made; the remove button, its question, and a list that cannot be written.
    static constexpr int kMissingDataSetText = 11;
    static constexpr int kUnreadableDataSetText = 76;
    static constexpr int kChangedOnDiskText = 78;
    static constexpr int kOutOfDateText = 36;
    static constexpr int kRemoveText = 39;
    static constexpr int kRemoveQuestionText = 40;
    static constexpr int kListUnchangedText = 43;

    // The settings folder holds the collection list, the language files and the pictures.
    CConfCtrlPage(PageContext context, const SettingsFolder& settingsFolder,
                  CollectionPages& navigator);

    // Opens the collection chosen in the collection box (the button, or the navigator itself),
    // first offering to index it again when its folder changed since its data set was made.
    void apply();
    // Opens a collection of the list as apply does, without asking about its folder.
    void openCollection(const CollectionEntry& entry);
    int collectionCount() const { return m_collectionList.count; }
    bool collectionOpen() const { return m_collectionOpen; }
    bool collectionPagesShown() const { return m_collectionPagesShown; }
    void setCollectionPagesShown(bool shown) { m_collectionPagesShown = shown; }
    // The navigator closed the open collection, whose data set changed on disk, and took its
    // pages away: the title loses its name, and the user is told (text 78).
    void collectionClosedAsChanged();
    // The name whose picture is shown, and the picture; null without one.
    const std::string& currentName() const { return m_currentName; }
    const QImage& picture() const { return m_picture; }
    // Places the picture area for the page's current size.
    void layOutControls();

protected:
    void BindNotifications() override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    // Every size the page gets, its first in the sheet too, places the picture area anew.
    void OnSize(int width, int height) override;
    void OnPaint(QPainter& painter) override;

private:
    void fillLanguageBox();
    // Reads the collection list again and selects the entry its rule names.
    void fillCollectionBox();
    void undoTyping();
    void pickCollection();
    void pickLanguage();
    // Takes the chosen collection out of the collection list, once the user confirms it.
    void removeCollection();
    // Offers to index the collection again when its folder changed; true when that started.
    bool indexedAgain(const CollectionEntry& entry, const DataSetLocation& location);
    // Opens the data set of a collection whose five files are there.
    void open(const CollectionEntry& entry, const DataSetLocation& location);
    void showMessage(int textNumber);
    // The data sets of the folder map, tried on their own so a failure changes nothing.
    static bool dataSetMaps(const std::string& dataFolder);
    // Opens the collection's data set there; false, with nothing open, when it does not map.
    bool openCollectionAt(const DataSetLocation& location);

    PageContext m_context;
    const SettingsFolder& m_settingsFolder;
    CollectionPages& m_navigator;
    SystemEnvironment m_environment;
    LanguageFiles m_languageFiles;
    std::string m_settingsFile;
    CollectionList m_collectionList;
    std::string m_currentName;
    std::optional<int> m_chosenEntry; // the entry of the collection box that counts as chosen
    bool m_collectionOpen = false;
    bool m_collectionPagesShown = false;
    QImage m_picture;
};

} // namespace falbrix
