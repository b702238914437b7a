// Shared by the viewer's tests: the fixture PDF files and waiting for the event loop.
#pragma once

#include "tests/viewer/pdf_fixture.h"
#include "viewer/view/page_view.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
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

// A folder of this test process's own under the build folder, removed when it ends: tests run
// as parallel processes, and a file one of them writes must not be read half-written by
// another.
inline QString ownFile(const QString& name) {
    static const QTemporaryDir folder(QStringLiteral(TEST_OUTPUT_DIR "/files-XXXXXX"));
    return folder.filePath(name);
}

// A file of this process's own holding bytes (a PDF file written byte by byte).
inline QString ownFileWith(const std::string& name, const std::string& bytes) {
    const QString path = ownFile(QString::fromStdString(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) &&
                file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                    static_cast<qint64>(bytes.size()));
    return path;
}

inline QString documentPdf(const std::string& name, const FixtureDocument& document) {
    const QString path = ownFile(QString::fromStdString(name));
    EXPECT_TRUE(writePdf(path.toStdString(), document));
    return path;
}
// The same for plain pages of lines.
inline QString fixturePdf(const std::string& name,
                          const std::vector<std::vector<std::string>>& pages = knownPages(),
                          const std::map<size_t, PageSize>& sizes = {}) {
    return documentPdf(name, FixtureDocument{pages, sizes, {}, std::nullopt});
}

// For a viewer started by a test: a home folder of its own, so that whatever it or the
// libraries under it write stays out of the user's folders, and the language the texts are
// written in, whatever the language of the machine.
inline QProcessEnvironment viewerEnvironment() {
    const QString home = ownFile(QStringLiteral("home"));
    QDir().mkpath(home);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("HOME"), home);
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return environment;
}

// Generous, for the sanitizer builds on a loaded machine.
inline bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 30000);
}

// Waits until the view has drawn its current page as it now is and read the pages around it:
// whatever it would still do of itself has happened by then.
inline bool waitUntilIdle(const view::PageView& view) {
    return waitFor([&] { return view.isIdle(); });
}

} // namespace falbrix::testing
