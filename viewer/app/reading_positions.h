// Where each document was left, so that it opens there again: kept in the viewer's settings
// file in the user's configuration folder, for the documents read last.
#pragma once

#include "viewer/view/view_state.h"

#include <QSettings>
#include <QString>

#include <optional>
#include <vector>

namespace falbrix::app {

class ReadingPositions {
public:
    explicit ReadingPositions(QSettings& settings);

    std::optional<view::ViewState> find(const QString& path) const;
    // Remembers the state as the newest; the oldest beyond the limit are forgotten.
    void remember(const QString& path, const view::ViewState& state);

private:
    struct Entry {
        QString path;
        view::ViewState state;
    };
    void save();

    QSettings& m_settings;
    std::vector<Entry> m_entries; // newest first
};

// The key a file is remembered under: its path with links resolved, where it still exists.
QString documentKey(const QString& path);

} // namespace falbrix::app
