// What each code of a rejected query means: the language text that says it, and the same in
// English for the tools that have no language file.
#pragma once

#include <string_view>

namespace falbrix {

// The language text explaining the code (the texts from 86 on); every code below 0 has one.
int queryErrorTextNumber(int code);
std::string_view queryErrorEnglish(int code);

} // namespace falbrix
