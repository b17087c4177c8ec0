#include "engine/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <array>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace holdout {
namespace {

// `value` has no declared type on purpose: a column without one keeps each value as it was bound, so an
// integer stays an integer and the text "007" stays text. Any declared type would coerce one into the other.
constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

struct ExpectedColumn {
    std::string_view name;
    std::string_view type;
    int primaryKey;
};
constexpr ExpectedColumn ExpectedColumns[] = {{"key", "TEXT", 1}, {"value", "", 0}};

// Long waits would stall a frame; this only matters if a second copy of the game holds the file.
constexpr int BusyTimeoutMs = 1000;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using ScopedStatement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// For the statements Open runs once; a failure shows as null, with the reason in sqlite3_errmsg.
ScopedStatement PrepareOnce(sqlite3* database, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
    return ScopedStatement(statement);
}

// Statements are kept for the life of the store; every use ends here, so none holds a read transaction
// open between calls (which would also stop WAL checkpoints).
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : _statement(statement) {}
    ~ResetOnExit() { sqlite3_reset(_statement); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;
    ResetOnExit(ResetOnExit&&) = delete;
    ResetOnExit& operator=(ResetOnExit&&) = delete;

private:
    sqlite3_stmt* _statement;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A default-constructed view has a null data pointer, which SQLite would store as NULL rather than "".
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return data != nullptr ? std::string_view(data, size) : std::string_view();
}

// An integer written by something other than this store may not fit; it then reads like a missing key.
std::optional<int> ColumnInt(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) {
        return std::nullopt;
    }
    sqlite3_int64 value = sqlite3_column_int64(statement, column);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// SQLite alone is not enough to tell: it takes a file of exactly one byte for an empty database (a
// workaround for an old filesystem bug) and would write a fresh database over it.
bool HasDatabaseHeader(const std::filesystem::path& file) {
    constexpr std::string_view Magic("SQLite format 3\0", 16);
    std::array<char, Magic.size()> start{};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return true; // unreadable: SQLite's own refusal says it better
    }
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    return in.gcount() == static_cast<std::streamsize>(start.size()) &&
           std::string_view(start.data(), start.size()) == Magic;
}

std::string Quoted(const std::filesystem::path& file) {
    return fmt::format("\"{}\"", file.string());
}

// Checks what the file already holds without writing a byte: the first read of the schema is also what
// tells a database from any other file. Returns an empty string when the store can use the file.
std::string ProbeExistingFile(sqlite3* database) {
    ScopedStatement lookup =
        PrepareOnce(database, "SELECT type FROM sqlite_master WHERE name = 'preferences' COLLATE NOCASE");
    if (!lookup) {
        return sqlite3_errmsg(database);
    }
    int step = sqlite3_step(lookup.get());
    if (step == SQLITE_DONE) {
        return {};
    }
    if (step != SQLITE_ROW) {
        return sqlite3_errmsg(database);
    }
    if (ColumnText(lookup.get(), 0) != "table") {
        return "it holds something else named \"preferences\" where the preferences table belongs";
    }
    lookup.reset();

    ScopedStatement columns =
        PrepareOnce(database, "SELECT name, type, pk FROM pragma_table_info('preferences') ORDER BY cid");
    if (!columns) {
        return sqlite3_errmsg(database);
    }
    std::size_t index = 0;
    bool matches = true;
    while ((step = sqlite3_step(columns.get())) == SQLITE_ROW) {
        if (index >= std::size(ExpectedColumns) || ColumnText(columns.get(), 0) != ExpectedColumns[index].name ||
            ColumnText(columns.get(), 1) != ExpectedColumns[index].type ||
            sqlite3_column_int(columns.get(), 2) != ExpectedColumns[index].primaryKey) {
            matches = false;
        }
        ++index;
    }
    if (step != SQLITE_DONE) {
        return sqlite3_errmsg(database);
    }
    if (!matches || index != std::size(ExpectedColumns)) {
        return "its preferences table has another layout than (key TEXT PRIMARY KEY, value)";
    }
    return {};
}

