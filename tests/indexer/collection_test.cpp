// Generated PDF files indexed and read back: words, outline, groups, keywords, ligatures,
// and the files and limits that make the indexer leave things out.
#include "tests/indexer/indexed_collection.h"

#include "common/text/codepage.h"
#include "common/text_qt/qt_codepage.h"
#include "indexer/index_words.h"
#include "indexer/pdf_reader.h"
#include "plugin/search/group_filter.h"
#include "tests/support/temp_folder.h"

#include <QFont>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace falbrix::testing {
namespace {

namespace fs = std::filesystem;

// Long enough to run over a page, so that its words and its section cover several pages.
std::string repeated(const std::string& sentence, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += sentence + " ";
    }
    return text;
}

// The marks at the start of a line shape the PDF file: "Title:" gives the document title, and the
// number of "#" the heading level. The text holds what the tests look for: a ligature in
// "Einﬂuss", German quotes, umlauts, a curly apostrophe, and a level-3 heading with no level 2
// above it. The blank line break before "Kapitel Zwei" ends the repeated sentence, so that the
// heading starts a line of its own.
const std::string kGarden =
    "Title: Der Garten am Fluss\n"
    "# Kapitel Eins\n"
    "## Boden und Wasser\n"
    "Der „Boden“ am Fluss ist feucht; Würmer lieben ihn. Die Straße führt "
    "zum Haus, und der Weg ist groß.\n"
    "## Pflanzen\n" +
    repeated("Ein Einﬂuss des Wetters: Äpfel, Öl und Übung im Garten.", 40) +
    "\n# Kapitel Zwei\n"
    "### Tief unten\n"
    "Don’t forget – it’s spring, sagt der Gärtner im Haus.\n";

// Without a "Title:" line the collection chain shows this document by its file name, b-house.pdf.
const std::string kHouse = "# The House\n"
                           "The house by the river has a garden. Its door is green.\n";

const std::string kSea = "Title: The Sea\n"
                         "Notes on the coast.\n"
                         "# Harbour\n"
                         "Boats in the harbour; the river meets the sea near the house.\n"
                         "# Weather\n"
                         "Wind from 1848 onwards, storms and rain.\n";

// Writes three PDF files into two sub-folders, which become the groups, and keeps the layout
// returned for each one. Tests compare the index with these layouts, that is, with where words and
// headings were really set. SetUp does not index, since the tests need different requests.
// GoogleTest makes a new fixture object for each test, so a data set written by one is not seen by
// another.
class GeneratedCollection : public ::testing::Test {
protected:
    void SetUp() override {
        m_garden = writeGeneratedPdf(m_folder.file("Erste/a-garten.pdf"), kGarden);
        m_house = writeGeneratedPdf(m_folder.file("Erste/b-house.pdf"), kHouse);
        m_sea = writeGeneratedPdf(m_folder.file("Zweite/c-sea.pdf"), kSea);
        // The keyword file shares the PDF file's name up to the extension. An indented line
        // becomes an entry below the one before it, and the pages of "Wind" stand in falling order
        // so that the test can see them sorted.
        writeFile(m_folder.file("Zweite/c-sea.keywords"), "Harbour = 2\n"
                                                          "    Boats = 2\n"
                                                          "Wind = 3, 2\n"
                                                          "1848 = 3\n");
    }

    const demo::LaidOutDocument& laidOut(const std::string& fileName) const {
        // A name other than the first two gives the layout of c-sea.pdf, so callers must pass
        // exactly one of the names used in SetUp.
        return fileName == "Erste/a-garten.pdf"  ? m_garden
               : fileName == "Erste/b-house.pdf" ? m_house
                                                 : m_sea;
    }

    TempFolder m_folder;
    demo::LaidOutDocument m_garden, m_house, m_sea;
};

// What the navigator shows of a collection, by file name rather than by document number: the
// chain, each document's entries, and the pages of each word.
struct CollectionView {
    std::vector<std::string> chain;
    std::map<std::string, std::vector<std::string>> entries;
    // Pages by word, then by file path.
    std::map<std::string, std::map<std::string, std::set<uint32_t>>> pages;
    size_t shards = 0;
    size_t largestDocument = 0; // the records of the longest document chain
};

