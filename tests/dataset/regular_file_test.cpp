/*
 * Checks which names RegularFile refuses to open and in what words, how its size limit holds at
 * opening and during reading, and how an open Folder is told apart from a later folder of the same
 * name. The refusals share one parameterised test: each case puts an object at a path in a fresh
 * temporary folder, and the test opens it both by path and through an open Folder, expecting the
 * same outcome from both. The other tests create the files and folders they need themselves.
 */
#include "plugin/dataset/regular_file.h"

#include "tests/support/fifo_feeder.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace falbrix {
namespace {

using testing::TempFolder;

struct RefusedName {
    // Also becomes the suffix of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Puts something at folder/name.
    std::function<std::shared_ptr<void>(const TempFolder&, const std::string& path)> make;
    // Compared with failure() as a whole, so the exact wording is part of what is tested.
    std::string failure;
    bool missing;
};

class RefusedNames : public ::testing::TestWithParam<RefusedName> {};

// Each case is refused at once, without reading, both by path and inside an open folder.
TEST_P(RefusedNames, AreRefusedWithTheirReason) {
    TempFolder folder;
    const std::string path = folder.file("file");
    // Holds whatever make returned until both openings are done; without it the FIFO's feeder
    // would be destroyed before the first opening.
    const std::shared_ptr<void> keep = GetParam().make(folder, path);
    for (const bool inFolder : {false, true}) {
        SCOPED_TRACE(inFolder ? "in an open folder" : "by path");
        const Folder open = Folder::open(folder.path());
        const RegularFile file =
            inFolder ? RegularFile::openIn(open, "file", 1000) : RegularFile::open(path, 1000);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.failure(), GetParam().failure);
        EXPECT_EQ(file.isMissing(), GetParam().missing);
    }
}

// The result for cases with nothing to keep alive; the null pointer still gives their lambdas the
// return type that make asks for.
std::shared_ptr<void> nothing() {
    return nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedNames,
    ::testing::Values(RefusedName{"Missing",
                                  [](const TempFolder&, const std::string&) { return nothing(); },
                                  "does not exist", true},
                      RefusedName{"Folder",
                                  [](const TempFolder& f, const std::string&) {
                                      f.makeFolder("file");
                                      return nothing();
                                  },
                                  "is a folder, not a regular file", false},
                      // A reader that waited for a writer would be fed and would open it.
                      RefusedName{"Fifo",
                                  [](const TempFolder&, const std::string& path) {
                                      // The cast hides the type but shares ownership, so the
                                      // feeder is still destroyed properly when the test drops its
                                      // pointer.
                                      return std::static_pointer_cast<void>(
                                          std::make_shared<testing::FifoFeeder>(path, "fed"));
                                  },
                                  "is a FIFO, not a regular file", false},
                      RefusedName{"LinkToADeviceThatNeverEnds",
                                  [](const TempFolder&, const std::string& path) {
                                      // The failure names what the link leads to, a device, not
                                      // the link itself.
                                      std::filesystem::create_symlink("/dev/zero", path);
                                      return nothing();
                                  },
                                  "is a device, not a regular file", false},
                      RefusedName{"BeyondTheLimit",
                                  [](const TempFolder&, const std::string& path) {
                                      // One byte more than the limit of 1000 given by the test, so
                                      // the smallest size that is refused.
                                      testing::writeFile(path, std::string(1001, 0));
                                      return nothing();
                                  },
                                  "is larger than 1000 bytes", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegularFile, ReadsAFileUpToItsLimitWhole) {
    TempFolder folder;
    testing::writeFile(folder.file("exact"), std::string(1000, 'x'));
    RegularFile file = RegularFile::open(folder.file("exact"), 1000);
    ASSERT_TRUE(file.isOpen()) << file.failure();
    EXPECT_EQ(file.size(), 1000u);
    std::string bytes;
    EXPECT_TRUE(file.readAll(bytes));
    EXPECT_EQ(bytes, std::string(1000, 'x'));
}

TEST(RegularFile, AFileThatGrowsBeyondItsLimitWhileOpenIsNotReadWhole) {
    TempFolder folder;
    testing::writeFile(folder.file("growing"), "short");
    RegularFile file = RegularFile::open(folder.file("growing"), 10);
    ASSERT_TRUE(file.isOpen());
    // The file had 5 bytes when opened, within the limit of 10, and this makes it 24. The
    // temporary stream closes at the end of the statement, so the bytes are in the file before
    // readAll runs.
    std::ofstream(folder.file("growing"), std::ios::app) << "and now much longer";
    std::string bytes;
    EXPECT_FALSE(file.readAll(bytes));
    EXPECT_EQ(file.failure(), "is larger than 10 bytes");
}

TEST(Folder, KnowsWhenAnotherFolderTookItsName) {
    TempFolder top;
    top.makeFolder("data");
    const Folder folder = Folder::open(top.file("data"));
    ASSERT_TRUE(folder.isOpen());
    EXPECT_TRUE(folder.isStillAt(top.file("data")));
    std::filesystem::rename(top.file("data"), top.file("old"));
    top.makeFolder("data");
    // The open folder goes with the directory, not the name: after the renaming it is found at
    // "old", while "data" is a new directory.
    EXPECT_FALSE(folder.isStillAt(top.file("data")));
    EXPECT_TRUE(folder.isStillAt(top.file("old")));
    EXPECT_FALSE(Folder::open(top.file("missing")).isOpen());
}

} // namespace
} // namespace falbrix
