/*
 * Writes the corpus into an SQLite file with two full-text indexes, one over words and one over
 * trigrams. The page texts are stored first, in one transaction, and the indexes are then built
 * from the stored table. All rows of a page share its position code as key, made from the same
 * document indexes as the data set. The work goes into a temporary file that takes the final name
 * only when everything has succeeded.
 */
#include "bench/support/peer_database.h"

#include "bench/support/sqlite_statement.h"
#include "plugin/dataset/word_index.h"

#include <chrono>
#include <filesystem>

namespace falbrix::bench {

void writePeerDatabase(const std::string& path, const Corpus& corpus,
                       const std::vector<uint32_t>& documentIndexes, std::ostream& log) {
    const std::string temporary = path + ".new";
    // A file left by an interrupted build would make the CREATE TABLE statements fail.
    std::filesystem::remove(temporary);
    const auto started = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    {
        Database db(temporary, true);
        // No journal and no syncing means no recovery after a crash. That is acceptable here
        // because a broken temporary file is simply deleted by the next build.
        db.exec("PRAGMA journal_mode=OFF");
        db.exec("PRAGMA synchronous=OFF");
        // Enough for the merges of the index builds, without holding the whole file.
        db.exec("PRAGMA cache_size=-524288");
        db.exec("CREATE TABLE document(id INTEGER PRIMARY KEY, title TEXT NOT NULL)");
        db.exec("CREATE TABLE page_info(code INTEGER PRIMARY KEY, document INTEGER NOT NULL, "
                "page INTEGER NOT NULL, section TEXT NOT NULL)");
        db.exec("CREATE TABLE page_text(code INTEGER PRIMARY KEY, body TEXT NOT NULL)");
        // The index keeps no copy of the text but reads it from page_text by code. detail=none
        // stores no positions, which rules out phrase and NEAR queries; prefix='3' adds an index
        // of three-character prefixes.
        db.exec("CREATE VIRTUAL TABLE page_words USING fts5(body, content='page_text', "
                "content_rowid='code', detail=none, prefix='3')");
        // Trigrams find text inside words. A search text longer than three characters becomes a
        // phrase of trigrams, so this index needs the positions that detail=full keeps.
        db.exec("CREATE VIRTUAL TABLE page_grams USING fts5(body, content='page_text', "
                "content_rowid='code', tokenize='trigram', detail=full)");
        db.exec("CREATE VIRTUAL TABLE page_vocab USING fts5vocab(page_words, 'row')");
        // Without one transaction around them, each insert would commit on its own.
        db.exec("BEGIN");
        {
            // The statements live in an inner block, so they are gone before COMMIT.
            Statement document(db, "INSERT INTO document(id, title) VALUES (?1, ?2)");
            Statement info(db, "INSERT INTO page_info(code, document, page, section) "
                               "VALUES (?1, ?2, ?3, ?4)");
            Statement text(db, "INSERT INTO page_text(code, body) VALUES (?1, ?2)");
            for (uint32_t d = 0; d < corpus.shape().documents; ++d) {
                const auto index = static_cast<int64_t>(documentIndexes.at(d));
                document.bind(1, index);
                document.bind(2, Corpus::title(d));
                document.run();
                for (uint32_t page = 0; page < corpus.pageCount(d); ++page) {
                    // The code takes the 0-based page, while the page column below holds the
                    // 1-based number: page 0 is stored as 1.
                    const auto code = static_cast<int64_t>(makeCode(documentIndexes[d], page));
                    info.bind(1, code);
                    info.bind(2, index);
                    info.bind(3, static_cast<int64_t>(page + 1));
                    info.bind(4, corpus.sectionTitle(page));
                    info.run();
                    text.bind(1, code);
                    text.bind(2, corpus.pageText(d, page));
                    text.run();
                }
            }
        }
        db.exec("COMMIT");
        log << "  page texts stored (" << elapsed() << " s)" << std::endl;
        // Inserts into page_text do not reach an external-content index, so 'rebuild' reads the
        // whole table into it. 'optimize' then merges the index into a single segment, so queries
        // need not look through several.
        for (const char* table : {"page_words", "page_grams"}) {
            const std::string rebuild =
                std::string("INSERT INTO ") + table + "(" + table + ") VALUES('rebuild')";
            const std::string optimize =
                std::string("INSERT INTO ") + table + "(" + table + ") VALUES('optimize')";
            db.exec(rebuild.c_str());
            db.exec(optimize.c_str());
            log << "  " << table << " indexed (" << elapsed() << " s)" << std::endl;
        }
    }
    // The block above has closed the database by now. The rename replaces an older file in one
    // step.
    std::filesystem::rename(temporary, path);
}

} // namespace falbrix::bench
