/*
 * Reads the markup in one pass, line by line, and appends blocks in source order. Text lines
 * gather in a pending paragraph, which is closed by a blank line, a page break, a heading or the
 * end of the input. Lines are trimmed before they are classified, so indentation and the "\r" of
 * Windows line ends have no effect.
 */
#include "demo/generator/document_source.h"

#include <stdexcept>

namespace falbrix::demo {
namespace {

std::string_view trimmed(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) {
        return {};
    }
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// The heading level of a line ("# " to "### "), or 0.
int headingLevel(std::string_view line) {
    int level = 0;
    while (level < static_cast<int>(line.size()) && line[static_cast<size_t>(level)] == '#') {
        ++level;
    }
    // Without the blank, or with more than three signs, the line counts as paragraph text: "#tag"
    // and "#### x" both give 0.
    const bool spaced =
        static_cast<size_t>(level) < line.size() && line[static_cast<size_t>(level)] == ' ';
    return level >= 1 && level <= 3 && spaced ? level : 0;
}

} // namespace

DocumentSource parseDocumentSource(std::string_view markup) {
    constexpr std::string_view kTitlePrefix = "Title:";
    DocumentSource source;
    std::string paragraph;
    const auto endParagraph = [&] {
        if (!paragraph.empty()) {
            source.blocks.push_back({SourceBlock::Kind::Paragraph, 0, std::move(paragraph)});
            // A moved-from string has an unspecified value, so it is cleared before the next
            // paragraph gathers in it.
            paragraph.clear();
        }
    };
    size_t lineNumber = 0;
    while (!markup.empty()) {
        const size_t end = markup.find('\n');
        const std::string_view line = trimmed(markup.substr(0, end));
        // The last line may lack its "\n"; the emptied view then ends the loop.
        markup = end == std::string_view::npos ? std::string_view() : markup.substr(end + 1);
        ++lineNumber;
        // Only the first line can set the title; a later "Title:" line is ordinary paragraph text.
        if (lineNumber == 1 && line.substr(0, kTitlePrefix.size()) == kTitlePrefix) {
            source.title = std::string(trimmed(line.substr(kTitlePrefix.size())));
        } else if (line.empty()) {
            endParagraph();
        } else if (line == "\\page") {
            endParagraph();
            source.blocks.push_back({SourceBlock::Kind::PageBreak, 0, {}});
        } else if (const int level = headingLevel(line); level > 0) {
            endParagraph();
            const std::string_view text = trimmed(line.substr(static_cast<size_t>(level)));
            if (text.empty()) {
                throw std::invalid_argument("line " + std::to_string(lineNumber) +
                                            ": a heading without text");
            }
            source.blocks.push_back({SourceBlock::Kind::Heading, level, std::string(text)});
        } else {
            // Joins lines with one blank, so "a" and "b" on consecutive lines give "a b".
            if (!paragraph.empty()) {
                paragraph += ' ';
            }
            paragraph += line;
        }
    }
    // The input may end without a blank line after its last paragraph.
    endParagraph();
    return source;
}

} // namespace falbrix::demo
