// Runs the falbrix-search program on collections written by the data set writer.
#include "plugin/dataset/writer/data_set_builder.h"
#include "tests/support/fifo_feeder.h"
#include "tests/support/memory_limit.h"
#include "tests/support/record_patch.h"
#include "tests/support/sharded_library.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace falbrix {
namespace {

// What a finished run leaves to check: the exit code and everything written to stdout. stderr is
// not in here; a test that wants it passes a file as err and reads that afterwards.
struct ProgramRun {
    int status;
    std::string out;
};

// Runs the program with arguments (each quoted) and the stderr going to the file err, after the
// shell commands of setUp.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& err = "/dev/null", const std::string& setUp = "") {
    // English unless a test asks for another language.
    std::string command = "LC_ALL= LC_MESSAGES= LANG=C " + setUp + program;
    // The single quotes keep blanks, * and brackets from the shell, so h*s* reaches the program as
    // it is. An argument must not hold a single quote itself, which would end the quoting.
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    command += " 2>" + err;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    // fread returns 0 at the end of the output, which ends the loop. Reading it all before pclose
    // keeps a program with much output from losing its reader.
    while (size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
        out.append(buffer, read);
    }
    // pclose gives a wait status, from which WEXITSTATUS takes the exit code. The shell passes on
    // the status of its last command, here the program.
    const int status = ::pclose(pipe);
    return {WEXITSTATUS(status), out};
}

ProgramRun runSearch(const std::vector<std::string>& arguments,
                     const std::string& err = "/dev/null", const std::string& setUp = "") {
    return runProgram(FALBRIX_SEARCH_PROGRAM, arguments, err, setUp);
}

