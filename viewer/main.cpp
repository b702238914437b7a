// falbrix-viewer: opens the PDF files named on the command line and hosts the plug-ins.
#include "viewer/app/main_window.h"
#include "viewer/app/translations.h"
#include "viewer/host/plugin_folders.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>
#include <cstring>

namespace {

// --help, --version and --plugins print and end; they need no display, so they get none.
bool onlyPrints(int argc, char** argv) {
    // Starts at 1 to skip the program name. Options are compared whole, so a file called
    // my--help.pdf does not count. The list has to follow the options that main() gives the
    // parser.
    for (int index = 1; index < argc; ++index) {
        for (const char* option :
             {"-h", "--help", "--help-all", "-?", "-v", "--version", "--plugins"}) {
            if (std::strcmp(argv[index], option) == 0) {
                return true;
            }
        }
    }
    return false;
}

// Where the Falbrix navigator reads its settings, for --help: the working directory, else the
// per-user folder that falbrix-collection fills ($ProgramFiles/Falbrix/ when that is set).
QString navigatorSettingsHelp() {
    QString programFolder = qEnvironmentVariable("ProgramFiles");
    // Asks whether the variable is set, not whether it has text: an empty ProgramFiles is used as
    // it stands, and only an unset one leads to the per-user folder.
    if (!qEnvironmentVariableIsSet("ProgramFiles")) {
        programFolder = qEnvironmentVariable("XDG_DATA_HOME");
        // The XDG rules accept absolute paths only. An unset, empty or relative value such as
        // data/share therefore falls back to .local/share in the home folder.
        if (!programFolder.startsWith(QLatin1Char('/')))
            programFolder = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return QCoreApplication::translate(
               "main",
               "\n\nThe Falbrix navigator (menu Falbrix, item Start) reads its collection list\n"
               "Falbrix2.ini, the language files and Falbrix.ini from the working directory\n"
               "when that holds a Falbrix2.ini, and then opens as the viewer starts; else from\n"
               "%1/Falbrix/.\n"
               "falbrix-collection FOLDER makes a folder of PDF files a collection, lists it\n"
               "there and opens the navigator on it.")
        .arg(programFolder);
}

} // namespace

int main(int argc, char** argv) {
    // This has to come before QApplication is built, since its constructor picks the platform from
    // QT_QPA_PLATFORM and would end the program where no display can be reached.
    if (onlyPrints(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // The name and version set here are what --version prints, so both are set before the parser
    // runs.
    QApplication::setApplicationName(QStringLiteral("falbrix-viewer"));
    QApplication::setApplicationVersion(QStringLiteral(FALBRIX_VERSION));
    // LANG=de_DE.UTF-8 (or LANGUAGE, LC_ALL, LC_MESSAGES) gives a German viewer.
    const falbrix::app::Translations translations(QLocale::system());

    // Option and help texts are translated at the moment they are handed over, so the translations
    // above have to exist before the parser is filled.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "A PDF viewer that hosts navigator plug-ins.") +
        navigatorSettingsHelp());
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption listPlugins(
        QStringLiteral("plugins"),
        QCoreApplication::translate(
            "main", "Print the plug-in folders and each module with whether it loads, then exit."));
    const QCommandLineOption pluginDir(
        QStringLiteral("plugin-dir"),
        QCoreApplication::translate("main", "Also load the plug-ins in <dir>."),
        QStringLiteral("dir"));
    parser.addOption(listPlugins);
    parser.addOption(pluginDir);
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QCoreApplication::translate("main",
                                    "PDF files to open; each opens where it was left. The recent "
                                    "files and "
                                    "those places are kept in %1.")
            .arg(falbrix::app::MainWindow::userSettingsFile()),
        QCoreApplication::translate("main", "[files...]"));
    // For --help, --version or an unknown option process() prints its text and ends the program,
    // so the code below sees only a command line that parsed.
    parser.process(application);

    QStringList folders{falbrix::host::defaultPluginFolder()};
    // values() returns one entry for each --plugin-dir given, in order, so the option can be
    // repeated and adds to the default folder instead of replacing it.
    folders.append(parser.values(pluginDir));

    // This window is never shown and the event loop never starts; it serves to load the modules,
    // so that describePlugins() can report how each one fared.
    if (parser.isSet(listPlugins)) {
        falbrix::app::MainWindow window;
        window.loadPlugins(folders, false);
        // The converted bytes are a temporary that lives until the whole fputs() call is done, so
        // constData() stays valid while it prints.
        std::fputs(falbrix::host::describePlugins(folders, window.pluginHost().extensions())
                       .toLocal8Bit()
                       .constData(),
                   stdout);
        return 0;
    }
    // Declared after application and so destroyed before it, as Qt requires of widgets. Plug-ins
    // are loaded before the files are opened, and the window is shown last.
    falbrix::app::MainWindow window(falbrix::app::MainWindow::userSettingsFile());
    window.loadPlugins(folders);
    window.openFiles(parser.positionalArguments());
    window.showAndNotify();
    return QApplication::exec();
}
