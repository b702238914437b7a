// Sets one value in an INI file and leaves every other byte as it was: the collection list
// that falbrix-index adds its collection to. Lines are read by the same rules as IniFile's.
#pragma once

#include <string>
#include <string_view>

namespace falbrix {

// The file's bytes with key set to value in section: the first line of the section that holds
// the key is rewritten; a section without the key gets it right below its first header; a
// missing section is appended. New lines end like the file's first line (CR LF, LF or CR). A value
// that the reader would change (blanks around it, enclosing quotes) is quoted. Throws
// std::invalid_argument for a section or key the reader could not give back (empty, with line
// breaks or NUL bytes, with blanks around it, a key holding "=" or beginning with ";", "#" or
// "[").
std::string withIniValue(std::string_view bytes, std::string_view section, std::string_view key,
                         std::string_view value);

// Reads the file at path (a missing file is empty), sets the value and writes the file under
// a temporary name that is then renamed over it. Throws std::runtime_error when it cannot.
void setIniValue(const std::string& path, std::string_view section, std::string_view key,
                 std::string_view value);

} // namespace falbrix