CollectionView viewOf(const std::string& folder) {
    const IndexedCollection collection(folder);
    CollectionView view;
    view.shards = collection.shards().size();
    // Filled while the chain is read, and needed complete by the loop over the words:
    // names[document] would quietly make an empty name for a number it has not met.
    std::map<uint32_t, std::string> names;
    for (const ChainRecord& entry : collection.collectionChain()) {
        // Document number 0 marks a heading, which has no file.
        const std::string path =
            entry.document == 0 ? "" : collection.shards().documentPath("", entry.document);
        view.chain.push_back(std::to_string(entry.record.level) + " " + entry.text + path);
        if (entry.document != 0) {
            names[entry.document] = path;
            const std::vector<ChainRecord> records = collection.documentChain(entry.document);
            // Counts one record more than documentChain returns, so the garden's 5 entries count
            // as 6. The record limit in the shard test is built on this sum and is exact to one
            // record.
            view.largestDocument = std::max(view.largestDocument, records.size() + 1);
            for (const ChainRecord& record : records) {
                view.entries[path].push_back(std::to_string(record.record.level) + " " +
                                             record.text + " " +
                                             std::to_string(record.record.target));
            }
        }
    }
    for (const std::string& word : collection.indexWords()) {
        for (const auto& [document, pages] : collection.pagesFound(word)) {
            view.pages[word][names[document]] = pages;
        }
    }
    return view;
}

TEST_F(GeneratedCollection, AFolderBeyondTheRecordLimitIsTheSameCollectionInShards) {
    ASSERT_TRUE(indexFolder(m_folder.path()).written);
    const CollectionView alone = viewOf(m_folder.path());
    ASSERT_EQ(alone.shards, 1u);
    // Room for the longest document beside the head, the root heading, its group and its chain
    // record, and no more: the documents are spread over several data sets.
    IndexRequest request;
    // The 4 are the records named above. If the longest document counted 11, the limit would be
    // 15: that document just fits a data set, and a limit of 14 is refused.
    request.recordLimit = alone.largestDocument + 4;
    ASSERT_TRUE(indexFolder(m_folder.path(), request).written);
    const CollectionView sharded = viewOf(m_folder.path());
    EXPECT_GE(sharded.shards, 2u);
    EXPECT_EQ(sharded.chain, alone.chain);
    EXPECT_EQ(sharded.entries, alone.entries);
    EXPECT_EQ(sharded.pages, alone.pages);
    EXPECT_EQ(sharded.pages.size(), alone.pages.size());
    // One record less and the longest document fits no data set.
    request.recordLimit -= 1;
    // The refusal concerns the whole folder: nothing is written, although the shorter documents
    // would still fit.
    const IndexReport refused = indexFolder(m_folder.path(), request);
    EXPECT_FALSE(refused.written);
    EXPECT_EQ(refused.problems.size(), 1u);
}

TEST_F(GeneratedCollection, EveryWordIsFoundOnExactlyThePagesItStandsOn) {
    const IndexReport report = indexFolder(m_folder.path());
    ASSERT_TRUE(report.written);
    ASSERT_TRUE(report.problems.empty());
    const IndexedCollection collection(m_folder.path());

    // Word, document number, pages: the same shape as pagesFound returns, so whole maps can be
    // compared and a surplus page fails as surely as a missing one.
    std::map<std::string, std::map<uint32_t, std::set<uint32_t>>> expected;
    for (const std::string name : {"Erste/a-garten.pdf", "Erste/b-house.pdf", "Zweite/c-sea.pdf"}) {
        const uint32_t document = collection.documentNamed(name);
        // documentNamed gives 0 for a name it does not find, which would otherwise be taken for a
        // document's number below.
        ASSERT_NE(document, 0u) << name;
        const std::vector<std::set<std::string>> pages = typesetWords(laidOut(name));
        // Pages count from 0 here, as they do in the index.
        for (uint32_t page = 0; page < pages.size(); ++page) {
            for (const std::string& word : pages[page]) {
                expected[word][document].insert(page);
            }
        }
    }
    // Guards against an empty or nearly empty expectation, with which the loop below would pass
    // without checking much.
    ASSERT_GT(expected.size(), 60u);
    for (const auto& [word, pages] : expected) {
        EXPECT_EQ(collection.pagesFound(word), pages) << word;
    }
    // Nothing else was indexed.
    for (const std::string& word : collection.indexWords()) {
        EXPECT_EQ(expected.count(word), 1u) << word;
    }
    // The words the tests rely on came through the quotes, ligature, umlauts and dashes.
    for (const char* word : {"boden", "einfluss", "aepfel", "oel", "uebung", "strasse", "gross",
                             "don't", "it's", "1848", "gaertner"}) {
        // Looking in the expectation is enough, since the loops above have shown that it and the
        // index hold the same words.
        EXPECT_EQ(expected.count(word), 1u) << word;
    }
    // Only the garden document has this word, so the first entry is its page set. The 40 repeated
    // sentences carry it onto a second page.
    EXPECT_EQ(expected["einfluss"].begin()->second.size(), 2u) << "the chapter runs over a page";
}

