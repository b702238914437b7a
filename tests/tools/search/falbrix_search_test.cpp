// Runs the falbrix-search program on collections written by the data set writer.
#include "data_set_builder.h"
#include "temp_folder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace falbrix {
namespace {

struct ProgramRun {
    int status;
    std::string out;
};

// Runs the program with arguments (each quoted) and the stderr going to the file err.
ProgramRun runSearch(const std::vector<std::string>& arguments,
                     const std::string& err = "/dev/null") {
    std::string command = FALBRIX_SEARCH_PROGRAM;
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    command += " 2>" + err;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
        out.append(buffer, read);
    }
    const int status = ::pclose(pipe);
    return {WEXITSTATUS(status), out};
}

class FalbrixSearch : public ::testing::Test {
protected:
    void SetUp() override {
        DataSetBuilder builder;
        const int a = builder.addDocument("a.pdf", "Gr\xFC"
                                                   "ne H\xE4user");
        const int b = builder.addDocument("b.pdf", "Hof");
        builder.addContentsEntry(a, "Kapitel \xC4", 1, 1);
        builder.addWord(a, 0, "H\xE4user");
        builder.addWord(a, 2, "haus");
        builder.addWord(b, 0, "haus");
        builder.addChainEntry("Root", 1);
        builder.addChainEntry("G1", 2);
        builder.addChainEntry("", 3, a);
        builder.addChainEntry("G2", 2);
        builder.addChainEntry("", 3, b);
        builder.write(m_folder.file("data"));
    }
    testing::TempFolder m_folder;
};

TEST_F(FalbrixSearch, PrintsRowsAsTabSeparatedLines) {
    const ProgramRun run =
        runSearch({"--tsv", "--expand", m_folder.path(), "h*s*"}, m_folder.file("err"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "W\t0\t0\t0001 haeuser\n"
                       "W\t0\t0\t0002 haus\n"
                       "D\t3\t1\tGrüne Häuser\n"
                       "H\t3\t1\tKapitel Ä\n"
                       "H\t3\t3\tKapitel Ä\n"
                       "D\t5\t1\tHof\n"
                       "H\t5\t1\tHof\n");
    EXPECT_EQ(testing::readFile(m_folder.file("err")), "Found: 2 documents, 3 result pages \n");
}

TEST_F(FalbrixSearch, TakesTheQueryAsUtf8AndHonoursGroups) {
    EXPECT_EQ(runSearch({"--tsv", m_folder.path(), "HÄUSER"}).out,
              "D\t3\t1\tGrüne Häuser\nH\t3\t1\tKapitel Ä\n");
    EXPECT_EQ(runSearch({"--tsv", "--groups", "01", m_folder.path(), "haus"}).out,
              "D\t5\t1\tHof\nH\t5\t1\tHof\n");
    // Several arguments make one query.
    EXPECT_EQ(runSearch({"--tsv", m_folder.path(), "+haus", "-häuser"}).out,
              "D\t3\t3\tGrüne Häuser\nH\t3\t3\tKapitel Ä\nD\t5\t1\tHof\nH\t5\t1\tHof\n");
}

TEST_F(FalbrixSearch, ExitStatusTellsRowsNoRowsAndFailures) {
    EXPECT_EQ(runSearch({m_folder.path(), "nichts"}).status, 1);
    const ProgramRun rejected = runSearch({m_folder.path(), "(haus or hof"}, m_folder.file("err"));
    EXPECT_EQ(rejected.status, 2);
    EXPECT_EQ(rejected.out, "");
    EXPECT_EQ(testing::readFile(m_folder.file("err")), "Error -3: the brackets do not pair up\n");
    const ProgramRun missing = runSearch({m_folder.file("nowhere"), "haus"}, m_folder.file("err"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(testing::readFile(m_folder.file("err")).find("cannot open the collection"),
              std::string::npos);
    EXPECT_EQ(runSearch({"--help"}).status, 0);
    EXPECT_EQ(runSearch({m_folder.path()}).status, 2);
}

} // namespace
} // namespace falbrix
