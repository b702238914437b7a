// Texts folded for finding, the way the navigator's search folds queries and page words: lower
// case, accents folded, "ä" "ö" "ü" "ß" spelled "ae" "oe" "ue" "ss". Characters the navigator's
// code page lacks are only lower-cased, so a Greek or Cyrillic word is found as well.
#pragma once

#include "viewer/pdf/pdf_document.h"

#include <QString>

#include <vector>

namespace falbrix::view {

// One character of a page: its word and its letter in the word's text.
struct LetterPosition {
    int word = 0;
    int letter = 0;
    bool operator<(const LetterPosition& other) const {
        return word < other.word || (word == other.word && letter < other.letter);
    }
    bool operator==(const LetterPosition& other) const {
        return word == other.word && letter == other.letter;
    }
};

// A page's words joined as they read (a blank where a word is followed by a space or ends its
// line), folded; each character of the text traced back to the letter it came from. A blank
// between words traces back to the word before it, letter -1.
struct FoldedPageText {
    QString text;
    std::vector<LetterPosition> origins;
};

FoldedPageText foldPageText(const std::vector<pdf::PdfWord>& words);

// A text typed to be found, folded the same way; runs of white space become one blank and the
// ends are trimmed.
QString foldFindText(const QString& text);

} // namespace falbrix::view
