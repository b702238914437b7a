/*
 * Checks how the settings folder is found and how mounts are told apart, using a FakeEnvironment
 * in place of the real file system, variables and drives. locateSettingsFolder tries the working
 * directory, then the drive of windir, then that of ProgramFiles, then the fixed drives, and takes
 * the first that holds a readable Falbrix2.ini; without a hit it builds a path from ProgramFiles.
 * SettingsFolder::file then looks up single files in the folder found. parseMountTable turns mount
 * table text into the list of mounts with their localFixed flag, the property that decides which
 * drives the walk visits.
 */
#include "plugin/settings/settings_folder.h"

#include "plugin/settings/mount_table.h"
#include "tests/settings/fake_environment.h"

#include <gtest/gtest.h>

#include <functional>

namespace falbrix {
namespace {

// The drives of the cases: C and E fixed, D a removable stick.
void addDrives(FakeEnvironment& env) {
    // The root is not fixed, so the walk skips it and files directly below it are found only when
    // a variable leads there.
    env.addMount("/", false);
    env.addMount("/c", true);
    env.addMount("/d", false);
    env.addMount("/e", true);
}

// Most cases add a second folder that also qualifies but ranks lower, so a wrong order shows as a
// wrong path. startFromCollection is true only where the working directory won.
TEST(LocateSettingsFolder, TakesTheFirstCandidateThatHoldsTheCollectionList) {
    struct Case {
        const char* what;
        std::function<void(FakeEnvironment&)> setup;
        const char* folder;
        bool startFromCollection;
    };
    const Case cases[] = {
        {"working directory holds the collection list",
         [](FakeEnvironment& env) {
             env.setWorkingDirectory("/home/u/coll");
             env.addFile("/home/u/coll/Falbrix2.ini");
             // Also a valid hit, on a fixed drive, which the working directory has to beat.
             env.addFile("/c/programme/falbrix/falbrix2.ini");
         },
         "/home/u/coll/", true},
        {"working directory name matched without regard to case",
         [](FakeEnvironment& env) {
             // Given with a slash at the end; the resulting folder must not get a second one.
             env.setWorkingDirectory("/home/u/coll/");
             env.addFile("/home/u/coll/FALBRIX2.INI");
         },
         "/home/u/coll/", true},
        {"working directory with a folder of that name is no candidate",
         [](FakeEnvironment& env) {
             env.setWorkingDirectory("/home/u/coll");
             // Adding a file below it makes Falbrix2.ini a folder, which does not count as a
             // collection list.
             env.addFile("/home/u/coll/Falbrix2.ini/x");
             env.addFile("/c/program files/falbrix/falbrix2.ini");
         },
         "/c/program files/falbrix/", false},
        {"working directory with an unreadable collection list is no candidate",
         [](FakeEnvironment& env) {
             env.setWorkingDirectory("/home/u/coll");
             // The file exists but cannot be read, so the search goes on, finds nothing and ends
             // at the fallback path.
             env.addUnreadableFile("/home/u/coll/Falbrix2.ini");
         },
         "/Falbrix/", false},
        {"windir drive holds only the second tail",
         [](FakeEnvironment& env) {
             env.setVariable("windir", "/c/windows");
             env.addFile("/c/program files/falbrix/falbrix2.ini");
         },
         "/c/program files/falbrix/", false},
        {"the first tail wins on the same drive",
         [](FakeEnvironment& env) {
             // On one drive "programme" is tried before "program files", whatever the order in
             // which the files were added.
             env.setVariable("windir", "/c/windows");
             env.addFile("/c/program files/falbrix/falbrix2.ini");
             env.addFile("/c/programme/falbrix/falbrix2.ini");
         },
         "/c/programme/falbrix/", false},
        {"ProgramFiles drive is used even when it is not fixed",
         [](FakeEnvironment& env) {
             env.setVariable("windir", "/c/windows");
             // D is not fixed and the walk would skip it, but a drive named by a variable is
             // searched all the same, and before the fixed drive E.
             env.setVariable("ProgramFiles", "/d/apps");
             env.addFile("/d/programme/falbrix/falbrix2.ini");
             env.addFile("/e/programme/falbrix/falbrix2.ini");
         },
         "/d/programme/falbrix/", false},
        {"windir comes before ProgramFiles",
         [](FakeEnvironment& env) {
             // windir leads to E, which wins with its second tail over the first tail on C: the
             // order of drives ranks above that of tails.
             env.setVariable("windir", "/e/windows");
             env.setVariable("ProgramFiles", "/c/apps");
             env.addFile("/c/programme/falbrix/falbrix2.ini");
             env.addFile("/e/program files/falbrix/falbrix2.ini");
         },
         "/e/program files/falbrix/", false},
        {"the walk searches fixed drives only",
         [](FakeEnvironment& env) {
             // Lies on the removable drive with no variable pointing there, so it is passed over
             // for E.
             env.addFile("/d/programme/falbrix/falbrix2.ini");
             env.addFile("/e/programme/falbrix/falbrix2.ini");
         },
         "/e/programme/falbrix/", false},
        {"the walk stops at the first fixed drive with a hit",
         [](FakeEnvironment& env) {
             // Both tails are tried on C before E is looked at, so the less preferred tail on C
             // wins.
             env.addFile("/c/program files/falbrix/falbrix2.ini");
             env.addFile("/e/programme/falbrix/falbrix2.ini");
         },
         "/c/program files/falbrix/", false},
        {"names matched without regard to case, spelt as on disk",
         [](FakeEnvironment& env) { env.addFile("/e/Program Files/Falbrix/FALBRIX2.ini"); },
         "/e/Program Files/Falbrix/", false},
        {"a matching folder without the file is passed over",
         [](FakeEnvironment& env) {
             // Two folder paths match when case is ignored. The search must not settle for the
             // first one without the file but try the other spelling too.
             env.addFile("/e/Programme/Falbrix/readme.txt");
             env.addFile("/e/programme/FALBRIX/Falbrix2.ini");
         },
         "/e/programme/FALBRIX/", false},
        {"an unreadable collection list is no hit",
         [](FakeEnvironment& env) {
             // An unreadable file does not end the walk; the next fixed drive is still searched.
             env.addUnreadableFile("/c/programme/falbrix/falbrix2.ini");
             env.addFile("/e/programme/falbrix/falbrix2.ini");
         },
         "/e/programme/falbrix/", false},
        {"a variable names the drive of its innermost mount",
         [](FakeEnvironment& env) {
             // The path lies below "/", "/c" and "/c/nested", and the longest mount point counts.
             // Taking "/c" would find the other file instead.
             env.addMount("/c/nested", false);
             env.setVariable("windir", "/c/nested/windows");
             env.addFile("/c/nested/program files/falbrix/falbrix2.ini");
             env.addFile("/c/programme/falbrix/falbrix2.ini");
         },
         "/c/nested/program files/falbrix/", false},
        {"a mount point is no prefix of a longer name",
         [](FakeEnvironment& env) {
             // "/cdrive" begins with the letters of "/c" but is not below it, so its drive is the
             // root. Comparing plain prefixes would lead to the file on C.
             env.setVariable("windir", "/cdrive/windows");
             env.addFile("/programme/falbrix/falbrix2.ini");
             env.addFile("/c/program files/falbrix/falbrix2.ini");
         },
         "/programme/falbrix/", false},
        {"a variable that is no absolute path names no drive",
         [](FakeEnvironment& env) {
             // A drive letter path has no leading slash and is ignored. If it were put on the
             // root, the file added next would win over the one on E.
             env.setVariable("windir", "C:\\WINDOWS");
             env.addFile("/programme/falbrix/falbrix2.ini");
             env.addFile("/e/programme/falbrix/falbrix2.ini");
         },
         "/e/programme/falbrix/", false},
        {"no hit: the ProgramFiles value",
         [](FakeEnvironment& env) { env.setVariable("ProgramFiles", "/opt/apps"); },
         "/opt/apps/Falbrix/", false},
        {"no hit and no ProgramFiles", [](FakeEnvironment&) {}, "/Falbrix/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeEnvironment env;
        // Drives come before the setup, so a case can add further mounts to the common ones.
        addDrives(env);
        c.setup(env);
        const SettingsFolder folder = locateSettingsFolder(env);
        EXPECT_EQ(folder.path, c.folder);
        EXPECT_EQ(folder.startFromCollection, c.startFromCollection);
    }
}

// An exact match is preferred over one that differs in case, even though FALBRIX.INI was added
// before it. If nothing matches, the path keeps the name asked for, so a caller can create the
// file there.
TEST(SettingsFolder, FilesAreFoundWithoutRegardToCase) {
    FakeEnvironment env;
    env.addFile("/s/FALBRIX2.INI");
    env.addFile("/s/FALBRIX.INI");
    env.addFile("/s/Falbrix.ini");
    env.addFile("/s/falbrix.ini");
    const SettingsFolder folder{"/s/", false};
    EXPECT_EQ(folder.file(env, "Falbrix2.ini"), "/s/FALBRIX2.INI");
    EXPECT_EQ(folder.file(env, "Falbrix.ini"), "/s/Falbrix.ini") << "exact spelling first";
    EXPECT_EQ(folder.file(env, "tmp.bmp"), "/s/tmp.bmp") << "a missing file keeps its name";
}

// Fourteen lines give ten mounts: the broken line, the empty line and the relative mount point are
// dropped, and the second /data is merged into the first. The last line has no line end and must
// be accepted as well.
TEST(ParseMountTable, ClassifiesTheFileSystems) {
    // \040 is how the mount table writes a space inside a path, because spaces separate its
    // fields; the parser has to turn it back.
    const std::string table = "/dev/vda / ext4 rw,relatime 0 0\n"
                              "proc /proc proc rw 0 0\n"
                              "tmpfs /tmp tmpfs rw 0 0\n"
                              "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
                              "/dev/sdc1 /data xfs rw 0 0\n"
                              "server:/export /mnt/nfs nfs4 rw 0 0\n"
                              "//host/share /mnt/smb cifs rw 0 0\n"
                              "user@host:/ /mnt/ssh fuse.sshfs rw 0 0\n"
                              "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
                              "overlay /var/lib/overlay overlay rw 0 0\n"
                              "broken line\n"
                              "\n"
                              "none relative ext4 rw 0 0\n"
                              "/dev/sdd1 /data ext4 rw 0 0";
    // Stands in for the question to the system whether a device is removable. It is what makes the
    // USB stick not fixed here.
    const auto isRemovable = [](const std::string& device) { return device == "/dev/sdb1"; };
    const std::vector<Mount> mounts = parseMountTable(table, isRemovable);
    struct Expected {
        const char* point;
        bool localFixed;
    };
    const Expected expected[] = {{"/", true},
                                 {"/proc", false},
                                 {"/tmp", false},
                                 {"/media/usb stick", false},
                                 {"/data", true},
                                 {"/mnt/nfs", false},
                                 {"/mnt/smb", false},
                                 {"/mnt/ssh", false},
                                 {"/media/cdrom", false},
                                 {"/var/lib/overlay", true}};
    // Must be an ASSERT: with a different count the loop would read past the end of expected.
    ASSERT_EQ(mounts.size(), std::size(expected));
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        EXPECT_EQ(mounts[i].mountPoint, expected[i].point);
        EXPECT_EQ(mounts[i].localFixed, expected[i].localFixed) << expected[i].point;
    }
}

// A later mount on the same point hides the earlier one, so /data takes the kind of the nfs entry
// and is no longer fixed. It keeps its first place in the list, ahead of /home. No device is
// removable here, so the file system type alone decides.
TEST(ParseMountTable, AMountPointMountedAgainTakesTheVisibleKind) {
    const std::vector<Mount> mounts = parseMountTable("/dev/sda1 /data ext4 rw 0 0\n"
                                                      "/dev/sda2 /home ext4 rw 0 0\n"
                                                      "server:/x /data nfs rw 0 0\n",
                                                      [](const std::string&) { return false; });
    ASSERT_EQ(mounts.size(), 2u);
    EXPECT_EQ(mounts[0].mountPoint, "/data");
    EXPECT_FALSE(mounts[0].localFixed);
    EXPECT_EQ(mounts[1].mountPoint, "/home");
}

} // namespace
} // namespace falbrix
