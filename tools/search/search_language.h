// The language of what falbrix-search prints beside the rows: the status line and what a
// rejected query means, worded as in the navigator's language files.
#pragma once

#include "plugin/settings/language_table.h"

#include <string>
#include <string_view>

namespace falbrix {

// "de" when the locale's language is German (LC_ALL, LC_MESSAGES or LANG, the first one set,
// begins with "de"), else "en".
std::string localeLanguage();

// The texts of the shipped language file of code, "de" or "en".
LanguageTable shippedLanguage(std::string_view code);

} // namespace falbrix
