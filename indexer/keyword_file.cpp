/*
 * Parses the text of a keyword file into a tree of keywords, noting a fault and going on where a
 * line or page cannot be used. parseKeywordFile cuts the text into lines, hands directives to
 * readDirective and page lists to readPages, and derives the nesting from indentation alone, with
 * a stack of the keywords still open. checkPages runs last, because whether a keyword leads to a
 * page is known only once the lines below it are read.
 */
#include "indexer/keyword_file.h"

#include "common/text/characters.h"
#include "common/text/codepage.h"

#include <algorithm>

namespace falbrix {
namespace {

constexpr int kTabWidth = 4;

// The result is a view into text, not a copy. Blank text returns early, since substr would throw
// for a begin of npos.
std::string_view trimmed(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// A tab adds four wherever it stands, without tab stops: a blank and then a tab give 5.
int indentation(std::string_view line) {
    int width = 0;
    for (const char c : line) {
        if (c == ' ') {
            ++width;
        } else if (c == '\t') {
            width += kTabWidth;
        } else {
            break;
        }
    }
    return width;
}

// Reads "4, 12 30" into pages; a piece that is no page of the document is a fault.
std::vector<uint16_t> readPages(std::string_view text, int pageCount, int line,
                                std::vector<KeywordFault>& faults) {
    std::vector<uint16_t> pages;
    size_t position = 0;
    while (position < text.size()) {
        const size_t begin = text.find_first_not_of(", \t", position);
        if (begin == std::string_view::npos) {
            break;
        }
        const size_t end = std::min(text.find_first_of(", \t", begin), text.size());
        const std::string_view piece = text.substr(begin, end - begin);
        position = end;
        // The limit of five digits keeps std::stoi from overflowing. A longer piece, a sign or a
        // letter gives page 0, which the range check below refuses.
        const bool digits =
            piece.size() <= 5 &&
            std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
        const int page = digits ? std::stoi(std::string(piece)) : 0;
        if (page < 1 || page > pageCount) {
            faults.push_back({line, "\"" + std::string(piece) +
                                        "\" is not a page of the document (1 to " +
                                        std::to_string(pageCount) + ")"});
            continue;
        }
        pages.push_back(static_cast<uint16_t>(page));
    }
    // Sorted first, since std::unique drops only neighbouring repeats: "12, 4, 12" becomes 4, 12.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

void readDirective(std::string_view line, int number, KeywordList& list,
                   std::vector<KeywordFault>& faults) {
    // Without a blank, find gives npos, which min turns into the line's length; the argument is
    // then empty, where substr alone would throw.
    const std::string_view argument = trimmed(line.substr(std::min(line.size(), line.find(' '))));
    const std::string_view name = line.substr(0, line.find(' '));
    if (equalsIgnoringCase(name, "@headings") && equalsIgnoringCase(argument, "de")) {
        list.language = HeadingLanguage::German;
    } else if (equalsIgnoringCase(name, "@headings") && equalsIgnoringCase(argument, "en")) {
        list.language = HeadingLanguage::English;
    } else {
        faults.push_back({number, "unknown directive \"" + std::string(line) +
                                      "\" (known: @headings de, @headings en)"});
    }
}

// Keywords without a page of their own need one below them.
void checkPages(const std::vector<Keyword>& keywords, std::vector<KeywordFault>& faults) {
    // A keyword with children is not reported itself; the fault goes to the childless ones below
    // it. A keyword whose pages were all refused by readPages gets this fault as well.
    for (const Keyword& keyword : keywords) {
        if (keyword.pages.empty() && keyword.children.empty()) {
            faults.push_back({keyword.line, "the keyword has no page"});
        }
        checkPages(keyword.children, faults);
    }
}

} // namespace

KeywordList parseKeywordFile(std::string_view text, int pageCount,
                             std::vector<KeywordFault>& faults) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    KeywordList list;
    struct Open {
        int indentation;
        std::vector<Keyword>* children;
    };
    // The pointers stay valid because a list of siblings grows only after the open keywords in it
    // were popped, so no open keyword is moved when the vector reallocates.
    std::vector<Open> open; // the keywords a deeper line would nest under
    int number = 0;
    while (!text.empty()) {
        // A line ends at CR LF, LF or CR alone, as the settings files' lines do.
        const size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        // CR LF is tested before a lone CR, or it would count as two lines and shift the numbers
        // in the faults.
        const size_t next = end == std::string_view::npos       ? text.size()
                            : text.compare(end, 2, "\r\n") == 0 ? end + 2
                                                                : end + 1;
        text.remove_prefix(next);
        ++number;
        const std::string_view content = trimmed(line);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        if (content.front() == '@') {
            readDirective(content, number, list, faults);
            continue;
        }
        const size_t equals = content.rfind('=');
        const std::string_view keywordText =
            trimmed(equals == std::string_view::npos ? content : content.substr(0, equals));
        if (keywordText.empty()) {
            faults.push_back({number, "a line without a keyword"});
            continue;
        }
        const int indent = indentation(line);
        // Closes each keyword that is not a parent of this line. After indentations 0 and 4,
        // another 4 makes a sibling of the second, and a 2 nests under the first.
        while (!open.empty() && open.back().indentation >= indent) {
            open.pop_back();
        }
        // The stack now holds just the line's ancestors. A refused line is not pushed, so lines
        // indented deeper below it are refused too.
        if (static_cast<int>(open.size()) >= kMaxKeywordDepth) {
            faults.push_back(
                {number, "keywords nest at most " + std::to_string(kMaxKeywordDepth) + " deep"});
            continue;
        }
        Keyword keyword;
        keyword.text = utf8ToCp1252(keywordText);
        keyword.line = number;
        if (equals != std::string_view::npos) {
            keyword.pages = readPages(content.substr(equals + 1), pageCount, number, faults);
        }
        std::vector<Keyword>& siblings = open.empty() ? list.keywords : *open.back().children;
        siblings.push_back(std::move(keyword));
        open.push_back({indent, &siblings.back().children});
    }
    checkPages(list.keywords, faults);
    return list;
}

} // namespace falbrix
