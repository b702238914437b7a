// Read-only INI files: the collection list, the start-up language file and the language files.
//
// The rules are those of the Windows private-profile reader the files were written for:
// - "[name]" opens a section; text after the closing "]" is ignored; a line that starts with
//   "[" but has no "]" is ignored. Section and key names match without regard to letter case.
// - "key = value": blanks around the key, the "=" and the value are dropped; a value enclosed
//   in a pair of matching double or single quotes loses them. Lines without "=" are ignored.
// - Lines whose first non-blank character is ";" or "#" are comments.
// - The first occurrence of a key in a section wins. A section that occurs again continues the
//   first one and is listed once, at its first position.
// - A line ends at CR LF, at LF or at CR alone, as files prepared on any system are read there;
//   a NUL byte ends its line early; a UTF-8 byte order mark at the start is skipped. Every
//   other byte passes through unchanged (the files are Windows-1252).
// - A missing key reads as the empty string; callers apply their own defaults.
#pragma once

#include <cstddef>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace falbrix {

// The lines of bytes in order, each with its line end (CR LF, LF or CR; none for a last line
// that lacks one), so that a writer can give back the lines it leaves alone byte for byte.
std::vector<std::string_view> iniLines(std::string_view bytes);

// A line of iniLines without its line end.
std::string_view withoutLineEnd(std::string_view line);

// What one line means under the rules above; line is without its line end.
struct IniLine {
    enum class Kind { Ignored, Section, Value };
    Kind kind = Kind::Ignored;
    std::string_view name;  // Section: its name (may be empty); Value: the key
    std::string_view value; // Value: without the blanks around it and without its quotes
};
IniLine readIniLine(std::string_view line);

// The buffer sizes these files were always read with, terminating NUL included.
inline constexpr std::size_t kSectionNamesBufferSize = 4096;
inline constexpr std::size_t kValueBufferSize = 4096;

class IniFile {
public:
    // A file without sections: what a missing file reads as.
    IniFile() = default;

    static IniFile parse(std::string_view bytes);

    // A missing or unreadable file, or a path that is not a regular file, reads as empty; it is
    // never waited on. Unless it is just missing, diagnostics are told why.
    static IniFile load(const std::string& path, std::ostream& diagnostics = std::cout);

    // The section names in file order, as they fit into a buffer of bufferSize bytes that holds
    // each name with its NUL and one closing NUL: names beyond it are left out and the name that
    // does not fit whole is cut short. Sections with an empty name are never listed.
    std::vector<std::string> sectionNames(std::size_t bufferSize = kSectionNamesBufferSize) const;

    // The value of key in section, cut to bufferSize - 1 characters; "" when either is missing.
    std::string value(std::string_view section, std::string_view key,
                      std::size_t bufferSize = kValueBufferSize) const;

private:
    struct Section {
        std::string name;
        std::map<std::string, std::string> values; // by lower-cased key
    };

    Section& sectionNamed(std::string_view name);

    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_sectionIndex; // by lower-cased name
};

// A value read as a decimal integer the way atoi does: leading blanks skipped, an optional sign,
// then digits up to the first non-digit; no digits give 0. Values beyond the int range saturate.
int decimalValue(std::string_view text);

} // namespace falbrix
