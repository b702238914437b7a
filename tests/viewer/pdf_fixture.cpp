/*
 * Draws a described document into a PDF file with cairo. For each page writePdf() sets the size,
 * then either draws the lines as text, tagged where they are links or link targets, or has them
 * painted as a picture. The outline is added after the last page, and only then is the surface
 * finished and its status read. A link and its target are joined by name alone: both sides build
 * the name from the same page and line numbers, so a link may point forward to a page still to be
 * drawn.
 */
#include "tests/viewer/pdf_fixture.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>

namespace falbrix::testing {

namespace {

// Titles count from 1 and page indexes from 0, so the entry for page 0 reads "Page 1".
std::vector<FixtureOutlineEntry> onePerPage(size_t pages) {
    std::vector<FixtureOutlineEntry> entries;
    for (size_t page = 0; page < pages; ++page) {
        entries.push_back({"Page " + std::to_string(page + 1), page, 0});
    }
    return entries;
}

std::string destinationName(size_t page, size_t line) {
    return "p" + std::to_string(page) + "l" + std::to_string(line);
}

// Links inside the document go to named destinations: the cairo of Debian 12 drops a link to a
// page it has not written yet.
std::string linkAttributes(const FixtureDocument& document, size_t page, size_t line) {
    // The first link listed for a line wins, and a uri takes precedence over a target. A line
    // without a link gives an empty string, which showText() draws untagged. The values go between
    // single quotes as they are, so a uri must not contain one.
    for (const FixtureLink& link : document.links) {
        if (link.page == page && link.line == line) {
            return link.uri.empty()
                       ? "dest='" + destinationName(link.targetPage, link.targetLine) + "'"
                       : "uri='" + link.uri + "'";
        }
    }
    return {};
}

bool isLinkTarget(const FixtureDocument& document, size_t page, size_t line) {
    // Links with a uri are left out: their target fields stay at the default 0 and would otherwise
    // make the first line of the first page a target.
    return std::any_of(document.links.begin(), document.links.end(), [&](const FixtureLink& link) {
        return link.uri.empty() && link.targetPage == page && link.targetLine == line;
    });
}

// Draws the line inside a tag of that name, unless the attributes are empty.
void showText(cairo_t* cr, const std::string& text, const char* tag,
              const std::string& attributes) {
    if (!attributes.empty()) {
        cairo_tag_begin(cr, tag, attributes.c_str());
    }
    cairo_show_text(cr, text.c_str());
    if (!attributes.empty()) {
        cairo_tag_end(cr, tag);
    }
}

void addOutline(cairo_surface_t* surface, const std::vector<FixtureOutlineEntry>& entries) {
    // The entry last added at each level is the parent of the next deeper one.
    std::vector<int> parents{CAIRO_PDF_OUTLINE_ROOT};
    for (const FixtureOutlineEntry& entry : entries) {
        // Cuts the list back to the entry's level, so its last element is the parent. After levels
        // 0 and 1 it holds root, a, b; another level 0 entry cuts it to the root. A skipped level
        // is filled with the deepest parent so far: level 2 straight after a goes under a.
        // Negative levels count as 0.
        parents.resize(static_cast<size_t>(std::max(entry.level, 0)) + 1, parents.back());
        // Cairo counts the pages in link attributes from 1.
        const std::string target = "page=" + std::to_string(entry.page + 1);
        const int id = cairo_pdf_surface_add_outline(surface, parents.back(), entry.title.c_str(),
                                                     target.c_str(), CAIRO_PDF_OUTLINE_FLAG_OPEN);
        parents.push_back(id);
    }
}

// The page's lines drawn into a picture of twice the page's resolution, painted over the page.
void paintScannedPage(cairo_t* cr, const FixtureDocument& document, const PageSize& size,
                      const std::vector<std::string>& lines) {
    constexpr double kScale = 2.0;
    cairo_surface_t* picture =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(size.width * kScale),
                                   static_cast<int>(size.height * kScale));
    cairo_t* scanner = cairo_create(picture);
    // A new image surface starts out as zeros, which is black in this format, so the white paper
    // has to be painted first.
    cairo_set_source_rgb(scanner, 1, 1, 1);
    cairo_paint(scanner);
    cairo_set_source_rgb(scanner, 0, 0, 0);
    // From here on the font size and positions are in page points, as for a text page, while a 420
    // by 595 page fills 840 by 1190 pixels.
    cairo_scale(scanner, kScale, kScale);
    cairo_select_font_face(scanner, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(scanner, document.fontSize);
    for (size_t line = 0; line < lines.size(); ++line) {
        cairo_move_to(scanner, kFixtureLeft, kFixtureTop + document.lineHeight * line);
        cairo_show_text(scanner, lines[line].c_str());
    }
    cairo_destroy(scanner);
    // The context is shared by all pages, so the scale that brings 840 pixels back to 420 points
    // must be undone after painting.
    cairo_save(cr);
    cairo_scale(cr, 1 / kScale, 1 / kScale);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(picture);
}

} // namespace

bool writePdf(const std::string& path, const FixtureDocument& document) {
    cairo_surface_t* surface =
        cairo_pdf_surface_create(path.c_str(), document.pageSize.width, document.pageSize.height);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, document.fontSize);
    for (size_t page = 0; page < document.pages.size(); ++page) {
        const auto own = document.sizes.find(page);
        const PageSize size = own != document.sizes.end() ? own->second : document.pageSize;
        // Cairo wants the size before anything is drawn on the page. It is set for every page,
        // since a page's own size would otherwise carry over to the next.
        cairo_pdf_surface_set_size(surface, size.width, size.height);
        const std::vector<std::string>& lines = document.pages[page];
        if (document.scanned) {
            paintScannedPage(cr, document, size, lines);
        }
        for (size_t line = 0; !document.scanned && line < lines.size(); ++line) {
            const double baseline = kFixtureTop + document.lineHeight * line;
            if (isLinkTarget(document, page, line)) {
                cairo_move_to(cr, kFixtureLeft, baseline);
                showText(cr, lines[line], CAIRO_TAG_DEST,
                         "name='" + destinationName(page, line) + "'");
            }
            // Showing text moves the current point to its end, so a line that was just drawn as a
            // target needs its start set again.
            cairo_move_to(cr, kFixtureLeft, baseline);
            showText(cr, lines[line], CAIRO_TAG_LINK, linkAttributes(document, page, line));
        }
        cairo_show_page(cr);
    }
    addOutline(surface, document.outline ? *document.outline : onePerPage(document.pages.size()));
    cairo_destroy(cr);
    // Finishing writes out the rest of the file, so only the status after it covers the whole
    // writing. A path that could not be opened also shows up here, as cairo keeps the first error
    // and ignores later drawing.
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

bool writePdf(const std::string& path, const std::vector<std::vector<std::string>>& pages,
              const std::map<size_t, PageSize>& sizes) {
    return writePdf(path, FixtureDocument{pages, sizes, {}, std::nullopt});
}

} // namespace falbrix::testing
