/*
 * Checks how a folder of PDF files is scanned into named groups of documents, and the path helpers
 * that go with it. The tests create small trees, scan them and flatten the result with listing(),
 * so that one comparison covers group names, file paths and the order of both.
 */
#include "indexer/source_folder.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace falbrix {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Gives the same PDF header to whatever name is asked for, text files included, so a scan can tell
// the files apart only by name and place.
void touch(const TempFolder& folder, const std::string& name) {
    fs::create_directories(fs::path(folder.file(name)).parent_path());
    testing::writeFile(folder.file(name), "%PDF-1.4");
}

// Keeps the scan's order instead of sorting, so a wrong order fails the comparison.
std::vector<std::pair<std::string, std::vector<std::string>>> listing(const SourceFolder& source) {
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (const SourceGroup& group : source.groups) {
        std::vector<std::string> names;
        for (const SourceDocument& document : group.documents) {
            names.push_back(document.relativePath);
        }
        groups.emplace_back(group.name, names);
    }
    return groups;
}

TEST(SourceFolder, SubFoldersAreGroupsInNameOrderWithTheirFilesInPathOrder) {
    TempFolder folder;
    // Four of the ten files count. The .txt files, the hidden names at either depth and the data
    // folder drop out, Empty yields no group, and .PDF is accepted like .pdf.
    for (const char* name :
         {"B/z.pdf", "B/a.PDF", "B/deep/m.pdf", "A/x.pdf", "A/notes.txt", "Empty/readme.txt",
          ".hidden/h.pdf", "A/.h.pdf", "data/d.pdf", "A/.cache/c.pdf"}) {
        touch(folder, name);
    }
    const SourceFolder source = scanSourceFolder(folder.path());
    EXPECT_TRUE(source.grouped);
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"A", {"A/x.pdf"}}, {"B", {"B/a.PDF", "B/deep/m.pdf", "B/z.pdf"}}};
    EXPECT_EQ(listing(source), expected);
    EXPECT_EQ(source.documentCount(), 4u);
}

TEST(SourceFolder, LooseFilesStandAloneWithoutGroupsAndFormAGroupBesideThem) {
    TempFolder folder;
    touch(folder, "b.pdf");
    touch(folder, "a.pdf");
    SourceFolder source = scanSourceFolder(folder.path());
    EXPECT_FALSE(source.grouped);
    // With no sub-folder group the files sit in one group with an empty name.
    EXPECT_EQ(listing(source), (std::vector<std::pair<std::string, std::vector<std::string>>>{
                                   {"", {"a.pdf", "b.pdf"}}}));

    touch(folder, "G/g.pdf");
    // The trailing slash must not cost the group its name: the filename() of a path ending in a
    // slash is empty.
    source = scanSourceFolder(folder.path() + "/");
    EXPECT_TRUE(source.grouped);
    const std::string own = fs::path(folder.path()).filename().string();
    EXPECT_EQ(listing(source), (std::vector<std::pair<std::string, std::vector<std::string>>>{
                                   {own, {"a.pdf", "b.pdf"}}, {"G", {"G/g.pdf"}}}));
}

TEST(SourceFolder, FolderLinksAreNotFollowed) {
    TempFolder folder;
    touch(folder, "G/g.pdf");
    // Points back at the scanned folder, so following it would find G/g.pdf again and again.
    fs::create_directory_symlink(folder.path(), folder.file("G/loop"));
    // Would show up as a second group, Linked, with the same file.
    fs::create_directory_symlink(folder.file("G"), folder.file("Linked"));
    EXPECT_EQ(listing(scanSourceFolder(folder.path())),
              (std::vector<std::pair<std::string, std::vector<std::string>>>{{"G", {"G/g.pdf"}}}));
}

TEST(SourceFolder, NamesAndKeywordFiles) {
    EXPECT_EQ(folderName("/x/Meine PDFs/"), "Meine PDFs");
    EXPECT_EQ(folderName("/x/Meine PDFs"), "Meine PDFs");
    // Only the last extension is replaced, so a.b.pdf keeps its inner dot.
    EXPECT_EQ(keywordFilePath("/x/G/a.b.pdf"), fs::path("/x/G/a.b.keywords"));
    EXPECT_THROW(scanSourceFolder("/no/such/folder"), fs::filesystem_error);
}

} // namespace
} // namespace falbrix
