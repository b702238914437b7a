// falbrix-index --check: whether a data set is sound, and each fault with its record. The
// navigator trusts its data sets; this is where a damaged one is told apart.
#pragma once

#include "plugin/dataset/byte_view.h"
#include "plugin/dataset/collection_data.h"
#include "plugin/dataset/data_set.h"
#include "plugin/dataset/writer/collection_builder.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace falbrix {

// The five files' bytes, wherever they lie: mapped by a DataSet, or built in memory.
struct DataSetBytes {
    ByteView idx, txt, re1, toc, re0;
    static DataSetBytes of(const DataSetFiles& files);
    static DataSetBytes of(const DataSet& dataSet);
};

// A collection's data sets: the data folder's own, then its shards in order.
struct CollectionBytes {
    std::vector<DataSetBytes> dataSets;
    std::vector<uint32_t> continuedHeadings; // for each data set, 0 for the first
    static CollectionBytes of(const CollectionFiles& files);
    static CollectionBytes of(const CollectionData& data);
};

// What is wrong, one value per rule the check applies; a report is shortened kind by kind.
enum class FaultKind {
    PartialRecord,
    UnterminatedWord,
    EmptyWord,
    WordOutOfOrder,
    NoWordRecords,
    ChildOutsideTheFile,
    ChildReachedTwice,
    UnreachedWordRecord,
    WordWithoutRecord,
    WordOffsetNotAWord,
    WordWithTwoRecords,
    PositionsOutsideTheFile,
    TreeOutOfOrder,
    NoHeadRecord,
    TooManyRecords,
    CollectionOutsideTheFile,
    GroupWalkNotAtTheRoot,
    RecordOfNoChain,
    WrongSelfIndex,
    TextOutsideThePool,
    UnterminatedText,
    LevelTooDeep,
    CollectionChainNotConsecutive,
    NextOutsideTheFile,
    LevelRisesTooFast,
    DocumentOutsideTheFile,
    DocumentWithoutFileName,
    FileNameTooLong,
    DocumentOutsideTheCollection,
    UnreadableDocument,
    RecordOfTwoChains,
    EntryWithoutPage,
    PageBeyondTheDocument,
    TitleOutsideTheFile,
    ChainLoop,
    TitleNotAtLevelZero,
    PageEntryAtLevelZero,
    PagesOutOfOrder,
    KeywordAboveTheHeadings,
    WrongKindInAChain,
    CodeAboveTheSignedRange,
    CodeOfAnUnlistedDocument,
    CodeBeyondTheDocumentsPages,
    HeadingNotContinued,
    DocumentsBeyondTheCodes,
};

struct DataSetFault {
    FaultKind kind;
    std::string file;               // "data.re0", ...
    std::optional<uint32_t> record; // the record (or word offset for data.txt) it concerns
    std::string message;
    std::string folder;           // the shard's ("shard-2"); "" for the data folder's own files
    std::string describe() const; // "data.re0 record 12: ...", "shard-2/data.re0 record 3: ..."
};

// The faults of one check, kept short whatever the data set: the first few of each kind in
// full, and how many of each kind there were.
class FaultReport {
public:
    static constexpr size_t kShownPerKind = 5;

    void add(DataSetFault fault);
    bool empty() const { return m_total == 0; }
    size_t total() const { return m_total; }
    // The faults kept, in the order they were found.
    const std::vector<DataSetFault>& kept() const { return m_kept; }
    // The report's lines: kind by kind, in the order the kinds were first found, the faults
    // kept and, after them, how many more of that kind there were.
    std::vector<std::string> lines() const;

private:
    std::vector<DataSetFault> m_kept;
    std::vector<std::pair<FaultKind, size_t>> m_counts; // in the order first found
    size_t m_total = 0;
};

// The page count of a document's PDF file from its file name in data.toc (a path relative to
// the collection folder, which the check makes sure of first), or none with whyNot set when
// the file cannot be read: "does not exist", "is a FIFO, not a regular file".
using PageCounter =
    std::function<std::optional<int>(const std::string& fileName, std::string& whyNot)>;

// Checks the word list's order, the word tree's order and reachability, every range against
// its file, the collection chain's layout, each document chain (loops, levels, kinds, page
// order), every document path, and every page number against the document's page count. Takes
// time and memory in proportion to the files, however they are damaged.
FaultReport checkDataSet(const DataSetBytes& files, const PageCounter& pageCount);

// checkDataSet for each data set of the collection into one report, the shards' faults named by
// their folders, then how the shards join: each one's continued headings are those open at the
// end of the one before (levels and texts), and the documents' numbers across the shards leave
// every code below 2^31.
FaultReport checkCollection(const CollectionBytes& collection, const PageCounter& pageCount);

} // namespace falbrix