TEST_F(GeneratedCollection, PageWordsAgreeWithPopplersPlainText) {
    for (const std::string name : {"Erste/a-garten.pdf", "Zweite/c-sea.pdf"}) {
        std::string whyNot;
        const auto reader = PdfReader::open(m_folder.file(name), whyNot);
        ASSERT_TRUE(reader) << whyNot;
        const std::vector<std::set<std::string>> typeset = typesetWords(laidOut(name));
        // Must stop the test when it fails, as the loop uses the reader's page numbers to index
        // the typeset pages.
        ASSERT_EQ(reader->pageCount(), static_cast<int>(typeset.size()));
        for (int page = 0; page < reader->pageCount(); ++page) {
            std::set<std::string> fromBoxes;
            for (std::string& word : indexWords(reader->pageWords(page))) {
                fromBoxes.insert(std::move(word));
            }
            std::set<std::string> fromText;
            // The plain text is cut at white space and each piece is indexed alone, after
            // conversion to the Windows-1252 that indexWords takes. A word hyphenated at a line
            // end would therefore stay in two parts here, while pageWords would join it, so the
            // generated texts must hold none. Sets are compared because order and repeats do not
            // matter.
            std::istringstream pieces(reader->pageText(page));
            std::string piece;
            while (pieces >> piece) {
                for (std::string& word :
                     indexWords(qStringToCp1252(QString::fromStdString(piece)))) {
                    fromText.insert(std::move(word));
                }
            }
            EXPECT_EQ(fromBoxes, typeset[static_cast<size_t>(page)]) << name << " page " << page;
            EXPECT_EQ(fromText, fromBoxes) << name << " page " << page;
        }
    }
}

TEST_F(GeneratedCollection, TheOutlineBecomesContentsEntriesWithLevelsAndPages) {
    indexFolder(m_folder.path());
    const IndexedCollection collection(m_folder.path());
    for (const std::string name : {"Erste/a-garten.pdf", "Zweite/c-sea.pdf"}) {
        std::vector<std::tuple<std::string, int, int>> entries;
        for (const ChainRecord& entry : collection.documentChain(collection.documentNamed(name))) {
            // Leaves out the keyword records, which c-sea.pdf has in the same chain.
            if (entry.record.isPageEntry()) {
                // Level and page are compared with the typeset marks as they are, with no offset
                // between the two.
                entries.emplace_back(entry.text, entry.record.level, entry.record.target);
            }
        }
        std::vector<std::tuple<std::string, int, int>> outline;
        for (const demo::OutlineMark& mark : laidOut(name).outline) {
            outline.emplace_back(mark.title, mark.level, mark.page);
        }
        EXPECT_EQ(entries, outline) << name;
    }
    // The level-3 heading right below a level-1 heading nests one step deeper.
    const std::vector<ChainRecord> chain =
        collection.documentChain(collection.documentNamed("Erste/a-garten.pdf"));
    // One record for each of the five headings and no register, as this document has no keyword
    // file. It also guards the access to chain[4].
    ASSERT_EQ(chain.size(), 5u);
    EXPECT_EQ(chain[4].text, "Tief unten");
    EXPECT_EQ(chain[4].record.level, 2);
}

