/*
 * Builds small language files in temporary folders and checks what LanguageFiles offers, loads and
 * picks at start-up. The flow under test runs from a SettingsFolder through LanguageFiles into a
 * LanguageTable of 100 text slots. Listing stores its result inside the LanguageFiles object, so
 * languages() is empty until a listing has succeeded, while loading writes straight into the table
 * the caller passes and needs no listing first. Both return 0 when the folder could be read, even
 * if nothing in it matched, and -1 when it could not. The last tests cover the helpers that need
 * no folder: line breaks, display strings and slot bounds.
 */
#include "plugin/settings/language_files.h"

#include "plugin/settings/system_environment.h"
#include "tests/support/environment_variables.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

using testing::EnvironmentVariables;
using testing::TempFolder;

// A language file of the given code whose slot i holds prefix + i, for count slots.
std::string languageFile(const std::string& code, int count, const std::string& prefix,
                         const std::string& name = "Name") {
    // The count goes into the header as given, so 0 and -1 yield a file with a StringCount line
    // but no texts at all.
    std::string text = "[" + code + "]\nStringCount=" + std::to_string(count) +
                       "\nLanguageName=" + name + "\n[StringText]\n";
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i) + "=" + prefix + std::to_string(i) + "\n";
    }
    return text;
}

// Gives a test its own empty folder and empty table. The LanguageFiles object is left to the test,
// because the stored list belongs to that object and several tests depend on when it is created.
class LanguageFilesTest : public ::testing::Test {
protected:
    // Builds a new object on each call, so a list made through one result is not seen by the next.
    // The slash is appended because SettingsFolder paths end in one.
    LanguageFiles files() const {
        return LanguageFiles(SettingsFolder{m_folder.path() + "/"}, m_system);
    }

    // Reads the stored list through value(), so a listing must have succeeded before; tests assert
    // listLanguages() == 0 first.
    std::vector<std::string> listedCodes(LanguageFiles& languages) const {
        std::vector<std::string> codes;
        for (const LanguageInfo& info : languages.languages().value()) {
            codes.push_back(info.code);
        }
        return codes;
    }

    TempFolder m_folder;
    SystemEnvironment m_system;
    LanguageTable m_table;
};

// Each file probes one listing rule, and the order of the four survivors is checked along with
// their codes. Codes come out in small letters: EN2.INI with section [En2] is listed as "en2".
TEST_F(LanguageFilesTest, ListsTheFilesThatGiveAStringCount) {
    m_folder.write("de.ini", languageFile("de", 3, "d", "Deutsch"));
    // Has a name and a text but no StringCount, which alone keeps it off the list.
    m_folder.write("en.ini", "[en]\nLanguageName=English\n[StringText]\n0=x\n");
    m_folder.write("EN2.INI", languageFile("En2", 1, "e", "English (UK)"));
    // A leading dot hides a file from the listing, even with valid content.
    m_folder.write(".hidden.ini", languageFile(".hidden", 1, "h"));
    // The name only has to contain ".ini", not end in it, and the code is what stands before it.
    // The literal is split after \xE7 because the following "a" is a hex digit and would be read
    // as part of the escape.
    m_folder.write("fr.ini.bak", languageFile("fr", 2, "f",
                                              "Fran\xE7"
                                              "ais"));
    m_folder.write("it.txt", languageFile("it", 2, "i"));
    // A count of 0 drops the file, while the -1 of the next one does not: the listing tells zero
    // from non-zero, not positive from negative.
    m_folder.write("zero.ini", languageFile("zero", 0, "z"));
    m_folder.write("neg.ini", languageFile("neg", -1, "n"));
    // A folder with a fitting name must not be taken for a file.
    m_folder.makeFolder("dir.ini");
    LanguageFiles languages = files();
    EXPECT_FALSE(languages.languages().has_value()) << "no list before the first listing";
    ASSERT_EQ(languages.listLanguages(), 0);
    // In name order: "EN2.INI" sorts before the small letters.
    EXPECT_EQ(listedCodes(languages), (std::vector<std::string>{"en2", "de", "fr", "neg"}));
    // Index 1 is "de" and index 2 is "fr" in the order checked above.
    EXPECT_EQ(languages.languages()->at(1).name, "Deutsch");
    EXPECT_EQ(languages.languages()->at(2).name, "Fran\xE7"
                                                 "ais");
}

