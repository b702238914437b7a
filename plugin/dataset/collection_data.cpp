/*
 * Opens, closes and reads the data sets of one collection as a unit. Opening learns from the shard
 * list how many there are, maps each in turn and keeps them only when all are open, so a failure
 * leaves the collection closed. The shards built then refer to the mapped files. Words are counted
 * in a separate step: one data set answers from its own list, several have theirs merged in
 * memory.
 */
#include "plugin/dataset/collection_data.h"

#include "plugin/dataset/regular_file.h"
#include "plugin/dataset/shard_list.h"

#include <algorithm>
#include <queue>
#include <string_view>
#include <utility>

namespace falbrix {
namespace {

// A list of kMostShards lines is some 12 kB.
constexpr uint64_t kShardListLimit = uint64_t{64} << 10;

// The word at offset of a word list, and where the next one begins.
struct WordCursor {
    ByteView list;
    size_t offset;

    std::string_view word() const { return list.textAt(offset); }
    bool atEnd() const { return offset >= list.size(); }
    // The last word may lack its zero byte, and the step over it would then pass the end: in the 5
    // bytes of "ab", a zero and "cd", the offset goes 0, 3, and 6 cut to 5.
    void advance() { offset = std::min(offset + word().size() + 1, list.size()); }
};

} // namespace

int CollectionData::open() {
    close();
    return openInDataFolder(m_dataFolder, m_diagnostics, m_openFailure,
                            [this](const Folder& folder, std::ostream& diagnostics) {
                                return openIn(folder, diagnostics);
                            });
}

int CollectionData::openIn(const Folder& folder, std::ostream& diagnostics) {
    std::vector<uint32_t> continuedHeadings{0};
    RegularFile list = RegularFile::openIn(folder, kShardListName, kShardListLimit);
    // Only a missing list means a single data set with no continued headings; a list that is there
    // but cannot be read fails the opening, or its shards would be left out unnoticed.
    if (list.isOpen() || !list.isMissing()) {
        std::string text;
        if (!list.isOpen() || !list.readAll(text)) {
            m_openFailure = std::string(kShardListName) + " " + list.failure();
            return -1;
        }
        std::string whyNot;
        const std::optional<std::vector<uint32_t>> parsed = parseShardList(text, whyNot);
        if (!parsed) {
            m_openFailure = whyNot;
            return -1;
        }
        continuedHeadings = *parsed;
    }

    // Opened aside: a shard that fails unmaps those opened before it, as they go.
    std::vector<std::unique_ptr<DataSet>> dataSets;
    for (size_t shard = 0; shard < continuedHeadings.size(); ++shard) {
        auto dataSet = std::make_unique<DataSet>(m_diagnostics);
        if (shard == 0) {
            dataSet->setDataFolder(m_dataFolder);
            if (dataSet->openIn(folder, diagnostics) != 1) {
                m_openFailure = dataSet->openFailure();
                return -1;
            }
        } else {
            // The first data set lies in the data folder itself, so index 1 is shard 2.
            const std::string name = shardFolderName(shard + 1);
            const Folder shardFolder = Folder::openIn(folder, name);
            if (!shardFolder.isOpen()) {
                m_openFailure = name + " cannot be opened as a folder";
                return -1;
            }
            dataSet->setDataFolder(m_dataFolder + "/" + name);
            if (dataSet->openIn(shardFolder, diagnostics) != 1) {
                m_openFailure = name + "/" + dataSet->openFailure();
                return -1;
            }
        }
        dataSets.push_back(std::move(dataSet));
    }
    m_dataSets = std::move(dataSets);
    // Added in list order, since each shard's numbers start from those of the one before.
    for (size_t shard = 0; shard < m_dataSets.size(); ++shard) {
        m_shards.add(m_dataSets[shard]->structure(), m_dataSets[shard]->wordIndex(),
                     continuedHeadings[shard]);
    }
    m_openFailure.clear();
    return 1;
}

int CollectionData::close() {
    // The shards are built on views of the mapped files, so they go before the data sets do.
    m_shards = CollectionShards();
    m_dataSets.clear();
    m_mergedWords.clear();
    m_mergedWords.shrink_to_fit();
    m_wordCount = 0;
    return 1;
}

bool CollectionData::changedOnDisk() const {
    return std::any_of(
        m_dataSets.begin(), m_dataSets.end(),
        [](const std::unique_ptr<DataSet>& dataSet) { return dataSet->changedOnDisk(); });
}

uint32_t CollectionData::countWords() {
    if (m_dataSets.size() == 1) {
        m_wordCount = m_dataSets.front()->countWords();
    } else {
        mergeWordLists();
    }
    return m_wordCount;
}

void CollectionData::mergeWordLists() {
    m_mergedWords.clear();
    m_wordCount = 0;
    // The shards' lists, each in order, merged by always taking the smallest word next; a word
    // several shards hold is taken once.
    const auto later = [](const WordCursor& a, const WordCursor& b) {
        // The queue keeps its greatest element on top; the reversed order brings up the smallest
        // word.
        return compareWords(a.word(), b.word()) > 0;
    };
    std::priority_queue<WordCursor, std::vector<WordCursor>, decltype(later)> next(later);
    for (const std::unique_ptr<DataSet>& dataSet : m_dataSets) {
        adviseWillNeed(dataSet->txt().view(), dataSet->txt().size());
        const WordCursor cursor{dataSet->txt().bytes(), 0};
        if (!cursor.atEnd()) {
            next.push(cursor);
        }
    }
    std::string_view last;
    while (!next.empty()) {
        WordCursor cursor = next.top();
        next.pop();
        const std::string_view word = cursor.word();
        // The count test lets an empty first word through, which would equal the initial last. The
        // lists "ant, bee" and "bee, cat" come out as ant, bee, bee, cat; the second bee is
        // skipped and the count is 3.
        if (m_wordCount == 0 || word != last) {
            m_mergedWords.insert(m_mergedWords.end(), word.begin(), word.end());
            m_mergedWords.push_back(0);
            ++m_wordCount;
            last = word;
        }
        cursor.advance();
        if (!cursor.atEnd()) {
            next.push(cursor);
        }
    }
}

ByteView CollectionData::wordList() const {
    if (m_dataSets.size() == 1) {
        return m_dataSets.front()->txt().bytes();
    }
    // Empty until countWords has run, and valid only until the next countWords, open or close.
    return {m_mergedWords.data(), m_mergedWords.size()};
}

} // namespace falbrix