TEST_F(GeneratedCollection, GroupsAndDocumentsLandWhereTheReadersLookForThem) {
    IndexRequest request;
    // The title becomes the text of the root heading; the groups below it take the names of the
    // sub-folders.
    request.title = "Bücherei";
    indexFolder(m_folder.path(), request);
    const IndexedCollection collection(m_folder.path());
    const StructureFile structure = collection.structure();

    std::vector<std::tuple<std::string, int, bool>> chain;
    for (const ChainRecord& entry : collection.collectionChain()) {
        // A record with target 0 is a heading and carries its own text. For a document the title
        // is looked up in the structure file by its number and converted from Windows-1252, to
        // compare with the UTF-8 literals.
        const std::string text = entry.record.target == 0
                                     ? entry.text
                                     : cp1252ToUtf8(structure.documentTitle(entry.record.target));
        chain.emplace_back(text, entry.record.level, entry.record.target != 0);
    }
    const std::vector<std::tuple<std::string, int, bool>> expected = {
        {"Bücherei", 1, false},   {"Erste", 2, false},  {"Der Garten am Fluss", 3, true},
        {"b-house.pdf", 3, true}, {"Zweite", 2, false}, {"The Sea", 3, true}};
    EXPECT_EQ(chain, expected);
    EXPECT_EQ(structure.structureRecord(0)->level, 1)
        << "the group walk starts at the root heading";

    // "01": the second group only.
    GroupFilter filter;
    filter.rebuild("01", collection.shards());
    EXPECT_EQ(filter.documents(),
              std::vector<uint32_t>{collection.documentNamed("Zweite/c-sea.pdf")});
    // Each digit stands for one group in chain order, and "1" switches it on. A group past the end
    // of the string is off: "1" gives both documents of "Erste" and none of "Zweite".
    filter.rebuild("1", collection.shards());
    EXPECT_EQ(filter.documents(),
              (std::vector<uint32_t>{collection.documentNamed("Erste/a-garten.pdf"),
                                     collection.documentNamed("Erste/b-house.pdf")}));
    // The stored path is relative to the collection, so any folder can be put in front of it.
    EXPECT_EQ(structure.documentPath("/c", collection.documentNamed("Zweite/c-sea.pdf")),
              "/c/Zweite/c-sea.pdf");
}

TEST_F(GeneratedCollection, KeywordsFollowTheContentsAsTheRegisterReadsThem) {
    indexFolder(m_folder.path());
    const IndexedCollection collection(m_folder.path());
    std::vector<std::tuple<std::string, int, int, int>> keywords;
    bool contentsBefore = true;
    bool keywordSeen = false;
    for (const ChainRecord& entry :
         collection.documentChain(collection.documentNamed("Zweite/c-sea.pdf"))) {
        if (entry.record.isKeywordEntry()) {
            keywordSeen = true;
            keywords.emplace_back(entry.text, entry.record.level, entry.record.target,
                                  entry.record.textMode);
        } else if (keywordSeen) {
            // A contents entry after the first keyword would mean that the two parts of the chain
            // are mixed.
            contentsBefore = false;
        }
    }
    EXPECT_TRUE(contentsBefore);
    // Text, level, target and text mode. Initials stand at level 2 and take the page of the first
    // keyword below them; keywords stand at level 3, and the indented "Boats" at level 4. "Wind =
    // 3, 2" is sorted: page 2 goes to the keyword itself, and page 3 to a second record one level
    // deeper with text mode 0. Keywords that start with a digit gather under "Numbers", after the
    // letters.
    const std::vector<std::tuple<std::string, int, int, int>> expected = {
        {"H", 2, 2, 0},    {"Harbour", 3, 2, 1}, {"Boats", 4, 2, 1},   {"W", 2, 2, 0},
        {"Wind", 3, 2, 1}, {"Wind", 4, 3, 0},    {"Numbers", 2, 3, 2}, {"1848", 3, 3, 1}};
    EXPECT_EQ(keywords, expected);
    // A document without a keyword file has no register.
    for (const ChainRecord& entry :
         collection.documentChain(collection.documentNamed("Erste/a-garten.pdf"))) {
        EXPECT_FALSE(entry.record.isKeywordEntry()) << entry.text;
    }
}