// The letter is C3 A7 on disk but E7 in the file name's Windows-1252 form, and the listed code
// carries the single byte. Without that conversion the code from the name would not equal the
// section name in the file, and no StringCount would be found.
TEST_F(LanguageFilesTest, FileNamesAreReadAsWindows1252) {
    // The file system holds the name in UTF-8; the code and the section are Windows-1252.
    m_folder.write("Fran\xC3\xA7"
                   "ais.ini",
                   languageFile("fran\xE7"
                                "ais",
                                1, "fr"));
    LanguageFiles languages = files();
    ASSERT_EQ(languages.listLanguages(), 0);
    EXPECT_EQ(listedCodes(languages), std::vector<std::string>{"fran\xE7"
                                                               "ais"});
    // C7 is the capital of E7 in Windows-1252, so ignoring case has to cover letters beyond ASCII
    // too.
    EXPECT_EQ(languages.loadLanguage("FRAN\xC7"
                                     "AIS",
                                     m_table),
              0);
    EXPECT_EQ(m_table.text(0), "fr0");
}

// Return value and list are separate: the second listing returns 0 although it found no file, and
// the old entry stays. A caller cannot take 0 as a sign that the list is fresh.
TEST_F(LanguageFilesTest, AListingThatFindsNothingKeepsThePreviousList) {
    const std::string de = m_folder.write("de.ini", languageFile("de", 3, "d"));
    LanguageFiles languages = files();
    ASSERT_EQ(languages.listLanguages(), 0);
    // Removing the only language file leaves a folder that can still be read but offers nothing.
    std::remove(de.c_str());
    EXPECT_EQ(languages.listLanguages(), 0);
    EXPECT_EQ(listedCodes(languages), std::vector<std::string>{"de"});

    // A new object, so there is no earlier list to fall back on, and a folder that is missing
    // gives -1 and no list at all.
    LanguageFiles unlistable(SettingsFolder{m_folder.file("missing/")}, m_system);
    EXPECT_EQ(unlistable.listLanguages(), -1);
    EXPECT_FALSE(unlistable.languages().has_value());
}

// "A language name too" is exactly 19 characters long, so " long" is dropped, space included.
TEST_F(LanguageFilesTest, TheNameIsCutTo19Characters) {
    m_folder.write("de.ini", languageFile("de", 1, "x", "A language name too long"));
    LanguageFiles languages = files();
    ASSERT_EQ(languages.listLanguages(), 0);
    ASSERT_EQ(languages.languages()->size(), 1u);
    EXPECT_EQ(languages.languages()->at(0).name, "A language name too");
}

// Loading merges files instead of choosing one. xde.ini is loaded after de.ini and has two texts,
// so it replaces slots 0 and 1 while slots 2 and 3 keep those of de.ini. The file name need not
// equal the code, as xde.ini with its section [de] shows.
TEST_F(LanguageFilesTest, LoadsEveryMatchingFileLastOneWinningSlotBySlot) {
    m_folder.write("de.ini", languageFile("de", 4, "de"));
    m_folder.write("xde.ini", languageFile("de", 2, "xde"));
    m_folder.write("en.ini", languageFile("en", 6, "en"));
    // Six texts, two more than de.ini: if this file were loaded first, slots 0 to 3 would be
    // overwritten again and only slots 4 and 5 would give it away.
    m_folder.write(".de.ini", languageFile("de", 6, "hidden"));
    EXPECT_EQ(files().loadLanguage("DE", m_table), 0) << "the code compares without case";
    EXPECT_EQ(m_table.text(0), "xde0");
    EXPECT_EQ(m_table.text(1), "xde1");
    EXPECT_EQ(m_table.text(2), "de2");
    EXPECT_EQ(m_table.text(3), "de3");
    EXPECT_EQ(m_table.text(4), "") << "neither en.ini nor the hidden file is loaded";
}

