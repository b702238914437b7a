#include "system_environment.h"

#include "settings_folder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace falbrix {
namespace {

using testing::TempFolder;

// Runs the test body in another working directory and returns to the previous one.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& path)
        : m_previous(SystemEnvironment().workingDirectory()) {
        EXPECT_EQ(::chdir(path.c_str()), 0);
    }
    ~WorkingDirectory() { EXPECT_EQ(::chdir(m_previous.c_str()), 0); }

private:
    std::string m_previous;
};

TEST(SystemEnvironment, ListsFoldersAndTellsFilesFromFolders) {
    TempFolder folder;
    folder.write("de.ini", "x");
    folder.makeFolder("sub.ini");
    const SystemEnvironment system;
    auto entries = system.listFolder(folder.path()).value();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const FolderEntry& e) { return e.name.front() == '.'; }),
                  entries.end());
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "de.ini");
    EXPECT_FALSE(entries[0].isFolder);
    EXPECT_EQ(entries[1].name, "sub.ini");
    EXPECT_TRUE(entries[1].isFolder);

    EXPECT_FALSE(system.listFolder(folder.file("missing")).has_value());
    EXPECT_FALSE(system.listFolder(folder.file("de.ini")).has_value());
    EXPECT_TRUE(system.fileExists(folder.file("de.ini")));
    EXPECT_FALSE(system.fileExists(folder.file("sub.ini")));
}

TEST(SystemEnvironment, ReadsVariablesAndTheMountTable) {
    const SystemEnvironment system;
    ::setenv("FALBRIX_TEST_VARIABLE", "value", 1);
    EXPECT_EQ(system.variable("FALBRIX_TEST_VARIABLE"), "value");
    ::unsetenv("FALBRIX_TEST_VARIABLE");
    EXPECT_EQ(system.variable("FALBRIX_TEST_VARIABLE"), std::nullopt);

    const std::vector<Mount> mounts = system.mounts();
    ASSERT_FALSE(mounts.empty());
    for (const Mount& mount : mounts) {
        EXPECT_EQ(mount.mountPoint.front(), '/') << mount.mountPoint;
    }
    const auto proc = std::find_if(mounts.begin(), mounts.end(),
                                   [](const Mount& m) { return m.mountPoint == "/proc"; });
    if (proc != mounts.end()) {
        EXPECT_FALSE(proc->localFixed) << "proc is no disk";
    }
}

TEST(SystemEnvironment, AWorkingDirectoryWithACollectionListIsTheSettingsFolder) {
    TempFolder folder;
    folder.write("falbrix2.INI", "[Coll]\nPath=/x\n");
    const WorkingDirectory inFolder(folder.path());
    const SettingsFolder settings = locateSettingsFolder(SystemEnvironment());
    EXPECT_EQ(settings.path, folder.path() + "/");
    EXPECT_TRUE(settings.startFromCollection);
    EXPECT_EQ(settings.file(SystemEnvironment(), kSettingsFileName), folder.file("falbrix2.INI"));
}

} // namespace
} // namespace falbrix
