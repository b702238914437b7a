// falbrix-viewer's options that only print: they answer without a display.
#include "tests/viewer/viewer_test_support.h"

#include <QProcess>

namespace falbrix {
namespace {

// exitCode is -1 when the viewer crashed, so a crash cannot pass for exit code 0.
struct Finished {
    int exitCode;
    QString output;
};

// The viewer as started from a text console: no display of any kind; in English unless a
// language is given (LANG=de_DE.UTF-8).
Finished runWithoutDisplay(const QStringList& arguments, const QString& language = QString()) {
    QProcess viewer;
    QProcessEnvironment environment = testing::viewerEnvironment();
    if (!language.isEmpty()) {
        environment.insert(QStringLiteral("LANG"), language);
    }
    // QT_QPA_PLATFORM goes too: with offscreen set there, a viewer that creates its GUI
    // application first would start without a display and the test would not notice.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    viewer.setProcessEnvironment(environment);
    viewer.start(QStringLiteral(VIEWER_EXECUTABLE), arguments);
    // A viewer that cannot start or runs longer than 30 seconds fails the test here. EXPECT does
    // not stop the function, so a result is still returned.
    EXPECT_TRUE(viewer.waitForFinished(30000));
    return {viewer.exitStatus() == QProcess::NormalExit ? viewer.exitCode() : -1,
            QString::fromLocal8Bit(viewer.readAllStandardOutput())};
}

TEST(CommandLine, HelpVersionAndPluginsNeedNoDisplay) {
    // Each text has to appear somewhere in the output. The version is given only as far as "0." so
    // that any release below 1.0 matches, and the plug-in line has to name the file found in the
    // folder passed with --plugin-dir.
    const struct {
        QStringList arguments;
        QStringList printed;
    } cases[] = {
        {{QStringLiteral("--help")},
         {QStringLiteral("Usage:"), QStringLiteral("--plugins"), QStringLiteral("--plugin-dir"),
          QStringLiteral("where it was left")}},
        {{QStringLiteral("-h")}, {QStringLiteral("Usage:")}},
        {{QStringLiteral("--version")}, {QStringLiteral("falbrix-viewer 0.")}},
        {{QStringLiteral("--plugins"), QStringLiteral("--plugin-dir"),
          QStringLiteral(TEST_PLUGIN_ROOT "/good")},
         {QStringLiteral("Plug-in folders:\n"),
          QStringLiteral(TEST_PLUGIN_ROOT "/good/test_plugin.so: loaded as Falbrix_Test\n")}},
    };
    for (const auto& c : cases) {
        const Finished run = runWithoutDisplay(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments.join(' ').toStdString();
        for (const QString& text : c.printed) {
            EXPECT_TRUE(run.output.contains(text)) << text.toStdString() << "\nin\n"
                                                   << run.output.toStdString();
        }
    }
}

TEST(CommandLine, AGermanLocaleGetsTheHelpInGerman) {
    const Finished german =
        runWithoutDisplay({QStringLiteral("--help")}, QStringLiteral("de_DE.UTF-8"));
    EXPECT_EQ(german.exitCode, 0);
    // The texts are UTF-8 in this source, with an ellipsis in one of them, hence fromUtf8 and not
    // fromLatin1.
    for (const char* text : {"Ein PDF-Viewer, der Navigator-Erweiterungen aufnimmt.",
                             "Auch die Erweiterungen in <dir> laden.", "[Dateien …]"}) {
        EXPECT_TRUE(german.output.contains(QString::fromUtf8(text))) << text << "\nin\n"
                                                                     << german.output.toStdString();
    }
    // The second run, without a German LANG, shows that the language follows the locale and is not
    // fixed.
    const Finished english = runWithoutDisplay({QStringLiteral("--help")});
    EXPECT_TRUE(
        english.output.contains(QStringLiteral("A PDF viewer that hosts navigator plug-ins.")));
}

} // namespace
} // namespace falbrix
