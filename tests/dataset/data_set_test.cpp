/*
 * Checks how one data set of five files is opened, read and closed. Most tests start from a small
 * set that the fixture writes to a temporary folder, then damage or replace files before calling
 * open(). That call returns 1, or -1 with the reason in openFailure() and nothing left mapped.
 * Files that are present but wrongly empty are also reported on the diagnostics stream, whereas a
 * missing one is not. The remaining tests cover paths and the two helpers for files.
 */
#include "plugin/dataset/data_set.h"

#include "plugin/dataset/file_system.h"
#include "plugin/dataset/writer/data_set_builder.h"
#include "tests/support/fifo_feeder.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace falbrix {
namespace {

using testing::TempFolder;

// The set is written but not opened, so each test can change the files first and choose the path
// it passes. The stream is declared before the data set that is given it, and the folder outlives
// both.
class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataSetBuilder builder;
        const int doc = builder.addDocument("a.pdf", "A");
        builder.addWord(doc, 0, "haus");
        builder.addWord(doc, 1, "hof");
        builder.addFlatChain("Root");
        builder.write(dataFolder());
    }
    std::string dataFolder() const { return m_folder.file("data"); }

    TempFolder m_folder;
    std::ostringstream m_diagnostics;
    DataSet m_dataSet{m_diagnostics};
};

TEST_F(DataSetTest, OpensMixedSeparatorPathAndCountsWords) {
    // The folder path has slashes and the last step a backslash; both forms have to lead to the
    // same folder.
    m_dataSet.setDataFolder(m_folder.path() + "\\data");
    ASSERT_EQ(m_dataSet.open(), 1);
    EXPECT_TRUE(m_dataSet.isOpen());
    EXPECT_EQ(m_dataSet.countWords(), 2u);
    EXPECT_EQ(m_dataSet.wordCount(), 2u);
    EXPECT_TRUE(m_dataSet.wordIndex().findWord("hof").has_value());
    // The number is the place of the document's record in the structure, not its rank among
    // documents: the only document here is 2.
    EXPECT_EQ(m_dataSet.structure().documentTitle(2), "A");
    EXPECT_EQ(m_diagnostics.str(), "");
    EXPECT_EQ(m_dataSet.close(), 1);
    EXPECT_FALSE(m_dataSet.isOpen());
    EXPECT_FALSE(m_dataSet.re0().isMapped());
}

TEST_F(DataSetTest, EachMissingFileFailsWithoutMappingAnything) {
    for (const char* extension : DataSet::kExtensions) {
        SCOPED_TRACE(extension);
        const std::string path = dataFolder() + "/data." + extension;
        // Moved aside instead of deleted, so that exactly one file is missing in each round; the
        // rename at the end of the loop puts it back.
        std::filesystem::rename(path, path + ".away");
        m_dataSet.setDataFolder(dataFolder());
        EXPECT_EQ(m_dataSet.open(), -1);
        EXPECT_EQ(m_dataSet.openFailure(), std::string("data.") + extension + " does not exist");
        EXPECT_FALSE(m_dataSet.isOpen());
        // Two of the files are looked at in every round, whichever one is missing, so a file
        // mapped before the failure was found would show.
        EXPECT_FALSE(m_dataSet.idx().isMapped());
        EXPECT_FALSE(m_dataSet.re0().isMapped());
        std::filesystem::rename(path + ".away", path);
    }
    EXPECT_EQ(m_diagnostics.str(), ""); // a missing file is not a mapping failure
}

TEST_F(DataSetTest, EmptyFileIsAFileMapErrorAndReleasesTheOthers) {
    testing::writeFile(dataFolder() + "/data.txt", "");
    m_dataSet.setDataFolder(dataFolder());
    EXPECT_EQ(m_dataSet.open(), -1);
    // Only data.txt is empty here while the rest of the word index has content, which counts as
    // damage; the next test shows the case that is allowed.
    EXPECT_EQ(m_diagnostics.str(), "filemap error " + dataFolder() + "/data.txt\n");
    EXPECT_FALSE(m_dataSet.idx().isMapped());
    EXPECT_FALSE(m_dataSet.isOpen());
}

