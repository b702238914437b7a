// Shared by the viewer's tests: the fixture PDF files and waiting for the event loop.
#pragma once

#include "pdf_fixture.h"

#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace falbrix::testing {

// Three pages with known words; page 2 (index 1) holds the words the word-list test checks.
inline const std::vector<std::vector<std::string>>& knownPages() {
    static const std::vector<std::vector<std::string>> pages{
        {"Erste Seite", "Rathaus am Markt"},
        {"Über das Haus.", "Die Au\xEF\xAC\x82"
                           "age steigt"},
        {"Dritte Seite"},
    };
    return pages;
}

// Pages to find in: words inside words, umlauts, sharp s, accents, a ligature, Greek letters
// and punctuation.
inline const std::vector<std::vector<std::string>>& findPages() {
    static const std::vector<std::vector<std::string>> pages{
        {"Erste Seite", "Rathaus am Markt"},
        {"\xC3\x9C"
         "ber das Haus.",
         "Die Au\xEF\xAC\x82"
         "age steigt"},
        {"Dritte Seite", "HAUS und haus"},
        {"Caf\xC3\xA9 Gr\xC3\xB6\xC3\x9F"
         "e",
         "\xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 f(x)"},
    };
    return pages;
}

// Writes the file under the build folder. Tests run as parallel processes that each write
// the same files, so a file is written aside and renamed over the old one: a process still
// reading the old one keeps it whole.
inline QString documentPdf(const std::string& name, const FixtureDocument& document) {
    const std::string path = std::string(TEST_OUTPUT_DIR) + "/" + name;
    const std::string aside = path + "." + std::to_string(::getpid());
    EXPECT_TRUE(writePdf(aside, document));
    EXPECT_EQ(std::rename(aside.c_str(), path.c_str()), 0);
    return QString::fromStdString(path);
}
// The same for plain pages of lines.
inline QString fixturePdf(const std::string& name,
                          const std::vector<std::vector<std::string>>& pages = knownPages(),
                          const std::map<size_t, PageSize>& sizes = {}) {
    return documentPdf(name, FixtureDocument{pages, sizes, {}, std::nullopt});
}

inline bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
}

} // namespace falbrix::testing
