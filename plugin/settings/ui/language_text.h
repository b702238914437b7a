// A text of the language table, as a window shows it.
#pragma once

#include "common/text_qt/qt_codepage.h"
#include "plugin/settings/language_table.h"

#include <QString>

namespace falbrix {

inline QString languageText(const LanguageTable& table, int number) {
    return cp1252ToQString(table.text(number));
}

// The navigator window's title before a collection is open: text 37, a blank, text 45.
inline QString navigatorTitle(const LanguageTable& table) {
    return languageText(table, 37) + QLatin1Char(' ') + languageText(table, 45);
}

} // namespace falbrix
