// The bytes of the data set files, field by field: the reader, the writer and the test patchers
// share one statement of where each field lies, so only a fixed byte pattern shows a field
// that moved.
#include "plugin/dataset/structure_file.h"
#include "plugin/dataset/word_index.h"
#include "plugin/dataset/writer/data_set_builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace falbrix {
namespace {

using Bytes = std::vector<unsigned char>;

// Records of data.re0: 0 head, 1 "Sammlung", 2 the document "a.pdf", 3 its title "Titel",
// 4 the page entry "Teil", 5 the keyword "Apfel". Texts in data.toc in that order, from
// offset 0. Words: apfel (offset 0), baum (6), haus (11); baum is the tree's root.
DataSetFiles sample() {
    DataSetBuilder builder;
    const int a = builder.addDocument("a.pdf", "Titel", 3);
    builder.addContentsEntry(a, "Teil", 1, 2);
    builder.addKeywordEntry(a, "Apfel", 3, 3, 1);
    builder.addChainEntry("Sammlung", 1);
    builder.addChainEntry("", 2, a);
    builder.addWord(a, 0, "baum");
    builder.addWord(a, 2, "baum");
    builder.addWord(a, 1, "apfel");
    builder.addWord(a, 2, "haus");
    return builder.build();
}

Bytes recordBytes(const Bytes& file, size_t index, size_t size) {
    return Bytes(file.begin() + index * size, file.begin() + (index + 1) * size);
}

TEST(RecordLayout, StructureRecordsLieAsTheFileFormatSays) {
    const DataSetFiles files = sample();
    ASSERT_EQ(files.re0.size(), 6 * StructureRecord::kSize);
    struct Case {
        size_t record;
        Bytes bytes; // selfIndex, kind, unused, next, first, textOffset, textMode, level, target
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {2, {2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 0, 2, 2, 0}},
        {4, {4, 0, 1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 21, 0, 0, 0, 0, 1, 2, 0}},
        {5, {5, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 1, 3, 3, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recordBytes(files.re0, c.record, StructureRecord::kSize), c.bytes) << c.record;
    }
}

TEST(RecordLayout, TheRegistersMarkChangesTheTextModeByteAlone) {
    DataSetFiles files = sample();
    const Bytes before = files.re0;
    StructureFile structure = structureOf(files);
    structure.setTextMode(2, 7);
    Bytes expected = before;
    expected[2 * StructureRecord::kSize + 16] = 7;
    EXPECT_EQ(files.re0, expected);
    EXPECT_EQ(structure.structureRecord(2)->textMode, 7);
}

TEST(RecordLayout, WordRecordsAndCodesLieAsTheFileFormatSays) {
    const DataSetFiles files = sample();
    ASSERT_EQ(files.idx.size(), 3 * WordRecord::kSize);
    // left, right, wordOffset, frequency, unused, positionCount, firstPosition
    const Bytes root = {1, 0, 0, 0, 2, 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(recordBytes(files.idx, 0, WordRecord::kSize), root);
    const Bytes haus = {0, 0, 0, 0, 0, 0, 0, 0, 11, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
    EXPECT_EQ(recordBytes(files.idx, 2, WordRecord::kSize), haus);
    // apfel 20001 | baum 20000 20002 | haus 20002, little-endian.
    const Bytes codes = {0x21, 0x4E, 0, 0, 0x20, 0x4E, 0, 0, 0x22, 0x4E, 0, 0, 0x22, 0x4E, 0, 0};
    EXPECT_EQ(files.re1, codes);

    const WordIndex index = wordIndexOf(files);
    const WordRecord read = *index.record(0);
    EXPECT_EQ(read.left, 1u);
    EXPECT_EQ(read.right, 2u);
    EXPECT_EQ(index.wordOf(read), "baum");
    EXPECT_EQ(read.frequency, 2u);
    EXPECT_EQ(read.positionCount, 2u);
    EXPECT_EQ(read.firstPosition, 1u);
}

} // namespace
} // namespace falbrix
