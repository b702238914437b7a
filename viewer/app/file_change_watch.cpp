/*
 * Turns the burst of notices a rewrite causes into one pair of signals. The first notice emits
 * `changing`, and each notice stores a stamp and restarts a single-shot timer. When the timer runs
 * out the file is stamped again: a whole file with an unchanged stamp emits `changed`, and
 * otherwise the timer starts over, so a missing or unfinished file is looked at again until it is
 * whole.
 */
#include "viewer/app/file_change_watch.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace falbrix::app {

namespace {

// Where a reader looks for the end-of-file marker.
constexpr qint64 kTailBytes = 1024;

bool endsLikeAPdfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const qint64 size = file.size();
    // A file shorter than the tail is read from its start: 5000 bytes seek to 3976, while 300
    // bytes would give -724 and seek to 0.
    if (!file.seek(std::max<qint64>(0, size - kTailBytes))) {
        return false;
    }
    return file.read(kTailBytes).contains("%%EOF");
}

} // namespace

FileChangeWatch::FileChangeWatch(const QString& path, QObject* parent)
    : QObject(parent), m_path(path) {
    m_watcher.addPath(path);
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMilliseconds);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { noticed(); });
    connect(&m_settle, &QTimer::timeout, this, [this] { settle(); });
}

FileChangeWatch::Stamp FileChangeWatch::stamp() const {
    const QFileInfo file(m_path);
    if (!file.isFile()) {
        return {};
    }
    return {true, endsLikeAPdfFile(m_path), file.size(), file.lastModified()};
}

void FileChangeWatch::noticed() {
    m_last = stamp();
    m_settle.start();
    if (!m_changing) {
        m_changing = true;
        emit changing();
    }
}

void FileChangeWatch::settle() {
    const Stamp now = stamp();
    // A file renamed over the old one is watched anew; so is one that was away a while.
    if (now.present && !m_watcher.files().contains(m_path)) {
        m_watcher.addPath(m_path);
    }
    if (!(now == m_last) || !now.whole) {
        m_last = now;
        m_settle.start();
        return;
    }
    m_changing = false;
    emit changed();
}

} // namespace falbrix::app
