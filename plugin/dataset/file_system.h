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

} // namespace falbrix
