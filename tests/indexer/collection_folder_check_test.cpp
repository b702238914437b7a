// A folder and a name checked before a collection is made of them.
#include "indexer/collection_folder_check.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace falbrix {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::writeFile;

// Builds small folder trees on disk and compares the fault, and often the folder, that
// checkCollectionFolder reports with what the tree was made to cause. The last two tests turn to
// names: isCollectionName accepts or refuses them, and listedFolder finds a collection's path in a
// settings file. Every test that needs files makes its own temporary folders, so no state passes
// between them.
TEST(CollectionFolderCheck, AFolderWithPdfFilesWhereTheDataSetCanGoPasses) {
    TempFolder folder;
    // An empty file in a sub-folder with its extension in capitals is enough: the search goes down
    // the tree and ignores case.
    folder.write("Gruppe/manual.PDF", "");
    EXPECT_EQ(checkCollectionFolder(folder.path()).fault, FolderFault::None);
}

TEST(CollectionFolderCheck, NamesWhatIsWrongAndWhere) {
    TempFolder folder;
    const std::string file = folder.write("file.pdf", "");
    EXPECT_EQ(checkCollectionFolder("").fault, FolderFault::NotAFolder);
    EXPECT_EQ(checkCollectionFolder(folder.file("missing")).fault, FolderFault::NotAFolder);
    const FolderCheck notAFolder = checkCollectionFolder(file);
    EXPECT_EQ(notAFolder.fault, FolderFault::NotAFolder);
    EXPECT_EQ(notAFolder.folder, file);

    // Hidden folders and the data folder are not searched, and other files are no PDF files.
    TempFolder empty;
    empty.write(".hidden/a.pdf", "");
    empty.write("data/b.pdf", "");
    empty.write("notes.txt", "");
    EXPECT_EQ(checkCollectionFolder(empty.path()).fault, FolderFault::NoPdfFiles);
}

TEST(CollectionFolderCheck, AFolderOrDataFolderThatCannotBeWrittenIsNamed) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into every folder";
    TempFolder folder;
    folder.write("a.pdf", "");
    fs::create_directory(folder.file("data"));
    fs::permissions(folder.file("data"), fs::perms(0555));
    const FolderCheck data = checkCollectionFolder(folder.path());
    // Both folders are read-only from here on, and the upper one is the one reported.
    fs::permissions(folder.path(), fs::perms(0555));
    const FolderCheck top = checkCollectionFolder(folder.path());
    // Write permission comes back before anything is compared, as entries cannot be removed from a
    // folder without it.
    fs::permissions(folder.path(), fs::perms(0755));
    fs::permissions(folder.file("data"), fs::perms(0755));
    EXPECT_EQ(data.fault, FolderFault::NotWritable);
    EXPECT_EQ(data.folder, folder.file("data"));
    EXPECT_EQ(top.fault, FolderFault::NotWritable);
    EXPECT_EQ(top.folder, folder.path());
}

TEST(CollectionName, IsWhatTheListHoldsAndTheNavigatorShows) {
    for (const char* name : {"Manuals", "Meine Bücher", "a.b-c (2)", "Ça"})
        EXPECT_TRUE(isCollectionName(name)) << name;
    for (const char* name :
         {"", " Manuals", "Manuals ", "Man\nuals", "[Manuals]", "a=b", "a]b", "日本", "Man\ruals"})
        EXPECT_FALSE(isCollectionName(name)) << name;
}

TEST(CollectionName, TheListNamesTheFolderOfACollectionWithoutRegardToCase) {
    TempFolder settings;
    const std::string folder = settings.makeFolder("Einstellungen für alle");
    // The bytes are Windows-1252. Each literal is split after \xFC because the "c" that follows
    // would count as another hex digit.
    writeFile(folder + "/Falbrix2.ini", "[Handb\xFC"
                                        "cher]\r\nPath=/home/b\xFC"
                                        "cher\r\n");
    EXPECT_EQ(listedFolder(folder, "HANDBÜCHER"), fs::path("/home/bücher"));
    EXPECT_EQ(listedFolder(folder, "Other"), fs::path());
    EXPECT_EQ(listedFolder(settings.file("missing"), "Other"), fs::path());
}

} // namespace
} // namespace falbrix
