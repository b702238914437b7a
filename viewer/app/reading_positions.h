// Where each document was left, so that it opens there again: its place, zoom, turn and
// arrangement and the sidebar beside it, kept in the viewer's settings file in the user's
// configuration folder, for the documents read last.
#pragma once

#include "viewer/app/sidebar_panel.h"
#include "viewer/view/view_state.h"

#include <QSettings>
#include <QString>

#include <optional>
#include <vector>

namespace falbrix::app {

struct ReadingPosition {
    view::ViewState view;
    SidebarPanel sidebar = SidebarPanel::None;
};

class ReadingPositions {
public:
    explicit ReadingPositions(QSettings& settings);

    std::optional<ReadingPosition> find(const QString& path) const;
    // Remembers the position as the newest; the oldest beyond the limit are forgotten.
    void remember(const QString& path, const ReadingPosition& position);

private:
    struct Entry {
        QString path;
        ReadingPosition left;
    };
    void save();

    QSettings& m_settings;
    std::vector<Entry> m_entries; // newest first
};

// The key a file is remembered under: its path with links resolved, where it still exists.
QString documentKey(const QString& path);

} // namespace falbrix::app