// loadLanguage does not clear the table. The second language writes slots 0 to 59, so 60 to 77
// still hold the first one's texts, and slot 78 was written by neither.
TEST_F(LanguageFilesTest, ALanguageWithFewerTextsKeepsTheHigherSlots) {
    m_folder.write("first.ini", languageFile("first", 78, "f"));
    m_folder.write("second.ini", languageFile("second", 60, "s"));
    const LanguageFiles languages = files();
    languages.loadLanguage("first", m_table);
    languages.loadLanguage("second", m_table);
    EXPECT_EQ(m_table.text(59), "s59");
    EXPECT_EQ(m_table.text(60), "f60");
    EXPECT_EQ(m_table.text(77), "f77");
    EXPECT_EQ(m_table.text(78), "");
}

// Runs one de.ini per case against a table filled beforehand, so that a slot written as empty can
// be told from a slot not written.
TEST_F(LanguageFilesTest, StringCountRules) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::pair<int, std::string>> expected;
    };
    // The count is read from its leading digits: "many" has none and writes nothing, "2x" counts
    // as 2. Slots below the count are then always written, with an empty text if the key is
    // missing. Keys must be spelt as the plain number, so "00" and "+1" are not found for slots 0
    // and 1 and both become empty.
    const Case cases[] = {
        {"above 100 fills slots 0 to 99",
         languageFile("de", 150, "t"),
         {{0, "t0"}, {99, "t99"}, {100, ""}}},
        {"missing count writes nothing", "[de]\n[StringText]\n0=new\n", {{0, "old0"}}},
        {"count in another section writes nothing",
         "[en]\nStringCount=1\n[StringText]\n0=new\n",
         {{0, "old0"}}},
        {"not a number writes nothing",
         "[de]\nStringCount=many\n[StringText]\n0=new\n",
         {{0, "old0"}}},
        {"digits before letters count",
         "[de]\nStringCount=2x\n[StringText]\n0=a\n1=b\n2=c\n",
         {{0, "a"}, {1, "b"}, {2, "old2"}}},
        {"a missing text empties its slot",
         "[de]\nStringCount=3\n[StringText]\n0=a\n2=c\n",
         {{0, "a"}, {1, ""}, {2, "c"}}},
        {"keys are plain decimals",
         "[de]\nStringCount=2\n[StringText]\n00=a\n+1=b\n",
         {{0, ""}, {1, ""}}},
        {"texts are cut to 254 characters",
         "[de]\nStringCount=1\n[StringText]\n0=" + std::string(5000, 'y') + "\n",
         {{0, std::string(254, 'y')}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder and table per case, since loading merges into what is already there and one
        // case would otherwise leak into the next.
        TempFolder folder;
        folder.write("de.ini", c.file);
        LanguageTable table;
        // Slot i starts as "old" + i. An expected "old2" therefore means that the load never
        // touched slot 2, and "" means that it emptied it.
        for (int i = 0; i < LanguageTable::kSlotCount; ++i) {
            table.setText(i, "old" + std::to_string(i));
        }
        // The result is 0 in all cases, also where nothing was written: a bad or missing count is
        // not reported as an error.
        EXPECT_EQ(
            LanguageFiles(SettingsFolder{folder.path() + "/"}, m_system).loadLanguage("de", table),
            0);
        for (const auto& [slot, text] : c.expected) {
            EXPECT_EQ(table.text(slot), text) << "slot " << slot;
        }
    }
}

// An unknown language (0) and a missing folder (-1) differ in the return value only; neither
// empties a slot that was filled before.
TEST_F(LanguageFilesTest, NoMatchingFileLeavesTheTable) {
    m_folder.write("de.ini", languageFile("de", 2, "d"));
    m_table.setText(0, "kept");
    EXPECT_EQ(files().loadLanguage("fr", m_table), 0);
    EXPECT_EQ(m_table.text(0), "kept");
    EXPECT_EQ(LanguageFiles(SettingsFolder{m_folder.file("missing/")}, m_system)
                  .loadLanguage("de", m_table),
              -1);
    EXPECT_EQ(m_table.text(0), "kept");
}

// Only what must hold for arbitrary bytes is checked: both calls return 0 and no slot exceeds 254
// characters. Which texts end up in the slots is left open.
TEST_F(LanguageFilesTest, JunkLanguageFilesDoNoHarm) {
    // The valid header asks for all 100 slots, so the bytes that follow are really searched for
    // texts rather than skipped.
    std::string junk = "[de]\nStringCount=100\n[StringText]\n";
    for (int i = 0; i < 30000; ++i) {
        // 131 is odd, so the sequence runs through all 256 byte values before repeating, among
        // them NUL, CR, LF, "[" and "=".
        junk += static_cast<char>((i * 131 + 7) % 256);
    }
    m_folder.write("de.ini", junk);
    // A file of NUL bytes only, with no section and no line end.
    m_folder.write("junk.ini", std::string(4096, '\0'));
    LanguageFiles languages = files();
    EXPECT_EQ(languages.listLanguages(), 0);
    EXPECT_EQ(languages.loadLanguage("de", m_table), 0);
    for (int i = 0; i < LanguageTable::kSlotCount; ++i) {
        EXPECT_LE(m_table.text(i).size(), 254u);
    }
}

// Language files prepared on Windows, their lines ending at CR LF or at CR alone.
TEST_F(LanguageFilesTest, FilesWithWindowsLineEndsLoad) {
    for (const char* lineEnd : {"\r\n", "\r"}) {
        // PrintToString shows the control characters as escapes; printed raw they would garble the
        // trace.
        SCOPED_TRACE(::testing::PrintToString(lineEnd));
        TempFolder folder;
        std::string text = languageFile("de", 3, "d", "Deutsch");
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
            text.replace(at, 1, lineEnd);
            // Steps past the inserted line end. "\r\n" itself contains "\n", so without this step
            // find() would hit the same place again and the loop would not end.
            at += std::string_view(lineEnd).size();
        }
        folder.write("de.ini", text);
        // The last line has no line end, so this also checks that a value running up to the end of
        // the file is read.
        folder.write("Falbrix.ini", "[Language]" + std::string(lineEnd) + "Country=de");
        LanguageFiles languages(SettingsFolder{folder.path() + "/"}, m_system);
        ASSERT_EQ(languages.listLanguages(), 0);
        ASSERT_TRUE(languages.languages());
        // Exactly one entry: Falbrix.ini lies in the same folder and ends in .ini too, but has no
        // StringCount and is not offered as a language.
        ASSERT_EQ(languages.languages()->size(), 1u);
        EXPECT_EQ(languages.languages()->front().name, "Deutsch");
        EXPECT_EQ(languages.currentLanguageCode(), "de");
        LanguageTable table;
        // Picks the code from Falbrix.ini and loads that language, so both files must have been
        // split into lines correctly for "d0" to arrive.
        languages.loadStartupLanguage(table);
        EXPECT_EQ(table.text(0), "d0");
        EXPECT_EQ(table.text(2), "d2");
        EXPECT_EQ(table.text(3), "");
    }
}

