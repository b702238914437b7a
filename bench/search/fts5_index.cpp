/*
 * Builds an SQLite FTS5 database from the corpus and answers word, LIKE and GLOB queries from it
 * as lists of page codes. Each page is a row whose id is its position code, so the hits can be
 * compared directly with those of another index made with the same document indexes. Writing and
 * reading are separate: writeFts5Index must have finished before an Fts5Index is opened on the
 * path.
 */
#include "fts5_index.h"

#include <chrono>
#include <filesystem>

namespace falbrix::bench {

Fts5Index::Fts5Index(const std::string& path)
    : m_db(path, false),
      m_match(m_db, "SELECT rowid FROM pages WHERE pages MATCH ?1 ORDER BY rowid"),
      m_like(m_db, "SELECT rowid FROM page_grams WHERE body LIKE ?1 ORDER BY rowid"),
      m_glob(m_db, "SELECT rowid FROM page_grams WHERE body GLOB ?1 ORDER BY rowid") {
    // Give the peer its best: the whole file mapped and a page cache that holds it.
    m_db.exec("PRAGMA mmap_size=8589934592");
    // A negative size is in KiB, so this allows 2 GiB.
    m_db.exec("PRAGMA cache_size=-2097152");
}

// Replaces what pages held; the codes come in ascending order because each query sorts by rowid.
// The reset makes the prepared statement ready for the next search.
void Fts5Index::collect(Statement& statement, std::string_view argument,
                        std::vector<PositionCode>& pages) {
    pages.clear();
    statement.bind(1, argument);
    while (statement.step()) {
        pages.push_back(static_cast<PositionCode>(statement.columnInt(0)));
    }
    statement.reset();
}

void Fts5Index::match(std::string_view expression, std::vector<PositionCode>& pages) {
    collect(m_match, expression, pages);
}

void Fts5Index::like(std::string_view pattern, std::vector<PositionCode>& pages) {
    collect(m_like, pattern, pages);
}

void Fts5Index::glob(std::string_view pattern, std::vector<PositionCode>& pages) {
    collect(m_glob, pattern, pages);
}

void writeFts5Index(const std::string& path, const Corpus& corpus,
                    const std::vector<uint32_t>& documentIndexes, std::ostream& log) {
    // Everything is written beside the target and renamed at the end, so an interrupted build
    // never leaves a half-filled database under the real name; a leftover from such a build is
    // removed first.
    const std::string temporary = path + ".new";
    std::filesystem::remove(temporary);
    const auto started = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    {
        Database db(temporary, true);
        // Without a journal or syncs a crash can ruin the file, which is acceptable only because
        // it is still the temporary one.
        db.exec("PRAGMA journal_mode=OFF");
        db.exec("PRAGMA synchronous=OFF");
        // Enough for the merges of the index builds, without holding the whole file.
        db.exec("PRAGMA cache_size=-524288");
        db.exec("CREATE TABLE page_text(code INTEGER PRIMARY KEY, body TEXT NOT NULL)");
        // No positions are kept (detail=none): every query here asks for pages only.
        db.exec("CREATE VIRTUAL TABLE pages USING fts5(body, content='page_text', "
                "content_rowid='code', detail=none, prefix='3')");
        // The trigram tokenizer is what lets LIKE and GLOB use an index; both tables take their
        // text from page_text and store no copy.
        db.exec("CREATE VIRTUAL TABLE page_grams USING fts5(body, content='page_text', "
                "content_rowid='code', tokenize='trigram', detail=none)");
        // One transaction for all pages, as a commit per row would be far slower.
        db.exec("BEGIN");
        {
            Statement insert(db, "INSERT INTO page_text(code, body) VALUES (?1, ?2)");
            const CorpusShape& shape = corpus.shape();
            for (uint32_t d = 0; d < shape.documents; ++d) {
                for (uint32_t page = 0; page < shape.pagesPerDocument; ++page) {
                    // at() throws when documentIndexes has fewer entries than the corpus has
                    // documents.
                    insert.bind(1, static_cast<int64_t>(makeCode(documentIndexes.at(d), page)));
                    insert.bind(2, corpus.pageText(d, page));
                    insert.step();
                    insert.reset();
                }
            }
        }
        db.exec("COMMIT");
        log << "  page texts stored (" << elapsed() << " s)" << std::endl;
        // Inserts into page_text don't reach the two external-content tables, so "rebuild" must
        // index the stored rows; "optimize" then merges each index into one segment for the
        // fastest reads.
        for (const char* table : {"pages", "page_grams"}) {
            const std::string rebuild =
                std::string("INSERT INTO ") + table + "(" + table + ") VALUES('rebuild')";
            const std::string optimize =
                std::string("INSERT INTO ") + table + "(" + table + ") VALUES('optimize')";
            db.exec(rebuild.c_str());
            db.exec(optimize.c_str());
            log << "  " << table << " indexed (" << elapsed() << " s)" << std::endl;
        }
    }
    // Runs after the block above has closed the database.
    std::filesystem::rename(temporary, path);
}

} // namespace falbrix::bench
