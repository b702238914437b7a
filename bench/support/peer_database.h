// The SQLite database of a generated collection, laid out as a competent user would for a page
// search that shows its hits with their titles:
//   document(id, title)                     id = the document index of the data set
//   page_info(code, document, page, section) code = the position code, page 1-based
//   page_text(code, body)                   the page's distinct words, " w1 w2 ... "
//   page_words  FTS5 over page_text, default tokenizer, prefix='3', detail=none (page-level
//               questions need no positions)
//   page_grams  FTS5 over page_text, trigram tokenizer, detail=full (LIKE and GLOB)
//   page_vocab  fts5vocab 'row' over page_words: every indexed word once
#pragma once

#include "bench/support/corpus.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace falbrix::bench {

// Writes the database at path, replacing it only once complete. documentIndexes[d] is the
// document index of the corpus's document d in the data set.
void writePeerDatabase(const std::string& path, const Corpus& corpus,
                       const std::vector<uint32_t>& documentIndexes, std::ostream& log);

} // namespace falbrix::bench