TEST(DataSet, AnEmptyWordIndexOpensAsACollectionWithoutWords) {
    TempFolder folder;
    DataSetBuilder builder;
    // A document of three pages without a single word, as with a scan: the structure files have
    // content, the word index has none.
    builder.addDocument("scan.pdf", "Scan", 3);
    builder.addFlatChain("Scans");
    builder.write(folder.file("data"));
    // Makes sure the writer really left all three files empty, or the opening below would test
    // something else.
    for (const char* extension : {"idx", "txt", "re1"})
        ASSERT_EQ(std::filesystem::file_size(folder.file("data/data.") + extension), 0u);
    std::ostringstream diagnostics;
    DataSet dataSet(diagnostics);
    dataSet.setDataFolder(folder.file("data"));
    // mmap accepts no length of zero, so such files cannot simply be mapped like the others, and
    // the opening must still count as a success.
    ASSERT_EQ(dataSet.open(), 1) << dataSet.openFailure();
    EXPECT_EQ(dataSet.countWords(), 0u);
    EXPECT_EQ(dataSet.wordIndex().findWord("scan"), std::nullopt);
    EXPECT_EQ(dataSet.structure().documentTitle(2), "Scan");
    EXPECT_EQ(diagnostics.str(), "");
    EXPECT_EQ(dataSet.close(), 1);
    EXPECT_FALSE(dataSet.idx().isMapped());
}

// Only the word index as a whole may be empty: an empty structure file, or one file of the word
// index empty beside the others, is damage.
TEST_F(DataSetTest, AnEmptyStructureFileOrPartOfTheWordIndexIsRefused) {
    // data.txt is left out because the fixture test above already empties it.
    for (const char* extension : {"re0", "toc", "re1", "idx"}) {
        SCOPED_TRACE(extension);
        TempFolder folder;
        // A fresh copy for each round keeps the damage to one file and leaves the fixture's own
        // set as it was.
        std::filesystem::copy(dataFolder(), folder.file("data"));
        testing::writeFile(folder.file("data/data.") + extension, "");
        std::ostringstream diagnostics;
        DataSet dataSet(diagnostics);
        dataSet.setDataFolder(folder.file("data"));
        EXPECT_EQ(dataSet.open(), -1);
        // The failure is told twice: openFailure() names the file and the cause, the stream gives
        // the full path.
        EXPECT_EQ(dataSet.openFailure(), std::string("data.") + extension + " is empty");
        EXPECT_EQ(diagnostics.str(),
                  "filemap error " + folder.file("data/data.") + extension + "\n");
        EXPECT_FALSE(dataSet.idx().isMapped());
    }
}

TEST_F(DataSetTest, FolderInPlaceOfAFileDoesNotCountAsExisting) {
    std::filesystem::remove(dataFolder() + "/data.toc");
    // The name exists but is a folder, so the message differs from that for a missing file, and
    // fileExists() still says no.
    std::filesystem::create_directory(dataFolder() + "/data.toc");
    m_dataSet.setDataFolder(dataFolder());
    EXPECT_EQ(m_dataSet.open(), -1);
    EXPECT_EQ(m_dataSet.openFailure(), "data.toc is a folder, not a regular file");
    EXPECT_FALSE(fileExists(dataFolder() + "/data.toc"));
}

TEST_F(DataSetTest, AFifoInPlaceOfAFileIsRefusedWithoutWaitingForAWriter) {
    std::filesystem::remove(dataFolder() + "/data.re1");
    // The feeder stands ready to write 400 bytes to whoever opens the FIFO. That none is served
    // shows the file was refused by its kind before anything was read.
    const testing::FifoFeeder fifo(dataFolder() + "/data.re1", std::string(400, '\1'));
    m_dataSet.setDataFolder(dataFolder());
    EXPECT_EQ(m_dataSet.open(), -1);
    EXPECT_EQ(m_dataSet.openFailure(), "data.re1 is a FIFO, not a regular file");
    EXPECT_FALSE(m_dataSet.idx().isMapped());
    EXPECT_EQ(fifo.readersFed(), 0);
}