// Each test gets a fresh collection of two documents. a.pdf has häuser on its first page and haus
// on its third, b.pdf has haus on its first. In the chain a.pdf is the third entry and b.pdf the
// fifth, the numbers 3 and 5 that the expected rows carry. G1 holds a.pdf, G2 holds b.pdf.
class FalbrixSearch : public ::testing::Test {
protected:
    void SetUp() override {
        DataSetBuilder builder;
        // Texts go in as single Latin-1 bytes, FC for ü, E4 for ä and C4 for Ä, while the program
        // is expected to print UTF-8.
        const int a = builder.addDocument("a.pdf", "Gr\xFC"
                                                   "ne H\xE4user");
        const int b = builder.addDocument("b.pdf", "Hof");
        builder.addContentsEntry(a, "Kapitel \xC4", 1, 1);
        // Pages count from 0 here and from 1 in the output: the haus on page 2 of a.pdf comes out
        // as page 3.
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

// The W rows list the words the pattern expanded to, with häuser spelled haeuser. The three H rows
// are the three pages of the status line, and each D row shows the first page hit in its document.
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
    // With --tsv the status line goes to stderr, which leaves stdout to the rows; without it, the
    // line ends the text on stdout.
    EXPECT_EQ(testing::readFile(m_folder.file("err")), "Found: 2 documents, 3 pages\n");
}

// The last query takes out pages, not documents: häuser on page 1 of a.pdf does not cost the
// document its hit on page 3. It also shows that -häuser, with its single dash, is taken as part
// of the query and not refused as an option.
TEST_F(FalbrixSearch, TakesTheQueryAsUtf8AndHonoursGroups) {
    EXPECT_EQ(runSearch({"--tsv", m_folder.path(), "HÄUSER"}).out,
              "D\t3\t1\tGrüne Häuser\nH\t3\t1\tKapitel Ä\n");
    // Digits stand for groups from the left: 0 leaves out G1 and 1 takes G2, so the haus in a.pdf
    // is not reported.
    EXPECT_EQ(runSearch({"--tsv", "--groups", "01", m_folder.path(), "haus"}).out,
              "D\t5\t1\tHof\nH\t5\t1\tHof\n");
    // Several arguments make one query.
    EXPECT_EQ(runSearch({"--tsv", m_folder.path(), "+haus", "-häuser"}).out,
              "D\t3\t3\tGrüne Häuser\nH\t3\t3\tKapitel Ä\nD\t5\t1\tHof\nH\t5\t1\tHof\n");
}

// A caller can tell three outcomes apart: 0 for rows or help, 1 for a valid query without rows, 2
// for a query, folder or command line that cannot be used.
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

// The status line and what a rejected query means are the navigator's texts, in the language
// --language names, else the locale's (German or English).
TEST_F(FalbrixSearch, SpeaksTheLanguageTheOptionOrTheLocaleNames) {
    struct Case {
        std::string setUp;
        std::vector<std::string> arguments;
        std::string out;
        std::string err;
    };
    const std::string folder = m_folder.path();
    const std::string rows = "D\t3\t1\tGrüne Häuser\nH\t3\t1\tKapitel Ä\nH\t3\t3\tKapitel Ä\n"
                             "D\t5\t1\tHof\nH\t5\t1\tHof\n";
    // setUp follows the assignments runProgram puts first, and the last assignment to a name wins,
    // so LANG=de_DE.UTF-8 replaces LANG=C. An empty LC_ALL or LC_MESSAGES counts as unset.
    // Otherwise LC_ALL beats LC_MESSAGES, that beats LANG, and --language beats the locale. The
    // two cases without rows and without an error expect their message on stdout, because they run
    // without --tsv.
    const Case cases[] = {
        {"",
         {"--tsv", "--language", "de", folder, "h*s*"},
         rows,
         "Gefunden: 2 Dokumente, 3 Seiten\n"},
        {"LANG=de_DE.UTF-8 ", {"--tsv", folder, "h*s*"}, rows, "Gefunden: 2 Dokumente, 3 Seiten\n"},
        {"LANG=de_DE.UTF-8 ",
         {"--tsv", "--language", "en", folder, "h*s*"},
         rows,
         "Found: 2 documents, 3 pages\n"},
        {"LC_ALL=en_GB.UTF-8 LANG=de_DE.UTF-8 ",
         {"--tsv", folder, "h*s*"},
         rows,
         "Found: 2 documents, 3 pages\n"},
        {"LC_MESSAGES=de_AT.UTF-8 LANG=en_US.UTF-8 ",
         {"--tsv", folder, "h*s*"},
         rows,
         "Gefunden: 2 Dokumente, 3 Seiten\n"},
        {"",
         {"--language", "de", folder, "(haus or hof"},
         "",
         "Error -3: die Klammern passen nicht zusammen\n"},
        {"", {folder, "hof or or or haus"}, "", "Error -5: more operators than words\n"},
        {"",
         {folder, "lm"},
         "No matches. Not searched: \"lm\" has fewer than three characters; "
         "write \"+lm\" to find it\n",
         ""},
        {"",
         {"--language", "de", folder, "(Hof)"},
         "Keine Treffer. Klammern gruppieren Wörter nur mit und, oder, not: \"(hof)\" wurde "
         "samt Klammern gesucht; \"hof\" findet das Wort\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setUp + ::testing::PrintToString(c.arguments));
        const ProgramRun run = runSearch(c.arguments, m_folder.file("err"), c.setUp);
        EXPECT_EQ(run.out, c.out);
        // The redirection in runProgram empties the file before each run, so it holds the text of
        // this case only.
        EXPECT_EQ(testing::readFile(m_folder.file("err")), c.err);
    }
}

// Options are told from the query wherever they stand; after "--" everything is the folder
// and the query.
TEST_F(FalbrixSearch, RefusesUnknownOptionsAndGroupsWithoutAValueAnywhere) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err; // what stderr begins with
    };
    const std::string folder = m_folder.path();
    const std::string found = "D\t5\t1\tHof\nH\t5\t1\tHof\n";
    // A group string may be longer than the list of groups if the extra digits are 0: 0100 works
    // like 01, while 001 chooses a third group and is refused. After -- the word --groups is a
    // query that matches nothing, hence status 1 and not 2.
    const Case cases[] = {
        {{"--tsv", "--frob", folder, "haus"}, 2, "", "falbrix-search: unknown option --frob"},
        {{"--tsv", folder, "--frob", "haus"}, 2, "", "falbrix-search: unknown option --frob"},
        {{"--tsv", folder, "haus", "--frob"}, 2, "", "falbrix-search: unknown option --frob"},
        {{"--tsv", folder, "haus", "--groups"}, 2, "", "falbrix-search: --groups needs a value"},
        {{"--groups"}, 2, "", "falbrix-search: --groups needs a value"},
        {{"--tsv", "--groups", "1x", folder, "haus"},
         2,
         "",
         "falbrix-search: --groups takes a string of 0 and 1, not \"1x\""},
        // Options after the folder or the query still count as options.
        {{folder, "haus", "--tsv", "--groups", "01"}, 0, found, "Found: 1 document, 1 page\n"},
        {{"--tsv", folder, "--groups", "01", "haus"}, 0, found, "Found: 1 document, 1 page\n"},
        {{"--tsv", "--", folder, "--groups"}, 1, "", "No matches\n"},
        // The collection has two groups.
        {{"--tsv", "--groups", "001", folder, "haus"},
         2,
         "",
         "falbrix-search: --groups 001 chooses group 3, but the collection has 2 groups"},
        {{"--tsv", "--groups", "0000001", folder, "haus"},
         2,
         "",
         "falbrix-search: --groups 0000001 chooses group 7, but the collection has 2 groups"},
        {{"--tsv", "--groups", "0100", folder, "haus"}, 0, found, "Found: 1 document, 1 page\n"},
        {{"--tsv", folder, "haus", "--language"}, 2, "", "falbrix-search: --language needs de"},
        {{"--tsv", "--language", "fr", folder, "haus"},
         2,
         "",
         "falbrix-search: --language takes de or en, not \"fr\""},
        {{"--tsv", folder, "haus", "--help"}, 0, "Usage: falbrix-search", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ProgramRun run = runSearch(c.arguments, m_folder.file("err"));
        EXPECT_EQ(run.status, c.status);
        // This compares only as many characters as expected, so an empty c.out would match any
        // output. The length check below makes the comparison exact for all cases but the usage
        // text, of which just the beginning is given.
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
        if (c.out.rfind("Usage", 0) != 0) {
            EXPECT_EQ(run.out.size(), c.out.size()) << run.out;
        }
        EXPECT_EQ(testing::readFile(m_folder.file("err")).substr(0, c.err.size()), c.err);
    }
}

// A title or section text holding tabs and line breaks could pass for rows and columns the
// data set does not have; each row stays one line of four columns.
TEST(FalbrixSearchOutput, TextsCannotForgeRowsOrColumns) {
    DataSetBuilder builder;
    const int a = builder.addDocument("a.pdf", "Title\tD\t9\t9\tforged\nD\t9\t1\tforged");
    // The carriage return, the line feed and the escape character each have to come out as one
    // blank. Thus \r\n leaves two blanks after Part, and the sequence that would clear a terminal
    // is left as the plain text [2J.
    builder.addContentsEntry(a, "Part\r\nH\t9\t1\tforged\x1B[2J", 1, 1);
    builder.addWord(a, 0, "haus");
    builder.addFlatChain("Root");
    testing::TempFolder folder;
    builder.write(folder.file("data"));
    const std::string tsv = runSearch({"--tsv", folder.path(), "haus"}).out;
    EXPECT_EQ(tsv, "D\t2\t1\tTitle D 9 9 forged D 9 1 forged\n"
                   "H\t2\t1\tPart  H 9 1 forged [2J\n");
    const std::string text = runSearch({folder.path(), "haus"}).out;
    EXPECT_EQ(text, "Title D 9 9 forged D 9 1 forged\n"
                    "    page 1  Part  H 9 1 forged [2J\n"
                    "Found: 1 document, 1 page\n");
}

TEST(FalbrixSearchHelp, StatesTheShortWordRuleOfBothForms) {
    const std::string help = runSearch({"--help"}).out;
    for (const char* said : {"\"if\" alone finds nothing while \"+if\" finds", "Error -7",
                             "printed as blanks", "Error -6"}) {
        EXPECT_NE(help.find(said), std::string::npos) << said;
    }
}

// Opening a FIFO for reading normally blocks until someone opens it for writing, so a program that
// simply opened its files could hang here. The file has to be refused for its kind.
TEST_F(FalbrixSearch, AFileThatIsNoRegularFileIsNamedAndNotWaitedOn) {
    const std::string re1 = m_folder.file("data/data.re1");
    std::filesystem::remove(re1);
    // A search that waited on the FIFO would be fed codes and find something.
    const testing::FifoFeeder fifo(re1, std::string(400, '\1'));
    const ProgramRun run = runSearch({m_folder.path(), "haus"}, m_folder.file("err"));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(testing::readFile(m_folder.file("err")),
              "falbrix-search: cannot open the collection in " + m_folder.path() +
                  ": data.re1 is a FIFO, not a regular file\n");
    // No reader was fed, so the refusal came without taking data from the FIFO.
    EXPECT_EQ(fifo.readersFed(), 0);
}

// The library in three data sets and as one: every query prints the same rows but for the
// documents' numbers, which run across the shards.
TEST(FalbrixSearchOverShards, SearchesTheCollectionAsOne) {
    testing::TempFolder sharded;
    testing::TempFolder one;
    testing::shardedLibrary().write(sharded.file("data"));
    CollectionBuilder(testing::libraryAsOneDataSet()).write(one.file("data"));
    for (const char* query : {"haus", "ha*", "+gemeinsam -haus", "dach haus", "zins or garten"}) {
        SCOPED_TRACE(query);
        // The text form names title and page but no document number, so the outputs of both
        // collections can be compared whole. The status check keeps two failed runs with empty
        // output from passing as equal.
        const ProgramRun shardedRun = runSearch({"--expand", sharded.path(), query});
        EXPECT_EQ(shardedRun.status, 0);
        EXPECT_EQ(shardedRun.out, runSearch({"--expand", one.path(), query}).out);
    }
    EXPECT_EQ(runSearch({"--tsv", sharded.path(), "haus"}).out,
              "D\t3\t1\tAnfang\nH\t3\t1\tEinleitung\nH\t3\t2\tEinleitung\n"
              "D\t9\t2\tBrief\nH\t9\t2\tInhalt\n"
              "D\t13\t1\tBuch\nH\t13\t1\tBuch\n"
              "D\t15\t2\tGrund\nH\t15\t2\tGrundlagen\n");
    // Groups are counted over the whole collection too: the third one holds document 15 and none
    // of the others found above.
    EXPECT_EQ(runSearch({"--tsv", "--groups", "001", sharded.path(), "haus"}).out,
              "D\t15\t2\tGrund\nH\t15\t2\tGrundlagen\n");

    // A shard that is gone takes the collection with it.
    std::filesystem::remove_all(sharded.file("data/shard-2"));
    const ProgramRun broken = runSearch({sharded.path(), "haus"}, sharded.file("err"));
    EXPECT_EQ(broken.status, 2);
    EXPECT_EQ(broken.out, "");
    EXPECT_EQ(testing::readFile(sharded.file("err")),
              "falbrix-search: cannot open the collection in " + sharded.path() +
                  ": shard-2 cannot be opened as a folder\n");
}

// Four million hits need more memory than the program may have here: it says so and fails
// instead of aborting.
TEST_F(FalbrixSearch, RunningOutOfMemoryEndsWithAMessage) {
    if (!testing::memoryBudgetsHold()) {
        GTEST_SKIP() << "sanitizer builds reserve more address space than any budget";
    }
    DataSetBuilder builder;
    builder.addWord(builder.addDocument("a.pdf", "A", 1), 0, "wort");
    builder.addFlatChain("Root");
    // build returns the files in memory, so a collection with one word and one hit can be blown up
    // before it is written.
    DataSetFiles files = builder.build();
    // 4 << 20 is 4,194,304 hits. The size_t below makes sure that their size in bytes is worked
    // out in that type.
    constexpr uint32_t kCodes = 4u << 20;
    files.re1.assign(size_t{kCodes} * kPositionCodeSize, 0);
    for (uint32_t i = 0; i < kCodes; ++i) {
        testing::patchCode(files.re1, i, i);
    }
    // The word's record has to claim the new hits as well; without this its count would still
    // stand for the one hit added above.
    testing::patchField(files.idx, 0, WordRecord::kPositionCount, kCodes);
    testing::TempFolder collection;
    std::filesystem::create_directory(collection.file("data"));
    for (const auto& [name, bytes] : {std::pair{"idx", &files.idx},
                                      {"txt", &files.txt},
                                      {"re1", &files.re1},
                                      {"toc", &files.toc},
                                      {"re0", &files.re0}}) {
        writeFileReplacing(collection.file("data/data.") + name, *bytes);
    }
    // The unit is 1024 bytes, so the limit is about 117 MiB of address space. It is set in the
    // shell that popen starts and binds that shell and the program, not this test.
    const std::string limited = "ulimit -v 120000; ";
    // The small collection has to work under the same limit. Otherwise the failure below could
    // come from the limit alone and not from the number of hits.
    EXPECT_EQ(runSearch({m_folder.path(), "haus"}, "/dev/null", limited).status, 0);
    const ProgramRun run = runSearch({collection.path(), "wort"}, m_folder.file("err"), limited);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(testing::readFile(m_folder.file("err")), "falbrix-search: out of memory\n");
}

// falbrix-make-sample writes its sample into the folder named, and into nothing that is an
// option: --help prints the usage, an unknown option is refused; after "--" a folder may begin
// with "-".
TEST(MakeSample, WritesIntoTheFolderNamedAndTakesNoOptionForOne) {
    testing::TempFolder work;
    // The runs start inside the empty folder, so a folder wrongly made from an argument such as
    // --frob would turn up there and fail the is_empty check.
    const std::string inWork = "cd '" + work.path() + "' && ";
    const ProgramRun help =
        runProgram(FALBRIX_MAKE_SAMPLE_PROGRAM, {"--help"}, "/dev/null", inWork);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: falbrix-make-sample", 0), 0u) << help.out;
    for (const char* option : {"-h", "--frob", "-x"}) {
        EXPECT_EQ(runProgram(FALBRIX_MAKE_SAMPLE_PROGRAM, {option}, "/dev/null", inWork).status,
                  option == std::string("-h") ? 0 : 2)
            << option;
    }
    EXPECT_EQ(runProgram(FALBRIX_MAKE_SAMPLE_PROGRAM, {}, "/dev/null", inWork).status, 2);
    EXPECT_TRUE(std::filesystem::is_empty(work.path())) << "nothing written";

    EXPECT_EQ(runProgram(FALBRIX_MAKE_SAMPLE_PROGRAM, {"--", "-x"}, "/dev/null", inWork).status, 0);
    EXPECT_TRUE(std::filesystem::exists(work.file("-x/data/data.idx")));
    // This path starts with the work folder and not with a dash, so falbrix-search needs no --
    // before it.
    const ProgramRun found = runSearch({"--tsv", work.file("-x"), "haus"});
    EXPECT_EQ(found.status, 0);
    EXPECT_FALSE(found.out.empty());
}

} // namespace
} // namespace falbrix
