// The text of a generated PDF document: a title and a sequence of headings, paragraphs and
// page breaks, read from a small plain-text markup.
//
// Markup (UTF-8): a first line "Title: ..." gives the title; "# ", "## " and "### " open
// headings of levels 1 to 3 (a level-1 heading starts a new page, unless only the title is on
// the page before it); a line "\page" breaks the
// page; other lines are paragraph text, consecutive lines joined, blank lines between
// paragraphs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace falbrix::demo {

struct SourceBlock {
    enum class Kind { Heading, Paragraph, PageBreak };
    Kind kind;
    int level = 0; // headings: 1 to 3
    std::string text;
};

struct DocumentSource {
    std::string title;
    std::vector<SourceBlock> blocks;
};

// Throws std::invalid_argument naming the line for a heading without text.
DocumentSource parseDocumentSource(std::string_view markup);

} // namespace falbrix::demo
