/*
 * Turns points on a page into letters, and spans of letters into boxes and text. A caller gets a
 * letter for each of two points from letterNear, puts them in order with spanBetween, and passes
 * the span to spanBoxes, spanLineBoxes or spanText, which walk the words from its first to its
 * last. Nothing is kept between calls: a position is a word index and a letter index, so it has
 * meaning only with the word list it was made from.
 */
#include "viewer/view/text_selection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace falbrix::view {

namespace {

double distance(const QRectF& box, QPointF point) {
    // Zero while the point is between the two edges, otherwise the gap to the nearer one: for a
    // box from 10 to 30 and x = 35 the three values are -25, 0 and 5, so dx is 5.
    const double dx = std::max({box.left() - point.x(), 0.0, point.x() - box.right()});
    const double dy = std::max({box.top() - point.y(), 0.0, point.y() - box.bottom()});
    return std::hypot(dx, dy);
}

// The word nearest the point, counting only the horizontal distance for words of the line the
// point lies in, so that a point between two lines' words still picks its own line.
int nearestWord(const std::vector<pdf::PdfWord>& words, QPointF point) {
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    bool bestOnLine = false;
    for (int index = 0; index < static_cast<int>(words.size()); ++index) {
        const QRectF& box = words[static_cast<size_t>(index)].box;
        const bool onLine = point.y() >= box.top() && point.y() <= box.bottom();
        const double away = distance(box, point);
        // A word on the point's line replaces one that isn't, however much closer the other was;
        // between two of the same kind the smaller distance wins. A word 40 points away on the
        // line thus beats one 3 points above it. On a tie the earlier word stays.
        if ((onLine && !bestOnLine) || (onLine == bestOnLine && away < bestDistance)) {
            best = index;
            bestDistance = away;
            bestOnLine = onLine;
        }
    }
    return best;
}

// Compares x with the middle of each letter, so the choice changes halfway between two
// neighbouring middles. The loop stops at the shorter of text and boxes, as the two may differ in
// length.
int nearestLetter(const pdf::PdfWord& word, double x) {
    const int letters = static_cast<int>(word.text.size());
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int letter = 0; letter < letters && letter < static_cast<int>(word.letterBoxes.size());
         ++letter) {
        const double away =
            std::abs(word.letterBoxes[static_cast<size_t>(letter)].center().x() - x);
        if (away < bestDistance) {
            best = letter;
            bestDistance = away;
        }
    }
    // Without letter boxes only the two ends can be told apart. In a five-letter word from 100 to
    // 140, x = 125 is right of the middle at 120 and gives letter 4; x = 115 gives letter 0.
    if (word.letterBoxes.empty() && x > word.box.center().x()) {
        best = std::max(0, letters - 1);
    }
    return best;
}

// A word with empty text gives 0 rather than -1, so the index is never negative, but there is then
// no letter behind it.
int lastLetter(const pdf::PdfWord& word) {
    return std::max(0, static_cast<int>(word.text.size()) - 1);
}

// The letters of word `index` inside the span.
std::pair<int, int> lettersInSpan(const std::vector<pdf::PdfWord>& words, const TextSpan& span,
                                  int index) {
    const pdf::PdfWord& word = words[static_cast<size_t>(index)];
    const int from = index == span.first.word ? span.first.letter : 0;
    const int to = index == span.last.word ? span.last.letter : lastLetter(word);
    return {std::max(0, from), std::min(to, lastLetter(word))};
}

} // namespace

std::optional<LetterPosition> letterNear(const std::vector<pdf::PdfWord>& words, QPointF point) {
    if (words.empty()) {
        return std::nullopt;
    }
    // Above all the text is its start, below it its end, as a reader drags past either.
    const auto isAbove = [&](const pdf::PdfWord& word) { return point.y() < word.box.top(); };
    const auto isBelow = [&](const pdf::PdfWord& word) { return point.y() > word.box.bottom(); };
    if (std::all_of(words.begin(), words.end(), isAbove)) {
        return LetterPosition{0, 0};
    }
    if (std::all_of(words.begin(), words.end(), isBelow)) {
        return LetterPosition{static_cast<int>(words.size()) - 1, lastLetter(words.back())};
    }
    const int word = nearestWord(words, point);
    if (word < 0) {
        return std::nullopt;
    }
    return LetterPosition{word, nearestLetter(words[static_cast<size_t>(word)], point.x())};
}

