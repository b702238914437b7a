#include "tools/search/search_output.h"

#include "common/text/codepage.h"

namespace falbrix {
namespace {

char kindLetter(RowKind kind) {
    switch (kind) {
    case RowKind::Document:
        return 'D';
    case RowKind::Hit:
        return 'H';
    case RowKind::Word:
        break;
    }
    return 'W';
}

// A text on one line: a tab or line break in a title would otherwise make a row of its own
// (or a column) that the data set never held, and an escape sequence would reach the terminal.
// Every control character becomes a blank.
std::string oneLine(std::string_view cp1252) {
    std::string line(cp1252);
    for (char& c : line) {
        const char32_t codePoint = cp1252ToCodePoint(static_cast<unsigned char>(c));
        if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) {
            c = ' ';
        }
    }
    return line;
}

} // namespace

void SearchOutput::writeRows(const std::vector<ResultRow>& rows) {
    m_texts.adviseRows(rows.data(), rows.size());
    for (const ResultRow& row : rows) {
        writeRow(row);
    }
}

void SearchOutput::writeRow(const ResultRow& row) {
    const std::string text = cp1252ToUtf8(oneLine(m_texts.text(row)));
    const SplitCode at = splitCode(row.itemData);
    const bool placed = row.kind != RowKind::Word;
    if (m_format == Format::Tsv) {
        m_rows << kindLetter(row.kind) << '\t' << (placed ? at.document : 0) << '\t'
               << (placed ? at.page + 1 : 0) << '\t' << text << '\n';
        return;
    }
    switch (row.kind) {
    case RowKind::Document:
        m_rows << text << '\n';
        break;
    case RowKind::Hit:
        m_rows << "    page " << at.page + 1 << "  " << text << '\n';
        break;
    case RowKind::Word:
        m_rows << text << '\n';
        break;
    }
}

} // namespace falbrix
