/*
 * Damages data sets that are known to be sound and compares the faults the check reports with the
 * lines expected. For a single data set, soundFiles builds the bytes, a setter or patch call
 * overwrites a field, and faultsOf runs checkDataSet and turns the kept faults into text. A table
 * of damages drives one parameterised test; separate tests cover page counting, paths, shortened
 * reports and the cost of crafted input. The last part does the same for collections of several
 * shards through checkCollection. Expected lines quote record numbers and offsets, so a change to
 * the sample data changes them too.
 */
#include "tools/index/data_set_check.h"

#include "plugin/dataset/structure_file.h"
#include "plugin/search/group_filter.h"
#include "tests/support/memory_limit.h"
#include "tests/support/record_patch.h"
#include "tests/support/sample_collection.h"
#include "tests/support/sharded_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

namespace falbrix {
namespace {

// The example collection with one word more. Its records: 0 head, 1 root heading, 2 group A, 3
// document a, 4 group B, 5 document b, 6 title of a, 7 and 8 its page entries, 9 its register
// heading, 10 its keyword, 11 title of b. Words: apfel (record 1), baum (record 0, the root), haus
// (record 2); codes in data.re1: 30003 | 50002 | 30000 50001.
DataSetFiles soundFiles() {
    DataSetBuilder builder = testing::exampleCollection();
    // Pages count from 0 here: page 2 of document b, which is record 5, becomes the code 5 * 10000
    // + 2 = 50002. The word is stored in lower case, as baum.
    builder.addWord(1, 2, "Baum"); // document b
    return builder.build();
}

// These counts set the limits for page faults: 50002 is the last page of b.pdf, while 50003 would
// be a fourth page and is reported.
const std::map<std::string, int> kPageCounts = {{"a.pdf", 5}, {"b.pdf", 3}};

// Answers in place of a real PDF: an empty result means the pages cannot be counted, and the check
// quotes whyNot in its fault.
std::optional<int> pagesOf(const std::string& name, std::string& whyNot) {
    const auto found = kPageCounts.find(name);
    if (found == kPageCounts.end()) {
        whyNot = "does not exist";
        return std::nullopt;
    }
    return found->second;
}

// Returns the kept faults as text. kept() holds just the first few faults of each kind, and the
// closing line that counts the rest comes only from lines(), so a test of shortened output must
// not use this helper.
std::vector<std::string> faultsOf(const DataSetFiles& files, const PageCounter& pages = pagesOf) {
    const FaultReport report = checkDataSet(DataSetBytes::of(files), pages);
    std::vector<std::string> lines;
    for (const DataSetFault& fault : report.kept()) {
        lines.push_back(fault.describe());
    }
    return lines;
}

using testing::patchCode;
using testing::patchField;

// This setter and those below change one field of record r in data.re0 and adjust nothing that
// depends on it, so the bytes around it keep their old, now contradicting, values.
void setSelf(DataSetFiles& f, uint32_t r, uint16_t v) {
    patchField(f.re0, r, StructureRecord::kSelfIndex, v);
}
// In a document chain, kind 1 is a page entry and 2 a keyword entry; 0 has no place there.
void setKind(DataSetFiles& f, uint32_t r, uint8_t v) {
    patchField(f.re0, r, StructureRecord::kKind, v);
}
// A next of 0 ends a chain: set on record 9, it leaves record 10 without a chain.
void setNext(DataSetFiles& f, uint32_t r, uint32_t v) {
    patchField(f.re0, r, StructureRecord::kNext, v);
}
// In the head record, first begins the collection chain, and 0 means no contents; in a document's
// record it names the title record, where the document's own chain begins.
void setFirst(DataSetFiles& f, uint32_t r, uint32_t v) {
    patchField(f.re0, r, StructureRecord::kFirst, v);
}
// The value is a byte offset into data.toc, where the text runs to the next zero byte.
void setText(DataSetFiles& f, uint32_t r, uint32_t v) {
    patchField(f.re0, r, StructureRecord::kTextOffset, v);
}
// The level is the depth of an entry in its tree, except in the head record, where it holds the
// number of the record at which the group walk begins.
void setLevel(DataSetFiles& f, uint32_t r, uint8_t v) {
    patchField(f.re0, r, StructureRecord::kLevel, v);
}
// In the collection chain the target is the document's record number. In a document chain it is a
// page counted from 1, unlike the position codes, whose pages count from 0.
void setTarget(DataSetFiles& f, uint32_t r, uint16_t v) {
    patchField(f.re0, r, StructureRecord::kTarget, v);
}

// One row of the table below. The name becomes the end of the test's name, so it must be unique
// and a valid part of an identifier.
struct Damage {
    const char* name;
    std::function<void(DataSetFiles&)> damage;
    std::string fault; // one line of the report
};

class DamagedDataSet : public ::testing::TestWithParam<Damage> {};

TEST(DataSetCheck, TheWritersOutputIsSound) {
    EXPECT_EQ(faultsOf(soundFiles()), std::vector<std::string>{});
    DataSetBuilder empty;
    // A data set to which no word was added must pass as well. Its file is not in kPageCounts, so
    // it brings a page counter of its own.
    empty.addDocument("only.pdf", "Only", 1);
    empty.addFlatChain("Root");
    EXPECT_EQ(faultsOf(empty.build(), [](const std::string&, std::string&) { return 1; }),
              std::vector<std::string>{});
}

TEST_P(DamagedDataSet, IsReportedWithItsRecord) {
    DataSetFiles files = soundFiles();
    GetParam().damage(files);
    const std::vector<std::string> faults = faultsOf(files);
    // Looks for one line among all the faults, since one damage can break several rules: clearing
    // the right child of the tree's root leaves record 2 unreached and also leaves haus without a
    // record.
    EXPECT_NE(std::find(faults.begin(), faults.end(), GetParam().fault), faults.end())
        << ::testing::PrintToString(faults);
}

// The numbers in the expected lines follow from the sample. data.txt holds apfel, baum and haus,
// each with a zero byte, so they begin at 0, 6 and 11. data.re0 has 12 records of 20 bytes, so
// three bytes more make 243. data.re1 has 4 codes of 4 bytes, so one byte more makes 17. Haus has
// its first code at index 2, so a count of 9 runs to 11. Code 70000 is document 7, page 0; index 1
// in data.re1 belongs to baum.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedDataSet,
    ::testing::Values(
        // data.txt and data.idx
        Damage{"WordsOutOfOrder", [](DataSetFiles& f) { f.txt[0] = 'z'; },
               "data.txt offset 6: \"baum\" does not sort after \"zpfel\""},
        Damage{"LastWordUnterminated", [](DataSetFiles& f) { f.txt.pop_back(); },
               "data.txt offset 11: the last word has no terminating zero byte"},
        Damage{"TreeOutOfOrder",
               [](DataSetFiles& f) {
                   // The tree has baum at the root, record 1 on its left and record 2 on its
                   // right. Swapping the word offsets of the two children puts haus (offset 11) on
                   // the left and apfel (offset 0) on the right, so every offset still points at a
                   // word and only the order is broken.
                   patchField(f.idx, 1, WordRecord::kWordOffset, 11);
                   patchField(f.idx, 2, WordRecord::kWordOffset, 0);
               },
               "data.idx record 0: \"baum\" is out of order in the tree: it follows \"haus\""},
        Damage{"ChildOutsideTheFile",
               [](DataSetFiles& f) { patchField(f.idx, 0, WordRecord::kRight, 99); },
               "data.idx record 0: right child 99 lies outside the file (3 records)"},
        Damage{"TreeLoop", [](DataSetFiles& f) { patchField(f.idx, 1, WordRecord::kLeft, 2); },
               "data.idx record 1: left child 2 is reached a second time (a loop, or a subtree "
               "shared)"},
        Damage{"UnreachableRecord",
               [](DataSetFiles& f) { patchField(f.idx, 0, WordRecord::kRight, 0); },
               "data.idx record 2: no path from the root reaches the record"},
        Damage{"WordWithoutRecord",
               [](DataSetFiles& f) { patchField(f.idx, 0, WordRecord::kRight, 0); },
               "data.txt offset 11: \"haus\" has no record in data.idx"},
        Damage{"WordOffsetInsideAWord",
               [](DataSetFiles& f) { patchField(f.idx, 0, WordRecord::kWordOffset, 7); },
               "data.idx record 0: word offset 7 is not where a word of data.txt begins"},
        Damage{"PositionsOutsideTheCodes",
               [](DataSetFiles& f) { patchField(f.idx, 2, WordRecord::kPositionCount, 9); },
               "data.idx record 2: positions 2 to 11 lie outside data.re1 (4 codes)"},
        Damage{"ThePositionsFileIsNoWholeNumberOfCodes",
               [](DataSetFiles& f) { f.re1.push_back(0); },
               "data.re1: the size 17 is no multiple of 4; the last bytes are no whole record"},
        // position codes
        Damage{"CodeOfAnUnlistedDocument", [](DataSetFiles& f) { patchCode(f.re1, 1, 70000); },
               "data.idx record 0: position code 70000 of \"baum\" names document 7, which the "
               "collection chain does not list"},
        Damage{"CodeBeyondTheDocumentsPages", [](DataSetFiles& f) { patchCode(f.re1, 1, 50003); },
               "data.idx record 0: position code 50003 of \"baum\" names page 4 of \"b.pdf\", "
               "which has 3 pages"},
        Damage{"CodeAboveTheSignedRange", [](DataSetFiles& f) { patchCode(f.re1, 0, 0x80000000u); },
               "data.idx record 1: position code 2147483648 is 2^31 or more"},
        // data.re0 and data.toc
        Damage{"PartialRecord", [](DataSetFiles& f) { f.re0.resize(f.re0.size() + 3); },
               "data.re0: the size 243 is no multiple of 20; the last bytes are no whole record"},
        Damage{"WrongSelfIndex", [](DataSetFiles& f) { setSelf(f, 7, 8); },
               "data.re0 record 7: selfIndex is 8"},
        Damage{"TextOutsideThePool", [](DataSetFiles& f) { setText(f, 7, 10000); },
               "data.re0 record 7: text offset 10000 lies outside data.toc (87 bytes)"},
        Damage{"UnterminatedText", [](DataSetFiles& f) { f.toc.pop_back(); },
               "data.re0 record 11: the text runs to the end of data.toc without a zero byte"},
        Damage{"CollectionChainNotConsecutive", [](DataSetFiles& f) { setNext(f, 2, 4); },
               "data.re0 record 2: next is 4; the collection chain must go on with the following "
               "record, 3"},
        Damage{"HeadOutsideTheFile", [](DataSetFiles& f) { setFirst(f, 0, 300); },
               "data.re0 record 0: first (the collection chain) 300 lies outside the file (12 "
               "records)"},
        Damage{"GroupWalkOutsideTheChain", [](DataSetFiles& f) { setLevel(f, 0, 7); },
               "data.re0 record 0: level (where the group walk begins) is 7, not 1, the root "
               "heading where the collection chain begins"},
        Damage{"GroupWalkAtAGroup", [](DataSetFiles& f) { setLevel(f, 0, 2); },
               "data.re0 record 0: level (where the group walk begins) is 2, not 1, the root "
               "heading where the collection chain begins"},
        Damage{"GroupWalkWithoutContents",
               [](DataSetFiles& f) {
                   // With first at 0 the collection chain is empty. Level 1 is the sound value
                   // while there are contents; without them it points at a group walk that has
                   // nothing to walk.
                   setFirst(f, 0, 0);
                   setLevel(f, 0, 1);
               },
               "data.re0 record 0: level (where the group walk begins) is 1 and next 0, but the "
               "collection has no contents: both must be 0"},
        Damage{"DocumentOutsideTheFile", [](DataSetFiles& f) { setTarget(f, 3, 400); },
               "data.re0 record 3: target (the document) 400 lies outside the file (12 records)"},
        Damage{"TitleOutsideTheFile", [](DataSetFiles& f) { setFirst(f, 5, 90); },
               "data.re0 record 5: first (the title record) 90 lies outside the file (12 records)"},
        Damage{"TitleNotAtLevelZero", [](DataSetFiles& f) { setLevel(f, 6, 1); },
               "data.re0 record 6: a title record at level 1, not 0"},
        Damage{"DocumentChainLoop", [](DataSetFiles& f) { setNext(f, 8, 7); },
               "data.re0 record 7: the chain of document 3 loops back to this record"},
        Damage{"DocumentChainLeavesTheFile", [](DataSetFiles& f) { setNext(f, 10, 500); },
               "data.re0 record 10: next 500 lies outside the file (12 records)"},
        Damage{"LevelRisesByTwo", [](DataSetFiles& f) { setLevel(f, 8, 3); },
               "data.re0 record 8: level 3 follows level 1; levels rise by one at most"},
        Damage{"LevelTooDeep", [](DataSetFiles& f) { setLevel(f, 10, 12); },
               "data.re0 record 10: level 12 is deeper than the 9 the trees show"},
        Damage{"PagesOutOfOrder", [](DataSetFiles& f) { setTarget(f, 7, 4); },
               "data.re0 record 8: a page entry at page 3 after one at page 4; page entries go "
               "in page order"},
        Damage{"PageBeyondTheDocument", [](DataSetFiles& f) { setTarget(f, 8, 9); },
               "data.re0 record 8: a page entry at page 9, beyond the 5 pages of \"a.pdf\""},
        Damage{"PageEntryWithoutPage", [](DataSetFiles& f) { setTarget(f, 7, 0); },
               "data.re0 record 7: a page entry without a page"},
        Damage{"KeywordPageBeyondTheDocument", [](DataSetFiles& f) { setTarget(f, 10, 6); },
               "data.re0 record 10: a keyword at page 6, beyond the 5 pages of \"a.pdf\""},
        Damage{"KeywordAboveTheHeadings", [](DataSetFiles& f) { setLevel(f, 9, 1); },
               "data.re0 record 9: a keyword entry at level 1; register headings are at level 2"},
        Damage{"PlainRecordInADocumentChain", [](DataSetFiles& f) { setKind(f, 8, 0); },
               "data.re0 record 8: kind 0 in a document chain (1 page entry, 2 keyword entry)"},
        Damage{"RecordOfNoChain", [](DataSetFiles& f) { setNext(f, 9, 0); },
               "data.re0 record 10: no chain reaches the record"},
        Damage{"RecordOfTwoChains", [](DataSetFiles& f) { setNext(f, 10, 11); },
               "data.re0 record 11: the record belongs to two chains"},
        Damage{"DocumentWithoutFileName",
               [](DataSetFiles& f) {
                   // Both steps are needed: the document's text moves to offset 0, and the zero
                   // byte there makes that text empty. Any other record whose text begins at
                   // offset 0 loses it too, which does no harm as the test looks for its one line.
                   setText(f, 5, 0);
                   f.toc[0] = 0;
               },
               "data.re0 record 5: the document has no file name"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever the head's level, --check calls the data set sound exactly when the group filter
// finds the collection's groups there: group A holds document 3, group B document 5.
TEST(DataSetCheck, TheCheckAndTheGroupFilterAgreeOnTheHeadRecord) {
    // The file has 12 records, so the levels 0 to 11 name each of them once as the start of the
    // group walk.
    for (uint8_t level = 0; level < 12; ++level) {
        SCOPED_TRACE("head level " + std::to_string(level));
        DataSetFiles files = soundFiles();
        setLevel(files, 0, level);
        const std::vector<std::string> faults = faultsOf(files);
        const CollectionShards shards = shardsOf(files);
        // Each string picks one of the two groups by its position, and the filter is rebuilt from
        // the same damaged bytes that the check has just read.
        GroupFilter first;
        first.rebuild("10", shards);
        GroupFilter second;
        second.rebuild("01", shards);
        const bool groupsFound = first.documents() == std::vector<uint32_t>{3} &&
                                 second.documents() == std::vector<uint32_t>{5};
        // The first expectation ties the check to the filter; the second fixes the one level at
        // which both succeed, so that they cannot agree merely by failing at all levels.
        EXPECT_EQ(faults.empty(), groupsFound) << ::testing::PrintToString(faults);
        EXPECT_EQ(faults.empty(), level == 1);
    }
}

TEST(DataSetCheck, AnUnreadablePdfFileIsAFaultThatSaysWhy) {
    const std::vector<std::string> faults =
        faultsOf(soundFiles(), [](const std::string& name, std::string& whyNot) {
            // The reason is set for a.pdf as well, although its pages are counted: a reason beside
            // a valid count must not become a fault.
            whyNot = "is a FIFO, not a regular file";
            return name == "a.pdf" ? std::optional<int>(5) : std::nullopt;
        });
    // The whole list is compared: a document without a page count gets this one fault and no
    // further ones for its page entries or codes.
    EXPECT_EQ(faults, std::vector<std::string>{
                          "data.re0 record 5: \"b.pdf\" is a FIFO, not a regular file"});
}

// Document file names come from the data set: one that leads out of the collection folder is
// a fault, and its file is never opened, not even to count its pages.
TEST(DataSetCheck, APathOutOfTheCollectionIsAFaultAndNotOpened) {
    DataSetBuilder builder;
    // Four ways out and one path that stays inside: up at once, absolute, with a drive letter, and
    // down one folder but up two. The documents become records 2 to 6, after the head and the root
    // heading.
    for (const char* name :
         {"../up.pdf", "/etc/passwd", "C:\\x.pdf", "Sub/../../x.pdf", "Sub/in.pdf"}) {
        builder.addDocument(name, "Title", 1);
    }
    builder.addFlatChain("Root");
    std::vector<std::string> asked;
    const std::vector<std::string> faults =
        faultsOf(builder.build(), [&](const std::string& name, std::string&) {
            // Records each name the check wants counted, which shows below that the four bad paths
            // were refused before the counter was called, and that the good one was asked for
            // once.
            asked.push_back(name);
            return 1;
        });
    EXPECT_EQ(faults,
              (std::vector<std::string>{
                  "data.re0 record 2: \"../up.pdf\" leads out of the collection folder",
                  "data.re0 record 3: \"/etc/passwd\" leads out of the collection folder",
                  "data.re0 record 4: \"C:\\x.pdf\" leads out of the collection folder",
                  "data.re0 record 5: \"Sub/../../x.pdf\" leads out of the collection folder"}));
    EXPECT_EQ(asked, std::vector<std::string>{"Sub/in.pdf"});
}

// Thousands of faults of one kind: the first few are shown whole, the rest counted.
TEST(DataSetCheck, TheReportShowsTheFirstFaultsOfEachKindAndCountsTheRest) {
    DataSetBuilder builder;
    const int document = builder.addDocument("a.pdf", "Titel A", 3000);
    // One word on 3000 pages gives a single word record with 3000 codes, so the faults below all
    // name data.idx record 0.
    for (uint32_t page = 0; page < 3000; ++page) {
        builder.addWord(document, page, "wort");
    }
    builder.addFlatChain("Root");
    DataSetFiles files = builder.build();
    for (size_t code = 0; code < 3000; ++code) {
        // Code i becomes 70000 + i, on pages the document would have; the fault is document 7
        // alone, as the chain lists just record 2.
        patchCode(files.re1, code, makeCode(7, static_cast<uint32_t>(code)));
    }
    // A fault of a second kind shows that the limit is counted for each kind by itself.
    setSelf(files, 1, 9);
    const FaultReport report = checkDataSet(DataSetBytes::of(files),
                                            [](const std::string&, std::string&) { return 3000; });
    // 3000 codes and one selfIndex. The total counts the faults that are not kept as well.
    EXPECT_EQ(report.total(), 3001u);
    // Five code faults and the one selfIndex are kept, which leaves 3000 - 5 = 2995 for the
    // closing line.
    EXPECT_EQ(report.kept().size(), FaultReport::kShownPerKind + 1);
    const std::vector<std::string> expected = {
        "data.re0 record 1: selfIndex is 9",
        "data.idx record 0: position code 70000 of \"wort\" names document 7, which the "
        "collection chain does not list",
        "data.idx record 0: position code 70001 of \"wort\" names document 7, which the "
        "collection chain does not list",
        "data.idx record 0: position code 70002 of \"wort\" names document 7, which the "
        "collection chain does not list",
        "data.idx record 0: position code 70003 of \"wort\" names document 7, which the "
        "collection chain does not list",
        "data.idx record 0: position code 70004 of \"wort\" names document 7, which the "
        "collection chain does not list",
        "  ... and 2995 more of this kind"};
    EXPECT_EQ(report.lines(), expected);
}

// Crafted small data sets that once made the check take time (and faults) in the square of
// their size: each fault is now found once.
TEST(DataSetCheck, SharedChainsAndSharedCodesAreCheckedOnce) {
    constexpr uint32_t kDocuments = 300;
    constexpr uint32_t kFirstChainEntries = 300;
    DataSetBuilder builder;
    for (uint32_t d = 0; d < kDocuments; ++d) {
        const int document = builder.addDocument("d" + std::to_string(d) + ".pdf", "T", 9);
        // The first document gets 300 entries and the other 299 one each. Walking the long chain
        // again for each document would take about 300 * 300 steps.
        for (uint32_t entry = 0; entry < (d == 0 ? kFirstChainEntries : 1); ++entry) {
            builder.addContentsEntry(document, "K", 1, 1);
        }
    }
    builder.addWord(0, 0, "apfel");
    builder.addWord(0, 1, "baum");
    builder.addFlatChain("Root");
    DataSetFiles files = builder.build();
    // Records: 0 head, 1 root heading, 2 to 301 the documents, then each document's title and
    // page entries. Every document now begins its chain at the first document's long one.
    const uint32_t firstTitle = 2 + kDocuments;
    // Starts at 1 because the first document keeps its chain. The others now lead to record 302,
    // its title, and their own titles and entries are cut off.
    for (uint32_t d = 1; d < kDocuments; ++d) {
        setFirst(files, 2 + d, firstTitle);
    }
    // Both words' runs cover all of data.re1, whose codes name an unlisted document.
    for (uint32_t record = 0; record < 2; ++record) {
        // Each word had one code of its own. With first position 0 and count 2, both runs cover
        // both codes, so a check that went word by word would report four faults instead of two.
        patchField(files.idx, record, WordRecord::kFirstPosition, 0);
        patchField(files.idx, record, WordRecord::kPositionCount, 2);
    }
    patchCode(files.re1, 0, makeCode(9999, 0));
    patchCode(files.re1, 1, makeCode(9999, 1));
    const FaultReport report =
        checkDataSet(DataSetBytes::of(files), [](const std::string&, std::string&) { return 9; });
    size_t twoChains = 0;
    size_t unlisted = 0;
    for (const DataSetFault& fault : report.kept()) {
        twoChains += fault.kind == FaultKind::RecordOfTwoChains;
        unlisted += fault.kind == FaultKind::CodeOfAnUnlistedDocument;
    }
    // One meeting per document that runs into the first one's chain; the other documents'
    // own titles and entries belong to no chain now.
    const std::vector<std::string> lines = report.lines();
    // 299 documents meet the first one's chain, 2 * 299 titles and entries are left without a
    // chain, and 2 codes name an unlisted document: 299 + 598 + 2 = 899. A higher total means that
    // something shared was checked more than once.
    EXPECT_EQ(report.total(), (kDocuments - 1) + 2 * (kDocuments - 1) + 2)
        << ::testing::PrintToString(lines);
    // Two faults are below the limit for a kind, so all of them are kept, while the 299 meetings
    // are cut to kShownPerKind.
    EXPECT_EQ(unlisted, 2u);
    EXPECT_EQ(twoChains, FaultReport::kShownPerKind);
}

// A crafted word list of four million empty words, each a fault twice over: the check keeps a
// bit per byte and the first faults, not a record of every word and every fault.
TEST(DataSetCheck, AHugeDamagedWordListIsCheckedInMemoryOfItsOwnSize) {
    if (!testing::memoryBudgetsHold()) {
        GTEST_SKIP() << "sanitizer builds reserve more address space than any budget";
    }
    DataSetFiles files = soundFiles();
    // Each zero byte ends an empty word, so 4 MiB of them are 4194304 words. The word records
    // still hold their old offsets.
    files.txt.assign(size_t{4} << 20, 0);
    // 64 MiB is sixteen times the list: at 16 bytes kept for each word, the budget would be gone
    // before anything else was stored.
    EXPECT_TRUE(testing::finishesWithin(size_t{64} << 20, [&] {
        const FaultReport report = checkDataSet(DataSetBytes::of(files), pagesOf);
        // Both halves matter: the total must count at least one fault for each word, while the
        // printed report stays short.
        if (report.total() < files.txt.size() || report.lines().size() > 100) {
            throw std::logic_error("faults lost or not shortened");
        }
    }));
}

// Two thousand documents and words all pointing at one text of a megabyte: each is read once,
// the file names are not copied, and the report quotes the text cut short.
TEST(DataSetCheck, RecordsSharingOneLongTextAreCheckedInMemoryOfTheFile) {
    if (!testing::memoryBudgetsHold()) {
        GTEST_SKIP() << "sanitizer builds reserve more address space than any budget";
    }
    constexpr uint32_t kDocuments = 2000;
    DataSetBuilder builder;
    for (uint32_t d = 0; d < kDocuments; ++d) {
        // The words differ, so there are 2000 word records, one for each document.
        builder.addWord(builder.addDocument("d.pdf", "T", 1), 0, "w" + std::to_string(d));
    }
    builder.addFlatChain("Root");
    DataSetFiles files = builder.build();
    const std::string longText(size_t{1} << 20, 'z');
    // The offsets are taken before the long text is appended, so they point at its first byte. The
    // zero byte pushed after it ends the text; without it the check would report an unterminated
    // one.
    const auto tocOffset = static_cast<uint32_t>(files.toc.size());
    files.toc.insert(files.toc.end(), longText.begin(), longText.end());
    files.toc.push_back(0);
    const auto txtOffset = static_cast<uint32_t>(files.txt.size());
    files.txt.insert(files.txt.end(), longText.begin(), longText.end());
    files.txt.push_back(0);
    for (uint32_t d = 0; d < kDocuments; ++d) {
        // The documents are records 2 to 2001, after the head and the root heading; the word
        // records start at 0.
        setText(files, 2 + d, tocOffset);
        patchField(files.idx, d, WordRecord::kWordOffset, txtOffset);
    }
    // 2000 copies of the 1 MiB text would need about 2 GB, so 128 MiB is enough only if the
    // records share it.
    EXPECT_TRUE(testing::finishesWithin(size_t{128} << 20, [&] {
        const FaultReport report = checkDataSet(DataSetBytes::of(files), pagesOf);
        // A long text is quoted by its first 60 bytes and its full length, here 2^20 = 1048576.
        const std::string quote = "\"" + std::string(60, 'z') + "...\" (1048576 bytes)";
        const std::vector<std::string> lines = report.lines();
        // Compares only the end of a line, because its beginning names the record or offset, which
        // differs from fault to fault. The size test comes first, since the subtraction would wrap
        // around for a line shorter than the ending.
        const auto has = [&](const std::string& ending) {
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.size() >= ending.size() &&
                       line.compare(line.size() - ending.size(), ending.size(), ending) == 0;
            });
        };
        if (!has(": the file name " + quote +
                 " is longer than the 255 bytes a document path holds") ||
            !has(": " + quote + " has a record already")) {
            throw std::logic_error("faults not found");
        }
    }));
}

} // namespace
} // namespace falbrix

