// Making collections without a terminal, for the plug-in's menu item and the settings page:
// the new collection window, then the indexing run with its progress window while the viewer
// and the navigator go on working, and at its end the collection listed in the per-user
// settings folder and opened in the navigator. One run at a time.
#pragma once

#include "plugin/settings/collection_list.h"
#include "plugin/settings/ui/indexing_window.h"
#include "plugin/viewer/collection_maker.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace falbrix {

class Plugin;

class CollectionMakerWindow : public CollectionMaker {
public:
    explicit CollectionMakerWindow(Plugin& plugin);
    ~CollectionMakerWindow() override;

    void start() override;
    bool indexAgain(const CollectionEntry& entry, const std::string& title,
                    bool outlineKeywords) override;

    // The run going, or nullptr.
    IndexingWindow* running() const { return m_run.get(); }

private:
    // What a run is for, and what follows when it ends.
    struct Job {
        CollectionEntry entry; // as the collection list names it
        bool isNew = false;
        std::filesystem::path listFolder; // a new one's: where it is listed
        std::string languageCode;         // a new one's language at start
    };

    void begin(IndexRequest request, std::unique_ptr<StagedChange> listEntry, Job job);
    void finish();
    // Where the language files of a new collection's folder come from: the shipped ones, or,
    // where none are found, those the navigator runs with.
    std::filesystem::path languageSource() const;
    // Puts the language files and the start-up language into a new collection's list folder.
    void prepareListFolder(const Job& job);
    void open(const CollectionEntry& entry);
    void tell(const QString& text);
    QWidget* viewerWindow();

    Plugin& m_plugin;
    std::unique_ptr<IndexingWindow> m_run;
    Job m_job;
};

// Makes the new collection item of every start of the plug-in (the live instance's and those of
// later reloads) show this window.
void installCollectionMakerWindow();

} // namespace falbrix
