#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/IPreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace holdout {

// The preference store the game ships with: one SQLite file in the player's data folder.
//
// Each Set/Delete is its own committed transaction before it returns, in WAL mode with synchronous=NORMAL,
// so a crash of the game never loses a change that was made (a power cut may lose the last few). A write costs
// about 13 µs; one in a thousand also folds the WAL back into the file (a checkpoint, with two fsyncs) and
// takes milliseconds. Reads go to the database too: a prepared lookup costs about 3 µs, which is cheap for
// reads made on wake and on change, and leaves no second copy to keep in step.
//
// A write that fails at run time (disk full, file gone) is logged as an error naming the key, never the
// value, and the game carries on.
class SqlitePreferenceStore final : public IPreferenceStore {
    struct OpenToken {
        explicit OpenToken() = default;
    };

public:
    // Opens the store at `file`, creating it (and missing parent folders) on a fresh install. Returns null and
    // one line of text in `*error` (when given) if the file cannot be opened, is not a database, or holds a
    // preferences table of another layout; in those cases the file is left exactly as it was. Nothing is
    // logged here: the caller knows whether that ends the run.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file, std::string* error);

    // Only Open can build one; the token keeps everyone else out.
    SqlitePreferenceStore(OpenToken token, std::filesystem::path file, sqlite3* database);
    ~SqlitePreferenceStore() override;

    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore(SqlitePreferenceStore&&) = delete;
    SqlitePreferenceStore& operator=(SqlitePreferenceStore&&) = delete;

    const std::filesystem::path& File() const { return _file; }

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;

    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    std::vector<PreferenceEntry> AllEntries() const override;

private:
    struct DatabaseCloser {
        void operator()(sqlite3* database) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    Statement Prepare(const char* sql) const;
    // Steps a lookup of `key`; returns the statement positioned on its row, or null when the key is missing
    // or the read failed (logged). The caller resets it.
    sqlite3_stmt* Find(std::string_view key) const;
    // Steps a bound write to completion and reports a failure with the key (never the value).
    void FinishWrite(sqlite3_stmt* statement, std::string_view action, std::optional<std::string_view> key);

    std::filesystem::path _file;
    // Declared first so it is closed after the statements below are finalized.
    Database _database;
    Statement _select;
    Statement _upsert;
    Statement _delete;
    Statement _deleteAll;
    Statement _selectAll;
};

} // namespace holdout
