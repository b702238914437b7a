#include "pdf_fixture.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace falbrix::testing {

bool writePdf(const std::string& path, const std::vector<std::vector<std::string>>& pages,
              const std::map<size_t, PageSize>& sizes) {
    cairo_surface_t* surface =
        cairo_pdf_surface_create(path.c_str(), kFixturePageSize.width, kFixturePageSize.height);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFixtureFontSize);
    for (size_t page = 0; page < pages.size(); ++page) {
        const auto own = sizes.find(page);
        const PageSize size = own != sizes.end() ? own->second : kFixturePageSize;
        cairo_pdf_surface_set_size(surface, size.width, size.height);
        const std::string title = "Page " + std::to_string(page + 1);
        const std::string target = "page=" + std::to_string(page + 1);
        cairo_pdf_surface_add_outline(surface, CAIRO_PDF_OUTLINE_ROOT, title.c_str(),
                                      target.c_str(), CAIRO_PDF_OUTLINE_FLAG_OPEN);
        for (size_t line = 0; line < pages[page].size(); ++line) {
            cairo_move_to(cr, kFixtureLeft, kFixtureTop + kFixtureLineHeight * line);
            cairo_show_text(cr, pages[page][line].c_str());
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

} // namespace falbrix::testing
