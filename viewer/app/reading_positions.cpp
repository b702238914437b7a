/*
 * Keeps a list of documents with the place each was left at, newest first and at most one entry a
 * document once it has been remembered. The constructor loads the list from the settings and
 * repairs values out of range; find reads it in memory, and remember changes it and writes all of
 * it back. Both look a document up by documentKey, so a file reached through a link and by its
 * real path share an entry.
 */
#include "viewer/app/reading_positions.h"

#include <QFileInfo>

#include <algorithm>

namespace falbrix::app {

namespace {

// Holds both when loading and when remembering, so a longer list in the settings is cut short.
constexpr size_t kDocumentsKept = 200;
const QString kGroup = QStringLiteral("positions");

// The settings hold names rather than the enum's numbers. Each name written here must be known to
// zoomModeOf, which takes a missing or unknown one for fit-width.
QString zoomModeName(view::ZoomMode mode) {
    switch (mode) {
    case view::ZoomMode::Fixed:
        return QStringLiteral("fixed");
    case view::ZoomMode::FitPage:
        return QStringLiteral("fit-page");
    case view::ZoomMode::FitWidth:
        break;
    }
    return QStringLiteral("fit-width");
}

view::ZoomMode zoomModeOf(const QString& name) {
    if (name == QLatin1String("fixed")) {
        return view::ZoomMode::Fixed;
    }
    return name == QLatin1String("fit-page") ? view::ZoomMode::FitPage : view::ZoomMode::FitWidth;
}

QString sidebarName(SidebarPanel panel) {
    switch (panel) {
    case SidebarPanel::Thumbnails:
        return QStringLiteral("thumbnails");
    case SidebarPanel::Outline:
        return QStringLiteral("outline");
    case SidebarPanel::None:
        break;
    }
    return QString();
}

// The reverse of sidebarName; a missing or unknown name means no sidebar, which is why save can
// leave the key out for None.
SidebarPanel sidebarOf(const QString& name) {
    if (name == QLatin1String("thumbnails")) {
        return SidebarPanel::Thumbnails;
    }
    return name == QLatin1String("outline") ? SidebarPanel::Outline : SidebarPanel::None;
}

} // namespace

// The canonical path is empty when the file does not exist, and the absolute path stands in. A
// deleted file is then still found if it was remembered under that same path, but not if the path
// given goes through a link.
QString documentKey(const QString& path) {
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

ReadingPositions::ReadingPositions(QSettings& settings) : m_settings(settings) {
    const int count = m_settings.beginReadArray(kGroup);
    for (int index = 0; index < count && m_entries.size() < kDocumentsKept; ++index) {
        m_settings.setArrayIndex(index);
        Entry entry;
        entry.path = m_settings.value(QStringLiteral("path")).toString();
        // A hand-edited or damaged file must not put the view anywhere strange.
        view::ViewState& state = entry.left.view;
        // Text that is not a number reads as 0 and negative pages are raised to 0. The document's
        // page count is not known here, so there is no upper limit.
        state.position.page = std::max(0, m_settings.value(QStringLiteral("page")).toInt());
        // The order of the arguments matters: with 0.0 first, a stored NaN compares false and
        // gives 0.0.
        state.position.top = std::max(0.0, m_settings.value(QStringLiteral("top")).toDouble());
        state.zoomMode = zoomModeOf(m_settings.value(QStringLiteral("zoom-mode")).toString());
        state.zoom = m_settings.value(QStringLiteral("zoom"), 1.0).toDouble();
        // Written as a negation so that NaN fails as well; 0, -2 and 1000 also become 1.0.
        if (!(state.zoom > 0 && state.zoom < 1000)) {
            state.zoom = 1.0;
        }
        // Keeps the turns within 0 to 3: 5 becomes 1 and -1 becomes 3.
        state.quarterTurns = m_settings.value(QStringLiteral("turns")).toInt() & 3;
        state.facing = m_settings.value(QStringLiteral("facing")).toBool();
        entry.left.sidebar = sidebarOf(m_settings.value(QStringLiteral("sidebar")).toString());
        if (!entry.path.isEmpty()) {
            m_entries.push_back(entry);
        }
    }
    m_settings.endArray();
}

std::optional<ReadingPosition> ReadingPositions::find(const QString& path) const {
    const QString key = documentKey(path);
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& entry) { return entry.path == key; });
    if (found == m_entries.end()) {
        return std::nullopt;
    }
    return found->left;
}

void ReadingPositions::remember(const QString& path, const ReadingPosition& position) {
    const QString key = documentKey(path);
    // The old entry goes before the new one is put in front: from A, B, C, remembering B gives B,
    // A, C.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& entry) { return entry.path == key; }),
                    m_entries.end());
    m_entries.insert(m_entries.begin(), Entry{key, position});
    if (m_entries.size() > kDocumentsKept) {
        m_entries.resize(kDocumentsKept);
    }
    save();
}

void ReadingPositions::save() {
    // Rows of a longer earlier list would otherwise stay behind, and so would an old sidebar value
    // in a row that now writes none.
    m_settings.remove(kGroup);
    m_settings.beginWriteArray(kGroup, static_cast<int>(m_entries.size()));
    for (size_t index = 0; index < m_entries.size(); ++index) {
        const Entry& entry = m_entries[index];
        const view::ViewState& state = entry.left.view;
        m_settings.setArrayIndex(static_cast<int>(index));
        m_settings.setValue(QStringLiteral("path"), entry.path);
        m_settings.setValue(QStringLiteral("page"), state.position.page);
        m_settings.setValue(QStringLiteral("top"), state.position.top);
        m_settings.setValue(QStringLiteral("zoom-mode"), zoomModeName(state.zoomMode));
        m_settings.setValue(QStringLiteral("zoom"), state.zoom);
        m_settings.setValue(QStringLiteral("turns"), state.quarterTurns);
        m_settings.setValue(QStringLiteral("facing"), state.facing);
        if (entry.left.sidebar != SidebarPanel::None) {
            m_settings.setValue(QStringLiteral("sidebar"), sidebarName(entry.left.sidebar));
        }
    }
    m_settings.endArray();
    // Writes the file now instead of leaving it to a later turn of the event loop.
    m_settings.sync();
}

} // namespace falbrix::app