// Covers how the start-up file sets the language and what applies without it. The code is returned
// as written in the file, "EN" staying "EN", and still loads en.ini because loading ignores case.
// A missing file and an empty value both give "DE".
TEST_F(LanguageFilesTest, StartUpLanguage) {
    struct Case {
        const char* what;
        const char* fileName; // nullptr: no start-up file
        std::string text;
        const char* code;
        const char* slot0; // after loading the start-up language
    };
    const Case cases[] = {
        {"the file names the code", "Falbrix.ini", "[Language]\nCountry=en\n", "en", "en0"},
        {"names match without regard to case", "FALBRIX.INI", "[language]\ncountry=EN\n", "EN",
         "en0"},
        {"no file", nullptr, "", "DE", "de0"},
        {"empty value", "Falbrix.ini", "[Language]\nCountry=\n", "DE", "de0"},
        {"value cut to 19 characters", "Falbrix.ini",
         "[Language]\nCountry=" + std::string(30, 'q') + "\n", "qqqqqqqqqqqqqqqqqqq", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.write("de.ini", languageFile("de", 1, "de"));
        folder.write("en.ini", languageFile("en", 1, "en"));
        // Skipped for nullptr, which leaves a folder with language files but no start-up file.
        if (c.fileName != nullptr) {
            folder.write(c.fileName, c.text);
        }
        const LanguageFiles languages(SettingsFolder{folder.path() + "/"}, m_system);
        EXPECT_EQ(languages.currentLanguageCode(), c.code);
        LanguageTable table;
        languages.loadStartupLanguage(table);
        EXPECT_EQ(table.text(0), c.slot0);
        // The path carries the name as spelt on disk, such as FALBRIX.INI, and falls back to
        // "Falbrix.ini" when there is no such file.
        EXPECT_EQ(languages.startupLanguageFile(),
                  folder.path() + "/" + (c.fileName != nullptr ? c.fileName : "Falbrix.ini"));
    }
}

// A folder made by hand or left by an old install, without any language file of its own, would
// show every window blank: its texts and languages are the shipped ones instead. A folder with
// a language file of its own keeps its own, even for a language it lacks.
TEST_F(LanguageFilesTest, AFolderWithoutAnyLanguageFileTakesTheShippedOnes) {
    // Passed below as the third member of SettingsFolder. The "shipped-" prefix in the texts shows
    // which folder a loaded text came from.
    TempFolder shipped;
    shipped.write("de.ini", languageFile("de", 2, "shipped-de", "Deutsch"));
    shipped.write("en.ini", languageFile("en", 2, "shipped-en", "English"));
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string>> files; // of the settings folder
        std::vector<std::string> codes;
        const char* slot0; // after loading the start-up language
    };
    // What decides is whether the folder offers a language, not whether it has files: a de.ini
    // with count 0 still leads to the shipped texts. With only fr.ini of its own, the start
    // language is the default "DE", for which neither a file exists nor a shipped one is brought
    // in, so slot 0 stays empty.
    const Case cases[] = {
        {"a folder that is not there", {}, {"de", "en"}, "shipped-en0"},
        {"only the list and the start-up language",
         {{"Falbrix2.ini", "[Coll]\nPath=/x\n"}, {"Falbrix.ini", "[Language]\nCountry=de\n"}},
         {"de", "en"},
         "shipped-de0"},
        {"a file that offers no language",
         {{"de.ini", languageFile("de", 0, "own")}},
         {"de", "en"},
         "shipped-en0"},
        {"a language file of its own", {{"fr.ini", languageFile("fr", 1, "own-fr")}}, {"fr"}, ""},
        {"its own German",
         {{"de.ini", languageFile("de", 1, "own-de")}, {"Falbrix.ini", "[Language]\nCountry=de\n"}},
         {"de"},
         "own-de0"},
    };
    EnvironmentVariables variables;
    // With an English locale the cases that name no language expect "shipped-en0". Without a fixed
    // value they would depend on the machine that runs the tests.
    variables.set("LANG", "en_GB.UTF-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder top;
        const std::string folder = top.file("Falbrix/");
        // The first case has no files, so its folder is not created at all. Listing still returns
        // 0 there, since the shipped folder is read instead.
        if (!c.files.empty())
            top.makeFolder("Falbrix");
        for (const auto& [name, text] : c.files)
            top.write(std::string("Falbrix/") + name, text);
        LanguageFiles languages(SettingsFolder{folder, false, shipped.path() + "/"}, m_system);
        ASSERT_EQ(languages.listLanguages(), 0);
        EXPECT_EQ(listedCodes(languages), c.codes);
        LanguageTable table;
        languages.loadStartupLanguage(table);
        EXPECT_EQ(table.text(0), c.slot0);
    }
}

