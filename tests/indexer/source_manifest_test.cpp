// The data set's record of its sources: written and read back, refused when damaged, and
// compared with a folder whose files were added, removed or changed.
#include "indexer/source_manifest.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace falbrix {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(SourceManifest, ReadsBackWhatItWrote) {
    SourceManifest manifest;
    // Tab separates the fields, a line break ends a record line and the backslash starts an
    // escape, so these three characters would break the format if written as they are.
    manifest.title = "Tab\there, a back\\slash and\na line break";
    manifest.outlineKeywords = true;
    // The first name is split because the "c" of "cher" would extend the hex escape. The second
    // entry covers an empty file and a negative time; the first has a time too long for a double
    // to hold exactly.
    manifest.files = {{"Gruppe/b\xC3\xBC"
                       "cher.pdf",
                       123456, 1700000000123456789},
                      {"odd\tname\\.pdf", 0, -5}};
    const std::string text = manifestText(manifest);
    const std::optional<SourceManifest> read = parseManifest(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, manifest.title);
    EXPECT_TRUE(read->outlineKeywords);
    EXPECT_EQ(read->files, manifest.files);
    // One line a file, the name's tab written as "\t".
    EXPECT_NE(text.find("file\t0\t-5\todd\\tname\\\\.pdf\n"), std::string::npos) << text;
}

TEST(SourceManifest, ADamagedRecordIsNone) {
    // Shown to parse first, so that the refusals below come from the damage and not from the
    // common beginning.
    const std::string sound = "falbrix sources 1\ntitle\tT\nkeywords\t0\nfile\t1\t2\ta.pdf\n";
    ASSERT_TRUE(parseManifest(sound));
    // The order is fixed: format line, title, keywords as a digit, then file lines with size, time
    // and a name that is not empty. The last line needs its line break too, which is how a record
    // cut short is noticed.
    const char* const damaged[] = {
        "",
        "falbrix sources 2\ntitle\tT\nkeywords\t0\n",                  // a later format
        "falbrix sources 1\ntitle\tT\nkeywords\t0\nfile\t1\t2\ta.pdf", // cut short
        "falbrix sources 1\nkeywords\t0\ntitle\tT\n",                  // out of order
        "falbrix sources 1\ntitle\tT\nkeywords\tyes\n",
        "falbrix sources 1\ntitle\tT\\x\nkeywords\t0\n", // an unknown escape
        "falbrix sources 1\ntitle\tT\nkeywords\t0\nfile\tbig\t2\ta.pdf\n",
        "falbrix sources 1\ntitle\tT\nkeywords\t0\nfile\t1\t2\n",
        "falbrix sources 1\ntitle\tT\nkeywords\t0\nfile\t1\t2\t\n",
        "falbrix sources 1\ntitle\tT\nkeywords\t0\nfile\t1\t2\ta.pdf\textra\n",
        "falbrix sources 1\ntitle\tT\nkeywords\t0\n\n",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseManifest(text));
    }
}

TEST(SourceManifest, ComparingCountsWhatWasAddedRemovedAndChanged) {
    const std::vector<SourceStamp> recorded = {
        {"a.pdf", 10, 1}, {"b.pdf", 20, 2}, {"c.pdf", 30, 3}, {"d.keywords", 5, 4}};
    EXPECT_FALSE(compareSources(recorded, recorded).any());
    const std::vector<SourceStamp> now = {
        {"b.pdf", 21, 2}, {"c.pdf", 30, 9}, {"d.keywords", 5, 4}, {"e.pdf", 1, 1}};
    // Files are matched by path. One that differs in size or time counts once as changed, not as
    // removed and added; d.keywords is equal in both lists and counts nowhere.
    const SourceChanges changes = compareSources(recorded, now);
    EXPECT_EQ(changes.added, 1u);   // e.pdf
    EXPECT_EQ(changes.removed, 1u); // a.pdf
    EXPECT_EQ(changes.changed, 2u); // b.pdf's size, c.pdf's time
}

// A small collection with a record that matches it, so a test starts up to date and whatever is
// reported comes from its own edits.
class CollectionFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder.write("Gruppe/one.pdf", "one");
        m_folder.write("Gruppe/one.keywords", "Key = 1\n");
        m_folder.write("two.pdf", "two");
        m_folder.write(".hidden/three.pdf", "not a source");
        m_folder.write("notes.txt", "not a source");
        record();
    }

    // The record a run would write of the folder as it is now.
    void record() {
        // The record goes into the data folder, which the scan leaves out, so writing it does not
        // make the collection out of date.
        SourceManifest manifest;
        manifest.title = "Collection";
        manifest.files = stampSources(m_folder.path(), scanSourceFolder(m_folder.path()));
        m_folder.write("data/sources.manifest", manifestText(manifest));
    }

    TempFolder m_folder;
};

