/*
 * Turns the blocks of a source into pages of positioned lines and an outline, then draws both into
 * a PDF with cairo. Layout and drawing are separate passes: Typesetter measures words and fixes
 * each position, and writePdf only replays them. Both passes choose fonts through selectFont, so
 * text is drawn in the face and size it was measured in. Positions are in points from the top left
 * corner, and page numbers start at 1.
 */
#include "demo/generator/pdf_maker.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace falbrix::demo {
namespace {

constexpr double kPageWidth = 420; // A5 in points
constexpr double kPageHeight = 595;
constexpr double kMargin = 54;
// 595 - 64 = 531. The footer's baseline at 563 lies below it, so text lines and page numbers do
// not share a baseline.
constexpr double kBottom = kPageHeight - 64; // the last baseline of the text area
constexpr double kFooterBaseline = kPageHeight - 32;
constexpr const char* kFontFamily = "DejaVu Sans";

struct StyleMetrics {
    double size;
    bool bold;
    double leading;     // baseline to baseline
    double spaceBefore; // above the block, except at the top of a page
};

StyleMetrics metricsOf(TextStyle style) {
    switch (style) {
    case TextStyle::Title:
        return {20, true, 26, 0};
    case TextStyle::Heading1:
        return {16, true, 21, 18};
    case TextStyle::Heading2:
        return {13, true, 17, 12};
    case TextStyle::Heading3:
        return {11, true, 15, 9};
    case TextStyle::Body:
        return {10.5, false, 14, 6};
    case TextStyle::Footer:
        return {9, false, 12, 0};
    }
    return {10.5, false, 14, 6};
}

TextStyle headingStyle(int level) {
    return level == 1 ? TextStyle::Heading1
                      : (level == 2 ? TextStyle::Heading2 : TextStyle::Heading3);
}

void selectFont(cairo_t* cr, TextStyle style) {
    const StyleMetrics metrics = metricsOf(style);
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           metrics.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, metrics.size);
}

// Lets unique_ptr release cairo objects, so an exception during layout or drawing leaks neither a
// context nor a surface.
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoContext = std::unique_ptr<cairo_t, CairoDeleter>;
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoDeleter>;

// Fills pages line by line; measures with a cairo context of its own.
class Typesetter {
public:
    Typesetter()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
          m_cr(cairo_create(m_surface.get())) {
        // There is at least one page from the start, because pageIsEmpty and placeLine use
        // pages.back() unchecked.
        m_document.pages.emplace_back();
    }

    // Must come before other content: the line count taken at the end is how addHeading recognises
    // a page that holds only the title.
    void setTitle(const std::string& title) {
        m_document.title = title;
        if (!title.empty()) {
            addText(title, TextStyle::Title);
        }
        m_titleLines = m_document.pages.back().size();
    }

    void addHeading(int level, const std::string& text) {
        // A heading that skips a level nests one level below the heading before it.
        level = std::min(level, m_lastLevel + 1);
        // Keeps the level after the cut. It starts at 0, so the first heading is level 1 whatever
        // its markup says, and levels never rise by more than one; writePdf relies on that.
        m_lastLevel = level;
        const TextStyle style = headingStyle(level);
        // The first part may share the title's page.
        const bool onlyTitle =
            m_document.pages.size() == 1 && m_document.pages[0].size() == m_titleLines;
        // An empty page is used as it is, so a page break followed by a level-1 heading gives one
        // new page, not two.
        if (level == 1 && !pageIsEmpty() && !onlyTitle) {
            newPage();
        }
        // Keep a heading with at least two lines of what follows.
        const StyleMetrics metrics = metricsOf(style);
        // For level 2 this is 12 + 17 + 2 * 14 = 57, so the heading moves to a new page once m_y
        // is above 531 - 57 = 474.
        const double needed =
            metrics.spaceBefore + metrics.leading + 2 * metricsOf(TextStyle::Body).leading;
        if (!pageIsEmpty() && m_y + needed > kBottom) {
            newPage();
        }
        const double top = pageIsEmpty() ? kMargin : m_y + metrics.spaceBefore;
        // Recorded before addText, which moves m_y. The room check above has already settled the
        // page on which the heading's first line lands.
        m_document.outline.push_back({text, level, currentPage(), top});
        addText(text, style);
    }

    void addParagraph(const std::string& text) { addText(text, TextStyle::Body); }

    void breakPage() {
        // Repeated breaks leave no blank pages between them.
        if (!pageIsEmpty()) {
            newPage();
        }
    }

    LaidOutDocument finish() {
        // Drops the empty page that a closing page break leaves behind, but keeps the only page of
        // an empty document.
        if (pageIsEmpty() && m_document.pages.size() > 1) {
            m_document.pages.pop_back();
        }
        // Footers come last because the total of pages is settled only now, and because a footer
        // placed earlier would make pageIsEmpty false.
        for (size_t page = 0; page < m_document.pages.size(); ++page) {
            const std::string number = std::to_string(page + 1);
            // Centres the number: a width of 12 gives x = (420 - 12) / 2 = 204.
            const double x = (kPageWidth - width(number, TextStyle::Footer)) / 2;
            m_document.pages[page].push_back({number, TextStyle::Footer, x, kFooterBaseline});
        }
        // Moves the document out, so the typesetter must not be used after this call.
        return std::move(m_document);
    }

private:
    bool pageIsEmpty() const { return m_document.pages.back().empty(); }
    int currentPage() const { return static_cast<int>(m_document.pages.size()); }

