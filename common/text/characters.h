// The character rules of Windows-1252 text in one place: the ASCII letters and digits, letter
// case, and the two-letter spellings of the umlauts and the sharp s.
#pragma once

#include <string>
#include <string_view>

namespace falbrix {

constexpr bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A-Z made small; every other byte, accented capitals included, stays as it is. Where only
// these letters fold: the query's operator words, the first step of the query normalisation.
constexpr char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// The small letter of a Windows-1252 byte: A-Z, the accented capitals 0xC0-0xDE (not the
// multiplication sign 0xD7) and the capitals 0x8A, 0x8C, 0x8E, 0x9F. Other bytes are unchanged.
// For the names matched without regard to case: INI section and key names, file names in the
// settings folder, language codes.
char lowerCp1252(char byte);

std::string toLowerCp1252(std::string_view text);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

// The two letters "ä", "ö", "ü" and "ß" are spelled with ("ae", "oe", "ue", "ss"), or nullptr
// for any other byte; the capital umlauts are not spelled out here.
const char* spelledOut(unsigned char byte);

} // namespace falbrix
