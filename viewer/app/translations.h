// The viewer in the user's language: its own texts from the language files built into it, Qt's
// (the buttons and texts of the standard dialogs) from Qt's where they are installed. English is
// the language the texts are written in and needs no file.
#pragma once

#include <QLocale>
#include <QTranslator>

namespace falbrix::app {

class Translations {
public:
    // Installs them into the application for as long as the object lives.
    explicit Translations(const QLocale& locale);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The viewer's own texts are in the locale's language.
    bool viewerTranslated() const { return m_viewerLoaded; }

private:
    QTranslator m_viewer;
    QTranslator m_qt;
    bool m_viewerLoaded = false;
    bool m_qtLoaded = false;
};

} // namespace falbrix::app
