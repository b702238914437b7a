/*
 * Converts through UTF-16, the form QString holds.
 */
#include "common/text_qt/qt_codepage.h"

#include "common/text/codepage.h"

namespace falbrix {

std::string qStringToCp1252(const QString& text) {
    // NFKC also composes: "a" followed by U+0308 becomes "ä", which has a Windows-1252 byte, while
    // the combining mark alone has none.
    const QString decomposed = text.normalized(QString::NormalizationForm_KC);
    return utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(decomposed.utf16()),
                                             static_cast<size_t>(decomposed.size())));
}

QString cp1252ToQString(std::string_view bytes) {
    const std::u16string utf16 = cp1252ToUtf16(bytes);
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

} // namespace falbrix
