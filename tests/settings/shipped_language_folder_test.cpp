/*
 * Checks how the folders that may hold the shipped language files are derived from the path of the
 * loaded module, and how one of them is picked. The first test compares derived paths for a module
 * that is not on disk, the second passes the derived list on to the picker against the real build
 * tree, and the third lays out folders of its own to tell the picker's cases apart.
 */
#include "plugin/settings/shipped_language_folder.h"

#include "plugin/settings/system_environment.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

using testing::TempFolder;

// An installed module finds the language files installed with it under any prefix, the package
// unpacked into a folder of its own included; the file system's UTF-8 names become
// Windows-1252.
TEST(ShippedLanguageFolder, AnInstalledModuleLooksBesideItsOwnTree) {
    // The literal is split because a hex escape takes in all hex digits after it, and the "c" of
    // "cher" is one.
    const std::vector<std::string> candidates =
        shippedLanguageCandidates("/tmp/unpacked/B\xC3\xBC"
                                  "cher/usr/lib/falbrix-viewer/plugins/falbrix.so");
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], "/tmp/unpacked/B\xFC"
                             "cher/usr/share/falbrix/lang/");
    EXPECT_EQ(shippedLanguageCandidates("").size(), 1u)
        << "a module that cannot be told looks only where the build installs them";
    // The fixed install folder comes last, so folders found from the module's path win over it.
    EXPECT_EQ(shippedLanguageCandidates("").front(), candidates.back());
}

TEST(ShippedLanguageFolder, TheBuildTreesModuleFindsTheBuildTreesFiles) {
    const std::string build = FALBRIX_BUILD_DIR;
    const std::vector<std::string> candidates =
        shippedLanguageCandidates(build + "/plugins/falbrix.so");
    EXPECT_EQ(firstLanguageFolder(candidates, SystemEnvironment()), build + "/lang/");
}

TEST(ShippedLanguageFolder, TheFirstFolderThatOffersALanguageIsTaken) {
    TempFolder top;
    top.makeFolder("empty");
    top.makeFolder("none");
    top.write("none/de.ini", "[de]\nStringCount=0\n");
    top.makeFolder("offered");
    top.write("offered/en.ini", "[en]\nStringCount=1\n[StringText]\n0=x\n");
    top.makeFolder("later");
    top.write("later/de.ini", "[de]\nStringCount=1\n[StringText]\n0=y\n");
    const SystemEnvironment system;
    // A folder that is missing, is empty or holds a file with StringCount=0 is passed over;
    // "offered" and "later" both qualify, and the earlier one wins.
    EXPECT_EQ(firstLanguageFolder({top.file("missing/"), top.file("empty/"), top.file("none/"),
                                   top.file("offered/"), top.file("later/")},
                                  system),
              top.file("offered/"));
    EXPECT_EQ(firstLanguageFolder({top.file("missing/"), top.file("none/")}, system), "");
}

} // namespace
} // namespace falbrix
