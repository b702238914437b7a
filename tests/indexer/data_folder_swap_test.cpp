// Putting a new data set in place: the exchange, and the two renames where the file system has
// no exchange, each step failing in turn.
#include "indexer/data_folder_swap.h"

#include "indexer/ini_writer.h"
#include "tests/support/sharded_library.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace falbrix {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

CollectionFiles filesHolding(const std::string& word) {
    DataSetBuilder builder;
    builder.addWord(builder.addDocument("a.pdf", "A", 1), 0, word);
    builder.addFlatChain("Root");
    return CollectionBuilder(builder).build();
}

std::string wordList(const TempFolder& collection) {
    return testing::readFile(collection.file("data/data.txt"));
}

// The file system's moves, except that the exchange is refused as a file system without it
// refuses it, and the rename numbered failingRename (from 1) fails.
class NoExchange : public FolderMoves {
public:
    explicit NoExchange(int failingRename = 0) : m_failingRename(failingRename) {}
    bool exchange(const fs::path&, const fs::path&) const override {
        errno = EINVAL;
        return false;
    }
    bool rename(const fs::path& from, const fs::path& to) const override {
        if (++m_renames == m_failingRename) {
            errno = EIO;
            return false;
        }
        return FolderMoves::rename(from, to);
    }

private:
    int m_failingRename;
    mutable int m_renames = 0;
};

TEST(DataFolderSwap, ExchangesTheDataFolderAndLeavesNothingBeside) {
    TempFolder collection;
    EXPECT_EQ(replaceDataFolder(filesHolding("alt"), collection.path()), "");
    const std::string old = wordList(collection);
    EXPECT_EQ(replaceDataFolder(filesHolding("neu"), collection.path()), "");
    EXPECT_NE(wordList(collection), old);
    EXPECT_EQ(testing::entryNames(collection.path()), std::vector<std::string>{"data"});
}

// A file beside the five belongs to its data set: a later data set without it leaves none.
TEST(DataFolderSwap, FilesBesideTheFiveComeAndGoWithTheirDataSet) {
    TempFolder collection;
    replaceDataFolder(filesHolding("alt"), collection.path(), FolderMoves(), nullptr,
                      {{"sources.manifest", "made from alt"}});
    EXPECT_EQ(testing::readFile(collection.file("data/sources.manifest")), "made from alt");
    replaceDataFolder(filesHolding("neu"), collection.path());
    EXPECT_FALSE(fs::exists(collection.file("data/sources.manifest")));
    EXPECT_TRUE(fs::exists(collection.file("data/data.idx")));
}

TEST(DataFolderSwap, AllShardsOfACollectionComeAndGoWithTheDataFolder) {
    TempFolder collection;
    const CollectionFiles sharded = testing::shardedLibrary().build();
    ASSERT_EQ(sharded.dataSets.size(), 3u);
    replaceDataFolder(filesHolding("alt"), collection.path());
    EXPECT_EQ(replaceDataFolder(sharded, collection.path()), "");
    EXPECT_EQ(testing::readFile(collection.file("data/shards")), "shard-2 2\nshard-3 2\n");
    const std::string shard3 = testing::readFile(collection.file("data/shard-3/data.re0"));
    EXPECT_EQ(std::vector<unsigned char>(shard3.begin(), shard3.end()), sharded.dataSets[2].re0);
    const std::string words = wordList(collection);
    EXPECT_EQ(std::vector<unsigned char>(words.begin(), words.end()), sharded.dataSets[0].txt);
    EXPECT_EQ(testing::entryNames(collection.path()), std::vector<std::string>{"data"});

    // Whichever rename fails, the shards stay with their data folder.
    EXPECT_THROW(replaceDataFolder(filesHolding("neu"), collection.path(), NoExchange(2)),
                 std::runtime_error);
    EXPECT_TRUE(fs::exists(collection.file("data/shard-3/data.re0")));
    // A collection that fits again leaves nothing of the shards.
    replaceDataFolder(filesHolding("neu"), collection.path());
    EXPECT_FALSE(fs::exists(collection.file("data/shards")));
    EXPECT_FALSE(fs::exists(collection.file("data/shard-2")));
    EXPECT_EQ(testing::entryNames(collection.path()), std::vector<std::string>{"data"});
}

TEST(DataFolderSwap, WithoutTheExchangeTwoRenamesPutTheNewSetInPlace) {
    TempFolder collection;
    replaceDataFolder(filesHolding("alt"), collection.path());
    const std::string old = wordList(collection);
    EXPECT_EQ(replaceDataFolder(filesHolding("neu"), collection.path(), NoExchange()), "");
    EXPECT_NE(wordList(collection), old);
    EXPECT_EQ(testing::entryNames(collection.path()), std::vector<std::string>{"data"});
}

