// One keyword file through its reader; shared by the fuzz target and the replay of its inputs
// in the ordinary tests. The first byte gives the document's page count (1 to 256), the rest is
// the file.
#pragma once

#include "indexer/keyword_file.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

// What is wrong with one keyword and those below it, or "".
inline std::string keywordProblem(const Keyword& keyword, int depth, int pageCount, int lines) {
    if (depth > kMaxKeywordDepth) {
        return "keywords nest deeper than " + std::to_string(kMaxKeywordDepth);
    }
    if (keyword.text.empty() || keyword.text.find_first_of("\r\n") != std::string::npos) {
        return "a keyword's text is empty or holds a line end";
    }
    if (keyword.line < 1 || keyword.line > lines) {
        return "a keyword names line " + std::to_string(keyword.line);
    }
    for (size_t i = 0; i < keyword.pages.size(); ++i) {
        if (keyword.pages[i] < 1 || keyword.pages[i] > pageCount ||
            (i > 0 && keyword.pages[i] <= keyword.pages[i - 1])) {
            return "a keyword's pages are out of order or beyond the document";
        }
    }
    for (const Keyword& child : keyword.children) {
        if (std::string problem = keywordProblem(child, depth + 1, pageCount, lines);
            !problem.empty()) {
            return problem;
        }
    }
    return "";
}

inline std::string checkKeywordFileInput(std::string_view bytes) {
    if (bytes.empty()) {
        return "";
    }
    const int pageCount = 1 + static_cast<unsigned char>(bytes[0]);
    const std::string_view text = bytes.substr(1);
    // Lines end at CR LF, LF or CR alone (counted here as two for CR LF, which is more than
    // the reader counts); one more for a last line without an end.
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n') +
                                       std::count(text.begin(), text.end(), '\r')) +
                      1;
    std::vector<KeywordFault> faults;
    const KeywordList list = parseKeywordFile(text, pageCount, faults);
    for (const KeywordFault& fault : faults) {
        if (fault.line < 1 || fault.line > lines || fault.message.empty()) {
            return "a fault without a line or a message";
        }
    }
    for (const Keyword& keyword : list.keywords) {
        if (std::string problem = keywordProblem(keyword, 1, pageCount, lines); !problem.empty()) {
            return problem;
        }
    }
    return "";
}

} // namespace falbrix
