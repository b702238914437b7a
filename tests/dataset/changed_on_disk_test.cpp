// A data set shortened or written over while it is mapped: reading on never faults, and the
// data set says it changed; one put aside whole, as falbrix-index replaces it, has not.
#include "plugin/dataset/data_set.h"

#include "plugin/dataset/view_guard.h"
#include "plugin/dataset/writer/data_set_builder.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace falbrix {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Words enough that each file of the index spans many pages.
void writeLargeDataSet(const std::string& dataFolder) {
    DataSetBuilder builder;
    const int document = builder.addDocument("a.pdf", "A", 100);
    for (int i = 0; i < 20000; ++i) {
        builder.addWord(document, static_cast<uint32_t>(i % 100), "wort" + std::to_string(i));
    }
    builder.addFlatChain("Root");
    builder.write(dataFolder);
}

// Every byte of the view, read.
unsigned long sumOf(const MappedFile& file) {
    unsigned long sum = 0;
    for (uint32_t i = 0; i < file.size(); ++i) {
        sum += file.view()[i];
    }
    return sum;
}

class ChangedOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        writeLargeDataSet(m_folder.file("data"));
        m_dataSet.setDataFolder(m_folder.file("data"));
        ASSERT_EQ(m_dataSet.open(), 1);
        m_dataSet.countWords();
        ASSERT_EQ(m_dataSet.wordCount(), 20000u);
        ASSERT_GT(m_dataSet.txt().size(), 16u * 4096);
    }
    std::string file(const char* name) const { return m_folder.file("data/") + name; }

    TempFolder m_folder;
    std::ostringstream m_diagnostics;
    DataSet m_dataSet{m_diagnostics};
};

TEST_F(ChangedOnDisk, ASetReadAsItWasHasNotChanged) {
    EXPECT_GT(sumOf(m_dataSet.txt()), 0u);
    EXPECT_FALSE(m_dataSet.changedOnDisk());
}

// cp and rsync --inplace write a smaller file over the one mapped: it is cut short first.
TEST_F(ChangedOnDisk, AFileCutShortReadsAsZerosBeyondItsNewEndAndSaysSo) {
    for (const char* name : {"data.txt", "data.re1", "data.idx"}) {
        ASSERT_EQ(::truncate(file(name).c_str(), 10), 0) << name;
    }
    // Every reader goes on without a fault: the word count walks the whole word list (of zeros
    // now, beyond the ten bytes left), a word search descends the tree and reads the codes.
    EXPECT_GT(m_dataSet.wordIndex().countWords(), 0u);
    EXPECT_FALSE(m_dataSet.wordIndex().findWord("wort19999").has_value());
    const MappedFile& words = m_dataSet.txt();
    EXPECT_EQ(words.view()[words.size() - 1], 0);
    sumOf(m_dataSet.re1());
    EXPECT_TRUE(m_dataSet.txt().changedOnDisk());
    EXPECT_TRUE(m_dataSet.changedOnDisk());
    EXPECT_FALSE(m_dataSet.re0().changedOnDisk());
    m_dataSet.close();
    EXPECT_FALSE(m_dataSet.changedOnDisk());
}

TEST_F(ChangedOnDisk, AFileWrittenOverInPlaceHasChanged) {
    const std::string bytes = testing::readFile(file("data.toc"));
    // Written through the same file, as rsync --inplace does; its time moves on.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int descriptor = ::open(file("data.toc").c_str(), O_WRONLY);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::pwrite(descriptor, "X", 1, 0), 1);
    ::close(descriptor);
    EXPECT_TRUE(m_dataSet.changedOnDisk());
}

TEST_F(ChangedOnDisk, ASetPutAsideAndRemovedWholeHasNotChanged) {
    fs::rename(m_folder.file("data"), m_folder.file(".data.old"));
    writeLargeDataSet(m_folder.file("data"));
    fs::remove_all(m_folder.file(".data.old"));
    EXPECT_GT(sumOf(m_dataSet.txt()), 0u);
    EXPECT_FALSE(m_dataSet.changedOnDisk());
}

// Only the views it guards: a fault anywhere else ends the process as it would without it.
TEST(ViewGuardDeathTest, AFaultOutsideTheGuardedViewsIsNotSwallowed) {
    TempFolder folder;
    const std::string path = folder.write("file", std::string(3 * 4096, 'x'));
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    auto* unguarded = static_cast<volatile unsigned char*>(
        ::mmap(nullptr, 3 * 4096, PROT_READ, MAP_PRIVATE, descriptor, 0));
    ASSERT_NE(unguarded, MAP_FAILED);
    std::vector<unsigned char> other(4096);
    const ViewGuard guard(other.data(), other.size());
    ASSERT_TRUE(guard.isGuarding());
    ASSERT_EQ(::truncate(path.c_str(), 0), 0);
    EXPECT_DEATH(static_cast<void>(unguarded[2 * 4096]), "");
    ::munmap(const_cast<unsigned char*>(unguarded), 3 * 4096);
    ::close(descriptor);
}

} // namespace
} // namespace falbrix
