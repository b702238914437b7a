#include "search.h"

#include "term_lookup.h"

#include <array>

namespace falbrix {
namespace {

// In proximity mode a window is at most three consecutive hits of one document, within three
// pages of the first.
constexpr size_t kProximityWindow = 3;
constexpr uint32_t kWindowPages = 3;
// Terms beyond the 32 bits of a mask are looked up but can no longer be told apart.
constexpr uint32_t kMaskBits = 32;

// The tree's answer for each mask, worked out the first time a hit carries that mask. The tree
// reads the bits of its eight terms only, so the low eight bits of a mask decide.
class TreeAnswers {
public:
    explicit TreeAnswers(const QueryNode* tree) : m_tree(tree) { m_answers.fill(kUnknown); }
    bool holds(uint32_t termMask) {
        int8_t& answer = m_answers[termMask & 0xFF];
        if (answer == kUnknown) {
            answer = evaluateQuery(m_tree, termMask & 0xFF) ? 1 : 0;
        }
        return answer == 1;
    }

private:
    static constexpr int8_t kUnknown = -1;
    const QueryNode* m_tree;
    std::array<int8_t, 256> m_answers;
};

} // namespace

std::string searchStatus(const StatusTexts& texts, int documentRows, int hitRows) {
    return texts.documents + std::to_string(documentRows) + texts.hits + std::to_string(hitRows) +
           " " + texts.tail + " ";
}

std::vector<std::string_view> searchPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    const size_t lastBlank = text.rfind(' ');
    size_t start = 0;
    auto cut = [&](size_t end) {
        if (end - start > 2) {
            pieces.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    };
    if (lastBlank != std::string_view::npos) {
        for (size_t i = 0; i <= lastBlank; ++i) {
            if (text[i] == ' ') {
                cut(i);
            }
        }
    }
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] == '"') {
            cut(i);
        }
    }
    cut(text.size());
    return pieces;
}

SearchCounts Search::runSearch(std::string_view text, bool listWords, const QueryNode* tree,
                               RowWriter& writer, const StatusTexts& status) {
    m_hits.clear();
    m_termIndex = 0;
    m_requiredMask = 0;
    m_allowedMask = 0;
    m_unsignedTerms = 0;
    m_counts = {};
    m_rows.clear();
    m_lastDocument = 0;

    for (const std::string_view piece : searchPieces(text)) {
        lookupTerm(piece, listWords);
    }
    if (!m_hits.empty()) {
        emitHits(tree);
    }
    m_hits.clear();
    m_counts.rowCount = static_cast<int>(m_rows.size());
    writer.writeRows(m_rows.data(), m_rows.size());
    writer.writeStatus(searchStatus(status, m_counts.documentRows, m_counts.hitRows));
    return m_counts;
}

void Search::lookupTerm(std::string_view term, bool listWords) {
    TermSign sign = TermSign::None;
    if (term.front() == '+' || term.front() == '-') {
        sign = term.front() == '+' ? TermSign::Required : TermSign::Excluded;
        term.remove_prefix(1);
    } else {
        ++m_unsignedTerms;
    }
    const uint32_t bit = m_termIndex < kMaskBits ? 1u << m_termIndex : 0;
    if (sign == TermSign::Required) {
        m_requiredMask |= bit;
    }
    if (sign != TermSign::Excluded) {
        m_allowedMask |= bit;
    }

    m_termRuns.clear();
    findMatchingWords(m_index, classifyTerm(term), [&](const WordRecord& record, std::string_view) {
        if (listWords) {
            ResultRow& row = appendRow(RowKind::Word, 0);
            row.frequency = record.frequency;
            row.wordOffset = record.wordOffset;
        }
        m_termRuns.push_back(m_index.positions(record));
    });
    m_hits.addTermRuns(m_termRuns, bit, sign);
    ++m_termIndex;
}

void Search::emitHits(const QueryNode* tree) {
    const std::vector<Hit>& hits = m_hits.hits();
    if (m_unsignedTerms < 2) {
        for (const Hit& hit : hits) {
            if (hit.valid && (hit.termMask & m_requiredMask) == m_requiredMask &&
                m_filter.admits(splitCode(hit.code).document)) {
                emitHit(hit.code);
            }
        }
        return;
    }

    TreeAnswers answers(tree);
    std::vector<Hit> collected;
    collected.reserve(hits.size());
    for (const Hit& hit : hits) {
        const bool holds = tree ? answers.holds(hit.termMask) : hit.valid;
        if (holds && m_filter.admits(splitCode(hit.code).document)) {
            collected.push_back(hit);
        }
    }
    for (size_t i = 0; i < collected.size(); ++i) {
        if (!tree) {
            const SplitCode start = splitCode(collected[i].code);
            uint32_t mask = 0;
            size_t end = i;
            for (; end < collected.size() && end < i + kProximityWindow; ++end) {
                const SplitCode at = splitCode(collected[end].code);
                if (at.document != start.document || at.page > start.page + kWindowPages) {
                    break;
                }
                mask |= collected[end].termMask;
            }
            if (mask == m_allowedMask) {
                for (size_t j = i; j < end; ++j) {
                    ++collected[j].windowCount;
                }
            }
            if (collected[i].windowCount == 0) {
                continue;
            }
        }
        emitHit(collected[i].code);
    }
}

ResultRow& Search::appendRow(RowKind kind, PositionCode itemData) {
    // Filled in place: a row built aside and copied in stalls on every row.
    ResultRow& row = m_rows.emplace_back();
    row.kind = kind;
    row.image = kind == RowKind::Document ? 0 : kind == RowKind::Word ? 1 : 2;
    row.itemData = itemData;
    return row;
}

void Search::emitHit(PositionCode code) {
    const uint32_t document = splitCode(code).document;
    if (document != m_lastDocument) {
        appendRow(RowKind::Document, code);
        m_lastDocument = document;
        ++m_counts.documentRows;
    }
    appendRow(RowKind::Hit, code);
    ++m_counts.hitRows;
}

} // namespace falbrix
