// Tells when a file on disk changed and is whole again. A program that rewrites a PDF file in
// place leaves it half written for a while, and one that writes a new file and renames it over
// the old one takes the old one away: the change counts once the file is there, ends in the
// "%%EOF" a whole PDF file ends in, and has kept its size and time for the settle delay.
#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace falbrix::app {

class FileChangeWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kSettleMilliseconds = 300;

    FileChangeWatch(const QString& path, QObject* parent);

signals:
    // The file began to change: whatever reads it should stop until `changed`.
    void changing();
    // Whole again, to be read anew.
    void changed();

private:
    struct Stamp {
        bool present = false;
        bool whole = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const Stamp& other) const {
            return present == other.present && whole == other.whole && size == other.size &&
                   modified == other.modified;
        }
    };
    Stamp stamp() const;
    void noticed();
    void settle();

    QString m_path;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    bool m_changing = false;
    Stamp m_last;
};

} // namespace falbrix::app
