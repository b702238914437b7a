/*
 * Writes collection list texts to a file, reads them with readCollectionList and checks the
 * entries, the mark and the group selection, then tries checkDataSetFiles on folders with and
 * without the data files. The fixture's read() fills the same list and selection each time, so
 * within one test a reading starts from what the reading before left. Some tests rest on that: a
 * mark and its group selection outlive a reading that marks nothing, while the entries are
 * replaced.
 */
#include "plugin/settings/collection_list.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

using testing::TempFolder;

class CollectionListTest : public ::testing::Test {
protected:
    // Reads a collection list file holding text into m_list.
    void read(std::string_view text) {
        readCollectionList(m_folder.write("Falbrix2.ini", text), m_list, m_groupSelection);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const CollectionEntry& entry : m_list.entries) {
            result.push_back(entry.name);
        }
        return result;
    }

    TempFolder m_folder;
    CollectionList m_list;
    // Starts with a text that no file here holds, so a test can tell a selection left alone from
    // one set to empty.
    std::string m_groupSelection = "previous";
};

// The second section alone has LastActive=1, so the group selection is its 0011 and not the 101 of
// the first. A section without Path is still listed, with an empty path.
TEST_F(CollectionListTest, ReadsTheSectionsInFileOrder) {
    // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
    // and the c of "cher" is one.
    read("[Handb\xFC"
         "cher 2024]\nPath=/srv/coll/hb/\nChecks=101\n"
         "[Normen]\npath = D:\\Coll\\\nLastActive=1\nChecks=0011\nOther=x\n"
         "[Ohne Pfad]\nLastActive=0\n");
    EXPECT_EQ(m_list.count, 3);
    EXPECT_EQ(names(), (std::vector<std::string>{"Handb\xFC"
                                                 "cher 2024",
                                                 "Normen", "Ohne Pfad"}));
    EXPECT_EQ(m_list.entries[0].path, "/srv/coll/hb/") << "the path as read";
    EXPECT_EQ(m_list.entries[1].path, "D:\\Coll\\");
    EXPECT_EQ(m_list.entries[2].path, "");
    EXPECT_EQ(m_list.markedIndex, 1);
    EXPECT_EQ(m_list.markedName, "Normen");
    EXPECT_EQ(m_list.selectedIndex(), 1);
    EXPECT_EQ(m_groupSelection, "0011");
}

// A list saved on Windows by an editor that ends lines at CR alone is read line by line.
TEST_F(CollectionListTest, ReadsAListWhoseLinesEndAtCarriageReturns) {
    read("[Handb\xFC"
         "cher]\rPath=/srv/hb\r[Normen]\rPath=D:\\Coll\rLastActive=1\rChecks=01\r");
    EXPECT_EQ(names(), (std::vector<std::string>{"Handb\xFC"
                                                 "cher",
                                                 "Normen"}));
    EXPECT_EQ(m_list.entries[0].path, "/srv/hb");
    EXPECT_EQ(m_list.entries[1].path, "D:\\Coll");
    EXPECT_EQ(m_list.markedIndex, 1);
    EXPECT_EQ(m_groupSelection, "01");
}

