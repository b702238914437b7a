// falbrix-viewer: opens the PDF files named on the command line and hosts the plug-ins.
#include "app/main_window.h"
#include "host/plugin_folders.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("falbrix-viewer"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A PDF viewer that hosts navigator plug-ins."));
    parser.addHelpOption();
    const QCommandLineOption listPlugins(
        QStringLiteral("plugins"),
        QStringLiteral(
            "Print the plug-in folders and each module with whether it loads, then exit."));
    const QCommandLineOption pluginDir(QStringLiteral("plugin-dir"),
                                       QStringLiteral("Also load the plug-ins in <dir>."),
                                       QStringLiteral("dir"));
    parser.addOption(listPlugins);
    parser.addOption(pluginDir);
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("PDF files to open."),
                                 QStringLiteral("[files...]"));
    parser.process(application);

    QStringList folders{falbrix::host::defaultPluginFolder()};
    folders.append(parser.values(pluginDir));

    falbrix::app::MainWindow window;
    if (parser.isSet(listPlugins)) {
        window.loadPlugins(folders, false);
        std::fputs(falbrix::host::describePlugins(folders, window.pluginHost().extensions())
                       .toLocal8Bit()
                       .constData(),
                   stdout);
        return 0;
    }
    window.loadPlugins(folders);
    window.openFiles(parser.positionalArguments());
    window.showAndNotify();
    return QApplication::exec();
}
