// The language files falbrix-search was built with (lang/de.ini and lang/en.ini), carried
// inside the program, so that its status line and messages say what the navigator's say.
#pragma once

#include <string_view>

namespace falbrix {

// The bytes of the language file of code ("de" or "en"); empty for any other code.
std::string_view shippedLanguageFile(std::string_view code);

} // namespace falbrix