// Returns the journal mode SQLite actually settled on, which is not always the one asked for.
std::string SwitchToWal(sqlite3* database) {
    ScopedStatement pragma = PrepareOnce(database, "PRAGMA journal_mode=WAL");
    if (!pragma || sqlite3_step(pragma.get()) != SQLITE_ROW) {
        return {};
    }
    return std::string(ColumnText(pragma.get(), 0));
}

} // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& file,
                                                                   std::string* error) {
    auto fail = [&](std::string_view why) -> std::unique_ptr<SqlitePreferenceStore> {
        if (error != nullptr) {
            *error = fmt::format("cannot open preferences file {}: {}", Quoted(file), why);
        }
        return nullptr;
    };

    std::error_code failure;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), failure);
        if (failure) {
            return fail(fmt::format("cannot create its folder: {}", failure.message()));
        }
    }
    if (std::filesystem::is_directory(file, failure)) {
        return fail("it is a folder");
    }
    // An empty file is a fresh install; anything else must look like a database before SQLite may touch it.
    if (std::filesystem::exists(file, failure) && std::filesystem::file_size(file, failure) > 0 && !failure &&
        !HasDatabaseHeader(file)) {
        return fail("file is not a database");
    }

    sqlite3* raw = nullptr;
    int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite hands back a handle even when opening fails; it still has to be closed.
    Database database(raw);
    if (opened != SQLITE_OK) {
        return fail(database ? sqlite3_errmsg(database.get()) : sqlite3_errstr(opened));
    }
    // Without write permission SQLite quietly opens read-only, and every later write would fail.
    if (sqlite3_db_readonly(database.get(), "main") == 1) {
        return fail("it is read-only");
    }
    sqlite3_extended_result_codes(database.get(), 1);
    sqlite3_busy_timeout(database.get(), BusyTimeoutMs);

    if (std::string problem = ProbeExistingFile(database.get()); !problem.empty()) {
        return fail(problem);
    }

    // From here on the file is known to be ours (or empty), so writing to it is fine.
    if (std::string mode = SwitchToWal(database.get()); mode != "wal") {
        Log::Warning("Preferences: {} stays in journal mode \"{}\" (WAL unavailable)", Quoted(file), mode);
    }
    if (sqlite3_exec(database.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(database.get(), CreateTableSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(sqlite3_errmsg(database.get()));
    }

    auto store = std::make_unique<SqlitePreferenceStore>(OpenToken{}, file, database.release());
    if (!store->_select || !store->_upsert || !store->_delete || !store->_deleteAll || !store->_selectAll) {
        return fail(sqlite3_errmsg(store->_database.get()));
    }
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(OpenToken /*token*/, std::filesystem::path file, sqlite3* database)
    : _file(std::move(file)), _database(database), _select(Prepare("SELECT value FROM preferences WHERE key = ?1")),
      _upsert(Prepare("INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                      "ON CONFLICT (key) DO UPDATE SET value = excluded.value")),
      _delete(Prepare("DELETE FROM preferences WHERE key = ?1")), _deleteAll(Prepare("DELETE FROM preferences")),
      _selectAll(Prepare("SELECT key, value FROM preferences ORDER BY key")) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

void SqlitePreferenceStore::DatabaseCloser::operator()(sqlite3* database) const {
    sqlite3_close_v2(database);
}

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqlitePreferenceStore::Statement SqlitePreferenceStore::Prepare(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(_database.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return Statement(statement);
}

sqlite3_stmt* SqlitePreferenceStore::Find(std::string_view key) const {
    sqlite3_stmt* statement = _select.get();
    int step = BindText(statement, 1, key);
    if (step == SQLITE_OK) {
        step = sqlite3_step(statement);
    }
    if (step == SQLITE_ROW) {
        return statement;
    }
    if (step != SQLITE_DONE) {
        Log::Error("Preferences: could not read key {:?} from {}: {}", key, Quoted(_file),
                   sqlite3_errmsg(_database.get()));
    }
    return nullptr;
}

void SqlitePreferenceStore::FinishWrite(sqlite3_stmt* statement, std::string_view action,
                                        std::optional<std::string_view> key) {
    bool done = sqlite3_step(statement) == SQLITE_DONE;
    // In WAL mode SQLite keeps writing into a file that was deleted or moved away and never says so; the
    // change would vanish when the game closes. One stat per write is cheap next to the commit.
    int moved = 0;
    if (done) {
        sqlite3_file_control(_database.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
        if (moved == 0) {
            return;
        }
    }
    // The value is left out on purpose: it may be private to the player.
    std::string what = key ? fmt::format("{} key {:?}", action, *key) : std::string(action);
    if (done) {
        Log::Error("Preferences: could not {}: {} was removed or moved while the game ran", what, Quoted(_file));
        return;
    }
    Log::Error("Preferences: could not {} in {}: {}", what, Quoted(_file), sqlite3_errmsg(_database.get()));
    // A failed statement normally rolls its own transaction back; make sure the next write starts clean.
    if (sqlite3_get_autocommit(_database.get()) == 0) {
        sqlite3_exec(_database.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    ResetOnExit reset(_select.get());
    sqlite3_stmt* row = Find(key);
    if (row == nullptr) {
        return defaultValue;
    }
    return ColumnInt(row, 0).value_or(defaultValue);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    sqlite3_stmt* statement = _upsert.get();
    ResetOnExit reset(statement);
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, value);
    FinishWrite(statement, "save", key);
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    ResetOnExit reset(_select.get());
    sqlite3_stmt* row = Find(key);
    if (row == nullptr || sqlite3_column_type(row, 0) != SQLITE_TEXT) {
        return std::string(defaultValue);
    }
    return std::string(ColumnText(row, 0));
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    sqlite3_stmt* statement = _upsert.get();
    ResetOnExit reset(statement);
    // A failed bind (a value past SQLite's size limit) leaves the parameter NULL, which the NOT NULL column
    // turns into a failed, logged write instead of a silently emptied value.
    BindText(statement, 1, key);
    BindText(statement, 2, value);
    FinishWrite(statement, "save", key);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    ResetOnExit reset(_select.get());
    return Find(key) != nullptr;
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* statement = _delete.get();
    ResetOnExit reset(statement);
    BindText(statement, 1, key);
    FinishWrite(statement, "delete", key);
}

void SqlitePreferenceStore::DeleteAll() {
    ResetOnExit reset(_deleteAll.get());
    FinishWrite(_deleteAll.get(), "delete every key", std::nullopt);
}

std::vector<PreferenceEntry> SqlitePreferenceStore::AllEntries() const {
    sqlite3_stmt* statement = _selectAll.get();
    ResetOnExit reset(statement);
    std::vector<PreferenceEntry> entries;
    int step = SQLITE_OK;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string_view key = ColumnText(statement, 0);
        if (std::optional<int> number = ColumnInt(statement, 1)) {
            entries.push_back(PreferenceEntry{std::string(key), *number});
        } else if (sqlite3_column_type(statement, 1) == SQLITE_TEXT) {
            entries.push_back(PreferenceEntry{std::string(key), std::string(ColumnText(statement, 1))});
        } else {
            // Only a hand-edited file gets here; such a value reads as missing through GetInt/GetString too.
            Log::Warning("Preferences: key {:?} in {} holds neither an int nor a string; skipped", key, Quoted(_file));
        }
    }
    if (step != SQLITE_DONE) {
        Log::Error("Preferences: could not read every key from {}: {}", Quoted(_file), sqlite3_errmsg(_database.get()));
    }
    return entries;
}

} // namespace holdout
