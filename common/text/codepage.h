// Conversion between the Windows-1252 bytes used everywhere inside Falbrix and Unicode.
//
// Every text stays Windows-1252 inside (queries, index words, structure texts, settings and
// language files, page words); these helpers are the only crossing to and from Unicode.
#pragma once

#include <string>
#include <string_view>

namespace falbrix {

// Stands for a character that Windows-1252 lacks (and for broken UTF-8). It is not a
// wildcard, an operator, a sign or a blank, and the query normalisation folds it to "_",
// so it never cuts or changes the meaning of a query. Shown as U+FFFD.
inline constexpr unsigned char kUnmappableByte = 0x01;

// The Unicode code point of one Windows-1252 byte. The five bytes that the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same value.
char32_t cp1252ToCodePoint(unsigned char byte);

// The Windows-1252 byte of a code point, or kUnmappableByte. The ligatures U+FB00 to U+FB06
// are not single bytes; the string conversions below spell them out.
unsigned char codePointToCp1252(char32_t codePoint);

std::string utf8ToCp1252(std::string_view utf8);
std::string cp1252ToUtf8(std::string_view bytes);
std::string utf16ToCp1252(std::u16string_view utf16);
std::u16string cp1252ToUtf16(std::string_view bytes);

// Whether text is well-formed UTF-8.
bool isUtf8(std::string_view text);

// Whether a UTF-8 text comes back unchanged through Windows-1252: false for broken UTF-8 and
// for characters the code page lacks.
bool fitsWindows1252(std::string_view utf8);

} // namespace falbrix
