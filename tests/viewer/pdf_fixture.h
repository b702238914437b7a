// Writes PDF files with known text for the viewer's tests and benchmarks.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace falbrix::testing {

struct PageSize {
    double width;
    double height;
};
// In points; the size of every page that has none of its own.
inline constexpr PageSize kFixturePageSize{420.0, 595.0};

// Each page holds its lines (UTF-8) from the top; the outline has one entry per page
// ("Page 1", ...). `sizes` gives pages (from 0) a size of their own. Returns false when the file
// cannot be written.
bool writePdf(const std::string& path, const std::vector<std::vector<std::string>>& pages,
              const std::map<size_t, PageSize>& sizes = {});

// Where line `line` (from 0) of a page starts, in points from the top left, and its font size.
inline constexpr double kFixtureLeft = 72.0;
inline constexpr double kFixtureTop = 90.0;
inline constexpr double kFixtureLineHeight = 28.0;
inline constexpr double kFixtureFontSize = 16.0;

} // namespace falbrix::testing
