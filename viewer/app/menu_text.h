// A file name in a menu as it is written. A menu takes "&" for the mnemonic that follows, and
// bidirectional controls in a name (U+202E) would turn the rest of it, or of the entry, around:
// a name crafted so could pass for another file.
#pragma once

#include <QString>

namespace falbrix::app {

// The text with "&" doubled, each control character and each bidirectional control replaced
// by U+FFFD, and the whole isolated (U+2068 ... U+2069), so that a right-to-left name keeps to
// its own place in the entry.
QString literalMenuText(const QString& text);

} // namespace falbrix::app