TEST_F(DataSetTest, WritesToTheViewNeverReachTheFile) {
    m_dataSet.setDataFolder(dataFolder());
    ASSERT_EQ(m_dataSet.open(), 1);
    const std::string before = testing::readFile(dataFolder() + "/data.re0");
    // A copy of the StructureFile still refers to the mapped bytes, so it must not be used after
    // close(). It is not const because setTextMode writes through it.
    StructureFile structure = m_dataSet.structure();
    structure.setTextMode(2, 1);
    // The change is visible in memory, so the unchanged file below cannot be explained by a write
    // that was simply ignored.
    EXPECT_EQ(structure.structureRecord(2)->textMode, 1);
    m_dataSet.close();
    EXPECT_EQ(testing::readFile(dataFolder() + "/data.re0"), before);
    // A fresh opening starts from the file's value again.
    ASSERT_EQ(m_dataSet.open(), 1);
    EXPECT_EQ(m_dataSet.structure().structureRecord(2)->textMode, 0);
}

TEST_F(DataSetTest, OpeningASecondCollectionClosesTheFirst) {
    TempFolder other;
    DataSetBuilder builder;
    const int doc = builder.addDocument("b.pdf", "B");
    builder.addWord(doc, 0, "garten");
    builder.addFlatChain("Other");
    builder.write(other.file("data"));

    m_dataSet.setDataFolder(dataFolder());
    ASSERT_EQ(m_dataSet.open(), 1);
    // There is no close() in between: the second open() has to release the first set itself.
    // Finding garten but not haus shows that nothing of the old index is left.
    m_dataSet.setDataFolder(other.file("data"));
    ASSERT_EQ(m_dataSet.open(), 1);
    // Called for its effect; the count is then read through wordCount().
    m_dataSet.countWords();
    EXPECT_EQ(m_dataSet.wordCount(), 1u);
    EXPECT_TRUE(m_dataSet.wordIndex().findWord("garten").has_value());
    EXPECT_FALSE(m_dataSet.wordIndex().findWord("haus").has_value());
}

TEST_F(DataSetTest, ClosingWhenNothingIsOpenDoesNothing) {
    // Closing without an open set still reports success. The word index and the structure can be
    // asked as well: they answer with no record and a start of 0.
    EXPECT_EQ(m_dataSet.close(), 1);
    EXPECT_EQ(m_diagnostics.str(), "");
    EXPECT_EQ(m_dataSet.wordIndex().record(0), std::nullopt);
    EXPECT_EQ(m_dataSet.structure().collectionStart(), 0u);
}

TEST(DataSet, OpensAFolderWhoseNameLeavesAscii) {
    TempFolder folder;
    DataSetBuilder builder;
    builder.addWord(builder.addDocument("a.pdf", "A"), 0, "haus");
    // The ü is two bytes in UTF-8 on disk and the single byte 0xFC in the path given to the data
    // set, so the opening has to convert it. The literals are split because the c that follows is
    // a hex digit and would be taken into the escape.
    builder.write(folder.file("B\xC3\xBC"
                              "cher/data")); // UTF-8 on disk
    std::ostringstream diagnostics;
    DataSet dataSet(diagnostics);
    dataSet.setDataFolder(folder.path() + "/B\xFC"
                                          "cher/data"); // Windows-1252 inside
    EXPECT_EQ(dataSet.open(), 1);
    EXPECT_TRUE(fileExists(folder.path() + "/B\xFC"
                                           "cher/data/data.idx"));
}

TEST(FileExists, TellsReadableFilesFromEverythingElse) {
    TempFolder folder;
    testing::writeFile(folder.file("present"), "x");
    EXPECT_TRUE(fileExists(folder.file("present")));
    EXPECT_FALSE(fileExists(folder.file("absent")));
    EXPECT_FALSE(fileExists(folder.path()));
    // Only the backslashes change; the drive letter stays as it is.
    EXPECT_EQ(nativePath("C:\\coll\\data/data.idx"), "C:/coll/data/data.idx");
}

} // namespace
} // namespace falbrix
