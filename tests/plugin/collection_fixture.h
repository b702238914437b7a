// A settings folder of its own for each test, holding the shipped language files, a collection
// list and collections written by the data set writer. The plug-in is loaded inside it, so it
// becomes the plug-in's settings folder, as it does for a user who starts the viewer there.
#pragma once

#include "plugin/dataset/writer/data_set_builder.h"
#include "tests/plugin/plugin_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace falbrix::testing {

struct CollectionSection {
    std::string name; // Windows-1252
    std::string path;
    bool lastActive = false;
};

class CollectionsTest : public PluginTest {
protected:
    CollectionsTest() {
        for (const char* file : {"Falbrix.ini", "de.ini", "en.ini"}) {
            std::filesystem::copy_file(std::string(FALBRIX_LANG_DIR) + file, m_settings.file(file));
        }
    }

    // The settings folder's path as the plug-in forms it.
    std::string settingsFolder() const { return m_settings.path() + "/"; }
    std::string settingsFile(const std::string& name) const { return m_settings.file(name); }

    // A collection of two documents below the test's folder, their PDF files known to the
    // viewer. The data set files named in leftOut are not written; those in empty are empty
    // (they exist, but cannot be mapped).
    std::string writeCollection(const std::string& folderName,
                                const std::vector<std::string>& leftOut = {},
                                const std::vector<std::string>& empty = {}) {
        const std::string collection = folder() + "/" + folderName;
        DataSetBuilder builder;
        const int alpha = builder.addDocument("alpha.pdf", "Alpha", 2);
        const int beta = builder.addDocument("beta.pdf", "Beta", 1);
        builder.addWord(alpha, 0, "Hafen");
        builder.addWord(alpha, 1, "Garten");
        builder.addWord(beta, 0, "Hafen");
        builder.addFlatChain(folderName);
        builder.write(collection + "/data");
        for (const std::string& name : leftOut) {
            std::filesystem::remove(collection + "/data/" + name);
        }
        for (const std::string& name : empty) {
            writeFile(collection + "/data/" + name, "");
        }
        addPdf(folderName + "/alpha.pdf", FakeFile{2, {}, true});
        addPdf(folderName + "/beta.pdf");
        return collection;
    }

    void writeCollectionList(const std::vector<CollectionSection>& sections) {
        std::string text;
        for (const CollectionSection& section : sections) {
            text += "[" + section.name + "]\r\nPath=" + section.path + "\r\n";
            if (section.lastActive) {
                text += "LastActive=1\r\n";
            }
        }
        writeFile(settingsFile("Falbrix2.ini"), text);
    }

    // Loads the plug-in with the settings folder as its working directory.
    void loadPluginInSettingsFolder() {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(m_settings.path());
        loadPlugin();
        std::filesystem::current_path(previous);
        ASSERT_EQ(plugin().settingsFolder.path, settingsFolder());
    }

private:
    TempFolder m_settings;
};

} // namespace falbrix::testing