TEST_F(GeneratedCollection, TheKeywordsOptionMakesARegisterFromTheOutline) {
    IndexRequest request;
    request.outlineKeywords = true;
    indexFolder(m_folder.path(), request);
    const IndexedCollection collection(m_folder.path());
    std::vector<std::pair<std::string, int>> keywords;
    for (const ChainRecord& entry :
         collection.documentChain(collection.documentNamed("Erste/a-garten.pdf"))) {
        // Level 3 holds the keywords themselves; the initials above them are at level 2.
        if (entry.record.isKeywordEntry() && entry.record.level == 3) {
            keywords.emplace_back(entry.text, entry.record.target);
        }
    }
    // Together with the search below, the equal count shows that no keyword is added beyond the
    // headings.
    EXPECT_EQ(keywords.size(), m_garden.outline.size());
    for (const demo::OutlineMark& mark : m_garden.outline) {
        EXPECT_NE(
            std::find(keywords.begin(), keywords.end(), std::make_pair(mark.title, mark.page)),
            keywords.end())
            << mark.title;
    }
    // The keyword file still wins where there is one.
    int seaKeywords = 0;
    for (const ChainRecord& entry :
         collection.documentChain(collection.documentNamed("Zweite/c-sea.pdf"))) {
        seaKeywords += entry.record.isKeywordEntry() && entry.record.level == 3;
    }
    // "Harbour", "Wind" and "1848" from the keyword file; "Boats" lies one level deeper. A
    // register made from the outline would have only "Harbour" and "Weather" here.
    EXPECT_EQ(seaKeywords, 3);
}

TEST(Collection, WithoutSubFoldersTheDocumentsStandBelowTheRootHeading) {
    TempFolder folder;
    writeGeneratedPdf(folder.file("one.pdf"), "Title: One\nfirst words here\n");
    writeGeneratedPdf(folder.file("two.pdf"), "Title: Two\nsecond words here\n");
    indexFolder(folder.path());
    const IndexedCollection collection(folder.path());
    std::vector<std::pair<int, bool>> levels;
    for (const ChainRecord& entry : collection.collectionChain()) {
        levels.emplace_back(entry.record.level, entry.record.target != 0);
    }
    // With no group between them, documents stand at level 2 rather than 3, right below the root
    // heading.
    EXPECT_EQ(levels, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}, {2, true}}));
    // Counts documents, not pages: the word stands in both files.
    EXPECT_EQ(collection.pagesFound("words").size(), 2u);
}

// Qt's PDF writer sets "fl", "ff" and the like as ligature glyphs.
TEST(Collection, LigaturesFromQtsPdfWriterAreIndexedSpelledOut) {
    TempFolder folder;
    {
        // The inner block matters: at its end the painter is destroyed first and then the writer,
        // which finishes the file before the reader opens it.
        QPdfWriter writer(QString::fromStdString(folder.file("ligatures.pdf")));
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("DejaVu Serif"), 12));
        painter.drawText(QPointF(100, 300), QStringLiteral("Einfluss fließt offen"));
    }
    {
        std::string whyNot;
        const auto reader = PdfReader::open(folder.file("ligatures.pdf"), whyNot);
        ASSERT_TRUE(reader);
        const std::vector<FinderWord> words = reader->pageWords(0);
        ASSERT_EQ(words.size(), 3u);
        // The ligature is already spelled out in what the reader returns, before indexWords folds
        // the case.
        EXPECT_EQ(words[0].text, "Einfluss");
    }
    indexFolder(folder.path());
    const IndexedCollection collection(folder.path());
    // Comparing the whole list also shows that no ligature cut a word in two, which would leave
    // fragments beside or instead of these three. The "ß" is folded to "ss".
    EXPECT_EQ(collection.indexWords(), (std::vector<std::string>{"einfluss", "fliesst", "offen"}));
}

} // namespace
} // namespace falbrix::testing
