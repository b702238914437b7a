/*
 * Converts the words of a PDF page, in their given order, into the form plug-ins read, turning
 * each word's flags into attribute bits that can be set together and copying its box.
 */
#include "viewer/host/host_words.h"

#include "common/text_qt/qt_codepage.h"
#include "sdk/falbrix_viewer_sdk.h"

namespace falbrix::host {

std::vector<HostWord> toHostWords(const std::vector<pdf::PdfWord>& words) {
    std::vector<HostWord> result;
    result.reserve(words.size());
    for (const pdf::PdfWord& word : words) {
        uint16_t attributes = 0;
        if (word.followedBySpace) {
            attributes |= FALBRIX_WORD_FOLLOWED_BY_SPACE;
        }
        if (word.lastOnLine) {
            attributes |= FALBRIX_WORD_LAST_ON_LINE;
        }
        result.push_back({qStringToCp1252(word.text), attributes, word.box});
    }
    return result;
}

} // namespace falbrix::host
