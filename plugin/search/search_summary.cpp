/*
 * Builds the status line in layers: each count goes into its singular or plural text, the two
 * phrases into the summary, and the hints are appended behind it. All filling runs through one
 * left-to-right pass that copies inserted values untouched, so a query word containing "%1"
 * appears as typed.
 */
#include "plugin/search/search_summary.h"

#include <string_view>

namespace falbrix {
namespace {

// Each "%n" of the text replaced once by its value; the values are not searched again.
std::string substitute(std::string_view text, std::string_view first, std::string_view second) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        // A "%" at the end or before any other character is copied as it stands, so "100%" stays
        // "100%".
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            result += text[i + 1] == '1' ? first : second;
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string counted(int count, const std::string& one, const std::string& many) {
    // Only 1 takes the singular, so 0 reads "0 Seiten".
    return substitute(count == 1 ? one : many, std::to_string(count), {});
}

} // namespace

std::string searchSummary(const SummaryTexts& texts, int documents, int pages) {
    if (documents == 0 && pages == 0)
        return texts.nothing;
    return substitute(texts.found, counted(documents, texts.document, texts.documents),
                      counted(pages, texts.page, texts.pages));
}

std::string statusLine(const StatusLineTexts& texts, int documents, int pages,
                       const SearchHints& hints) {
    std::string line = searchSummary(texts.summary, documents, pages);
    const auto add = [&line](const std::string& hint) {
        // With an empty summary text the first hint starts the line without a leading ". ".
        if (!hint.empty())
            line += (line.empty() ? "" : ". ") + hint;
    };
    if (!hints.shortWords.empty()) {
        std::string words;
        std::string signedWords;
        for (const std::string& word : hints.shortWords) {
            words += (words.empty() ? "" : ", ") + word;
            // The words "ab" and "cd" give "ab, cd" for %1 and "+ab +cd" for %2.
            signedWords += (signedWords.empty() ? "+" : " +") + word;
        }
        const HintTexts& hint = texts.hints;
        add(substitute(hints.shortWords.size() == 1 ? hint.shortWord : hint.shortWords, words,
                       signedWords));
    }
    if (!hints.bracketed.empty())
        add(substitute(texts.hints.bracketed, hints.bracketed, hints.unbracketed));
    return line;
}

} // namespace falbrix
