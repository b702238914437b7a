/*
 * Checks, on real folders on disk, how a user's settings folder is filled from a shipped one and
 * which languages are then on offer. The fixture writes the shipped folder, and a test may lay out
 * a user folder beside it before making the call. The results are compared by entry names and
 * whole file contents, so a changed line ending or a file too many shows up as well.
 */
#include "indexer/settings_folder_setup.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace falbrix {
namespace {

using testing::entryNames;
using testing::readFile;
using testing::TempFolder;

const std::string kGerman = "[de]\r\nStringCount=1\r\nLanguageName=Deutsch\r\n"
                            "[StringText]\r\n0=Volltextsuche\r\n";
const std::string kEnglish = "[en]\r\nStringCount=1\r\nLanguageName=English\r\n"
                             "[StringText]\r\n0=Full text search\r\n";

class SettingsFolderSetup : public ::testing::Test {
protected:
    SettingsFolderSetup() {
        m_top.write("shipped/de.ini", kGerman);
        m_top.write("shipped/en.ini", kEnglish);
        // Names de while the first test asks for en, so a plain copy of this file would be
        // noticed.
        m_top.write("shipped/Falbrix.ini", "[Language]\r\nCountry=de\r\n");
        // Ends in .ini but holds no language, so it must be neither copied nor offered.
        m_top.write("shipped/notes.ini", "[notes]\r\nno language\r\n");
    }
    std::string shipped() const { return m_top.file("shipped"); }

    TempFolder m_top;
};

// A new user's folder gets what falbrix-collection puts there: the language files and the
// start-up language.
TEST_F(SettingsFolderSetup, AFolderThatIsNotThereGetsTheShippedLanguagesAndTheChosenOne) {
    // None of the parent folders exist yet; the call has to make the whole chain.
    const std::string folder = m_top.file("home/.local/share/Falbrix");
    EXPECT_TRUE(prepareSettingsFolder(folder, shipped(), "en"));
    EXPECT_EQ(entryNames(folder), (std::vector<std::string>{"Falbrix.ini", "de.ini", "en.ini"}));
    EXPECT_EQ(readFile(folder + "/de.ini"), kGerman);
    EXPECT_EQ(readFile(folder + "/en.ini"), kEnglish);
    EXPECT_EQ(readFile(folder + "/Falbrix.ini"), "[Language]\nCountry=en\n");
}

// No language file of the user's is replaced, nor outdone by a shipped one of its language.
TEST_F(SettingsFolderSetup, TheUsersOwnFilesStayByteForByte) {
    const std::string ownEnglish = "[en]\nStringCount=1\nLanguageName=Mine\n[StringText]\n0=Mine\n";
    const std::string ownGerman = "[de]\nStringCount=1\n[StringText]\n0=Meins\n";
    const std::string startup = "; mine\r\n[Language]\r\nCountry=de\r\n[Other]\r\nKey=1\r\n";
    m_top.write("user/en.ini", ownEnglish);
    // Upper case on purpose: where file names are case-sensitive, a plain check for de.ini would
    // miss this file and put the shipped one beside it.
    m_top.write("user/DE.INI", ownGerman);
    m_top.write("user/Falbrix.ini", startup);
    // False although Country goes from de to en below: rewriting the start-up language does not
    // count as something missing.
    EXPECT_FALSE(prepareSettingsFolder(m_top.file("user"), shipped(), "en"))
        << "nothing was missing";
    EXPECT_EQ(entryNames(m_top.file("user")),
              (std::vector<std::string>{"DE.INI", "Falbrix.ini", "en.ini"}));
    EXPECT_EQ(readFile(m_top.file("user/en.ini")), ownEnglish);
    EXPECT_EQ(readFile(m_top.file("user/DE.INI")), ownGerman);
    // Only the value is exchanged; the leading comment, the CRLF endings and the other section
    // stay.
    EXPECT_EQ(readFile(m_top.file("user/Falbrix.ini")),
              "; mine\r\n[Language]\r\nCountry=en\r\n[Other]\r\nKey=1\r\n");

    // A file of a shipped name that is no language file is not replaced either.
    m_top.write("other/de.ini", "not a language file");
    // True because en.ini was missing. The empty language code leaves the start-up file unwritten.
    EXPECT_TRUE(prepareSettingsFolder(m_top.file("other"), shipped(), ""));
    EXPECT_EQ(readFile(m_top.file("other/de.ini")), "not a language file");
    EXPECT_EQ(readFile(m_top.file("other/en.ini")), kEnglish);
    EXPECT_FALSE(std::filesystem::exists(m_top.file("other/Falbrix.ini")));
}

TEST_F(SettingsFolderSetup, TheLanguagesOnOfferAreTheFoldersOwnThenTheShippedOnesItLacks) {
    // The literal is split because the "a" after \xE7 is a hex digit and would be read as part of
    // the escape.
    m_top.write("user/fr.ini", "[fr]\nStringCount=1\nLanguageName=Fran\xE7"
                               "ais\n");
    m_top.write("user/en.ini", "[en]\nStringCount=1\nLanguageName=Mine\n");
    std::vector<std::pair<std::string, std::string>> offered;
    for (const LanguageInfo& language : languagesOncePrepared(m_top.file("user"), shipped()))
        offered.emplace_back(language.code, language.name);
    // The user's en hides the shipped English, and de comes last because it is only shipped; one
    // sorted list would have put it first.
    EXPECT_EQ(offered, (std::vector<std::pair<std::string, std::string>>{{"en", "Mine"},
                                                                         {"fr", "Fran\xE7"
                                                                                "ais"},
                                                                         {"de", "Deutsch"}}));
    // A user folder that does not exist is no error: the two shipped languages remain, without
    // notes.ini.
    EXPECT_EQ(languagesOncePrepared(m_top.file("nobody"), shipped()).size(), 2u);
}

TEST_F(SettingsFolderSetup, AFolderThatCannotBeMadeChangesNothing) {
    // A plain file as parent makes creating the folder fail even for root, which a permission bit
    // would not.
    m_top.write("blocked", "a file where the folder would go");
    EXPECT_THROW(prepareSettingsFolder(m_top.file("blocked/Falbrix"), shipped(), "de"),
                 std::runtime_error);
    EXPECT_EQ(readFile(m_top.file("blocked")), "a file where the folder would go");
}

} // namespace
} // namespace falbrix
