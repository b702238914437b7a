// The keyword file that may sit next to a PDF file ("name.keywords" beside "name.pdf"): the
// document's keyword register as the author writes it.
//
//   # lines starting with "#" are comments; blank lines are ignored
//   @headings de            group words "Zahlen"/"Zeichen" (default: en, "Numbers"/"Characters")
//   Apfel = 4, 12           a keyword and the pages it stands on
//       Ernte = 31          indented deeper: a sub-keyword of the line above
//   Obst                    no pages of its own: it takes its first sub-keyword's page
//       Birne = 7
//
// The text is UTF-8, its lines ending at CR LF, LF or CR alone; pages are 1-based, separated by
// commas or blanks; the last "=" of a line separates the keyword from its pages. A tab indents
// as far as four blanks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

struct Keyword {
    std::string text;            // Windows-1252
    std::vector<uint16_t> pages; // ascending, without repeats
    std::vector<Keyword> children;
    int line = 0;
};

enum class HeadingLanguage { English, German };

struct KeywordList {
    HeadingLanguage language = HeadingLanguage::English;
    std::vector<Keyword> keywords;
};

struct KeywordFault {
    int line;
    std::string message;
};

// Keywords nest at most this deep: the register reads ten levels of a chain, the first three
// being the title, the page entries and the headings, and a page beyond a keyword's first
// takes one level more.
inline constexpr int kMaxKeywordDepth = 6;

// Reads a keyword file of a document of pageCount pages. A faulty line is left out and
// described in faults; the rest is kept.
KeywordList parseKeywordFile(std::string_view text, int pageCount,
                             std::vector<KeywordFault>& faults);

} // namespace falbrix
