// The page cache of the benchmark's own files: cold runs drop them from it first, so only the
// files of the side being timed are read again, never the whole machine's cache.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace falbrix::bench {

// The regular files among paths, and those below the folders among them.
std::vector<std::string> filesOf(const std::vector<std::string>& paths);

// Drops the files' pages from the page cache (they are never written, so nothing is lost).
// Throws std::runtime_error when a file cannot be opened.
void evictFromPageCache(const std::vector<std::string>& files);

// How many bytes of the files the page cache holds.
uint64_t residentBytes(const std::vector<std::string>& files);

} // namespace falbrix::bench