namespace falbrix {
namespace {

// The library's seven documents, each as long as its pages say.
std::optional<int> libraryPages(const std::string& name, std::string& whyNot) {
    for (const testing::LibraryDocument& document : testing::libraryDocuments()) {
        if (name == document.file) {
            return static_cast<int>(document.pages);
        }
    }
    whyNot = "does not exist";
    return std::nullopt;
}

// Does for a whole collection what faultsOf does for one data set. The lines begin with the
// shard's folder, or with "shards" for a fault of the shard list as a whole.
std::vector<std::string> collectionFaults(const CollectionFiles& files) {
    const FaultReport report = checkCollection(CollectionBytes::of(files), libraryPages);
    std::vector<std::string> lines;
    for (const DataSetFault& fault : report.kept()) {
        lines.push_back(fault.describe());
    }
    return lines;
}

class CollectionCheck : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so each starts from sound files. The tests
    // damage copies, which lets one test try several damages without adding them up.
    CollectionFiles m_files = testing::shardedLibrary().build();
};

TEST_F(CollectionCheck, EachShardAndHowTheyJoinAreChecked) {
    // An assertion that stops the test, because the code below indexes the shards directly.
    ASSERT_EQ(m_files.dataSets.size(), 3u);
    EXPECT_TRUE(collectionFaults(m_files).empty());

    // A shard's faults are named by its folder.
    CollectionFiles damaged = m_files;
    // Index 1 is the folder shard-2, as folders count from 1. The code 990000 is document 99, page
    // 0, and the first code of that shard belongs to the word dach.
    patchCode(damaged.dataSets[1].re1, 0, 990000);
    EXPECT_EQ(collectionFaults(damaged),
              std::vector<std::string>{"shard-2/data.idx record 2: position code 990000 of "
                                       "\"dach\" names document 99, which the collection chain "
                                       "does not list"});
}

TEST_F(CollectionCheck, ContinuedHeadingsAreThoseOpenWhereTheShardBeforeEnds) {
    // Shard 3 begins with Bibliothek and Beta, open where shard 2 ends.
    CollectionFiles renamed = m_files;
    // Record 1 is Bibliothek and record 2 Beta. The byte at offset 3 of its text is the last
    // letter, so Beta becomes Betx: the level still fits the heading open in shard 2, but the name
    // does not.
    const StructureRecord beta = *structureOf(renamed.dataSets[2]).structureRecord(2);
    renamed.dataSets[2].toc[beta.textOffset + 3] = 'x';
    EXPECT_EQ(collectionFaults(renamed),
              std::vector<std::string>{"shard-3/data.re0 record 2: the continued heading "
                                       "\"Betx\" at level 2 is no heading open where the data set "
                                       "before ends"});

    // Three continued records would take shard 2's first document for a heading.
    CollectionFiles tooMany = m_files;
    // The count covers the records from 1 on, so 3 reaches record 3, the document beta/b2.pdf.
    tooMany.continuedHeadings[1] = 3;
    EXPECT_EQ(collectionFaults(tooMany),
              std::vector<std::string>{"shard-2/data.re0 record 3: the continued heading "
                                       "\"beta/b2.pdf\" at level 3 is no heading open where the "
                                       "data set before ends"});
    // A count beyond the 4 records of the chain is a fault of the shard list, so its line names no
    // record. Only the last line is compared, as faults of single records may come before it.
    tooMany.continuedHeadings[1] = 9;
    EXPECT_EQ(collectionFaults(tooMany).back(),
              "shard-2/data.re0: the shard list names 9 continued headings; the collection chain "
              "holds 4 records");
}

TEST_F(CollectionCheck, DocumentNumbersMustLeaveTheCodesBelowTwoToTheThirtyFirst) {
    // Four shards whose chains each name document 65535: the last one's are numbered beyond
    // 214 747.
    CollectionFiles far = m_files;
    // Three shards would not do: 3 * 65535 = 196605 is still below 214747, while 4 * 65535 =
    // 262140 is above it.
    far.dataSets.push_back(far.dataSets[2]);
    // The copied shard begins with the same two headings, and the list needs an entry for each
    // shard.
    far.continuedHeadings.push_back(2);
    for (DataSetFiles& shard : far.dataSets) {
        // 65535 is the highest number a 16-bit target can hold.
        patchField(shard.re0, 3, StructureRecord::kTarget, 65535);
    }
    const std::vector<std::string> faults = collectionFaults(far);
    ASSERT_FALSE(faults.empty());
    // The limit follows from the codes: 214747 * 10000 + 9999 = 2147479999 is below 2^31 =
    // 2147483648, but document 214748 would pass it from page 3648 on.
    EXPECT_EQ(faults.back(), "shards: the shards number their documents up to 262140; the codes "
                             "of a document above 214747 are beyond 2^31");
}

} // namespace
} // namespace falbrix
