// The demo collection as the build leaves it: a sound data set, keywords on their pages, and
// a settings folder the navigator opens by itself.
#include "tests/indexer/indexed_collection.h"

#include "common/text/codepage.h"
#include "indexer/index_words.h"
#include "indexer/pdf_reader.h"
#include "plugin/dataset/file_system.h"
#include "plugin/settings/ini_file.h"
#include "tests/support/temp_folder.h"
#include "tools/index/data_set_check.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace falbrix::testing {
namespace {

namespace fs = std::filesystem;

// Both folders come from the build as macros. The paths are UTF-8, so they are converted where the
// plugin's code expects Windows-1252.
const std::string kCollection = FALBRIX_DEMO_COLLECTION;
const std::string kSettings = FALBRIX_DEMO_SETTINGS;

TEST(Demo, TheDataSetIsSound) {
    DataSet dataSet;
    // The folder is handed over in Windows-1252, while the PDF names found in the data set go the
    // other way, back to UTF-8, before a file is opened.
    dataSet.setDataFolder(utf8ToCp1252(kCollection) + "/data");
    ASSERT_EQ(dataSet.open(), 1) << dataSet.openFailure();
    const FaultReport report =
        checkDataSet(DataSetBytes::of(dataSet), [](const std::string& name, std::string& whyNot) {
            // The real PDFs are opened for their page counts, so page entries and codes are held
            // against the documents themselves. If a PDF cannot be opened, whyNot carries the
            // reason into the report.
            const auto reader = PdfReader::open(kCollection + "/" + cp1252ToUtf8(name), whyNot);
            return reader ? std::optional<int>(reader->pageCount()) : std::nullopt;
        });
    EXPECT_TRUE(report.empty()) << ::testing::PrintToString(report.lines());
}

TEST(Demo, SixDocumentsInTwoGroupsWithOutlinesAndRegisters) {
    const IndexedCollection collection(kCollection);
    int groups = 0;
    int documents = 0;
    for (const ChainRecord& entry : collection.collectionChain()) {
        // Groups are the entries at level 2. They are counted before the test for target 0, which
        // skips the headings because they name no document.
        groups += entry.record.level == 2;
        if (entry.record.target == 0) {
            continue;
        }
        ++documents;
        int pageEntries = 0;
        int keywords = 0;
        for (const ChainRecord& record : collection.documentChain(entry.record.target)) {
            pageEntries += record.record.isPageEntry();
            keywords += record.record.isKeywordEntry();
        }
        EXPECT_GE(pageEntries, 6) << entry.text;
        EXPECT_GE(keywords, 5) << entry.text;
    }
    EXPECT_EQ(groups, 2);
    EXPECT_EQ(documents, 6);
    // Words shared across documents and languages; umlauts and sharp s spelled out.
    EXPECT_EQ(collection.pagesFound("norderwik").size(), 6u);
    EXPECT_GE(collection.pagesFound("hafen").size(), 2u);
    EXPECT_GE(collection.pagesFound("harbour").size(), 3u);
    for (const char* word : {"gemuese", "strasse", "gruss", "aepfel", "fuss"}) {
        EXPECT_FALSE(collection.pagesFound(word).empty()) << word;
    }
}

// Each keyword line opens a page on which its first word stands.
TEST(Demo, KeywordsPointAtPagesThatHoldThem) {
    const IndexedCollection collection(kCollection);
    int checked = 0;
    for (const ChainRecord& entry : collection.collectionChain()) {
        if (entry.record.target == 0) {
            continue;
        }
        for (const ChainRecord& record : collection.documentChain(entry.record.target)) {
            // Level 2 holds the register headings, which open no page by a word of their own; the
            // keywords begin at level 3.
            if (!record.record.isKeywordEntry() || record.record.level < 3) {
                continue;
            }
            // Without a space, find returns npos and substr keeps the whole text.
            const std::string firstPiece = record.text.substr(0, record.text.find(' '));
            const std::vector<std::string> words = indexWords(utf8ToCp1252(firstPiece));
            // Stops the test unless the piece gives exactly one word, as front() below needs one
            // and a second would go unchecked.
            ASSERT_EQ(words.size(), 1u) << record.text;
            const auto found = collection.pagesFound(words.front() + "*");
            const auto pages = found.find(entry.record.target);
            // A keyword's target counts pages from 1 and the search result from 0, so a keyword on
            // page 4 must be found under 3. The test for end() comes first because the iterator
            // may not be read otherwise.
            EXPECT_TRUE(pages != found.end() && pages->second.count(record.record.target - 1u))
                << record.text << " on page " << record.record.target;
            ++checked;
        }
    }
    // Keeps the test from passing when the loops find few or no keywords to check.
    EXPECT_GT(checked, 40);
}

TEST(Demo, TheSettingsFolderListsTheOneCollectionWithItsPictureAndLanguages) {
    const IniFile list = IniFile::load(kSettings + "/Falbrix2.ini");
    ASSERT_EQ(list.sectionNames(), std::vector<std::string>{"Falbrix Demo"});
    // The path is compared as written by the build, without conversion, so it must match to the
    // byte.
    EXPECT_EQ(list.value("Falbrix Demo", "Path"), kCollection);
    EXPECT_TRUE(fileExists(kSettings + "/Falbrix_Demo.jpg"));
    EXPECT_NE(IniFile::load(kSettings + "/Falbrix.ini").value("Language", "Country"), "");
    int languages = 0;
    for (const auto& entry : fs::directory_iterator(kSettings)) {
        const std::string name = entry.path().filename().string();
        const std::string code = name.substr(0, name.find('.'));
        // A language file is known by its content: a section named like the file up to the first
        // dot, with a StringCount. Other entries of the folder, such as the picture, add nothing
        // to the count.
        languages += !IniFile::load(entry.path().string()).value(code, "StringCount").empty();
    }
    EXPECT_GE(languages, 2);
}

} // namespace
} // namespace falbrix::testing
