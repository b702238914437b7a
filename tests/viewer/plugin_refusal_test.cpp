// Modules that fail the hand-shake are refused with the reason, in-process and in the listing.
#include "tests/viewer/viewer_test_support.h"
#include "viewer/app/main_window.h"

#include <QProcess>

namespace falbrix {
namespace {

// Collects the refusals by file name, so the order in which the folder is read does not matter.
// The whole map is compared: a module missing from it, an unexpected one or a changed wording each
// fails the test.
TEST(PluginRefusal, EachFailedStepIsReportedAndTheModuleUnloaded) {
    app::MainWindow window;
    window.loadPlugins({QStringLiteral(TEST_PLUGIN_ROOT "/refused")});
    std::map<QString, QString> reasons;
    for (const host::Extension& module : window.pluginHost().extensions()) {
        EXPECT_FALSE(module.loaded) << module.path.toStdString();
        // A refused module must hold no library any more, not merely be marked as not loaded.
        EXPECT_FALSE(module.library);
        reasons[QFileInfo(module.path).fileName()] = module.refusal;
    }
    EXPECT_EQ(reasons, (std::map<QString, QString>{
                           {"failing_handshake_plugin.so", "hand-shake procedure answered false"},
                           {"no_entry_plugin.so", "exports no PlugInMain"},
                           {"old_version_plugin.so",
                            "speaks hand-shake version 0x00010000, the viewer speaks 0x00020000"},
                       }));
}

// Runs the viewer as a process of its own, since what is checked is its standard output and exit
// code.
TEST(PluginRefusal, ListingPrintsFoldersAndWhetherEachModuleLoaded) {
    QProcess viewer;
    viewer.setProcessEnvironment([] {
        QProcessEnvironment environment = testing::viewerEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }());
    viewer.start(QStringLiteral(VIEWER_EXECUTABLE),
                 {QStringLiteral("--plugins"), QStringLiteral("--plugin-dir"),
                  QStringLiteral(TEST_PLUGIN_ROOT "/good"), QStringLiteral("--plugin-dir"),
                  QStringLiteral(TEST_PLUGIN_ROOT "/refused")});
    // False on a failed start as well as after 30 seconds, and the assertion then ends the test
    // before the exit code is read.
    ASSERT_TRUE(viewer.waitForFinished(30000));
    EXPECT_EQ(viewer.exitCode(), 0);
    const QString output = QString::fromLocal8Bit(viewer.readAllStandardOutput());
    // Each line is looked for by itself, so the order of the modules is left open. The line break
    // in the text matters: without it the folder's line would also be found at the start of its
    // module's line.
    for (const QString& line :
         {QStringLiteral("Plug-in folders:\n"), QStringLiteral("  " TEST_PLUGIN_ROOT "/good\n"),
          QStringLiteral("  " TEST_PLUGIN_ROOT "/good/test_plugin.so: loaded as Falbrix_Test\n"),
          QStringLiteral("  " TEST_PLUGIN_ROOT
                         "/refused/no_entry_plugin.so: not loaded: exports no PlugInMain\n"),
          QStringLiteral("  " TEST_PLUGIN_ROOT "/refused/failing_handshake_plugin.so: not loaded: "
                         "hand-shake procedure answered false\n")}) {
        EXPECT_TRUE(output.contains(line)) << line.toStdString() << "\nin\n"
                                           << output.toStdString();
    }
}

} // namespace
} // namespace falbrix
