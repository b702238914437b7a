#include "indexer/ini_writer.h"

#include "common/text/characters.h"
#include "plugin/dataset/regular_file.h"
#include "plugin/settings/ini_file.h"
#include "tests/support/fifo_feeder.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace falbrix {
namespace {

struct EditCase {
    const char* name;
    std::string before;
    std::string section;
    std::string value;
    std::string after;
};

class IniEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(IniEdit, ChangesOnlyTheOneValue) {
    const EditCase& edit = GetParam();
    const std::string after = withIniValue(edit.before, edit.section, "Path", edit.value);
    EXPECT_EQ(after, edit.after);
    // The reader sees the new value, and every other value as before.
    const IniFile read = IniFile::parse(after);
    const IniFile old = IniFile::parse(edit.before);
    EXPECT_EQ(read.value(edit.section, "Path"), edit.value);
    for (const std::string& section : old.sectionNames()) {
        for (const char* key : {"LastActive", "Checks", "Path"}) {
            if (!equalsIgnoringCase(section, edit.section) || std::string(key) != "Path") {
                EXPECT_EQ(read.value(section, key), old.value(section, key)) << section << key;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniEdit,
    ::testing::Values(
        EditCase{"NewFile", "", "Demo", "/c/demo", "[Demo]\nPath=/c/demo\n"},
        EditCase{"AppendedAfterOthers", "[Other]\nPath=/o\nLastActive=1", "Demo", "/c",
                 "[Other]\nPath=/o\nLastActive=1\n\n[Demo]\nPath=/c\n"},
        EditCase{"ReplacedInPlaceIgnoringCase",
                 "; list\n[Other]\nPath=/o\n[demo]\nLastActive = 1\n  path = /old \nChecks=101\n",
                 "Demo", "/new",
                 "; list\n[Other]\nPath=/o\n[demo]\nLastActive = 1\nPath=/new\nChecks=101\n"},
        EditCase{"AddedBelowTheHeader", "[Demo]\r\nChecks=11\r\n[B]\r\nPath=/b\r\n", "Demo", "/d",
                 "[Demo]\r\nPath=/d\r\nChecks=11\r\n[B]\r\nPath=/b\r\n"},
        // A file whose lines end at CR alone is one section per header, not one long line.
        EditCase{"CarriageReturnLines", "[Demo]\rChecks=11\r[B]\rPath=/b", "Demo", "/d",
                 "[Demo]\rPath=/d\rChecks=11\r[B]\rPath=/b"},
        EditCase{"AppendedAfterCarriageReturnLines", "[B]\rPath=/b", "Demo", "/d",
                 "[B]\rPath=/b\r\r[Demo]\rPath=/d\r"},
        // The first occurrence of the key wins in the reader, also in a repeated section.
        EditCase{"RepeatedSection", "[Demo]\nChecks=1\n[B]\nPath=/b\n[Demo]\nPath=/old\n", "Demo",
                 "/d", "[Demo]\nChecks=1\n[B]\nPath=/b\n[Demo]\nPath=/d\n"},
        // Keys before any section and commented-out keys are not the section's.
        EditCase{"CommentsAndStrayKeys", "Path=/stray\n[Demo]\n;Path=/commented\n", "Demo", "/d",
                 "Path=/stray\n[Demo]\nPath=/d\n;Path=/commented\n"},
        EditCase{"QuotedWhereTheReaderWouldChangeIt", "", "Demo", " /with blanks ",
                 "[Demo]\nPath=\" /with blanks \"\n"},
        EditCase{"NameWithBlanksAndUmlaut", "[A]\n",
                 "Falbrix B\xFC"
                 "cher",
                 "/b",
                 "[A]\n\n[Falbrix B\xFC"
                 "cher]\nPath=/b\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files of lines that mean everything the reader knows: headers of one name in other cases and
// with blanks, broken headers, values, comments, NUL bytes, a byte order mark, each line ended
// by CR LF, CR or LF, the last one at times by nothing; always the same ones.
std::vector<std::string> randomIniFiles() {
    const std::vector<std::string> pieces = {"[Demo]",
                                             "[demo ]",
                                             " [DEMO] trailing",
                                             "[Other]",
                                             "[",
                                             "[]",
                                             "Path=/old",
                                             " path = 'q' ",
                                             "PATH",
                                             ";Path=/commented",
                                             "# note",
                                             "Checks=101",
                                             "LastActive = 1",
                                             "=nothing",
                                             "Path",
                                             std::string("Pa\0th=/nul", 10),
                                             "\xEF\xBB\xBF",
                                             "[B\xFC"
                                             "cher]",
                                             "x=\"y\""};
    uint64_t state = 12345;
    const auto next = [&state](size_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<size_t>((state >> 33) % bound);
    };
    std::vector<std::string> files;
    for (int round = 0; round < 2000; ++round) {
        std::string file;
        const size_t lines = next(12);
        for (size_t i = 0; i < lines; ++i) {
            file += pieces[next(pieces.size())];
            const char* const ends[] = {"\r\n", "\r", "\n", "\n"};
            file += i + 1 == lines && next(2) == 0 ? "" : ends[next(4)];
        }
        files.push_back(std::move(file));
    }
    return files;
}

// Whatever the file holds, the reader afterwards sees the new value and everything else as
// before.
TEST(IniEdit, KeepsTheReadersViewOfRandomFiles) {
    for (const std::string& file : randomIniFiles()) {
        const IniFile before = IniFile::parse(file);
        const IniFile after = IniFile::parse(withIniValue(file, "Demo", "Path", "/new"));
        ASSERT_EQ(after.value("Demo", "Path"), "/new") << ::testing::PrintToString(file);
        std::vector<std::string> expectedNames = before.sectionNames();
        bool listed = false;
        for (const std::string& name : expectedNames) {
            listed = listed || equalsIgnoringCase(name, "Demo");
        }
        if (!listed) {
            expectedNames.push_back("Demo");
        }
        ASSERT_EQ(after.sectionNames(), expectedNames) << ::testing::PrintToString(file);
        for (const std::string& section : before.sectionNames()) {
            for (const char* key : {"Path", "Checks", "LastActive", "x"}) {
                if (!equalsIgnoringCase(section, "Demo") || std::string(key) != "Path") {
                    ASSERT_EQ(after.value(section, key), before.value(section, key))
                        << ::testing::PrintToString(file) << section << key;
                }
            }
        }
    }
}

struct RemovalCase {
    const char* name;
    std::string before;
    std::string after;
};

class IniSectionRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(IniSectionRemoval, TakesOutTheSectionAndKeepsEveryOtherByte) {
    EXPECT_EQ(withoutIniSection(GetParam().before, "Demo"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniSectionRemoval,
    ::testing::Values(
        RemovalCase{"Middle", "[A]\r\nPath=/a\r\n\r\n[Demo]\r\nPath=/d\r\n\r\n[B]\r\nPath=/b",
                    "[A]\r\nPath=/a\r\n\r\n[B]\r\nPath=/b"},
        RemovalCase{"LastWithoutLineEnd", "; list\n[A]\nPath=/a\n[demo]\nPath=/d",
                    "; list\n[A]\nPath=/a\n"},
        RemovalCase{"EveryRepeatIgnoringCase", "[DEMO]\nChecks=1\n[A]\nx=1\n [demo] \nPath=/d\n",
                    "[A]\nx=1\n"},
        // Its comments and stray lines go with it; those before the first header stay.
        RemovalCase{"CommentsInside", "top=1\n[Demo]\n; note\nPath=/d\n[A]\n", "top=1\n[A]\n"},
        RemovalCase{"CarriageReturnLines", "[Demo]\rPath=/d\r[B]\rPath=/b", "[B]\rPath=/b"},
        RemovalCase{"NotThere", "[A]\nPath=/a\n[Demo2]\n", "[A]\nPath=/a\n[Demo2]\n"},
        RemovalCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever the file holds, the reader afterwards lists every other section with its values as
// before, and that one no more.
TEST(IniSectionRemoval, KeepsTheReadersViewOfTheOtherSections) {
    for (const std::string& file : randomIniFiles()) {
        const IniFile before = IniFile::parse(file);
        const IniFile after = IniFile::parse(withoutIniSection(file, "Demo"));
        std::vector<std::string> expectedNames;
        for (const std::string& name : before.sectionNames()) {
            if (!equalsIgnoringCase(name, "Demo"))
                expectedNames.push_back(name);
        }
        ASSERT_EQ(after.sectionNames(), expectedNames) << ::testing::PrintToString(file);
        for (const std::string& section : expectedNames) {
            for (const char* key : {"Path", "Checks", "x"}) {
                ASSERT_EQ(after.value(section, key), before.value(section, key))
                    << ::testing::PrintToString(file) << section << key;
            }
        }
    }
}

TEST(IniFileWrite, ASectionIsRemovedAsAValueIsSet) {
    testing::TempFolder folder;
    const std::string path = folder.file("Falbrix2.ini");
    testing::writeFile(path, "[A]\r\nPath=/a\r\n[Demo]\r\nPath=/d\r\n");
    std::unique_ptr<IniFileUpdate> removal = IniFileUpdate::removingSection(path, "demo");
    removal->stage();
    EXPECT_EQ(testing::readFile(path), "[A]\r\nPath=/a\r\n[Demo]\r\nPath=/d\r\n");
    // Like any update, it holds the folder: no second one reads the old bytes meanwhile.
    EXPECT_THROW(IniFileUpdate::removingSection(path, "A"), std::runtime_error);
    removal->commit();
    removal.reset();
    EXPECT_EQ(testing::readFile(path), "[A]\r\nPath=/a\r\n");
    EXPECT_THROW(IniFileUpdate::removingSection(path, " Demo"), std::invalid_argument);
}

TEST(IniEdit, RefusesNamesTheReaderCannotGiveBack) {
    for (const char* section : {"", " Demo", "De\nmo"}) {
        EXPECT_THROW(withIniValue("", section, "Path", "/x"), std::invalid_argument) << section;
    }
    for (const char* key : {"", "a=b", ";Path", "[Path"}) {
        EXPECT_THROW(withIniValue("", "Demo", key, "/x"), std::invalid_argument) << key;
    }
    EXPECT_THROW(withIniValue("", "Demo", "Path", "/x\n[Evil]"), std::invalid_argument);
}

TEST(IniFileWrite, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    testing::TempFolder folder;
    const std::string path = folder.file("Falbrix2.ini");
    testing::writeFile(path, "[Other]\nPath=/o\n");
    setIniValue(path, "Demo", "Path", "/d");
    setIniValue(path, "Demo", "Path", "/e");
    EXPECT_EQ(testing::readFile(path), "[Other]\nPath=/o\n\n[Demo]\nPath=/e\n");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
    // A missing folder is made; one below a file cannot be.
    setIniValue(folder.file("missing/deeper/Falbrix2.ini"), "Demo", "Path", "/d");
    EXPECT_EQ(testing::readFile(folder.file("missing/deeper/Falbrix2.ini")), "[Demo]\nPath=/d\n");
    EXPECT_THROW(setIniValue(folder.file("Falbrix2.ini/below/Falbrix2.ini"), "Demo", "Path", "/d"),
                 std::runtime_error);
}

// Until it is committed, an update changes nothing: the old file stays, and neither the hidden
// file nor a folder made for it is left behind when the update is dropped.
TEST(IniFileWrite, AnUpdateDroppedBeforeItsCommitLeavesNothing) {
    testing::TempFolder folder;
    const std::string path = folder.file("Falbrix2.ini");
    testing::writeFile(path, "[Other]\nPath=/o\n");
    {
        IniFileUpdate update(path, "Demo", "Path", "/d");
        update.stage();
        EXPECT_EQ(testing::readFile(path), "[Other]\nPath=/o\n");
    }
    {
        IniFileUpdate update(folder.file("new/sub/Falbrix2.ini"), "Demo", "Path", "/d");
        update.stage();
        EXPECT_TRUE(std::filesystem::exists(folder.file("new/sub")));
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"Falbrix2.ini"});
    EXPECT_EQ(testing::readFile(path), "[Other]\nPath=/o\n");
}

// A run killed between writing its hidden file and renaming it leaves that file; the next run
// that puts its own in place removes it, and nothing but such files of runs that have ended.
TEST(IniFileWrite, HiddenFilesOfKilledRunsGoWithTheNextUpdate) {
    namespace fs = std::filesystem;
    testing::TempFolder folder;
    const std::string path = folder.file("Falbrix2.ini");
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const auto hourAhead = fs::file_time_type::clock::now() + std::chrono::hours(1);
    const std::string killed = folder.write(".Falbrix2.ini.Ab3dE9", "[Half]\n");
    fs::last_write_time(killed, hourAgo);
    // Written after this run took the lock, by a run that took none.
    fs::last_write_time(folder.write(".Falbrix2.ini.Young1", "[Young]\n"), hourAhead);
    const std::vector<std::string> others{".Falbrix2.ini.toolong7", ".Falbrix2.ini.ab-cd1",
                                          ".Other.ini.Ab3dE9", "Falbrix2.ini.Ab3dE9"};
    for (const std::string& name : others) {
        fs::last_write_time(folder.write(name, "x"), hourAgo);
    }
    fs::create_symlink(killed, folder.file(".Falbrix2.ini.Link01"));
    {
        IniFileUpdate dropped(path, "Demo", "Path", "/d");
        dropped.stage();
    }
    EXPECT_TRUE(fs::exists(killed)) << "a run that changed nothing removed nothing";
    setIniValue(path, "Demo", "Path", "/d");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = others;
    expected.insert(expected.end(),
                    {".Falbrix2.ini.Link01", ".Falbrix2.ini.Young1", "Falbrix2.ini"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

// The new list is written to a new file of its own: a link planted where the writer once put
// its temporary file is not written through.
TEST(IniFileWrite, APlantedLinkIsNotWrittenThrough) {
    testing::TempFolder folder;
    const std::string target = folder.write("target", "untouched");
    std::filesystem::create_symlink(target, folder.file("Falbrix2.ini.new"));
    std::filesystem::create_symlink(target, folder.file(".Falbrix2.ini.XXXXXX"));
    setIniValue(folder.file("Falbrix2.ini"), "Demo", "Path", "/d");
    EXPECT_EQ(testing::readFile(target), "untouched");
    EXPECT_EQ(testing::readFile(folder.file("Falbrix2.ini")), "[Demo]\nPath=/d\n");
    EXPECT_EQ(std::filesystem::status(folder.file("Falbrix2.ini")).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms(0644));
}

TEST(IniFileWrite, WhatIsNoRegularFileIsNeitherWaitedOnNorReplaced) {
    testing::TempFolder folder;
    // A writer that waited on the FIFO would be fed this list and write it back.
    const testing::FifoFeeder fifo(folder.file("fifo.ini"), "[Fed]\nPath=/f\n");
    const std::string huge = folder.write("huge.ini", "[Other]\nPath=/o\n");
    std::filesystem::resize_file(huge, kTextFileLimit + 1);
    const std::pair<std::string, std::string> refused[] = {
        {fifo.path(), " is a FIFO, not a regular file"},
        {folder.makeFolder("folder.ini"), " is a folder, not a regular file"},
        {huge, " is larger than 67108864 bytes"}};
    for (const auto& [path, why] : refused) {
        try {
            setIniValue(path, "Demo", "Path", "/d");
            ADD_FAILURE() << path << " was written";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), path + why);
        }
    }
    EXPECT_EQ(fifo.readersFed(), 0);
    EXPECT_EQ(std::filesystem::status(fifo.path()).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(std::filesystem::file_size(huge), kTextFileLimit + 1);
}

} // namespace
} // namespace falbrix
