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
    m_lastDocument = 0;
    m_pageEntriesDocument.reset();

    for (const std::string_view piece : searchPieces(text)) {
        lookupTerm(piece, listWords, writer);
    }
    if (!m_hits.empty()) {
        emitHits(tree, writer);
    }
    m_hits.clear();
    writer.writeStatus(searchStatus(status, m_counts.documentRows, m_counts.hitRows));
    return m_counts;
}

void Search::lookupTerm(std::string_view term, bool listWords, RowWriter& writer) {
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

    m_termCodes.clear();
    findMatchingWords(m_index, classifyTerm(term),
                      [&](const WordRecord& record, std::string_view word) {
                          if (listWords) {
                              writer.writeRow({RowKind::Word, 1, word, 0, record.frequency});
                              ++m_counts.rowCount;
                          }
                          const CodeRun codes = m_index.positions(record);
                          m_termCodes.insert(m_termCodes.end(), codes.begin(), codes.end());
                      });
    m_hits.addTermCodes(m_termCodes, bit, sign);
    ++m_termIndex;
}

void Search::emitHits(const QueryNode* tree, RowWriter& writer) {
    const std::vector<Hit>& hits = m_hits.hits();
    if (m_unsignedTerms < 2) {
        for (const Hit& hit : hits) {
            if (hit.valid && (hit.termMask & m_requiredMask) == m_requiredMask &&
                m_filter.admits(splitCode(hit.code).document)) {
                emitHit(hit.code, writer);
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
        emitHit(collected[i].code, writer);
    }
}

void Search::emitHit(PositionCode code, RowWriter& writer) {
    const SplitCode at = splitCode(code);
    if (m_pageEntriesDocument != at.document) {
        readPageEntries(at.document);
    }
    if (at.document != m_lastDocument) {
        writer.writeRow({RowKind::Document, 0, m_documentTitle, code});
        m_lastDocument = at.document;
        ++m_counts.documentRows;
        ++m_counts.rowCount;
    }
    // The same choice as StructureFile::entryForPage: the page entry starting at the page, else
    // the last one before it, looking no further than the first that starts after it. A page
    // before the document's first section is titled by the document itself.
    const uint32_t wanted = at.page + 1;
    PageEntry* covering = nullptr;
    for (PageEntry& entry : m_pageEntries) {
        if (entry.page > wanted) {
            break;
        }
        covering = &entry;
        if (entry.page == wanted) {
            break;
        }
    }
    if (covering && !covering->hasText) {
        covering->text = m_structure.recordText(covering->record);
        covering->hasText = true;
    }
    const std::string_view section = covering ? covering->text : m_documentTitle;
    writer.writeRow({RowKind::Hit, 2, section, code});
    ++m_counts.hitRows;
    ++m_counts.rowCount;
}

void Search::readPageEntries(uint32_t document) {
    m_pageEntries.clear();
    m_documentTitle = m_structure.documentTitle(document);
    m_pageEntriesDocument = document;
    const std::optional<StructureRecord> record = m_structure.structureRecord(document);
    if (!record) {
        return;
    }
    m_structure.walkChain(record->first, [&](uint32_t, const StructureRecord& r) {
        if (r.isPageEntry()) {
            m_pageEntries.push_back({r.target, r.selfIndex, false, {}});
        }
        return true;
    });
}

} // namespace falbrix
