#include "plugin/search/search.h"

#include "plugin/dataset/mapped_file.h"
#include "plugin/search/term_lookup.h"

#include <algorithm>
#include <array>
#include <utility>

namespace falbrix {
namespace {

// Terms beyond the 32 bits of a mask are looked up but can no longer be told apart.
constexpr uint32_t kMaskBits = 32;

// Runs this close together are asked for as one range, the gap read with them.
constexpr ptrdiff_t kJoinedGap = 16 * 1024;

// Asks for a term's position codes to be read ahead, so that on a cold page cache they are read
// at once rather than one page fault after another.
void adviseRuns(const std::vector<CodeRun>& runs) {
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    for (const CodeRun& run : runs) {
        const auto* first = reinterpret_cast<const unsigned char*>(run.begin());
        const auto* last = reinterpret_cast<const unsigned char*>(run.end());
        if (first == last) {
            continue;
        }
        if (begin != nullptr && first >= end && first - end <= kJoinedGap) {
            end = last;
            continue;
        }
        if (begin != nullptr) {
            adviseWillNeed(begin, static_cast<size_t>(end - begin));
        }
        begin = first;
        end = last;
    }
    if (begin != nullptr) {
        adviseWillNeed(begin, static_cast<size_t>(end - begin));
    }
}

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

std::vector<std::string_view> queryPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    const size_t lastBlank = text.rfind(' ');
    size_t start = 0;
    auto cut = [&](size_t end) {
        if (end > start) {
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

std::vector<std::string_view> searchPieces(std::string_view text) {
    std::vector<std::string_view> pieces = queryPieces(text);
    pieces.erase(
        std::remove_if(pieces.begin(), pieces.end(),
                       [](std::string_view piece) { return piece.size() <= kLongestSkippedPiece; }),
        pieces.end());
    return pieces;
}

SearchResult Search::runSearch(const CollectionShards& shards, const GroupFilter& filter,
                               std::string_view text, bool listWords, const QueryNode* tree) {
    m_filter = &filter;
    m_result = {};
    m_matchedWords.clear();
    const std::vector<std::string_view> pieces = searchPieces(text);
    for (const Shard& shard : shards) {
        searchShard(shard, pieces, listWords, tree);
    }
    m_hits.clear();
    writeWordRows(shards.size() > 1);
    return std::move(m_result);
}

void Search::searchShard(const Shard& shard, const std::vector<std::string_view>& pieces,
                         bool listWords, const QueryNode* tree) {
    m_shard = &shard;
    m_hits.clear();
    m_termIndex = 0;
    m_requiredMask = 0;
    m_allowedMask = 0;
    m_unsignedTerms = 0;
    for (const std::string_view piece : pieces) {
        lookupTerm(piece, listWords);
    }
    if (!m_hits.empty()) {
        emitHits(tree);
    }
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
    const WordIndex& index = m_shard->words;
    findMatchingWords(index, classifyTerm(term),
                      [&](const WordRecord& record, std::string_view word) {
                          if (listWords) {
                              m_matchedWords.push_back({m_termIndex, word, record.frequency,
                                                        m_shard->wordBase + record.wordOffset});
                          }
                          m_termRuns.push_back(index.positions(record));
                      });
    mergeOverlappingRuns(m_termRuns);
    adviseRuns(m_termRuns);
    m_hits.addTermRuns(m_termRuns, bit, sign);
    ++m_termIndex;
}

void Search::emitHits(const QueryNode* tree) {
    const std::vector<Hit>& hits = m_hits.hits();
    // The filter knows the documents by their collection numbers.
    const auto admitted = [this](const Hit& hit) {
        return m_filter->admits(m_shard->documentBase + splitCode(hit.code).document);
    };
    if (m_unsignedTerms < 2) {
        emitHitsWhere(hits, [&](const Hit& hit) {
            return hit.valid && (hit.termMask & m_requiredMask) == m_requiredMask && admitted(hit);
        });
        return;
    }
    if (tree) {
        TreeAnswers answers(tree);
        emitHitsWhere(hits,
                      [&](const Hit& hit) { return answers.holds(hit.termMask) && admitted(hit); });
        return;
    }

    // Proximity: the windows look at neighbouring hits, so the candidates are collected first.
    std::vector<Hit> collected;
    collected.reserve(hits.size());
    for (const Hit& hit : hits) {
        if (hit.valid && admitted(hit)) {
            collected.push_back(hit);
        }
    }
    countProximityWindows(collected, m_allowedMask);
    emitHitsWhere(collected, [](const Hit& hit) { return hit.windowCount > 0; });
}

template <typename Keep> void Search::emitHitsWhere(const std::vector<Hit>& hits, Keep&& keep) {
    // Room for a document row and a hit row per hit, so the rows never move while written.
    std::vector<ResultRow>& rows = m_result.rows;
    rows.reserve(rows.size() + 2 * hits.size());
    uint32_t lastDocument = 0;
    for (const Hit& hit : hits) {
        if (!keep(hit)) {
            continue;
        }
        const std::optional<PositionCode> code = m_shard->collectionCode(hit.code);
        if (!code) {
            continue;
        }
        const uint32_t document = splitCode(*code).document;
        if (document != lastDocument) {
            appendRow(RowKind::Document, *code);
            lastDocument = document;
            ++m_result.counts.documentRows;
        }
        appendRow(RowKind::Hit, *code);
        ++m_result.counts.hitRows;
    }
}

void Search::writeWordRows(bool severalShards) {
    if (m_matchedWords.empty()) {
        return;
    }
    std::vector<MatchedWord>& words = m_matchedWords;
    if (severalShards) {
        // Each shard lists a term's words in order; a word several shards hold is one row.
        std::stable_sort(
            words.begin(), words.end(), [](const MatchedWord& a, const MatchedWord& b) {
                return a.term != b.term ? a.term < b.term : compareWords(a.word, b.word) < 0;
            });
        size_t kept = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            if (kept > 0 && words[kept - 1].term == words[i].term &&
                words[kept - 1].word == words[i].word) {
                words[kept - 1].frequency += words[i].frequency;
            } else {
                words[kept++] = words[i];
            }
        }
        words.resize(kept);
    }
    std::vector<ResultRow> hitRows;
    hitRows.swap(m_result.rows);
    m_result.rows.reserve(words.size() + hitRows.size());
    for (const MatchedWord& word : words) {
        ResultRow& row = appendRow(RowKind::Word, 0);
        row.frequency = static_cast<uint16_t>(std::min<uint32_t>(word.frequency, 0xFFFF));
        row.wordOffset = word.wordOffset;
    }
    m_result.rows.insert(m_result.rows.end(), hitRows.begin(), hitRows.end());
}

} // namespace falbrix
