// Writes PDF files with known text for the viewer's tests and benchmarks.
#pragma once

#include <string>
#include <vector>

namespace falbrix::testing {

// Each page holds its lines (UTF-8) from the top; the outline has one entry per page
// ("Page 1", ...). Returns false when the file cannot be written.
bool writePdf(const std::string& path, const std::vector<std::vector<std::string>>& pages);

// Where line `line` (from 0) of a page starts, in points from the top left, and its font size.
inline constexpr double kFixtureLeft = 72.0;
inline constexpr double kFixtureTop = 90.0;
inline constexpr double kFixtureLineHeight = 28.0;
inline constexpr double kFixtureFontSize = 16.0;

} // namespace falbrix::testing
