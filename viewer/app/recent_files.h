// The files opened last, newest first, for the File menu; kept in the viewer's settings file.
#pragma once

#include <QSettings>
#include <QStringList>

namespace falbrix::app {

class RecentFiles {
public:
    static constexpr int kFilesKept = 10;

    explicit RecentFiles(QSettings& settings) : m_settings(settings) {}

    QStringList files() const;
    void add(const QString& path);
    void clear();

private:
    void save(const QStringList& files);

    QSettings& m_settings;
};

} // namespace falbrix::app
