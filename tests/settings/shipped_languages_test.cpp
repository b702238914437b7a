// The language files in lang/ give every text the user interface reads, in both languages.
#include "plugin/settings/language_files.h"

#include "plugin/settings/system_environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace falbrix {
namespace {

// Every text number some window, message or hover tip reads.
constexpr int kUsedTextNumbers[] = {
    0,  3,  7,  8,  10, 11, 12, 13, 14, 17, 18, 21, 26, 27, 28, 29, 33, 37, 41, 42, 45, 47, 48,
    51, 52, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74,
    75, 76, 77, 78, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98};

// The parameter is a language code, which is also the file's name without ".ini".
class ShippedLanguagesTest : public ::testing::TestWithParam<const char*> {
protected:
    LanguageFiles shipped() const {
        return LanguageFiles(SettingsFolder{FALBRIX_LANG_DIR}, m_system);
    }

    // Uses EXPECT because ASSERT cannot stand in a function that returns a value; after a failed
    // load the test goes on with whatever the table holds.
    LanguageTable load(const char* code) const {
        LanguageTable table;
        EXPECT_EQ(shipped().loadLanguage(code, table), 0);
        return table;
    }

    SystemEnvironment m_system;
};

TEST_P(ShippedLanguagesTest, GivesEveryUsedText) {
    const LanguageTable table = load(GetParam());
    for (int n : kUsedTextNumbers) {
        EXPECT_FALSE(table.text(n).empty()) << "text " << n;
    }
}

TEST_P(ShippedLanguagesTest, TextsAreWindows1252) {
    const LanguageTable table = load(GetParam());
    for (int n = 0; n < LanguageTable::kSlotCount; ++n) {
        const std::string& text = table.text(n);
        // The longest text that passes has 254 bytes.
        EXPECT_LT(text.size(), 255u) << "text " << n << " is cut when read";
        // Looks for a backslash followed by an "n", so an escape left in the loaded text as two
        // characters fails.
        EXPECT_EQ(text.find("\\n"), std::string::npos) << "text " << n;
        // Written as i + 1 < size because size() - 1 would wrap around for an empty text, and many
        // slots may be empty.
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            // A UTF-8 encoded letter such as "\xC3\xA4" would show as two characters.
            const auto lead = static_cast<unsigned char>(text[i]);
            const auto next = static_cast<unsigned char>(text[i + 1]);
            // These are the ranges of a two-byte UTF-8 sequence: C3 A4 is caught, while the
            // Windows-1252 letter E4 lies above the lead range and passes.
            EXPECT_FALSE(lead >= 0xC2 && lead <= 0xDF && next >= 0x80 && next <= 0xBF)
                << "text " << n << " looks like UTF-8";
        }
    }
}

TEST_P(ShippedLanguagesTest, ComposedTextsReadWell) {
    const LanguageTable table = load(GetParam());
    // The status line pieces are joined without blanks of their own.
    EXPECT_EQ(table.text(51).back(), ' ');
    // This piece stands between two others, so it needs a blank on both sides.
    EXPECT_EQ(table.text(48).front(), ' ');
    EXPECT_EQ(table.text(48).back(), ' ');

    char help[1024];
    const int length =
        std::snprintf(help, sizeof help, "%s\n\n+\t%s\n-\t%s\n \t%s\n\n\n%s\n\n*\t%s\n?\t%s\n!\t%s",
                      table.text(66).c_str(), table.text(67).c_str(), table.text(68).c_str(),
                      table.text(69).c_str(), table.text(70).c_str(), table.text(71).c_str(),
                      table.text(72).c_str(), table.text(73).c_str());
    // snprintf returns the length the whole text would have had, even when it cuts it to fit, so a
    // help text that is too long shows here as 1024 or more.
    EXPECT_LT(length, 1024) << "the search help has room for 1023 characters";
}

// The reader takes one of two lines of a number and drops the other without a word, so a text
// number given twice (two texts added under one free number) loses a text.
TEST_P(ShippedLanguagesTest, GivesEachTextNumberOnce) {
    // Reads the raw lines, since a loaded table holds one text for a number and could not show the
    // second.
    std::ifstream file(std::string(FALBRIX_LANG_DIR) + GetParam() + ".ini");
    ASSERT_TRUE(file) << GetParam();
    std::map<std::string, int> lines;
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t equals = line.find('=');
        // Counts a line when everything before its first "=" is digits: "12=Volltextsuche" counts
        // under "12", "StringCount=99" and section headings do not, and a further "=" inside the
        // text does no harm.
        if (equals != std::string::npos && equals > 0 &&
            line.find_first_not_of("0123456789") == equals)
            ++lines[line.substr(0, equals)];
    }
    for (const auto& [number, count] : lines) {
        EXPECT_EQ(count, 1) << "text " << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedLanguagesTest, ::testing::Values("de", "en"));

TEST(ShippedLanguages, BothLanguagesAreOfferedAndGiveTheSameNumbers) {
    const SystemEnvironment system;
    // The list has to be read with listLanguages before languages() is used; the ASSERT guards the
    // dereference in the loop below.
    LanguageFiles files(SettingsFolder{FALBRIX_LANG_DIR}, system);
    ASSERT_EQ(files.listLanguages(), 0);
    ASSERT_TRUE(files.languages().has_value());
    std::vector<std::string> shown;
    for (const LanguageInfo& language : *files.languages()) {
        shown.push_back(languageDisplay(language));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"[de] Deutsch", "[en] English"}));

    LanguageTable german;
    LanguageTable english;
    files.loadLanguage("de", german);
    files.loadLanguage("en", english);
    // Goes over all slots, not just the used numbers, so a text added to one file and forgotten in
    // the other fails here. A slot that is empty in both passes.
    for (int n = 0; n < LanguageTable::kSlotCount; ++n) {
        EXPECT_EQ(german.text(n).empty(), english.text(n).empty()) << "text " << n;
    }
}

TEST(ShippedLanguages, StartsInGerman) {
    const SystemEnvironment system;
    const LanguageFiles files(SettingsFolder{FALBRIX_LANG_DIR}, system);
    // Neither a list nor a choice of language has been made at this point, so this is the code a
    // fresh start falls back on.
    EXPECT_EQ(files.currentLanguageCode(), "de");
    LanguageTable table;
    files.loadStartupLanguage(table);
    EXPECT_EQ(table.text(12), "Volltextsuche");
    // Split after \xD6 because the two letters "f" would otherwise be read as part of the hex
    // escape.
    EXPECT_EQ(table.text(7), "\xD6"
                             "ffnen");
}

} // namespace
} // namespace falbrix
