/*
 * Loads two translators for a locale, installs into the application those that loaded, and removes
 * the same ones on destruction.
 */
#include "viewer/app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace falbrix::app {

Translations::Translations(const QLocale& locale) {
    m_viewerLoaded = m_viewer.load(locale, QStringLiteral("falbrix-viewer"), QStringLiteral("_"),
                                   QStringLiteral(":/i18n"));
    if (m_viewerLoaded) {
        QCoreApplication::installTranslator(&m_viewer);
    }
    m_qtLoaded = m_qt.load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (m_qtLoaded) {
        // Qt asks the translator installed last first, so a text found in both comes from Qt's
        // file.
        QCoreApplication::installTranslator(&m_qt);
    }
}

Translations::~Translations() {
    if (m_viewerLoaded) {
        QCoreApplication::removeTranslator(&m_viewer);
    }
    if (m_qtLoaded) {
        QCoreApplication::removeTranslator(&m_qt);
    }
}

} // namespace falbrix::app
