/*
 * Picks the folder that holds the plug-in modules, gathers module files from a list of folders,
 * and turns the outcome of loading them into text. The functions share no state; the folder list
 * is what joins them, and describePlugins() relies on records of modules that were already
 * handled.
 */
#include "viewer/host/plugin_folders.h"

#include "common/text_qt/qt_codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace falbrix::host {

QString defaultPluginFolder() {
    const QString executableFolder = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
    // Both sides are canonical, so a symbolic link on the way to the build folder does not hide
    // the match. A build folder that does not exist gives an empty path, which does not equal the
    // folder of the running executable.
    if (executableFolder == QDir(QStringLiteral(FALBRIX_VIEWER_BUILD_BIN_DIR)).canonicalPath()) {
        return QStringLiteral(FALBRIX_PLUGIN_BUILD_DIR);
    }
    // An executable in /opt/viewer/bin with the install folder lib/plug gives
    // /opt/viewer/lib/plug; cleanPath() resolves the ".." in the text alone.
    return QDir::cleanPath(executableFolder + QStringLiteral("/../") +
                           QStringLiteral(FALBRIX_PLUGIN_INSTALL_DIR));
}

QStringList findModules(const QStringList& folders) {
    QStringList modules;
    QStringList seen;
    for (const QString& folder : folders) {
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
        for (const QFileInfo& file : files) {
            // The canonical path decides whether two entries are the same file, but the caller
            // gets the path as found, so a link keeps its own name.
            const QString canonical = file.canonicalFilePath();
            if (!seen.contains(canonical)) {
                seen.append(canonical);
                modules.append(file.absoluteFilePath());
            }
        }
    }
    return modules;
}

QString describePlugins(const QStringList& folders, const std::vector<Extension>& extensions) {
    QString text = QCoreApplication::translate("PluginFolders", "Plug-in folders:\n");
    for (const QString& folder : folders) {
        const bool exists = QFileInfo(folder).isDir();
        // Both values go in through one arg() call, so a "%2" inside a folder name is not
        // replaced.
        text +=
            QStringLiteral("  %1%2\n")
                .arg(folder, exists ? QString()
                                    : QCoreApplication::translate("PluginFolders", " (missing)"));
    }
    text += QCoreApplication::translate("PluginFolders", "Modules:\n");
    if (extensions.empty()) {
        text += QCoreApplication::translate("PluginFolders", "  none\n");
    }
    for (const Extension& module : extensions) {
        if (module.loaded) {
            const QString name = cp1252ToQString(module.name);
            text += name.isEmpty()
                        ? QCoreApplication::translate("PluginFolders", "  %1: loaded\n")
                              .arg(module.path)
                        : QCoreApplication::translate("PluginFolders", "  %1: loaded as %2\n")
                              .arg(module.path, name);
        } else {
            text += QCoreApplication::translate("PluginFolders", "  %1: not loaded: %2\n")
                        .arg(module.path, module.refusal);
        }
    }
    return text;
}

} // namespace falbrix::host
