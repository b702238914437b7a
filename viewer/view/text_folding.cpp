/*
 * Brings page words and typed text into the same spelling by sending both through appendFolded.
 * Each character of the page's folded text keeps the position of the letter it came from, so a
 * stretch found there can be turned back into words and letters even though folding may change the
 * length.
 */
#include "viewer/view/text_folding.h"

#include "common/text/codepage.h"
#include "common/text/normalize.h"
#include "common/text_qt/qt_codepage.h"

#include <array>

namespace falbrix::view {

namespace {

// What each code page byte folds to, taken from the navigator's normalisation; a byte it drops
// (punctuation, symbols) stands for itself, so it is found where it is typed.
const std::array<QString, 256>& foldedBytes() {
    static const std::array<QString, 256> table = [] {
        std::array<QString, 256> folded;
        // Entry 0 stays an empty string, so a null character adds nothing to the folded text.
        for (int byte = 1; byte < 256; ++byte) {
            const std::string single(1, static_cast<char>(byte));
            const std::string normal = normalizeText(single);
            folded[static_cast<size_t>(byte)] = cp1252ToQString(normal.empty() ? single : normal);
        }
        return folded;
    }();
    return table;
}

// White space is settled first, so a no-break space becomes an ordinary blank as well. A character
// the code page can't hold is case-folded on its own, since the table has no entry for it.
void appendFolded(QChar character, QString& out) {
    if (character.isSpace()) {
        out += QLatin1Char(' ');
        return;
    }
    if (character.unicode() < 0x80) {
        out += foldedBytes()[character.unicode()];
        return;
    }
    const std::string bytes = qStringToCp1252(QString(character));
    if (bytes.empty() ||
        (bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) == kUnmappableByte)) {
        out += QString(character).toCaseFolded();
        return;
    }
    for (const char byte : bytes) {
        out += foldedBytes()[static_cast<unsigned char>(byte)];
    }
}

} // namespace

FoldedPageText foldPageText(const std::vector<pdf::PdfWord>& words) {
    FoldedPageText folded;
    for (int word = 0; word < static_cast<int>(words.size()); ++word) {
        const QString& text = words[static_cast<size_t>(word)].text;
        for (int letter = 0; letter < text.size(); ++letter) {
            appendFolded(text[letter], folded.text);
            // A letter may fold to several characters, and resize gives all the new ones this
            // letter's origin: "Bär" becomes "baer" with letters 0, 1, 1, 2.
            folded.origins.resize(static_cast<size_t>(folded.text.size()), {word, letter});
        }
        const pdf::PdfWord& ended = words[static_cast<size_t>(word)];
        if (ended.followedBySpace || ended.lastOnLine) {
            folded.text += QLatin1Char(' ');
            folded.origins.push_back({word, -1});
        }
    }
    return folded;
}

QString foldFindText(const QString& text) {
    QString folded;
    for (const QChar character : text) {
        appendFolded(character, folded);
    }
    return folded.simplified();
}

} // namespace falbrix::view
