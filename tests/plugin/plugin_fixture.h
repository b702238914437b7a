// A fresh plug-in state and a fresh fake viewer for each test, with PDF files that exist on disk
// (the plug-in checks that a file opens before it asks the viewer).
#pragma once

#include "plugin/viewer/page_context.h"
#include "plugin/viewer/plugin.h"
#include "tests/plugin/fake_viewer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace falbrix::testing {

class PluginTest : public ::testing::Test {
protected:
    PluginTest() { Plugin::reload(); }
    ~PluginTest() override { Plugin::reload(); }

    // A file of the collection folder that the viewer reads as file.
    std::string addPdf(const std::string& name, FakeFile file = {}) {
        const std::string path = m_folder.file(name);
        writeFile(path, "%PDF-1.4\n");
        m_viewer.addFile(path, std::move(file));
        return path;
    }
    // Loads the plug-in; the test fails at once when the viewer would refuse it.
    void loadPlugin() { ASSERT_EQ(m_viewer.load(), ""); }
    Plugin& plugin() { return Plugin::live(); }
    const std::string& folder() const { return m_folder.path(); }
    // What a navigator hands its pages: the live plug-in's collection, language and documents;
    // the page that tells it came to the front last is written down.
    PageContext pageContext() {
        return {plugin().collection, plugin().language, plugin().documents, m_activations};
    }
    const DialogWindow* lastActivatedPage() const { return m_activations.last; }
    void forgetLastActivatedPage() { m_activations.last = nullptr; }

    FakeViewer m_viewer;

private:
    struct Activations : PageActivation {
        void pageActivated(const DialogWindow* page) override { last = page; }
        const DialogWindow* last = nullptr;
    };

    TempFolder m_folder;
    Activations m_activations;
};

// A page whose words are the blank-separated pieces of text, each followed by a space.
inline std::vector<FakeWord> wordsOf(const std::string& text) {
    std::vector<FakeWord> words;
    std::string piece;
    for (const char c : text + " ") {
        if (c != ' ') {
            piece += c;
        } else if (!piece.empty()) {
            words.push_back({piece, FALBRIX_WORD_FOLLOWED_BY_SPACE});
            piece.clear();
        }
    }
    return words;
}

} // namespace falbrix::testing
