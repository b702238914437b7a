// A text of the language table, as a window shows it.
#pragma once

#include "language_table.h"
#include "qt_codepage.h"

#include <QString>

namespace falbrix {

inline QString languageText(const LanguageTable& table, int number) {
    return cp1252ToQString(table.text(number));
}

} // namespace falbrix
