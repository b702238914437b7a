#include "viewer/app/reading_positions.h"

#include <QFileInfo>

#include <algorithm>

namespace falbrix::app {

namespace {

constexpr size_t kDocumentsKept = 200;
const QString kGroup = QStringLiteral("positions");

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

} // namespace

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
        entry.state.position.page = std::max(0, m_settings.value(QStringLiteral("page")).toInt());
        entry.state.position.top =
            std::max(0.0, m_settings.value(QStringLiteral("top")).toDouble());
        entry.state.zoomMode = zoomModeOf(m_settings.value(QStringLiteral("zoom-mode")).toString());
        entry.state.zoom = m_settings.value(QStringLiteral("zoom"), 1.0).toDouble();
        if (!(entry.state.zoom > 0 && entry.state.zoom < 1000)) {
            entry.state.zoom = 1.0;
        }
        entry.state.quarterTurns = m_settings.value(QStringLiteral("turns")).toInt() & 3;
        if (!entry.path.isEmpty()) {
            m_entries.push_back(entry);
        }
    }
    m_settings.endArray();
}

std::optional<view::ViewState> ReadingPositions::find(const QString& path) const {
    const QString key = documentKey(path);
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& entry) { return entry.path == key; });
    if (found == m_entries.end()) {
        return std::nullopt;
    }
    return found->state;
}

void ReadingPositions::remember(const QString& path, const view::ViewState& state) {
    const QString key = documentKey(path);
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& entry) { return entry.path == key; }),
                    m_entries.end());
    m_entries.insert(m_entries.begin(), Entry{key, state});
    if (m_entries.size() > kDocumentsKept) {
        m_entries.resize(kDocumentsKept);
    }
    save();
}

void ReadingPositions::save() {
    m_settings.remove(kGroup);
    m_settings.beginWriteArray(kGroup, static_cast<int>(m_entries.size()));
    for (size_t index = 0; index < m_entries.size(); ++index) {
        const Entry& entry = m_entries[index];
        m_settings.setArrayIndex(static_cast<int>(index));
        m_settings.setValue(QStringLiteral("path"), entry.path);
        m_settings.setValue(QStringLiteral("page"), entry.state.position.page);
        m_settings.setValue(QStringLiteral("top"), entry.state.position.top);
        m_settings.setValue(QStringLiteral("zoom-mode"), zoomModeName(entry.state.zoomMode));
        m_settings.setValue(QStringLiteral("zoom"), entry.state.zoom);
        m_settings.setValue(QStringLiteral("turns"), entry.state.quarterTurns);
    }
    m_settings.endArray();
    m_settings.sync();
}

} // namespace falbrix::app