// While the texts are the shipped ones, a folder that names no language starts in the user's,
// as falbrix-collection would have written it; a folder of its own languages starts in German.
TEST_F(LanguageFilesTest, WithTheShippedTextsTheStartLanguageFollowsTheLocale) {
    TempFolder shipped;
    shipped.write("de.ini", languageFile("de", 1, "de"));
    shipped.write("en.ini", languageFile("en", 1, "en"));
    // The folder exists and holds a file, but no language, so the shipped texts still apply.
    m_folder.write("Falbrix2.ini", "[Coll]\nPath=/x\n");
    struct Case {
        const char* locale;
        const char* code;
    };
    // A locale starting with the German code gives "de", with or without a country's character set
    // behind it. The other values, also an empty or unset LANG, give "en".
    const Case cases[] = {
        {"de_DE.UTF-8", "de"}, {"de_AT", "de"}, {"en_US.UTF-8", "en"}, {"C.UTF-8", "en"},
        {"fr_FR", "en"},       {"", "en"},      {nullptr, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale ? c.locale : "LANG unset");
        EnvironmentVariables variables;
        // A null locale leaves LANG unset, which is a different case from the empty string above
        // it.
        variables.set("LANG", c.locale);
        EXPECT_EQ(localeLanguageCode(m_system), c.code);
        const LanguageFiles languages(
            SettingsFolder{m_folder.path() + "/", false, shipped.path() + "/"}, m_system);
        EXPECT_EQ(languages.currentLanguageCode(), c.code);
        LanguageTable table;
        languages.loadStartupLanguage(table);
        EXPECT_EQ(table.text(0), std::string(c.code) + "0");
    }
    EnvironmentVariables variables;
    variables.set("LANG", "en_US.UTF-8");
    // Must come after the loop, because from here on the folder has a language of its own. The
    // locale then no longer counts: the code is "DE" although LANG is English and en.ini is the
    // only file.
    m_folder.write("en.ini", languageFile("en", 1, "own"));
    EXPECT_EQ(
        LanguageFiles(SettingsFolder{m_folder.path() + "/", false, shipped.path() + "/"}, m_system)
            .currentLanguageCode(),
        "DE");
}

