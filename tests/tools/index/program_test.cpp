// The falbrix-index program: exit statuses, messages, the settings entry, --check on sound and
// damaged data sets, and runs killed half-way.
#include "tests/indexer/indexed_collection.h"

#include "common/text/codepage.h"
#include "demo/generator/document_source.h"
#include "demo/generator/pdf_maker.h"
#include "demo/generator/synthetic_source.h"
#include "plugin/settings/ini_file.h"
#include "tests/support/fifo_feeder.h"
#include "tests/support/record_patch.h"
#include "tests/support/temp_folder.h"
#include "tests/viewer/pdf_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace falbrix::testing {
namespace {

namespace fs = std::filesystem;

// One finished run. The status is the exit code, or -1 when the pipe could not be opened or the
// shell behind it did not exit normally.
struct ProgramRun {
    int status;
    std::string output; // standard output and standard error
};

// Makes one shell word of any argument. Inside single quotes the shell expands nothing, so spaces,
// line breaks and even an empty argument arrive as they are. A single quote has to close the
// quoting, stand escaped and open it again: it's becomes 'it'\''s'.
std::string quotedArgument(const std::string& argument) {
    std::string quoted = "'";
    for (const char c : argument) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs program with arguments (each quoted).
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::string command = program;
    for (const std::string& argument : arguments) {
        command += " " + quotedArgument(argument);
    }
    ProgramRun run{-1, {}};
    // The redirection sends standard error into the same pipe, so a test can look for a message
    // without knowing which stream it was printed on.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char chunk[4096];
    // fread returns 0 at the end of the output, which ends the loop. Reading to the end before
    // pclose matters: a program that fills the pipe would otherwise block while the test waits for
    // it.
    while (const size_t got = std::fread(chunk, 1, sizeof chunk, pipe)) {
        run.output.append(chunk, got);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ProgramRun runIndexer(const std::vector<std::string>& arguments) {
    return runProgram(FALBRIX_INDEX_PROGRAM, arguments);
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Joins the five files of data/ into one string, so a single comparison tells whether a run
// changed the data set. The bar after each file marks its end: bytes that moved from the end of
// one file to the start of the next would still change the result. Folders below data/ are not
// read.
std::string dataSetBytes(const std::string& collection) {
    std::string bytes;
    for (const char* name : {"idx", "txt", "re1", "toc", "re0"}) {
        bytes += readFile(collection + "/data/data." + name) + "|";
    }
    return bytes;
}

// Gives each test a fresh collection of two documents and an empty settings folder. one.pdf comes
// out with two pages and two.pdf with one, and the totals expected below (2 documents, 3 pages)
// build on that, so a change to this markup changes them too.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        writeGeneratedPdf(m_collection.file("Alpha/one.pdf"),
                          "Title: One\nAn opening line.\n# Start\nfirst words here\n");
        writeGeneratedPdf(m_collection.file("Beta/two.pdf"), "Title: Two\nsecond words here\n");
    }

    TempFolder m_collection;
    TempFolder m_settings;
};

TEST_F(Program, IndexesAndListsTheCollectionInTheSettingsFolder) {
    // The list already holds another collection. Its section and keys must still be there after
    // the run, and the new section must come after it.
    writeFile(m_settings.file("Falbrix2.ini"), "[Other]\nPath=/elsewhere\nLastActive=1\n");
    const ProgramRun run = runIndexer(
        {m_collection.path(), "--name", "Meine Sammlung", "--settings", m_settings.path()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "2 documents, 3 pages, ")) << run.output;
    EXPECT_TRUE(contains(run.output, "position codes in ")) << run.output;
    const IniFile list = IniFile::load(m_settings.file("Falbrix2.ini"));
    EXPECT_EQ(list.sectionNames(), (std::vector<std::string>{"Other", "Meine Sammlung"}));
    EXPECT_EQ(list.value("Meine Sammlung", "Path"), m_collection.path());
    EXPECT_EQ(list.value("Other", "LastActive"), "1");
    // The title defaults to the name.
    const IndexedCollection indexed(m_collection.path());
    EXPECT_EQ(indexed.collectionChain().front().text, "Meine Sammlung");

    // Again, from elsewhere, with a relative path: the section is updated, not repeated.
    fs::rename(m_collection.file("Beta"), m_collection.file("Gamma"));
    // The child process inherits the working directory, so the test has to move to the parent
    // folder for the bare folder name to lead to the collection. The old directory is restored
    // straight after the run because later tests in this process share it.
    const fs::path previous = fs::current_path();
    fs::current_path(fs::path(m_collection.path()).parent_path());
    const ProgramRun again =
        runIndexer({fs::path(m_collection.path()).filename().string(), "--name", "Meine Sammlung",
                    "--settings", m_settings.path(), "--title", "T"});
    fs::current_path(previous);
    EXPECT_EQ(again.status, 0) << again.output;
    // Still two sections: the second run found its own by name. The path below is the full one
    // although the argument was relative, so the entry does not depend on where the indexer was
    // started.
    EXPECT_EQ(IniFile::load(m_settings.file("Falbrix2.ini")).sectionNames().size(), 2u);
    EXPECT_EQ(IniFile::load(m_settings.file("Falbrix2.ini")).value("Meine Sammlung", "Path"),
              m_collection.path());
}

// The navigator keeps paths in Windows-1252 and opens them as UTF-8 names.
TEST_F(Program, TheCollectionPathIsListedInWindows1252) {
    // The ü takes two bytes in UTF-8 and one in Windows-1252, so a path written to the list
    // without conversion would differ from the expected one. No --name is given here, and the
    // section takes the folder's name.
    const std::string folder = m_collection.file("Bücher");
    fs::create_directories(folder);
    fs::rename(m_collection.file("Alpha"), folder + "/Alpha");
    const ProgramRun run = runIndexer({folder, "--settings", m_settings.path()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(contains(run.output, "warning")) << run.output;
    // The literal is split after \xFC because a hex escape takes in all hex digits that follow it,
    // and the c of "cher" is one.
    const std::string path = IniFile::load(m_settings.file("Falbrix2.ini"))
                                 .value("B\xFC"
                                        "cher",
                                        "Path");
    EXPECT_EQ(path, utf8ToCp1252(folder));
    // Opens the data set from the listed bytes, with a backslash before the folder name, to show
    // that the entry really leads to the collection. The document path comes back in the same
    // Windows-1252 bytes with forward slashes.
    DataSet opened(std::cerr);
    opened.setDataFolder(path + "\\data");
    EXPECT_EQ(opened.open(), 1);
    EXPECT_EQ(opened.structure().documentPath(path, 3), path + "/Alpha/one.pdf");

    // These characters have no place in Windows-1252. Without --settings the path is not listed
    // anywhere, so the run succeeds and only warns.
    fs::create_directories(m_collection.file("日本"));
    fs::rename(folder + "/Alpha", m_collection.file("日本/Alpha"));
    const ProgramRun foreign = runIndexer({m_collection.file("日本")});
    EXPECT_EQ(foreign.status, 0) << foreign.output;
    EXPECT_TRUE(contains(foreign.output, "warning: the path of ")) << foreign.output;

    // Listed in the settings it would be a path the navigator cannot open: refused before the
    // data set is touched.
    const std::string before = dataSetBytes(m_collection.file("日本"));
    const std::string list = readFile(m_settings.file("Falbrix2.ini"));
    const ProgramRun listed =
        runIndexer({m_collection.file("日本"), "--settings", m_settings.path()});
    EXPECT_EQ(listed.status, 1) << listed.output;
    EXPECT_TRUE(contains(listed.output, "holds characters that Windows-1252 lacks: the navigator "
                                        "could not open the collection"))
        << listed.output;
    // The earlier run without --settings left a data set here, so this comparison shows that the
    // refused run neither replaced nor removed it.
    EXPECT_EQ(dataSetBytes(m_collection.file("日本")), before);
    EXPECT_EQ(readFile(m_settings.file("Falbrix2.ini")), list);
}

TEST_F(Program, LeftOutFilesFailTheRunUnlessItKeepsGoing) {
    writeFile(m_collection.file("Beta/broken.pdf"), "no PDF");
    // Without --keep-going one unreadable file is enough to fail the run, although the other two
    // could be indexed. The collection had no data folder before, so none may exist afterwards.
    ProgramRun run = runIndexer({m_collection.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.output, "left out: Beta/broken.pdf: not a readable PDF file"))
        << run.output;
    EXPECT_TRUE(contains(run.output, "nothing written")) << run.output;
    EXPECT_FALSE(fs::exists(m_collection.file("data")));

    // The same folder with --keep-going: the file is still reported, but the status is 0 and the
    // two readable documents are written.
    run = runIndexer({m_collection.path(), "--keep-going"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "left out: Beta/broken.pdf")) << run.output;
    EXPECT_TRUE(contains(run.output, "2 documents")) << run.output;
}

// What poppler prints of a damaged file is said once in the indexer's words, with poppler's
// reason after them; none of poppler's own lines reaches the terminal.
TEST_F(Program, EachDamagedFileIsNamedOnceInItsOwnWords) {
    writeFile(m_collection.file("Beta/broken.pdf"), "no PDF");
    // Seventy pages with the same unknown operator, read with three threads, give many occasions
    // to repeat the warning. It still has to appear once for the file, not once for a page or a
    // thread.
    writeDamagedPdf(m_collection.file("Beta/damaged.pdf"), 70);
    const ProgramRun run = runIndexer({m_collection.path(), "--keep-going", "--jobs", "3"});
    EXPECT_EQ(run.status, 0) << run.output;
    // Counts the places where a text occurs. Each search starts one byte after the last find, so
    // overlapping occurrences would count as well.
    const auto count = [&](const std::string& part) {
        size_t found = 0;
        for (size_t at = run.output.find(part); at != std::string::npos;
             at = run.output.find(part, at + 1)) {
            ++found;
        }
        return found;
    };
    // Poppler's own lines carry the word "Error", as in "Syntax Error", so a count of zero shows
    // that none got through. The indexer's own messages must therefore avoid the word in this
    // spelling.
    EXPECT_EQ(count("Error"), 0u) << run.output;
    // The bare name is counted as well as the full message below. Both counts being 1 means that
    // the one mention of the file is that message.
    EXPECT_EQ(count("broken.pdf"), 1u) << run.output;
    EXPECT_EQ(count("left out: Beta/broken.pdf: not a readable PDF file (poppler: "), 1u)
        << run.output;
    EXPECT_EQ(count("damaged.pdf"), 1u) << run.output;
    // The line break belongs to the expected text: the message has to end after the first reason
    // instead of listing one for each page.
    EXPECT_EQ(count("warning: Beta/damaged.pdf: damaged; indexed as far as it can be read "
                    "(poppler: Unknown operator 'zork')\n"),
              1u)
        << run.output;
}

// Separates the two failing statuses: 2 for a command line that makes no sense, 1 for a sensible
// one whose folder turns out to be unusable. Asking for help is no error and gives 0.
TEST_F(Program, UsageErrorsAndFoldersThatAreNone) {
    EXPECT_EQ(runIndexer({}).status, 2);
    EXPECT_EQ(runIndexer({m_collection.path(), "--colour"}).status, 2);
    EXPECT_EQ(runIndexer({m_collection.path(), "--name"}).status, 2);
    // --check only reads, so it refuses the options that shape a run that writes: --name here and
    // --jobs further down.
    EXPECT_EQ(runIndexer({"--check", m_collection.path(), "--name", "x"}).status, 2);
    // The values 0 and 65 lie just outside the range of 1 to 64. "2x" must be refused whole and
    // not read as 2, and the empty string reaches the program as an argument of its own because
    // quotedArgument puts quotes around it.
    for (const char* jobs : {"0", "65", "x", "2x", "-1", ""}) {
        const ProgramRun run = runIndexer({m_collection.path(), "--jobs", jobs});
        EXPECT_EQ(run.status, 2) << "--jobs " << jobs;
        EXPECT_TRUE(contains(run.output, "--jobs takes a number of threads from 1 to 64"))
            << run.output;
    }
    EXPECT_EQ(runIndexer({m_collection.path(), "--jobs"}).status, 2);
    EXPECT_EQ(runIndexer({"--check", m_collection.path(), "--jobs", "2"}).status, 2);
    EXPECT_FALSE(fs::exists(m_collection.file("data"))) << "a usage error writes nothing";
    EXPECT_EQ(runIndexer({"--help"}).status, 0);
    const std::string nowhere = m_collection.file("nowhere");
    const std::string aFile = m_collection.file("Alpha/one.pdf");
    // Both ways of calling the program get the same missing folder and the same plain file, so
    // indexing and checking have to agree on the message and on status 1.
    const std::pair<std::vector<std::string>, std::string> notFolders[] = {
        {{nowhere}, nowhere + " does not exist"},
        {{"--check", nowhere}, nowhere + " does not exist"},
        {{aFile}, aFile + " is not a folder"},
        {{"--check", aFile}, aFile + " is not a folder"},
    };
    for (const auto& [arguments, message] : notFolders) {
        const ProgramRun run = runIndexer(arguments);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_TRUE(contains(run.output, message)) << run.output;
    }
    // The settings folder serves here as a folder that exists but is empty. That is a fault of the
    // folder, not of the command line, hence 1 and not 2.
    const ProgramRun empty = runIndexer({m_settings.path()});
    EXPECT_EQ(empty.status, 1);
    EXPECT_TRUE(contains(empty.output, "no PDF files below")) << empty.output;
}

// Every name and folder is checked before a page is read: a run that ends with a fault has
// changed neither the data set nor the settings.
TEST_F(Program, ARunThatFailsHasChangedNothing) {
    // The list is compared byte for byte below. With these line ends, even a rewrite that kept the
    // entries but changed \r\n to \n would be noticed.
    const std::string list = "[Other]\r\nPath=/elsewhere\r\n";
    writeFile(m_settings.file("Falbrix2.ini"), list);
    ASSERT_EQ(runIndexer({m_collection.path()}).status, 0);
    const std::string before = dataSetBytes(m_collection.path());
    // Adds a document after the data set was written. Without it, a run that wrongly went on could
    // write the same bytes again, and the comparison with "before" would not show it.
    writeGeneratedPdf(m_collection.file("Beta/three.pdf"), "Title: Three\nthird words here\n");
    const std::string notAFolder = m_settings.write("file", "x");
    TempFolder listIsAFolder;
    fs::create_directory(listIsAFolder.file("Falbrix2.ini"));
    fs::create_directory(m_settings.file("fifo"));
    // This FIFO stands where the list would be, in a settings folder of its own. Opening a FIFO
    // for reading normally waits for a writer, so the feeder supplies one: a run that did open it
    // fails the test instead of hanging it.
    const FifoFeeder fifo(m_settings.file("fifo/Falbrix2.ini"), "[Fed]\nPath=/f\n");
    struct Case {
        std::vector<std::string> extra;
        int status;
        std::string message;
    };
    const std::string settings = m_settings.path();
    // Names and titles that cannot be used give 2, since the command line alone shows the fault.
    // Settings folders that cannot be used give 1, since the disk has to be looked at. The name in
    // Japanese is refused with and without --settings. The FIFO case passes the folder around the
    // FIFO, which is its path cut at the last slash.
    const Case cases[] = {
        {{"--name", "", "--settings", settings}, 2, "cannot use \"\" as an INI section"},
        {{"--name", " Blank", "--settings", settings}, 2, "as an INI section"},
        {{"--name", "Zwei\nZeilen", "--settings", settings}, 2, "as an INI section"},
        {{"--name", "日本", "--settings", settings},
         2,
         "--name \"日本\" holds characters that Windows-1252 lacks"},
        {{"--name", "日本"}, 2, "holds characters that Windows-1252 lacks"},
        {{"--title", "Ω"}, 2, "--title \"Ω\" holds characters that Windows-1252 lacks"},
        {{"--settings", notAFolder}, 1, "is not a folder"},
        {{"--settings", listIsAFolder.path()}, 1, "is a folder, not a regular file"},
        {{"--settings", fifo.path().substr(0, fifo.path().rfind('/'))},
         1,
         "is a FIFO, not a regular file"},
        {{"--settings", notAFolder + "/below"}, 1, "is not a folder"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {m_collection.path()};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const ProgramRun run = runIndexer(arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_TRUE(contains(run.output, c.message)) << run.output;
        // A finished run prints a summary such as "2 documents, 3 pages, ". If this part is
        // missing, the run stopped before that point.
        EXPECT_FALSE(contains(run.output, "documents, ")) << "no page was read: " << run.output;
        EXPECT_EQ(dataSetBytes(m_collection.path()), before);
        EXPECT_EQ(readFile(m_settings.file("Falbrix2.ini")), list);
    }
    // No run opened the FIFO, so its type was found out without reading from it.
    EXPECT_EQ(fifo.readersFed(), 0);
    std::vector<std::string> settingsFiles;
    for (const auto& entry : fs::directory_iterator(settings)) {
        settingsFiles.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no fixed order, so they are sorted before the
    // comparison. The exact list also catches a temporary file left behind: only the list and the
    // two entries made above may be there.
    std::sort(settingsFiles.begin(), settingsFiles.end());
    EXPECT_EQ(settingsFiles, (std::vector<std::string>{"Falbrix2.ini", "fifo", "file"}));
}

// A link that loops or leads nowhere and a name the navigator could not open are left out one
// by one, like an unreadable file; the rest is indexed with --keep-going, and what is written
// passes --check.
TEST_F(Program, FilesThatCannotBeIndexedByLinkOrNameAreLeftOut) {
    // The target is relative to Beta, so the link points to itself. The next one points to a name
    // that does not exist there.
    fs::create_symlink("loop.pdf", m_collection.file("Beta/loop.pdf"));
    fs::create_symlink("gone", m_collection.file("Beta/dangling.pdf"));
    // The byte FF occurs nowhere in valid UTF-8. The literal is split after it because b, a and d
    // are hex digits and would be read as part of the escape.
    fs::copy_file(m_collection.file("Beta/two.pdf"), m_collection.file("Beta/\xFF"
                                                                       "bad.pdf"));
    fs::copy_file(m_collection.file("Beta/two.pdf"), m_collection.file("Beta/日本.pdf"));
    fs::create_directories(m_collection.file("Gamma"));
    // Counterpart to the names above: ü exists in Windows-1252, so this copy must be indexed. It
    // is the third of the documents expected below.
    fs::copy_file(m_collection.file("Beta/two.pdf"), m_collection.file("Gamma/Grün.pdf"));
    // The bytes EF BF BD are the UTF-8 form of the replacement character U+FFFD. It stands in for
    // the byte FF, so the message itself stays valid text.
    const char* const reasons[] = {
        "left out: Beta/loop.pdf: is a link that loops",
        "left out: Beta/dangling.pdf: is a link that leads nowhere",
        "left out: Beta/\xEF\xBF\xBD"
        "bad.pdf: the name is not UTF-8 text",
        "left out: Beta/日本.pdf: the name holds characters that Windows-1252 lacks"};
    ProgramRun run = runIndexer({m_collection.path()});
    EXPECT_EQ(run.status, 1) << run.output;
    // All four reasons must appear in this one failing run, so the indexer may not stop at the
    // first file it cannot use.
    for (const char* reason : reasons) {
        EXPECT_TRUE(contains(run.output, reason)) << reason << "\n" << run.output;
    }
    EXPECT_FALSE(fs::exists(m_collection.file("data")));

    run = runIndexer({m_collection.path(), "--keep-going"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "3 documents")) << run.output;
    for (const char* reason : reasons) {
        EXPECT_TRUE(contains(run.output, reason)) << reason << "\n" << run.output;
    }
    const ProgramRun check = runIndexer({"--check", m_collection.path()});
    EXPECT_EQ(check.status, 0) << check.output;
}

// Three documents whose outlines need some 75 000 records, more than one data set can address:
// one run indexes them into two data sets of one collection, which --check finds sound and a
// search reads as one.
TEST(ProgramPastTheRecordLimit, IndexesALibraryTooLargeForOneDataSetIntoShards) {
    TempFolder library;
    for (const char* name : {"a", "b", "c"}) {
        demo::LaidOutDocument document = demo::layOutDocument(demo::parseDocumentSource(
            std::string("Title: Buch ") + name + "\ngemeinsam eigen" + name + "\n"));
        // The entries are added to the finished layout, which is how a document of a single page
        // gets 25 000 of them. Two such outlines need 50 000 records and fit into one data set;
        // the third brings the sum to 75 000, past the limit of 65 536.
        for (int entry = 0; entry < 25000; ++entry) {
            document.outline.push_back({"Eintrag " + std::to_string(entry), 1, 1, 0});
        }
        demo::writePdf(document, library.file(std::string(name) + ".pdf"));
    }
    const ProgramRun run = runIndexer({library.path()});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "3 documents, 3 pages, ")) << run.output;
    // One line for one data set beside the first.
    EXPECT_EQ(readFile(library.file("data/shards")), "shard-2 1\n");

    const ProgramRun check = runIndexer({"--check", library.path()});
    EXPECT_EQ(check.status, 0) << check.output;
    // The total covers both data sets: 75 000 records for the outline entries and 10 for
    // everything else.
    EXPECT_TRUE(contains(check.output, ": sound (2 data sets, 75010 records, 3 documents)"))
        << check.output;

    const IndexedCollection indexed(library.path());
    ASSERT_EQ(indexed.shards().size(), 2u);
    for (const Shard& shard : indexed.shards()) {
        EXPECT_LE(shard.structure.recordCount(), 65536u);
    }
    std::vector<std::string> titles;
    for (const ChainRecord& entry : indexed.collectionChain()) {
        // Entries with document 0 name no document, like the first one, which holds the
        // collection's title. The others must list the three documents in order across both data
        // sets.
        if (entry.document != 0) {
            titles.emplace_back(indexed.shards().documentTitle(entry.document));
            EXPECT_EQ(indexed.documentChain(entry.document).size(), 25000u);
        }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Buch a", "Buch b", "Buch c"}));
    // The shared word must be found in all three documents, so one search has to cover both data
    // sets. The word that only c.pdf holds must lead to shard 1, which counted from 0 is the
    // second.
    EXPECT_EQ(indexed.pagesFound("gemeinsam").size(), 3u);
    const std::map<uint32_t, std::set<uint32_t>> onlyC = indexed.pagesFound("eigenc");
    ASSERT_EQ(onlyC.size(), 1u);
    EXPECT_EQ(indexed.shards().document(onlyC.begin()->first)->shard, 1u);
}

// A link planted where the data set is staged is replaced, not written through.
TEST_F(Program, ALinkPlantedWhereTheDataSetIsStagedIsNotFollowed) {
    TempFolder elsewhere;
    // The file behind the link has the name of a data set file. A run that wrote its stage through
    // the link would overwrite it, and its text would no longer be "kept".
    const std::string kept = elsewhere.write("data.idx", "kept");
    fs::create_directory_symlink(elsewhere.path(), m_collection.file(".data.new"));
    ASSERT_EQ(runIndexer({m_collection.path()}).status, 0);
    EXPECT_EQ(readFile(kept), "kept");
    EXPECT_EQ(runIndexer({"--check", m_collection.path()}).status, 0);
    // symlink_status looks at the link itself, whereas a plain exists would follow it. The name
    // must be gone altogether, whatever it was.
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_collection.file(".data.new"))));
}

// A data folder whose files cannot be removed would leave the old data set beside the new one
// and the run failing after the swap: the run stops before it reads a page.
TEST_F(Program, ADataFolderThatIsNotWritableFailsBeforeTheSwap) {
    ASSERT_EQ(runIndexer({m_collection.path()}).status, 0);
    const std::string before = dataSetBytes(m_collection.path());
    // A new document, so that a run which got through would change the bytes compared at the end.
    writeGeneratedPdf(m_collection.file("Beta/three.pdf"), "Title: Three\nthird words here\n");
    std::vector<std::string> arguments = {m_collection.path()};
    if (::geteuid() == 0) {
        // Root may write anything: run as nobody, who owns the collection but not its data.
        const std::vector<std::string> asNobody = {"--reuid=65534", "--regid=65534",
                                                   "--clear-groups"};
        // Tries the harmless --help first. It fails when setpriv is missing or when the other user
        // cannot reach the program, and then the test is skipped, since its result would say
        // nothing about the data folder.
        std::vector<std::string> probe = asNobody;
        probe.insert(probe.end(), {FALBRIX_INDEX_PROGRAM, "--help"});
        if (runProgram("setpriv", probe).status != 0) {
            GTEST_SKIP() << "nobody cannot run " << FALBRIX_INDEX_PROGRAM << " from here";
        }
        // Hands over everything except the data folder and its files, which stay with root. The
        // run can then read the documents and create entries in the collection, but cannot remove
        // the old data set. lchown changes a link itself, not its target.
        for (const auto& entry : fs::recursive_directory_iterator(m_collection.path())) {
            if (entry.path().string().find("/data") == std::string::npos) {
                ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
            }
        }
        // The iterator lists what is below the folder but not the folder itself, which needs its
        // own call.
        ASSERT_EQ(::chown(m_collection.path().c_str(), 65534, 65534), 0);
        // Both insertions go to the front, so the last one made comes first: the setpriv options,
        // then the program, then the collection.
        arguments.insert(arguments.begin(), FALBRIX_INDEX_PROGRAM);
        arguments.insert(arguments.begin(), asNobody.begin(), asNobody.end());
    } else {
        // Mode 0555 lets the folder be listed and entered, but no name in it can be created or
        // removed.
        fs::permissions(m_collection.file("data"), fs::perms(0555));
    }
    const ProgramRun run =
        runProgram(::geteuid() == 0 ? "setpriv" : FALBRIX_INDEX_PROGRAM, arguments);
    // Write permission is given back at once, so that the files in the folder can be removed when
    // the test is over.
    fs::permissions(m_collection.file("data"), fs::perms(0755));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(contains(run.output, "/data is not writable, so the previous data set could not "
                                     "be removed"))
        << run.output;
    EXPECT_EQ(dataSetBytes(m_collection.path()), before);
    // Stopping before the swap also means that no half-made stage is left beside the data folder.
    EXPECT_FALSE(fs::exists(m_collection.file(".data.new")));
}

TEST_F(Program, CheckPassesOnItsOwnOutputAndNamesTheFaultsOfDamagedCopies) {
    ASSERT_EQ(runIndexer({m_collection.path()}).status, 0);
    const ProgramRun sound = runIndexer({"--check", m_collection.path()});
    EXPECT_EQ(sound.status, 0) << sound.output;
    EXPECT_TRUE(contains(sound.output, "sound")) << sound.output;

    // A shorter PDF file in place of one.pdf: the page numbers of its codes and entries no
    // longer exist.
    const std::string original = readFile(m_collection.file("Alpha/one.pdf"));
    // Without the opening line and the heading the document has one page, while the data set still
    // refers to page 2. The check therefore has to compare the data set with the PDF files as they
    // are now, not only with itself.
    writeGeneratedPdf(m_collection.file("Alpha/one.pdf"), "Title: One\nfirst words here\n");
    const ProgramRun shorter = runIndexer({"--check", m_collection.path()});
    EXPECT_EQ(shorter.status, 1);
    EXPECT_TRUE(
        contains(shorter.output, "a page entry at page 2, beyond the 1 pages of \"Alpha/one.pdf\""))
        << shorter.output;
    EXPECT_TRUE(contains(shorter.output, "names page 2 of \"Alpha/one.pdf\", which has 1 pages"))
        << shorter.output;
    // With the original back, the change to data.re0 below is the only fault.
    writeFile(m_collection.file("Alpha/one.pdf"), original);

    std::string re0 = readFile(m_collection.file("data/data.re0"));
    // A record carries its own index, so record 2 has to say 2. The value 9 contradicts its place
    // in the file.
    testing::patchField(re0, 2, StructureRecord::kSelfIndex, 9);
    writeFile(m_collection.file("data/data.re0"), re0);
    const ProgramRun damaged = runIndexer({"--check", m_collection.path()});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_TRUE(contains(damaged.output, "data.re0 record 2: selfIndex is 9")) << damaged.output;
    // Exactly one fault: a single wrong field must not set off further reports, and the restored
    // PDF file must add none.
    EXPECT_TRUE(contains(damaged.output, "1 fault in ")) << damaged.output;

    fs::remove(m_collection.file("data/data.txt"));
    const ProgramRun incomplete = runIndexer({"--check", m_collection.path()});
    EXPECT_EQ(incomplete.status, 1);
    EXPECT_TRUE(contains(incomplete.output, "data.txt does not exist")) << incomplete.output;
}

// However many threads read the pages, the data set comes out the same.
// Scans give no words: the data set is sound all the same, and the run says what gives them
// words.
TEST_F(Program, AFolderOfScansIsASoundCollectionAndTheRunSaysHowToGiveThemText) {
    TempFolder scans;
    for (const char* name : {"a.pdf", "b.pdf"}) {
        FixtureDocument scan;
        scan.pages = {{"A scanned page"}};
        // The page is given a text, but as a scan it offers none to read, which is why the run
        // below counts 0 words over 2 pages.
        scan.scanned = true;
        ASSERT_TRUE(writePdf(scans.file(name), scan));
    }
    const ProgramRun run = runIndexer({scans.path()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "2 documents, 2 pages, 0 words")) << run.output;
    EXPECT_TRUE(contains(run.output, "2 of 2 PDF files have no text")) << run.output;
    EXPECT_TRUE(contains(run.output, "  a.pdf\n  b.pdf\n")) << run.output;
    EXPECT_TRUE(contains(run.output, "ocrmypdf")) << run.output;
    const ProgramRun check = runIndexer({"--check", scans.path()});
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_TRUE(contains(check.output, ": sound (")) << check.output;
    // A file with text among them is not named.
    EXPECT_FALSE(contains(runIndexer({m_collection.path()}).output, "have no text"));
}

TEST_F(Program, JobsChangeHowManyThreadsReadNotWhatIsWritten) {
    // These 150 pages and the 3 of the fixture make the 153 expected below. A long document gives
    // the threads something to share.
    demo::writePdf(demo::layOutDocument(demo::syntheticSource(150, 5)),
                   m_collection.file("Beta/long.pdf"));
    std::string first;
    for (const char* jobs : {"1", "3", "64"}) {
        const ProgramRun run = runIndexer({m_collection.path(), "--jobs", jobs});
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(contains(run.output, "3 documents, 153 pages, ")) << run.output;
        const std::string bytes = dataSetBytes(m_collection.path());
        // The first round, with one thread, sets the bytes that the rounds with 3 and with 64
        // threads must reproduce. In that round the comparison is with itself.
        if (first.empty()) {
            first = bytes;
        }
        EXPECT_EQ(bytes, first) << "--jobs " << jobs;
    }
}

// Whatever the data set names is read only when it is a regular file inside the collection.
TEST_F(Program, CheckReadsRegularFilesOfTheCollectionOnly) {
    ASSERT_EQ(runIndexer({m_collection.path()}).status, 0);
    const std::string re1 = m_collection.file("data/data.re1");
    // The real file is put aside under another name, so that something else can take its place and
    // the file can return unchanged afterwards.
    fs::rename(re1, re1 + ".away");
    {
        // A check that waited on a FIFO would be fed this and report other faults.
        const FifoFeeder fifo(re1, std::string(64, '\1'));
        const ProgramRun run = runIndexer({"--check", m_collection.path()});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(contains(run.output, "data.re1 is a FIFO, not a regular file")) << run.output;
        EXPECT_EQ(fifo.readersFed(), 0);
    }
    // The inner block has ended the feeder before the real file gets its name back. The same order
    // is kept for the PDF file below.
    fs::rename(re1 + ".away", re1);

    const std::string pdf = m_collection.file("Alpha/one.pdf");
    fs::rename(pdf, pdf + ".away");
    {
        const FifoFeeder fifo(pdf, "%PDF-1.4\n");
        const ProgramRun run = runIndexer({"--check", m_collection.path()});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(contains(run.output, "\"Alpha/one.pdf\" is a FIFO, not a regular file"))
            << run.output;
        EXPECT_EQ(fifo.readersFed(), 0);
    }
    fs::rename(pdf + ".away", pdf);

    // A link inside the collection that leads out of it: what it reaches is not opened.
    TempFolder outside;
    fs::rename(pdf, pdf + ".away");
    {
        // The FIFO lies outside and only a link in the collection leads to it. The message must
        // name the way out, not the FIFO, and the FIFO must stay unread.
        const FifoFeeder fifo(outside.file("one.pdf"), "%PDF-1.4\n");
        fs::create_symlink(outside.file("one.pdf"), pdf);
        const ProgramRun run = runIndexer({"--check", m_collection.path()});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(contains(run.output, "\"Alpha/one.pdf\" leads out of the collection folder "
                                         "through a link"))
            << run.output;
        EXPECT_EQ(fifo.readersFed(), 0);
        // Removes the link only; remove does not follow it to its target.
        fs::remove(pdf);
    }
    // The target is now a good copy of the very document that belongs there. The check must fail
    // all the same, because what counts is where the link leads and not what it finds.
    fs::copy_file(pdf + ".away", outside.file("two.pdf"));
    fs::create_symlink(outside.file("two.pdf"), pdf);
    EXPECT_EQ(runIndexer({"--check", m_collection.path()}).status, 1) << "a readable file too";
    fs::remove(pdf);
    fs::create_symlink("../Beta/two.pdf", pdf);
    // The status is not tested here: two.pdf has fewer pages than the data set expects of one.pdf,
    // so other faults may well be reported. Only the complaint about leaving the folder must be
    // absent.
    const ProgramRun inside = runIndexer({"--check", m_collection.path()});
    EXPECT_FALSE(contains(inside.output, "leads out")) << "a link that stays inside counts";
    fs::remove(pdf);
    fs::rename(pdf + ".away", pdf);

    std::string toc = readFile(m_collection.file("data/data.toc"));
    // Both names are 13 bytes long, so nothing else in data.toc moves and the changed path is the
    // only difference. This one leads out by its own text, without a link.
    toc.replace(toc.find("Alpha/one.pdf"), 13, "../ha/one.pdf");
    writeFile(m_collection.file("data/data.toc"), toc);
    const ProgramRun escaping = runIndexer({"--check", m_collection.path()});
    EXPECT_EQ(escaping.status, 1);
    EXPECT_TRUE(contains(escaping.output, "\"../ha/one.pdf\" leads out of the collection folder"))
        << escaping.output;
}

// Killed at moments spread over a run, the indexer leaves the old data set or the new one.
TEST_F(Program, AKilledRunLeavesAWholeDataSet) {
    const demo::LaidOutDocument big = demo::layOutDocument(demo::syntheticSource(400, 7));
    demo::writePdf(big, m_collection.file("Beta/big.pdf"));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runIndexer({m_collection.path()}).status, 0);
    // The length of an undisturbed run sets the scale for the moments of the kills below.
    const auto fullRun = std::chrono::steady_clock::now() - start;
    const std::string newBytes = dataSetBytes(m_collection.path());

    // Under the new name the file no longer ends in .pdf and is left out of the next run. That
    // gives a second, smaller data set, which can be told apart from the first by its bytes.
    fs::rename(m_collection.file("Beta/big.pdf"), m_collection.file("big.pdf.away"));
    ASSERT_EQ(runIndexer({m_collection.path()}).status, 0);
    const std::string oldBytes = dataSetBytes(m_collection.path());
    // With the file back, a completed run would again write the new bytes, while data/ still holds
    // the old ones.
    fs::rename(m_collection.file("big.pdf.away"), m_collection.file("Beta/big.pdf"));

    int sawOld = 0;
    for (int step = 1; step <= 10; ++step) {
        pid_t child = 0;
        const std::string path = m_collection.path();
        // Started directly and not through a shell, so the process id is that of the indexer and
        // the signal hits it. The list has to end with a null pointer.
        char* const arguments[] = {const_cast<char*>(FALBRIX_INDEX_PROGRAM),
                                   const_cast<char*>(path.c_str()), nullptr};
        ASSERT_EQ(
            ::posix_spawn(&child, FALBRIX_INDEX_PROGRAM, nullptr, nullptr, arguments, environ), 0);
        // Step 3, for example, waits three tenths of a full run. The ten steps reach from early
        // reading to about the moment the run would end.
        std::this_thread::sleep_for(fullRun * step / 10);
        ::kill(child, SIGKILL);
        // waitpid returns once the process is gone, so nothing can still be writing when the bytes
        // are read.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string bytes = dataSetBytes(m_collection.path());
        EXPECT_TRUE(bytes == oldBytes || bytes == newBytes) << "killed at step " << step;
        sawOld += bytes == oldBytes;
        // From here on data/ holds the new data set, so later kills could not show the old one any
        // more.
        if (bytes == newBytes) {
            break; // the run finished before the kill
        }
    }
    // Guards the test itself: if each run had finished before its kill, the loop would have proved
    // nothing.
    EXPECT_GT(sawOld, 0) << "no kill came before the end";
    // The next run clears what the killed ones left.
    ASSERT_EQ(runIndexer({m_collection.path()}).status, 0);
    // A run after the killed ones must give the same bytes as the undisturbed run at the start, so
    // nothing they left behind may find its way in.
    EXPECT_EQ(dataSetBytes(m_collection.path()), newBytes);
    EXPECT_FALSE(fs::exists(m_collection.file(".data.new")));
    EXPECT_EQ(runIndexer({"--check", m_collection.path()}).status, 0);
}

// Whether the process holds a lock on the folder, as the system lists the locks.
bool holdsLockOn(pid_t process, const std::string& folder) {
    // Only the inode number is taken from here, because the list of locks names files by device
    // and inode and not by path. A folder that does not exist cannot be locked.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return false;
    }
    // "1: FLOCK  ADVISORY  WRITE 4711 08:02:1234567 0 EOF"
    std::istringstream locks(readFile("/proc/locks"));
    // The colon in front makes the comparison take the whole number: inode 567 gives ":567", which
    // does not match the end of "08:02:1234567".
    const std::string inode = ":" + std::to_string(info.st_ino);
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, device;
        pid_t holder = 0;
        // Reads the line by position, as in the example above. A process that still waits for a
        // lock has an arrow before the kind, so the kind read there is not FLOCK and the waiter
        // does not count as a holder.
        fields >> number >> kind >> mode >> access >> holder >> device;
        if (kind == "FLOCK" && holder == process && device.size() > inode.size() &&
            device.compare(device.size() - inode.size(), inode.size(), inode) == 0) {
            return true;
        }
    }
    return false;
}

