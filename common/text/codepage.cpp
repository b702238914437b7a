/*
 * Converts text one character at a time, with a code point as the middle step between Windows-1252
 * and UTF-8 or UTF-16. Decoders turn broken input into U+FFFD, which has no byte in the code page
 * and so ends as kUnmappableByte; on the way back that byte becomes U+FFFD again. Conversions to
 * Windows-1252 pass through appendCp1252, where ligatures are spelled out. The two checks at the
 * end reuse the same decoder and conversions, so a change to those changes their answers too.
 */
#include "common/text/codepage.h"

#include <array>

namespace falbrix {
namespace {

// Code points of the bytes 0x80 to 0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char32_t kReplacement = 0xFFFD;

// The letters of the Latin ligatures U+FB00 to U+FB06 (ff, fi, fl, ffi, ffl, long s t, st).
const char* ligatureLetters(char32_t codePoint) {
    static const char* const letters[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    if (codePoint >= 0xFB00 && codePoint <= 0xFB06) {
        return letters[codePoint - 0xFB00];
    }
    return nullptr;
}

void appendCp1252(std::string& out, char32_t codePoint) {
    if (const char* letters = ligatureLetters(codePoint)) {
        out += letters;
    } else {
        out += static_cast<char>(codePointToCp1252(codePoint));
    }
}

// Three bytes are the longest form written, which is enough because cp1252ToCodePoint returns
// nothing above U+FFFD. 0x20AC comes out as E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[pos]; advances pos. Broken sequences give U+FFFD.
char32_t decodeUtf8(std::string_view text, size_t& pos) {
    // The caller must pass pos inside the text. At least this one byte is consumed whatever
    // follows, so the loops over a text come to an end.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks a sequence is not consumed but starts the next one: C3 41 gives
        // U+FFFD and then "A".
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        c = (c << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    // Refuses overlong forms, values past the end of Unicode and surrogates. C0 80 decodes to 0,
    // below the minimum 0x80 of a two-byte sequence.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return kReplacement;
    }
    return c;
}

} // namespace

char32_t cp1252ToCodePoint(unsigned char byte) {
    if (byte == kUnmappableByte) {
        return kReplacement;
    }
    // An undefined byte has 0 in the table and falls through to its own value: 0x80 gives U+20AC,
    // 0x81 gives U+0081.
    if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

unsigned char codePointToCp1252(char32_t codePoint) {
    if (codePoint == kUnmappableByte) {
        return kUnmappableByte;
    }
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        const char16_t mapped = kHighControls[i];
        // The second test is the way back for undefined bytes: U+0081 meets the 0 at index 1 and
        // gives 0x81. Code point 0 has already returned above, so it can't match those zeros.
        if (mapped == codePoint || (mapped == 0 && codePoint == 0x80 + i)) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return kUnmappableByte;
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    // An upper bound: a sequence gives one byte, and a ligature of three UTF-8 bytes gives at most
    // three letters.
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        appendCp1252(out, decodeUtf8(utf8, pos));
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char byte : bytes) {
        appendUtf8(out, cp1252ToCodePoint(static_cast<unsigned char>(byte)));
    }
    return out;
}

std::string utf16ToCp1252(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The ++i consumes the
            // second half; a half without its partner becomes U+FFFD below.
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendCp1252(out, c);
    }
    return out;
}

bool isUtf8(std::string_view text) {
    constexpr std::string_view kEncodedReplacement = "\xEF\xBF\xBD";
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        // A properly encoded U+FFFD decodes to the same value as an error, so the bytes consumed
        // tell the two apart.
        if (decodeUtf8(text, pos) == kReplacement &&
            text.substr(start, pos - start) != kEncodedReplacement) {
            return false;
        }
    }
    return true;
}

bool fitsWindows1252(std::string_view utf8) {
    // Ligatures fail as well, since they come back as separate letters.
    return cp1252ToUtf8(utf8ToCp1252(utf8)) == utf8;
}

std::u16string cp1252ToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        // The cast loses nothing, as no byte maps above U+FFFD; one byte gives one UTF-16 unit.
        out += static_cast<char16_t>(cp1252ToCodePoint(static_cast<unsigned char>(byte)));
    }
    return out;
}

} // namespace falbrix
