// The crossing between Qt strings and the Windows-1252 bytes kept inside.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace falbrix {

// Ligatures and other compatibility characters are decomposed (NFKC) before conversion,
// so a word set with "ﬂ" reads as "fl" everywhere.
std::string qStringToCp1252(const QString& text);
QString cp1252ToQString(std::string_view bytes);

} // namespace falbrix
