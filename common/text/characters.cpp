/*
 * Folds case and spells out umlauts byte by byte with fixed rules, so the locale has no say. Both
 * comparisons check the sizes first, because std::equal reads as many bytes of b as a holds.
 */
#include "common/text/characters.h"

#include <algorithm>

namespace falbrix {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

char lowerCp1252(char byte) {
    // char may be signed, and bytes from 0x80 up would then compare as negative numbers.
    const auto b = static_cast<unsigned char>(byte);
    // 0xC4 becomes 0xE4; 0xD7 is left out because adding 0x20 would make it the division sign
    // 0xF7.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) {
        return static_cast<char>(b + 0x20);
    }
    switch (b) {
    case 0x8A: // S caron
    case 0x8C: // OE
    case 0x8E: // Z caron
        return static_cast<char>(b + 0x10);
    case 0x9F: // Y diaeresis
        return static_cast<char>(0xFF);
    default:
        return byte;
    }
}

std::string toLowerCp1252(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerCp1252);
    return lower;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerCp1252(x) == lowerCp1252(y);
           });
}

const char* spelledOut(unsigned char byte) {
    switch (byte) {
    case 0xE4: // ä
        return "ae";
    case 0xF6: // ö
        return "oe";
    case 0xFC: // ü
        return "ue";
    case 0xDF: // ß
        return "ss";
    default:
        return nullptr;
    }
}

} // namespace falbrix
