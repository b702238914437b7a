/*
 * Opens collections from a real folder on disk and checks what CollectionData then shows. A small
 * collection is five files in the data folder; a sharded one adds a folder for each further shard
 * and a text file that lists them. Each test writes a collection, possibly damages it, and calls
 * the fixture's open(), which opens either all of it or nothing. A refusal is read from
 * openFailure(), while the diagnostics stream stays empty in the tests that look at it.
 */
#include "plugin/dataset/collection_data.h"

#include "plugin/dataset/file_system.h"
#include "plugin/dataset/shard_list.h"
#include "tests/support/fifo_feeder.h"
#include "tests/support/sharded_library.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace falbrix {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Members are built in the order declared and destroyed in reverse: the stream exists before the
// CollectionData that is given it, and the data is gone before the temporary folder.
class CollectionDataTest : public ::testing::Test {
protected:
    std::string dataFolder() const { return m_folder.file("data"); }
    // Opens the data folder, all data sets or none.
    int open() {
        // Set again before each opening, also when a collection is still open from an earlier
        // call.
        m_data.setDataFolder(dataFolder());
        return m_data.open();
    }
    std::vector<std::string> folderListing() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder())) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator promises no order. Sorted by bytes, "shard-2" comes before
        // "shards", since the hyphen is smaller than s.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder m_folder;
    std::ostringstream m_diagnostics;
    CollectionData m_data{m_diagnostics};
};

TEST_F(CollectionDataTest, ACollectionThatFitsIsItsDataFolderAsEver) {
    CollectionBuilder(testing::libraryAsOneDataSet()).write(dataFolder());
    EXPECT_EQ(folderListing(), (std::vector<std::string>{"data.idx", "data.re0", "data.re1",
                                                         "data.toc", "data.txt"}));
    ASSERT_EQ(open(), 1);
    ASSERT_EQ(m_data.shardCount(), 1u);
    // With a single data set there is nothing to merge, so below the word list is compared by
    // address, not by content.
    const DataSet& dataSet = m_data.dataSet(0);
    EXPECT_EQ(m_data.countWords(), dataSet.wordIndex().countWords());
    EXPECT_EQ(m_data.wordList().data(), dataSet.txt().view()); // read in place
    EXPECT_EQ(m_data.shards()[0].documentBase, 0u);
    EXPECT_EQ(m_diagnostics.str(), "");
}

TEST_F(CollectionDataTest, OpensEveryShardTheListNamesAndMergesTheirWords) {
    testing::shardedLibrary().write(dataFolder());
    // The first shard's five files lie in the data folder itself. That is why the list names only
    // shard-2 and shard-3 although three shards are opened.
    EXPECT_EQ(folderListing(),
              (std::vector<std::string>{"data.idx", "data.re0", "data.re1", "data.toc", "data.txt",
                                        "shard-2", "shard-3", "shards"}));
    EXPECT_EQ(testing::readFile(dataFolder() + "/shards"), "shard-2 2\nshard-3 2\n");
    ASSERT_EQ(open(), 1);
    ASSERT_EQ(m_data.shardCount(), 3u);
    EXPECT_EQ(m_data.shards().size(), 3u);
    EXPECT_EQ(m_data.shards().documentTitle(15), "Grund");

    // The words of all three, each once and in order: what one data set's data.txt holds.
    const DataSetFiles alone = testing::libraryAsOneDataSet().build();
    EXPECT_EQ(m_data.countWords(),
              WordIndex({}, {alone.txt.data(), alone.txt.size()}, {}).countWords());
    // Compared with the bytes while the collection is open; after close() the word list is empty.
    const ByteView merged = m_data.wordList();
    EXPECT_EQ(std::vector<unsigned char>(merged.data(), merged.data() + merged.size()), alone.txt);
    EXPECT_EQ(m_diagnostics.str(), "");

    EXPECT_EQ(m_data.close(), 1);
    EXPECT_FALSE(m_data.isOpen());
    EXPECT_TRUE(m_data.shards().empty());
    EXPECT_EQ(m_data.wordList().size(), 0u);
}

TEST_F(CollectionDataTest, AShardThatFailsLeavesNothingMapped) {
    testing::shardedLibrary().write(dataFolder());
    const std::string shard3 = dataFolder() + "/shard-3";
    // Each damage is paired with the exact failure it must cause. The symbolic link leads to an
    // intact shard and is refused all the same, and a list that goes from shard-2 to shard-4 fails
    // because the names must follow each other without a gap.
    const std::vector<std::pair<std::function<void()>, std::string>> damages = {
        {[&] { fs::remove(shard3 + "/data.toc"); }, "shard-3/data.toc does not exist"},
        {[&] { fs::remove_all(shard3); }, "shard-3 cannot be opened as a folder"},
        {[&] {
             fs::rename(shard3, m_folder.file("elsewhere"));
             fs::create_directory_symlink(m_folder.file("elsewhere"), shard3);
         },
         "shard-3 cannot be opened as a folder"},
        {[&] { testing::writeFile(dataFolder() + "/shards", "shard-2 2\nshard-4 2\n"); },
         "line 2 of the shard list is not \"shard-3 \" and a count of 0 to 9"},
        {[&] {
             fs::remove(dataFolder() + "/shards");
             fs::create_directory(dataFolder() + "/shards");
         },
         "shards is a folder, not a regular file"},
    };
    for (const auto& [damage, failure] : damages) {
        SCOPED_TRACE(failure);
        // Clears what the last damage left behind, such as a link or a folder named shards.
        // Removing a link does not remove its target, so the folder moved elsewhere has to go
        // separately.
        fs::remove_all(dataFolder());
        fs::remove_all(m_folder.file("elsewhere"));
        testing::shardedLibrary().write(dataFolder());
        ASSERT_EQ(open(), 1); // the failed opening closes what was open
        damage();
        EXPECT_EQ(open(), -1);
        EXPECT_EQ(m_data.openFailure(), failure);
        EXPECT_FALSE(m_data.isOpen());
        EXPECT_EQ(m_data.shardCount(), 0u);
        EXPECT_TRUE(m_data.shards().empty());
    }
    EXPECT_EQ(m_diagnostics.str(), "");
}

TEST_F(CollectionDataTest, AFifoInPlaceOfTheShardListIsRefusedWithoutWaiting) {
    testing::shardedLibrary().write(dataFolder());
    fs::remove(dataFolder() + "/shards");
    // Opening a FIFO for reading normally waits for a writer. The feeder offers a valid list, so
    // only the kind of file can be the reason for refusal, and the zero count below shows that no
    // reader was served.
    const testing::FifoFeeder fifo(dataFolder() + "/shards", "shard-2 2\nshard-3 2\n");
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(m_data.openFailure(), "shards is a FIFO, not a regular file");
    EXPECT_EQ(fifo.readersFed(), 0);
}

TEST_F(CollectionDataTest, AMissingDataFolderIsTold) {
    // No collection was written, so the data folder itself is absent.
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(m_data.openFailure(), "the data folder cannot be opened");
}

} // namespace
} // namespace falbrix
