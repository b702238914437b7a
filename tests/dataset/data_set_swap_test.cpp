// Searches that open a collection while falbrix-index puts new data sets in place, over and over:
// each must see the old collection or the new one whole, every shard of it, never files of both.
#include "plugin/dataset/collection_data.h"

#include "common/text/codepage.h"
#include "indexer/data_folder_swap.h"
#include "plugin/dataset/writer/collection_builder.h"
#include "tests/search/search_fixture.h"
#include "tests/support/sharded_library.h"
#include "tests/support/temp_folder.h"

#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace falbrix {
namespace {

// Many rounds, since an opening falls into the middle of a replacement only by chance.
constexpr int kSwaps = 300;
constexpr int kReaders = 3;

// Two collections in which every file differs, in size too, the second in three shards: a mix
// of them is told by its bytes.
DataSetBuilder dataSetOf(const std::string& title, int pages) {
    // Every page gets the shared word haus and one of its own, so for "alt" and 7 pages the words
    // are haus and alt0 to alt6. Words count pages from 0, the contents entries from 1.
    DataSetBuilder builder;
    const int document = builder.addDocument(title + ".pdf", title, static_cast<uint32_t>(pages));
    for (int page = 0; page < pages; ++page) {
        builder.addContentsEntry(document, title + " " + std::to_string(page), 1,
                                 static_cast<uint16_t>(page + 1));
        builder.addWord(document, static_cast<uint32_t>(page), "haus");
        builder.addWord(document, static_cast<uint32_t>(page), title + std::to_string(page));
    }
    builder.addFlatChain(title);
    return builder;
}

bool sameBytes(const MappedFile& mapped, const std::vector<unsigned char>& bytes) {
    // The size is compared first: std::equal reads as many mapped bytes as the vector holds and
    // would run past the end of a shorter mapping.
    return mapped.size() == bytes.size() &&
           std::equal(bytes.begin(), bytes.end(), mapped.bytes().data());
}

// Which of the collections the open one is, or -1 for a mix.
int whichSet(const CollectionData& data, const std::array<CollectionFiles, 2>& sets) {
    for (int i = 0; i < 2; ++i) {
        const std::vector<DataSetFiles>& dataSets = sets[i].dataSets;
        // The shard count has to agree before any shard is asked for, so the loop never asks for
        // one that the open collection lacks.
        bool same = data.shardCount() == dataSets.size();
        for (size_t shard = 0; same && shard < dataSets.size(); ++shard) {
            const DataSet& dataSet = data.dataSet(shard);
            const DataSetFiles& files = dataSets[shard];
            same = sameBytes(dataSet.idx(), files.idx) && sameBytes(dataSet.txt(), files.txt) &&
                   sameBytes(dataSet.re1(), files.re1) && sameBytes(dataSet.toc(), files.toc) &&
                   sameBytes(dataSet.re0(), files.re0);
        }
        if (same) {
            return i;
        }
    }
    return -1;
}

// One for each reader thread. Only that thread writes it, and it is read after the join, so plain
// ints are enough.
struct ReaderTally {
    int opened = 0;
    int failed = 0;
    int mixed = 0;
    int wrongAnswers = 0;
};

// One thread replaces the data folder again and again while others open it, compare its bytes with
// both known collections and search it. The threads only count; the expectations on their tallies
// are checked at the end.
TEST(DataSetSwap, SearchesSeeTheOldOrTheNewCollectionNeverAMix) {
    testing::TempFolder collection;
    const std::array<CollectionBuilder, 2> builders = {CollectionBuilder(dataSetOf("alt", 7)),
                                                       testing::shardedLibrary()};
    ASSERT_EQ(builders[1].shardCount(), 3u);
    const std::array<CollectionFiles, 2> sets = {builders[0].build(), builders[1].build()};
    std::array<std::vector<std::string>, 2> answers;
    for (int i = 0; i < 2; ++i) {
        // The right answers are found beforehand, in fixtures apart from the folder being swapped.
        answers[i] = testing::SearchFixture(builders[i]).search("haus");
    }
    // If both gave the same rows, a search that read the wrong collection would go unnoticed.
    ASSERT_NE(answers[0], answers[1]);
    // A whole collection is in place before any reader starts, so a failed opening cannot be put
    // down to an empty folder.
    replaceDataFolder(sets[0], collection.path());

    std::atomic<bool> swapping{true};
    std::thread writer([&] {
        // Starts at 1 because set 0 is already there: odd rounds put in set 1, even rounds set 0,
        // so each round changes the collection.
        for (int swap = 1; swap <= kSwaps; ++swap) {
            replaceDataFolder(sets[swap % 2], collection.path());
        }
        swapping = false;
    });
    std::array<ReaderTally, kReaders> tallies;
    std::vector<std::thread> readers;
    for (ReaderTally& tally : tallies) {
        // Capturing tally by reference binds to the array element, not to the loop variable, so it
        // stays valid when the loop moves on.
        readers.emplace_back([&] {
            while (swapping) {
                std::ostringstream diagnostics;
                CollectionData data(diagnostics);
                // Data folders are given in Windows-1252 and may contain backslashes, while the
                // temporary folder's path is UTF-8.
                data.setDataFolder(utf8ToCp1252(collection.path()) + "\\data");
                if (data.open() != 1) {
                    ++tally.failed;
                    continue;
                }
                ++tally.opened;
                // The folder may be replaced again during this comparison and the search after it;
                // what was opened has to stay whole.
                const int set = whichSet(data, sets);
                if (set < 0) {
                    ++tally.mixed;
                    continue;
                }
                testing::RecordedRows rows(data.shards());
                QueryPipeline query;
                query.parse("haus");
                rows.record(query.run(data.shards(), GroupFilter(), false));
                // Adds 1 for a wrong answer and 0 for a right one, judged against the set whose
                // bytes were recognised.
                tally.wrongAnswers += rows.rows != answers[set];
            }
        });
    }
    // The writer comes first, since the readers loop until it clears the flag.
    writer.join();
    for (std::thread& reader : readers) {
        reader.join();
    }
    for (const ReaderTally& tally : tallies) {
        // Without a single successful opening, the zeros expected below would prove nothing.
        EXPECT_GT(tally.opened, 0);
        EXPECT_EQ(tally.failed, 0);
        EXPECT_EQ(tally.mixed, 0);
        EXPECT_EQ(tally.wrongAnswers, 0);
    }
}

} // namespace
} // namespace falbrix