// A run stopped half-way holds its collection and its settings folder: a second run on either
// refuses at once and changes nothing, and the first, going on, writes a sound data set.
TEST_F(Program, ASecondRunWhileOneIsWritingRefusesAndTheFirstWritesASoundDataSet) {
    // The 200 pages keep the first run busy long enough to be stopped in the middle.
    demo::writePdf(demo::layOutDocument(demo::syntheticSource(200, 7)),
                   m_collection.file("Beta/big.pdf"));
    // A second collection that shares only the settings folder with the first. A run on it can be
    // refused only because of the settings, which tests that lock apart from the one on the
    // collection.
    TempFolder other;
    writeGeneratedPdf(other.file("other.pdf"), "Title: Other\nother words\n");
    pid_t first = 0;
    const std::string collection = m_collection.path();
    const std::string settings = m_settings.path();
    const char* const arguments[] = {FALBRIX_INDEX_PROGRAM, collection.c_str(), "--settings",
                                     settings.c_str(), nullptr};
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
    // The file actions send the output of the first run to /dev/null. Standard output is
    // redirected first, and standard error is then made a copy of it.
    const int spawned = ::posix_spawn(&first, FALBRIX_INDEX_PROGRAM, &quiet, nullptr,
                                      const_cast<char* const*>(arguments), environ);
    ::posix_spawn_file_actions_destroy(&quiet);
    ASSERT_EQ(spawned, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Looks every 200 microseconds, so the run is caught soon after it takes the lock. The
    // deadline ends the wait if the lock does not come, for instance because the run failed at
    // once.
    while (!holdsLockOn(first, collection) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(holdsLockOn(first, collection)) << "the first run took no lock";
    ::kill(first, SIGSTOP);
    // A stopped process keeps its locks. The first run goes on only after both of these have
    // returned, so a run that waited for a lock instead of refusing would hang the test here.
    const ProgramRun second = runIndexer({collection, "--settings", settings});
    const ProgramRun third = runIndexer({other.path(), "--settings", settings});
    ::kill(first, SIGCONT);
    // Waits for the first run to end, since its data set and settings are examined next.
    int status = 0;
    ::waitpid(first, &status, 0);

    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_TRUE(contains(second.output, "another run is writing ")) << second.output;
    EXPECT_TRUE(contains(second.output, "nothing written")) << second.output;
    EXPECT_EQ(third.status, 1) << third.output;
    EXPECT_TRUE(contains(third.output, "another run is writing Falbrix2.ini in " + settings))
        << third.output;
    // The refused run had a free collection of its own, yet it must not have written there: the
    // settings have to be secured before the data set.
    EXPECT_FALSE(fs::exists(other.file("data")));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(runIndexer({"--check", collection}).status, 0);
    // The only section is that of the first run, under its folder's name, so the third run added
    // nothing.
    EXPECT_EQ(IniFile::load(m_settings.file("Falbrix2.ini")).sectionNames(),
              std::vector<std::string>{fs::path(collection).filename().string()});
    // Once it has finished, the folders are free again.
    EXPECT_EQ(runIndexer({other.path(), "--settings", settings}).status, 0);
}

} // namespace
} // namespace falbrix::testing