    void newPage() {
        m_document.pages.emplace_back();
        m_y = kMargin;
    }

    double width(const std::string& text, TextStyle style) {
        selectFont(m_cr.get(), style);
        cairo_text_extents_t extents;
        cairo_text_extents(m_cr.get(), text.c_str(), &extents);
        // The advance, unlike the width of the inked area, includes the space around the glyphs,
        // which is what sets where following text would start.
        return extents.x_advance;
    }

    // Breaks the text into lines at blanks; a word wider than the line stands alone.
    void addText(const std::string& text, TextStyle style) {
        const StyleMetrics metrics = metricsOf(style);
        const double lineWidth = kPageWidth - 2 * kMargin;
        if (!pageIsEmpty()) {
            // If this pushes the first line past the bottom, placeLine turns the page and newPage
            // resets m_y, so the space does not reappear at the top.
            m_y += metrics.spaceBefore;
        }
        std::string line;
        size_t position = 0;
        while (position < text.size()) {
            // find gives npos after the last blank; the minimum turns that into the end of the
            // text.
            const size_t end = std::min(text.find(' ', position), text.size());
            const std::string word = text.substr(position, end - position);
            position = end + 1;
            // Runs of blanks give empty words, and skipping them leaves one blank between words.
            if (word.empty()) {
                continue;
            }
            const std::string candidate = line.empty() ? word : line + " " + word;
            // The usable width is 420 - 2 * 54 = 312. Without the test for an empty line, a word
            // wider than that would first place a line with nothing on it.
            if (!line.empty() && width(candidate, style) > lineWidth) {
                placeLine(line, style);
                line = word;
            } else {
                line = candidate;
            }
        }
        if (!line.empty()) {
            placeLine(line, style);
        }
    }

    void placeLine(const std::string& line, TextStyle style) {
        const StyleMetrics metrics = metricsOf(style);
        // m_y is the baseline of the last line, or the top margin on a fresh page. Body lines
        // start at 54 + 14 = 68, and the 34th sits at 530; a 35th would pass 531 and opens a new
        // page.
        if (m_y + metrics.leading > kBottom) {
            newPage();
        }
        m_y += metrics.leading;
        m_document.pages.back().push_back({line, style, kMargin, m_y});
    }

    // Declared before the context because members are built in this order, and the context is
    // created from the surface.
    CairoSurface m_surface;
    CairoContext m_cr;
    LaidOutDocument m_document;
    double m_y = kMargin;
    int m_lastLevel = 0;
    size_t m_titleLines = 0;
};

} // namespace

LaidOutDocument layOutDocument(const DocumentSource& source) {
    Typesetter typesetter;
    typesetter.setTitle(source.title);
    for (const SourceBlock& block : source.blocks) {
        switch (block.kind) {
        case SourceBlock::Kind::Heading:
            typesetter.addHeading(block.level, block.text);
            break;
        case SourceBlock::Kind::Paragraph:
            typesetter.addParagraph(block.text);
            break;
        case SourceBlock::Kind::PageBreak:
            typesetter.breakPage();
            break;
        }
    }
    return typesetter.finish();
}

void writePdf(const LaidOutDocument& document, const std::string& path) {
    const CairoSurface surface(cairo_pdf_surface_create(path.c_str(), kPageWidth, kPageHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create " + path);
    }
    if (!document.title.empty()) {
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                       document.title.c_str());
    }
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "falbrix-make-pdf");

    // Each entry goes below the last entry one level up.
    std::vector<int> parents = {CAIRO_PDF_OUTLINE_ROOT};
    for (const OutlineMark& mark : document.outline) {
        const std::string destination = "page=" + std::to_string(mark.page) + " pos=[" +
                                        std::to_string(kMargin) + " " + std::to_string(mark.top) +
                                        "]";
        // parents[0] is the root and parents[n] the last entry of level n. Levels 1, 2, 2: the
        // third entry cuts the list to the root and the level-1 entry, which becomes its parent.
        // Levels must start at 1 and rise by at most one, or the resize would pad the list with
        // zeros.
        parents.resize(static_cast<size_t>(mark.level));
        parents.push_back(cairo_pdf_surface_add_outline(surface.get(), parents.back(),
                                                        mark.title.c_str(), destination.c_str(),
                                                        CAIRO_PDF_OUTLINE_FLAG_OPEN));
    }

    const CairoContext cr(cairo_create(surface.get()));
    for (const std::vector<PlacedLine>& page : document.pages) {
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        for (const PlacedLine& line : page) {
            selectFont(cr.get(), line.style);
            cairo_move_to(cr.get(), line.x, line.baseline);
            cairo_show_text(cr.get(), line.text.c_str());
        }
        // Emits the page and starts a blank one for the next round.
        cairo_show_page(cr.get());
    }
    // A context in error (text that is no UTF-8, say) draws nothing from then on.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot draw " + path + ": " +
                                 cairo_status_to_string(cairo_status(cr.get())));
    }
    // Finishing writes out the rest of the file, so write errors can first show here; the status
    // has to be read after it.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path + ": " +
                                 cairo_status_to_string(cairo_surface_status(surface.get())));
    }
}

} // namespace falbrix::demo
