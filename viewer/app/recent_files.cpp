/*
 * Keeps the recent files as one string list in the settings, read afresh on each call, so add
 * moves a known file to the front instead of listing it twice.
 */
#include "viewer/app/recent_files.h"

#include "viewer/app/reading_positions.h"

namespace falbrix::app {

namespace {
const QString kKey = QStringLiteral("recent/files");
}

QStringList RecentFiles::files() const {
    QStringList files = m_settings.value(kKey).toStringList();
    // A null string equals an empty one, so blank entries go.
    files.removeAll(QString());
    return files.mid(0, kFilesKept);
}

void RecentFiles::add(const QString& path) {
    const QString key = documentKey(path);
    QStringList updated = files();
    updated.removeAll(key);
    updated.prepend(key);
    save(updated.mid(0, kFilesKept));
}

void RecentFiles::clear() {
    save({});
}

void RecentFiles::save(const QStringList& files) {
    m_settings.setValue(kKey, files);
    m_settings.sync();
}

} // namespace falbrix::app
