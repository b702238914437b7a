/*
 * Answers benchmark queries from a Xapian database and builds that database from the generated
 * corpus. run() clears the hits, then sends most query forms through query() and collect(), while
 * a proximity query reads each word's posting list and leaves the window rule to proximityPages().
 * Both paths end in hitOf(), which splits a document's data back into its two texts. The docid
 * carries the position code throughout, so prepareXapianDatabase() and the reading side must agree
 * on makeCode() and on the separator. The database has to be prepared before a XapianPeer is made
 * on its folder.
 */
#include "bench/search/xapian_peer.h"

#include "bench/search/proximity_pages.h"
#include "plugin/dataset/word_index.h"

#include <chrono>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <iterator>
#include <unordered_set>

namespace falbrix::bench {
namespace {

namespace fs = std::filesystem;

// Splits the document title from the section title in a document's data. Neither Corpus::title()
// nor Corpus::sectionTitle() produces a tab, so the first one found is the boundary.
constexpr char kTextSeparator = '\t';

// A missing file reads as an empty string, which never equals a corpus description, so no separate
// existence check is needed.
std::string readStamp(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

XapianPeer::XapianPeer(const std::string& path) : m_db(path) {}

// Data of "Report 00007", a tab and "Methods" gives those two texts. Without a tab the whole data
// becomes the first text and the second stays empty.
PeerHit XapianPeer::hitOf(Xapian::docid page, const Xapian::Document& document) const {
    const std::string data = document.get_data();
    const size_t separator = data.find(kTextSeparator);
    return {static_cast<PositionCode>(page), data.substr(0, separator),
            separator == std::string::npos ? std::string() : data.substr(separator + 1)};
}

Xapian::Query XapianPeer::query(const BenchQuery& query) {
    const std::vector<std::string>& w = query.words;
    switch (query.form) {
    case QueryForm::Word:
        return Xapian::Query(w[0]);
    case QueryForm::Prefix:
        // OP_WILDCARD takes the bare prefix and implies the trailing wildcard, so the word is
        // passed without an asterisk.
        return Xapian::Query(Xapian::Query::OP_WILDCARD, w[0]);
    case QueryForm::WordGlob: {
        std::vector<std::string> terms;
        // Walks every term in the database, so the cost grows with the vocabulary and not with the
        // number of matches. If no term fits, the OR over nothing is an empty query, which matches
        // no page.
        for (auto term = m_db.allterms_begin(); term != m_db.allterms_end(); ++term) {
            if (::fnmatch(w[0].c_str(), (*term).c_str(), 0) == 0) {
                terms.push_back(*term);
            }
        }
        return Xapian::Query(Xapian::Query::OP_OR, terms.begin(), terms.end());
    }
    case QueryForm::AllOfAnyOf:
        return Xapian::Query(
            Xapian::Query::OP_AND, Xapian::Query(w[0]),
            Xapian::Query(Xapian::Query::OP_OR, Xapian::Query(w[1]), Xapian::Query(w[2])));
    // run() handles this form before it would call query(); the empty query returned below would
    // match nothing.
    case QueryForm::Near:
        break;
    }
    return Xapian::Query();
}

void XapianPeer::collect(const Xapian::Query& query, std::vector<PeerHit>& hits) {
    Xapian::Enquire enquire(m_db);
    enquire.set_query(query);
    enquire.set_weighting_scheme(Xapian::BoolWeight());
    enquire.set_docid_order(Xapian::Enquire::ASCENDING);
    // Asking for as many matches as there are documents keeps the result from being cut off.
    const Xapian::MSet matches = enquire.get_mset(0, m_db.get_doccount());
    hits.reserve(matches.size());
    for (auto match = matches.begin(); match != matches.end(); ++match) {
        hits.push_back(hitOf(*match, match.get_document()));
    }
}

// The parameter is called bench because one named query would hide the member function called
// below.
void XapianPeer::run(const BenchQuery& bench, std::vector<PeerHit>& hits) {
    hits.clear();
    if (bench.form != QueryForm::Near) {
        collect(query(bench), hits);
        return;
    }
    // Xapian cannot express windows across pages: each word's pages, then the rule.
    std::vector<std::vector<PositionCode>> termPages;
    // Each word gets its own list, even an empty one when the term is unknown, since its postlist
    // begin then equals its end. Postings come in ascending docid order, so each list is in code
    // order.
    for (const std::string& word : bench.words) {
        std::vector<PositionCode>& pages = termPages.emplace_back();
        for (auto posting = m_db.postlist_begin(word); posting != m_db.postlist_end(word);
             ++posting) {
            pages.push_back(static_cast<PositionCode>(*posting));
        }
    }
    for (const PositionCode page : proximityPages(termPages)) {
        hits.push_back(hitOf(page, m_db.get_document(page)));
    }
}

void prepareXapianDatabase(const std::string& folder, const Corpus& corpus,
                           const std::vector<uint32_t>& documentIndexes, std::ostream& log) {
    const fs::path stampPath = fs::path(folder) / "corpus.stamp";
    const std::string stamp = corpus.shape().describe();
    // An equal stamp means a finished build for this shape, and nothing is touched.
    if (readStamp(stampPath) == stamp) {
        return;
    }
    log << "Writing the Xapian database in " << folder << std::endl;
    const auto started = std::chrono::steady_clock::now();
    // Built beside the final folder, so the old database stays in place if the build throws.
    // Leftovers of an interrupted build are removed first.
    const std::string temporary = folder + ".new";
    fs::remove_all(temporary);
    {
        Xapian::WritableDatabase db(temporary, Xapian::DB_CREATE_OR_OVERWRITE);
        std::vector<uint32_t> ranks;
        for (uint32_t d = 0; d < corpus.shape().documents; ++d) {
            for (uint32_t page = 0; page < corpus.pageCount(d); ++page) {
                Xapian::Document document;
                corpus.pageWords(d, page, ranks);
                std::unordered_set<uint32_t> seen;
                for (const uint32_t rank : ranks) {
                    // A boolean term carries no count, so adding a repeated word again would
                    // change nothing; the set skips it.
                    if (seen.insert(rank).second) {
                        document.add_boolean_term(corpus.vocabulary().word(rank));
                    }
                }
                document.set_data(Corpus::title(d) + kTextSeparator + corpus.sectionTitle(page));
                // replace_document() creates the document under the docid it is given, where
                // add_document() would number documents itself. The page in the code is 0-based.
                db.replace_document(makeCode(documentIndexes.at(d), page), document);
            }
        }
        // An explicit commit reports a failure by throwing, before the old folder is removed. The
        // block then closes the database ahead of the rename.
        db.commit();
    }
    fs::remove_all(folder);
    fs::rename(temporary, folder);
    // Written last: a build stopped before this point leaves no matching stamp in the folder and
    // is repeated on the next run.
    std::ofstream(stampPath) << stamp;
    log << "  done in "
        << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() << " s"
        << std::endl;
}

} // namespace falbrix::bench
