#include "indexer/index_words.h"

#include "plugin/search/page_words.h"

namespace falbrix {

std::vector<std::string> indexWords(const std::vector<FinderWord>& pageWords) {
    PageTextBuilder page;
    for (const FinderWord& word : pageWords) {
        // Where the text does not go on, a hyphen at the line end is no word broken in two.
        page.addWord(word.text, word.lastOnLine, word.followedBySpace, !word.endsItsText);
    }
    return pageTextWords(page.text());
}

std::vector<std::string> indexWords(std::string_view text) {
    PageTextBuilder page;
    page.addWord(text, true, false);
    return pageTextWords(page.text());
}

} // namespace falbrix
