// Thin ownership wrappers over the SQLite C interface; every failure throws with SQLite's text.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace falbrix::bench {

class Database {
public:
    // Opens read-only, or creates and opens for writing.
    Database(const std::string& path, bool writable);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return m_db; }
    void exec(const char* sql);

private:
    sqlite3* m_db = nullptr;
};

class Statement {
public:
    Statement(const Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, std::string_view text);
    void bind(int index, int64_t value);
    // True while a row is there; false when done.
    bool step();
    int64_t columnInt(int column) const { return sqlite3_column_int64(m_statement, column); }
    // Valid until the next step or reset.
    std::string_view columnText(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return {text ? text : "", static_cast<size_t>(sqlite3_column_bytes(m_statement, column))};
    }
    // Ready for new bindings and a new run.
    void reset();
    // Steps a statement that returns no rows, then resets it.
    void run();

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace falbrix::bench
