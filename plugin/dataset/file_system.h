// The few file system helpers every part of Falbrix shares.
#pragma once

#include <string>
#include <string_view>

namespace falbrix {

// Paths are Windows-1252 text formed with mixed separators ("C:\coll\data/data.idx"); the
// file system wants UTF-8 names and "/".
std::string nativePath(std::string_view path);

// A file exists when it opens for reading; a folder does not count.
bool fileExists(std::string_view path);

// Whether a path that a data set gives relative to its collection folder stays inside it: not
// absolute (no leading separator, no drive letter) and without a ".." step. Both separators
// count, as collections are prepared on Windows too.
bool staysInsideFolder(std::string_view relativePath);

} // namespace falbrix
