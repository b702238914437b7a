// falbrix-index --check: whether a data set is sound, and each fault with its record. The
// navigator trusts its data sets; this is where a damaged one is told apart.
#pragma once

#include "plugin/dataset/byte_view.h"
#include "plugin/dataset/data_set.h"
#include "plugin/dataset/writer/data_set_builder.h"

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
};

struct DataSetFault {
    FaultKind kind;
    std::string file;               // "data.re0", ...
    std::optional<uint32_t> record; // the record (or word offset for data.txt) it concerns
    std::string message;
    std::string describe() const; // "data.re0 record 12: ..."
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

} // namespace falbrix
