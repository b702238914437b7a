/*
 * Classifies what stands at a path with a single stat call and returns the first objection that
 * applies, from unreadable to too large, as a translated phrase.
 */
#include "viewer/app/settings_file.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace falbrix::app {

QString settingsFileProblem(const QString& path) {
    struct stat info {};
    // stat follows a link to what it names, and neither opens nor waits.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        // ENOENT alone counts as missing and so as no problem; EACCES or ENOTDIR, for example,
        // give the phrase.
        return errno == ENOENT ? QString()
                               : QCoreApplication::translate("SettingsFile", "cannot be read");
    }
    if (S_ISFIFO(info.st_mode)) {
        return QCoreApplication::translate("SettingsFile", "is a FIFO, not a regular file");
    }
    if (S_ISDIR(info.st_mode)) {
        return QCoreApplication::translate("SettingsFile", "is a folder, not a regular file");
    }
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        return QCoreApplication::translate("SettingsFile", "is a device, not a regular file");
    }
    if (!S_ISREG(info.st_mode)) {
        return QCoreApplication::translate("SettingsFile", "is not a regular file");
    }
    // Tested last, since a size says something only for a regular file. Exactly 4194304 bytes
    // still passes.
    if (info.st_size > kSettingsFileLimit) {
        return QCoreApplication::translate("SettingsFile", "is larger than %1 bytes")
            .arg(kSettingsFileLimit);
    }
    return {};
}

} // namespace falbrix::app
