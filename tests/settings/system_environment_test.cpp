/*
 * Checks SystemEnvironment against the real file system, process environment and mount table, and
 * then the settings folder that locateSettingsFolder picks through it. The working directory and
 * the variables belong to the whole process, so the tests that change them through a helper object
 * keep that object alive until their checks are done. The last three tests follow one chain: a
 * collection list in the working directory decides first, and otherwise the folder comes from the
 * variables.
 */
#include "plugin/settings/system_environment.h"

#include "plugin/settings/settings_folder.h"
#include "tests/support/environment_variables.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace falbrix {
namespace {

using testing::EnvironmentVariables;
using testing::TempFolder;

// Runs the test body in another working directory and returns to the previous one.
class WorkingDirectory {
public:
    // The old directory is read in the initializer list, before chdir makes it unreachable by this
    // route.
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
    // A folder named like a settings file shows that the kind is not guessed from the name.
    folder.makeFolder("sub.ini");
    const SystemEnvironment system;
    auto entries = system.listFolder(folder.path()).value();
    // Drops dot names such as "." and "..", so the count below holds whether or not the listing
    // reports them.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const FolderEntry& e) { return e.name.front() == '.'; }),
                  entries.end());
    // A file system gives its entries in no fixed order, and the checks below go by index.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "de.ini");
    EXPECT_FALSE(entries[0].isFolder);
    EXPECT_EQ(entries[1].name, "sub.ini");
    EXPECT_TRUE(entries[1].isFolder);

    // A path that cannot be listed gives no value, which keeps it apart from an empty folder.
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
    // An unset variable is nullopt, not an empty string.
    EXPECT_EQ(system.variable("FALBRIX_TEST_VARIABLE"), std::nullopt);

    const std::vector<Mount> mounts = system.mounts();
    ASSERT_FALSE(mounts.empty());
    for (const Mount& mount : mounts) {
        EXPECT_EQ(mount.mountPoint.front(), '/') << mount.mountPoint;
    }
    const auto proc = std::find_if(mounts.begin(), mounts.end(),
                                   [](const Mount& m) { return m.mountPoint == "/proc"; });
    // The check is skipped where /proc is not mounted, as in some containers.
    if (proc != mounts.end()) {
        EXPECT_FALSE(proc->localFixed) << "proc is no disk";
    }
}

TEST(SystemEnvironment, AWorkingDirectoryWithACollectionListIsTheSettingsFolder) {
    TempFolder folder;
    folder.write("falbrix2.INI", "[Coll]\nPath=/x\n");
    // Declared after folder and so destroyed before it: the process leaves the directory before
    // the temporary folder goes.
    const WorkingDirectory inFolder(folder.path());
    const SettingsFolder settings = locateSettingsFolder(SystemEnvironment());
    EXPECT_EQ(settings.path, folder.path() + "/");
    EXPECT_TRUE(settings.startFromCollection);
    // The path carries the spelling the file has on disk, here "falbrix2.INI".
    EXPECT_EQ(settings.file(SystemEnvironment(), kSettingsFileName), folder.file("falbrix2.INI"));
}

TEST(SystemEnvironment, WithoutProgramFilesTheUsersDataFolderStandsInForIt) {
    struct Case {
        const char* programFiles;
        const char* dataHome;
        const char* home;
        std::optional<std::string> expected;
    };
    // A nullptr stands for an unset variable. ProgramFiles wins when set, then XDG_DATA_HOME if it
    // is an absolute path, then .local/share below HOME; "relative/data" is therefore passed over,
    // and with none of the three there is no value.
    const Case cases[] = {
        {"/opt/apps", "/data", "/home/ann", "/opt/apps"},
        {nullptr, "/data", "/home/ann", "/data"},
        {nullptr, nullptr, "/home/ann", "/home/ann/.local/share"},
        {nullptr, "relative/data", "/home/ann", "/home/ann/.local/share"},
        {nullptr, nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        // All three variables are set or cleared in every case, so those of the machine running
        // the test cannot decide the result.
        EnvironmentVariables variables;
        variables.set("ProgramFiles", c.programFiles);
        variables.set("XDG_DATA_HOME", c.dataHome);
        variables.set("HOME", c.home);
        EXPECT_EQ(SystemEnvironment().variable("ProgramFiles"), c.expected)
            << (c.dataHome ? c.dataHome : "no XDG_DATA_HOME");
    }
}

TEST(SystemEnvironment, ElsewhereTheSettingsFolderIsThePerUserOne) {
    TempFolder home;
    TempFolder elsewhere;
    EnvironmentVariables variables;
    variables.set("ProgramFiles", nullptr);
    variables.set("windir", nullptr);
    variables.set("XDG_DATA_HOME", nullptr);
    variables.set("HOME", home.path().c_str());
    // An empty working directory has no collection list, so it is not taken as the settings
    // folder.
    const WorkingDirectory inFolder(elsewhere.path());
    const SettingsFolder settings = locateSettingsFolder(SystemEnvironment());
    EXPECT_EQ(settings.path, home.path() + "/.local/share/Falbrix/");
    EXPECT_FALSE(settings.startFromCollection);
}

} // namespace
} // namespace falbrix
