// Writes PDF files with known text, links and outlines for the viewer's tests and benchmarks.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace falbrix::testing {

struct PageSize {
    double width;
    double height;
};
// In points; the size of every page that has none of its own.
inline constexpr PageSize kFixturePageSize{420.0, 595.0};

// Where line `line` (from 0) of a page starts, in points from the top left, and its font size,
// unless the document sets its lines otherwise.
inline constexpr double kFixtureLeft = 72.0;
inline constexpr double kFixtureTop = 90.0;
inline constexpr double kFixtureLineHeight = 28.0;
inline constexpr double kFixtureFontSize = 16.0;

// One outline entry: its title, the page it goes to (from 0) and its depth (0: top level).
struct FixtureOutlineEntry {
    std::string title;
    size_t page = 0;
    int level = 0;
};

// A line of a page drawn as a link: to an address outside, or else to a line of a page (both
// from 0), whose top the link's destination names.
struct FixtureLink {
    size_t page = 0;
    size_t line = 0;
    std::string uri;
    size_t targetPage = 0;
    size_t targetLine = 0;
};

struct FixtureDocument {
    // Each page holds its lines (UTF-8) from the top.
    std::vector<std::vector<std::string>> pages;
    // Pages (from 0) with a size of their own.
    std::map<size_t, PageSize> sizes;
    std::vector<FixtureLink> links;
    // Without one, the outline has one entry a page ("Page 1", ...); an empty one writes none.
    std::optional<std::vector<FixtureOutlineEntry>> outline;
    // The size of the other pages, and how the lines are set.
    PageSize pageSize = kFixturePageSize;
    double fontSize = kFixtureFontSize;
    double lineHeight = kFixtureLineHeight;
    // Each page a picture of its lines, as a scanner makes it: the file holds no text (and no
    // links).
    bool scanned = false;
};

// Returns false when the file cannot be written.
bool writePdf(const std::string& path, const FixtureDocument& document);
bool writePdf(const std::string& path, const std::vector<std::vector<std::string>>& pages,
              const std::map<size_t, PageSize>& sizes = {});

} // namespace falbrix::testing