TEST_F(CollectionFolder, TheRecordHoldsThePdfFilesAndTheirKeywordFiles) {
    const std::vector<SourceStamp> stamps =
        stampSources(m_folder.path(), scanSourceFolder(m_folder.path()));
    std::vector<std::string> paths;
    for (const SourceStamp& stamp : stamps)
        paths.push_back(stamp.relativePath);
    EXPECT_EQ(paths,
              (std::vector<std::string>{"Gruppe/one.keywords", "Gruppe/one.pdf", "two.pdf"}));
    // Index 1 is Gruppe/one.pdf, as "keywords" sorts before "pdf"; its content "one" is 3 bytes
    // long.
    EXPECT_EQ(stamps[1].size, 3u);
    EXPECT_FALSE(outOfDate(m_folder.path()));
}

TEST_F(CollectionFolder, AFileAddedRemovedOrChangedMakesItOutOfDate) {
    m_folder.write("Gruppe/four.pdf", "four");
    std::optional<OutOfDate> stale = outOfDate(m_folder.path());
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->changes.added, 1u);
    EXPECT_EQ(stale->recorded.title, "Collection");
    // Takes the new state as the base, so the next count shows the removal alone.
    record();

    fs::remove(m_folder.file("two.pdf"));
    stale = outOfDate(m_folder.path());
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->changes.removed, 1u);
    record();

    // Rewritten with the same size: only its time tells.
    const fs::file_time_type before = fs::last_write_time(m_folder.file("Gruppe/one.keywords"));
    // "Kez = 1" and a line break is 8 bytes long, as the old content was.
    m_folder.write("Gruppe/one.keywords", "Kez = 1\n");
    // The time is set by hand because two writes in quick succession can get the same time stamp,
    // depending on the file system.
    fs::last_write_time(m_folder.file("Gruppe/one.keywords"), before + std::chrono::seconds(1));
    stale = outOfDate(m_folder.path());
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->changes.changed, 1u);
    EXPECT_EQ(stale->changes.added + stale->changes.removed, 0u);
}

TEST_F(CollectionFolder, FilesThatAreNoSourcesChangeNothing) {
    m_folder.write("notes.txt", "edited");
    m_folder.write(".hidden/five.pdf", "hidden");
    // Lies next to the record itself: a PDF file in there must not count as added.
    m_folder.write("data/stray.pdf", "the data folder is no group");
    EXPECT_FALSE(outOfDate(m_folder.path()));
}

// Prepared collections keep no record, and a damaged one cannot say what changed: neither is
// questioned.
TEST_F(CollectionFolder, WithoutAReadableRecordItIsNeverOutOfDate) {
    m_folder.write("two.pdf", "changed");
    // Proves that the edit is noticed while the record is sound; otherwise the checks below would
    // pass for the wrong reason.
    ASSERT_TRUE(outOfDate(m_folder.path()));
    // Ends after the title, without the keywords line, so it parses as no record.
    m_folder.write("data/sources.manifest", "falbrix sources 1\ntitle\tT\n");
    EXPECT_FALSE(outOfDate(m_folder.path()));
    fs::remove(m_folder.file("data/sources.manifest"));
    EXPECT_FALSE(outOfDate(m_folder.path()));
    // A folder in the record's place exists but cannot be read as a file; this too must give no
    // answer instead of an error.
    fs::create_directory(m_folder.file("data/sources.manifest"));
    EXPECT_FALSE(outOfDate(m_folder.path()));
}

// A collection on a CD cannot be indexed again.
TEST_F(CollectionFolder, AFolderThatCannotBeWrittenIsNeverOutOfDate) {
    // Permission bits do not stop root from writing, so the folder would still count as writable.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into every folder";
    m_folder.write("two.pdf", "changed");
    ASSERT_TRUE(outOfDate(m_folder.path()));
    // Reading and entering stay allowed, so the record and the changed file can still be seen;
    // only writing is barred.
    fs::permissions(m_folder.path(), fs::perms(0555));
    const bool questioned = outOfDate(m_folder.path()).has_value();
    // Restored before the check, so the folder is writable again whatever the outcome.
    fs::permissions(m_folder.path(), fs::perms(0755));
    EXPECT_FALSE(questioned);
}

} // namespace
} // namespace falbrix