// The pair of backslash and small n is replaced wherever it occurs, and a backslash cannot be
// escaped: backslash, backslash, n becomes one backslash and a line break. A capital N, a "t" or a
// backslash at the very end stays as it is.
TEST(LanguageText, BackslashNBecomesALineBreak) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {{"a\\nb", "a\nb"}, {"\\\\n", "\\\n"},  {"end\\", "end\\"}, {"\\N", "\\N"},
                          {"\\t", "\\t"},    {"\\n\\n", "\n\n"}, {"n\\", "n\\"},     {"", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(withLineBreaks(c.text), c.expected) << c.text;
    }
}

// The code is read back as what lies between the first character and the last "]". In "[de]
// Deutsch" that bracket is at index 3, which leaves "de".
TEST(LanguageDisplay, FormatsAndReadsBackTheCode) {
    EXPECT_EQ(languageDisplay(LanguageInfo{"de", "Deutsch"}), "[de] Deutsch");
    struct Case {
        const char* text;
        std::optional<std::string> code;
    };
    // The first character is dropped unchecked, so "]x" gives an empty code, not nullopt. Only a
    // text without any "]" gives nullopt.
    const Case cases[] = {{"[de] Deutsch", "de"},
                          {"[en] English [UK]", "en] English [UK"},
                          {"de Deutsch", std::nullopt},
                          {"", std::nullopt},
                          {"]x", ""},
                          {"[]", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(codeFromDisplay(c.text), c.code) << c.text;
    }
}

// With a code listed twice the later entry is shown, in step with loadLanguage, where the later
// file wins. An unknown code gives an empty string.
TEST(LanguageDisplay, CurrentLanguageIsTheLastMatchingCode) {
    const std::vector<LanguageInfo> languages = {
        {"de", "Deutsch"}, {"en", "English"}, {"de", "Deutsch (neu)"}};
    EXPECT_EQ(currentLanguageDisplay(languages, "DE"), "[de] Deutsch (neu)");
    EXPECT_EQ(currentLanguageDisplay(languages, "en"), "[en] English");
    EXPECT_EQ(currentLanguageDisplay(languages, "fr"), "");
}

// Indices outside 0 to 99 are ignored on writing and give an empty text on reading, so 100 and -1
// neither fail nor disturb the slots at the edges.
TEST(LanguageTableSlots, HoldExactlyOneHundredTexts) {
    LanguageTable table;
    EXPECT_EQ(table.text(0), "");
    table.setText(0, "first");
    table.setText(99, "last");
    table.setText(100, "beyond");
    table.setText(-1, "before");
    EXPECT_EQ(table.text(0), "first");
    EXPECT_EQ(table.text(99), "last");
    EXPECT_EQ(table.text(100), "");
    EXPECT_EQ(table.text(-1), "");
}

} // namespace
} // namespace falbrix
