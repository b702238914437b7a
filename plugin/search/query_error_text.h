// What each code of a rejected query means: the language text that says it.
#pragma once

namespace falbrix {

// The language text explaining the code (the texts from 86 on); every code below 0 has one.
int queryErrorTextNumber(int code);

} // namespace falbrix