// The number that leads the value decides: 1abc and 01 read as 1, 11 as eleven and the word one as
// 0. Quotes around the value are dropped first, so a quoted 1 marks too.
TEST_F(CollectionListTest, LastActiveMarksOnlyWhenItReadsOne) {
    struct Case {
        const char* value;
        bool marks;
    };
    const Case cases[] = {{"1", true},    {" 1", true},  {"1abc", true}, {"01", true},
                          {"+1", true},   {"2", false},  {"0", false},   {"", false},
                          {"one", false}, {"-1", false}, {"11", false},  {"\"1\"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A mark outlives a reading without one, so without this reset the value 2, tried after
        // +1, would still show index 1.
        m_list = CollectionList();
        m_groupSelection = "previous";
        read(std::string("[A]\nPath=/a\n[B]\nLastActive=") + c.value + "\nChecks=01\n");
        EXPECT_EQ(m_list.markedIndex, c.marks ? 1 : -1);
        EXPECT_EQ(m_groupSelection, c.marks ? "01" : "previous");
    }
}

// The unmarked lists are read first because a mark, once read, would stay for the readings after
// it. With more than one entry the mark decides.
TEST_F(CollectionListTest, SelectionRule) {
    read("");
    EXPECT_EQ(m_list.count, 0);
    EXPECT_EQ(m_list.selectedIndex(), std::nullopt) << "nothing to select";

    read("[Only]\nPath=/a\n");
    EXPECT_EQ(m_list.count, 1);
    EXPECT_EQ(m_list.markedIndex, -1);
    EXPECT_EQ(m_list.selectedIndex(), 0) << "the only entry, marked or not";
    EXPECT_EQ(m_groupSelection, "previous");

    read("[A]\n[B]\n");
    EXPECT_EQ(m_list.selectedIndex(), std::nullopt) << "two entries, none marked";

    read("[A]\nLastActive=1\nChecks=1\n[B]\nLastActive=1\nChecks=01\n[C]\n");
    EXPECT_EQ(m_list.markedIndex, 1) << "the later mark wins";
    EXPECT_EQ(m_list.markedName, "B");
    EXPECT_EQ(m_groupSelection, "01");
    EXPECT_EQ(m_list.selectedIndex(), 1);
}

// Index and name are kept as they were read and not matched against the new list: after the second
// reading the name is still C, which is no longer listed, while index 2 now selects Z.
TEST_F(CollectionListTest, AReadingWithoutAMarkKeepsThePreviousOne) {
    read("[A]\n[B]\n[C]\nLastActive=1\nChecks=110\n");
    ASSERT_EQ(m_list.markedIndex, 2);

    read("[X]\n[Y]\n[Z]\n[W]\n");
    EXPECT_EQ(m_list.count, 4);
    EXPECT_EQ(m_list.markedIndex, 2);
    EXPECT_EQ(m_list.markedName, "C");
    EXPECT_EQ(m_list.selectedIndex(), 2);
    EXPECT_EQ(m_groupSelection, "110");

    read("[X]\n[Y]\n");
    EXPECT_EQ(m_list.markedIndex, 2);
    EXPECT_EQ(m_list.selectedIndex(), std::nullopt) << "the kept mark lies beyond the list";
}

// The mark alone replaces the selection: a missing Checks reads as empty, and that empty text
// overwrites "previous".
TEST_F(CollectionListTest, MarkedSectionWithoutChecksClearsTheGroupSelection) {
    read("[A]\nLastActive=1\n");
    EXPECT_EQ(m_groupSelection, "");
}

TEST_F(CollectionListTest, BadFilesGiveAnEmptyList) {
    m_list.entries.push_back(CollectionEntry{"stale", "/x"});
    readCollectionList(m_folder.file("missing.ini"), m_list, m_groupSelection);
    EXPECT_EQ(m_list.count, 0);
    EXPECT_TRUE(m_list.entries.empty()) << "the entries are emptied first";

    readCollectionList(m_folder.makeFolder("folder.ini"), m_list, m_groupSelection);
    EXPECT_EQ(m_list.count, 0);

    read("k=v\n; no section\n");
    EXPECT_EQ(m_list.count, 0);
    EXPECT_EQ(m_groupSelection, "previous");
}

// Values and the list of names are cut as for a buffer of 4096 bytes with one kept for the final
// NUL. "First" takes 6 bytes with its own NUL and the long name needs one for its NUL, which
// leaves 4095 - 6 - 1 = 4088 letters. Its keys are then looked up under the cut name, so
// LastActive is not found either.
TEST_F(CollectionListTest, LongValuesAndNamesAreCut) {
    const std::string longPath(5000, 'p');
    const std::string longChecks(5000, '1');
    read("[A]\nPath=" + longPath + "\nLastActive=1\nChecks=" + longChecks + "\n");
    ASSERT_EQ(m_list.count, 1);
    EXPECT_EQ(m_list.entries[0].path, std::string(4095, 'p'));
    EXPECT_EQ(m_groupSelection, std::string(4095, '1'));

    const std::string longName(5000, 'n');
    read("[First]\nPath=/f\n[" + longName + "]\nPath=/n\nLastActive=1\n[Beyond]\n");
    ASSERT_EQ(m_list.count, 2) << "sections beyond the 4096 bytes are not listed";
    EXPECT_EQ(m_list.entries[1].name, std::string(4095 - 6 - 1, 'n'));
    EXPECT_EQ(m_list.entries[1].path, "") << "a cut name finds none of its keys";
    EXPECT_EQ(m_list.markedIndex, 0) << "the mark of the first reading stays";
}

TEST_F(CollectionListTest, BinaryJunkGivesSomeListWithoutHarm) {
    std::string junk;
    for (int i = 0; i < 20000; ++i) {
        // 7919 is odd, so each full run of 256 bytes holds every byte value once, with NUL,
        // brackets and both line end characters among them.
        junk += static_cast<char>((i * 7919) % 256);
    }
    read(junk + "\n[After]\nPath=/after\n");
    ASSERT_GE(m_list.count, 1);
    EXPECT_EQ(m_list.entries.back().name, "After");
    EXPECT_EQ(m_list.entries.back().path, "/after");
}

// One trailing slash or backslash is taken off and no more, so coll// becomes coll/. The data
// folder is joined with a backslash even under a path with slashes, and the files are still found
// there.
TEST(CheckDataSetFiles, DerivesTheFoldersAndTestsAllFiveFiles) {
    TempFolder folder;
    const std::string coll = folder.file("coll");
    for (const char* name : {"data.idx", "data.re0", "data.re1", "data.toc", "data.txt"}) {
        folder.write(std::string("coll/data/") + name, "x");
    }
    struct Case {
        std::string path;
        std::string collectionFolder;
        bool present;
    };
    const Case cases[] = {
        {coll, coll, true},
        {coll + "/", coll, true},
        {coll + "\\", coll, true},
        {coll + "//", coll + "/", true},
        {folder.file("other/"), folder.file("other"), false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        DataSetLocation location;
        EXPECT_EQ(checkDataSetFiles(c.path, location), c.present);
        EXPECT_EQ(location.collectionFolder, c.collectionFolder);
        EXPECT_EQ(location.dataFolder, c.collectionFolder + "\\data");
    }
}

TEST(CheckDataSetFiles, WindowsPathGivesMixedSeparators) {
    DataSetLocation location;
    EXPECT_FALSE(checkDataSetFiles("D:\\Coll\\", location));
    EXPECT_EQ(location.collectionFolder, "D:\\Coll");
    EXPECT_EQ(location.dataFolder, "D:\\Coll\\data");
}

TEST(CheckDataSetFiles, FourOfFiveFilesAreNoSuccessButSetTheFolders) {
    const char* const names[] = {"data.idx", "data.re0", "data.re1", "data.toc", "data.txt"};
    for (const char* missing : names) {
        SCOPED_TRACE(missing);
        TempFolder folder;
        for (const char* name : names) {
            // Compares pointers, not texts, which works because both come from the same array.
            if (name != missing) {
                folder.write(std::string("data/") + name, "x");
            }
        }
        folder.makeFolder(std::string("data/") + missing); // a folder is no file
        // Old values show that the data folder is set anew although the check fails.
        DataSetLocation location{"old", "old\\data"};
        EXPECT_FALSE(checkDataSetFiles(folder.path() + "/", location));
        EXPECT_EQ(location.dataFolder, folder.path() + "\\data");
    }
}

} // namespace
} // namespace falbrix