// Whichever rename fails, the collection keeps a data folder with the previous data set.
TEST(DataFolderSwap, ARefusedRenameLeavesThePreviousDataSetInPlace) {
    for (const int failing : {1, 2}) {
        SCOPED_TRACE("rename " + std::to_string(failing) + " fails");
        TempFolder collection;
        replaceDataFolder(filesHolding("alt"), collection.path());
        const std::string old = wordList(collection);
        EXPECT_THROW(replaceDataFolder(filesHolding("neu"), collection.path(), NoExchange(failing)),
                     std::runtime_error);
        EXPECT_EQ(wordList(collection), old);
        // A later run clears what was left.
        replaceDataFolder(filesHolding("neu"), collection.path());
        EXPECT_EQ(testing::entryNames(collection.path()), std::vector<std::string>{"data"});
    }
}

// A run stopped between the two renames left the data set aside; the next run puts it back
// before anything else, so a failure there still leaves a data folder.
TEST(DataFolderSwap, ADataSetLeftAsideIsPutBack) {
    TempFolder collection;
    replaceDataFolder(filesHolding("alt"), collection.path());
    const std::string old = wordList(collection);
    fs::rename(collection.file("data"), collection.file(".data.old"));
    checkDataFolderReplaceable(collection.path());
    EXPECT_EQ(wordList(collection), old);
    EXPECT_EQ(testing::entryNames(collection.path()), std::vector<std::string>{"data"});
}

// The settings file that goes with the data set, its rename failing as on a full or failing
// disk; it sees whether the new data set was in place when it was asked.
class FailingSettingsFile : public StagedChange {
public:
    explicit FailingSettingsFile(const TempFolder& collection) : m_collection(collection) {}
    void stage() override {}
    void commit() override {
        m_sawNewDataSet = wordList(m_collection).find("neu") != std::string::npos;
        throw std::runtime_error("cannot put the settings file in place: Input/output error");
    }
    bool sawNewDataSet() const { return m_sawNewDataSet; }

private:
    const TempFolder& m_collection;
    bool m_sawNewDataSet = false;
};

// Whether the data set was put in place by the exchange, the two renames or the one rename of a
// first run, a failing settings file leaves the collection as it was.
TEST(DataFolderSwap, ASettingsFileThatCannotBePutInPlaceLeavesThePreviousDataSet) {
    struct Case {
        const char* name;
        bool previous;
        bool exchange;
    };
    for (const Case& c : {Case{"exchange", true, true}, Case{"two renames", true, false},
                          Case{"first data set", false, true}}) {
        SCOPED_TRACE(c.name);
        TempFolder collection;
        if (c.previous) {
            replaceDataFolder(filesHolding("alt"), collection.path());
        }
        const std::vector<std::string> before = testing::entryNames(collection.path());
        const std::string old = c.previous ? wordList(collection) : "";
        FailingSettingsFile settings(collection);
        const FolderMoves system;
        const NoExchange noExchange;
        const FolderMoves& moves = c.exchange ? system : noExchange;
        try {
            replaceDataFolder(filesHolding("neu"), collection.path(), moves, &settings);
            ADD_FAILURE() << "the failure was not passed on";
        } catch (const std::runtime_error& failure) {
            EXPECT_EQ(std::string(failure.what()),
                      "cannot put the settings file in place: Input/output error; the previous "
                      "data set stays");
        }
        EXPECT_TRUE(settings.sawNewDataSet());
        EXPECT_EQ(testing::entryNames(collection.path()), before);
        if (c.previous) {
            EXPECT_EQ(wordList(collection), old);
        }
    }
}

// The real settings file's rename, refused because a folder took its name after it was staged.
TEST(DataFolderSwap, ASettingsFileRenameRefusedByTheFileSystemLeavesThePreviousDataSet) {
    TempFolder collection;
    TempFolder settings;
    replaceDataFolder(filesHolding("alt"), collection.path());
    const std::string old = wordList(collection);
    IniFileUpdate entry(settings.file("Falbrix2.ini"), "Sammlung", "Path", collection.path());
    entry.stage();
    settings.write("Falbrix2.ini/in-the-way", "");
    EXPECT_THROW(replaceDataFolder(filesHolding("neu"), collection.path(), FolderMoves(), &entry),
                 std::runtime_error);
    EXPECT_EQ(wordList(collection), old);
    EXPECT_EQ(testing::entryNames(collection.path()), std::vector<std::string>{"data"});
}

TEST(DataFolderSwap, FilesAreCreatedAnewNotThroughPlantedLinks) {
    TempFolder collection;
    TempFolder elsewhere;
    const std::string target = elsewhere.write("target", "untouched");
    fs::create_directory(collection.file(".data.new"));
    fs::create_symlink(target, collection.file(".data.new/data.idx"));
    replaceDataFolder(filesHolding("neu"), collection.path());
    EXPECT_EQ(testing::readFile(target), "untouched");
    EXPECT_FALSE(fs::is_symlink(collection.file("data/data.idx")));
    EXPECT_EQ(fs::status(collection.file("data/data.idx")).permissions() & fs::perms::all,
              fs::perms(0644));
}

} // namespace
} // namespace falbrix