TextSpan spanBetween(LetterPosition one, LetterPosition other) {
    // Two equal positions give a span of one letter, because both ends are included.
    return other < one ? TextSpan{other, one} : TextSpan{one, other};
}

std::optional<TextSpan> wholePage(const std::vector<pdf::PdfWord>& words) {
    if (words.empty()) {
        return std::nullopt;
    }
    const int last = static_cast<int>(words.size()) - 1;
    return TextSpan{{0, 0}, {last, lastLetter(words.back())}};
}

// letter.word must be an index into words; it isn't checked here.
TextSpan wordOf(const std::vector<pdf::PdfWord>& words, LetterPosition letter) {
    return {{letter.word, 0}, {letter.word, lastLetter(words[static_cast<size_t>(letter.word)])}};
}

std::vector<QRectF> spanBoxes(const std::vector<pdf::PdfWord>& words, const TextSpan& span) {
    std::vector<QRectF> boxes;
    // The span is cut to the words there are, so one that reaches past either end of the list
    // gives boxes for the existing words only.
    const int end = std::min(span.last.word, static_cast<int>(words.size()) - 1);
    for (int index = std::max(0, span.first.word); index <= end; ++index) {
        const pdf::PdfWord& word = words[static_cast<size_t>(index)];
        const auto [from, to] = lettersInSpan(words, span, index);
        // If the boxes don't reach the last letter wanted, the whole word's box stands in, even
        // when the span covers only part of the word. Either way each word adds exactly one box,
        // which spanLineBoxes counts on.
        if (static_cast<int>(word.letterBoxes.size()) <= to) {
            boxes.push_back(word.box);
            continue;
        }
        QRectF box;
        for (int letter = from; letter <= to; ++letter) {
            box = box.united(word.letterBoxes[static_cast<size_t>(letter)]);
        }
        boxes.push_back(box);
    }
    return boxes;
}

std::vector<QRectF> spanLineBoxes(const std::vector<pdf::PdfWord>& words, const TextSpan& span) {
    const std::vector<QRectF> wordBoxes = spanBoxes(words, span);
    const size_t first = static_cast<size_t>(std::max(0, span.first.word));
    std::vector<QRectF> lines;
    QRectF line;
    for (size_t index = 0; index < wordBoxes.size(); ++index) {
        line = line.united(wordBoxes[index]);
        // Box number index belongs to word first + index, as spanBoxes starts at the same word and
        // skips none. The second condition closes a line that the span leaves before its end.
        if (words[first + index].lastOnLine || index + 1 == wordBoxes.size()) {
            lines.push_back(line);
            line = QRectF();
        }
    }
    return lines;
}

QString spanText(const std::vector<pdf::PdfWord>& words, const TextSpan& span) {
    QString text;
    const int end = std::min(span.last.word, static_cast<int>(words.size()) - 1);
    for (int index = std::max(0, span.first.word); index <= end; ++index) {
        const pdf::PdfWord& word = words[static_cast<size_t>(index)];
        const auto [from, to] = lettersInSpan(words, span, index);
        // Both ends are included, hence the + 1: letters 2 to 4 of "reading" are "adi".
        text += word.text.mid(from, to - from + 1);
        // Leaves before the separator, so the text doesn't end in a blank or line break that lies
        // after the span.
        if (index == end) {
            break;
        }
        // The line break takes the place of the blank when a word has both. Words with neither are
        // joined directly.
        if (word.lastOnLine) {
            text += QLatin1Char('\n');
        } else if (word.followedBySpace) {
            text += QLatin1Char(' ');
        }
    }
    return text;
}

} // namespace falbrix::view
