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

// Whether the file a path reaches lies inside the folder, after every link of both is
// followed: a link inside a collection that leads out of it does not count as inside. True also
// when the path reaches nothing, which no reader then opens. Both are file system names.
bool reachesInsideFolder(const std::string& path, const std::string& folder);

} // namespace falbrix
