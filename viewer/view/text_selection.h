// Stretches of one page's text, as the mouse selects them and a find match covers them.
#pragma once

#include "viewer/pdf/pdf_document.h"
#include "viewer/view/text_folding.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace falbrix::view {

// From one letter to another in reading order, both included.
struct TextSpan {
    LetterPosition first;
    LetterPosition last;
};

// The letter nearest `point` (points from the page's top left) the way a reader points at text:
// on the line the point lies in, else in the nearest word. Nothing on a page without words.
std::optional<LetterPosition> letterNear(const std::vector<pdf::PdfWord>& words, QPointF point);

// The span between two letters, in whichever order they were pointed at.
TextSpan spanBetween(LetterPosition one, LetterPosition other);
// Every letter of the page; nothing on a page without words.
std::optional<TextSpan> wholePage(const std::vector<pdf::PdfWord>& words);
// The word the letter is in.
TextSpan wordOf(const std::vector<pdf::PdfWord>& words, LetterPosition letter);

// The span's letters in page points, one box for each word or part of a word.
std::vector<QRectF> spanBoxes(const std::vector<pdf::PdfWord>& words, const TextSpan& span);
// The same, one box for each line: a selection reads as one stretch of text, blanks included.
std::vector<QRectF> spanLineBoxes(const std::vector<pdf::PdfWord>& words, const TextSpan& span);
// The span's text: words apart by a blank where the page has one, lines by a line break.
QString spanText(const std::vector<pdf::PdfWord>& words, const TextSpan& span);

} // namespace falbrix::view
