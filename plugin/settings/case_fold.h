// Letter case of Windows-1252 text, for the names that are matched without regard to case:
// INI section and key names, file names in the settings folder, language codes.
#pragma once

#include <string>
#include <string_view>

namespace falbrix {

// The small letter of a Windows-1252 byte: A-Z, the accented capitals 0xC0-0xDE (not the
// multiplication sign 0xD7) and the capitals 0x8A, 0x8C, 0x8E, 0x9F. Other bytes are unchanged.
char lowerCp1252(char byte);

std::string toLowerCp1252(std::string_view text);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

} // namespace falbrix
