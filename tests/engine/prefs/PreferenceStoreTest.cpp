/*
 * Tests the preference store at two levels. The typed suite runs the same checks against the
 * memory store and the SQLite store through their common interface, so both must agree on
 * defaults, overwriting, types, odd keys and ordering. The SQLite suite then works on a real file
 * in a temporary folder: it reopens it, alters it through a second connection, damages or removes
 * it, and checks what the store returns and logs. The last tests do their writing in a child
 * process that is killed or limited in file size, after which the parent reopens the file to see
 * what survived.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

#include <fmt/format.h>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/support/LogCapture.h"

namespace holdout {

// Lets gtest show entries readably; internal linkage keeps it out of other test files' way.
[[maybe_unused]] static void PrintTo(const PreferenceEntry& entry, std::ostream* out) {
    *out << ::testing::PrintToString(entry.key) << " = " << ::testing::PrintToString(entry.value);
}

namespace {

using namespace std::string_literals;
using ::testing::HasSubstr;
using testing::LogCapture;
using ::testing::Not;

// A fresh folder per test, removed with everything in it afterwards.
class TempFolder {
public:
    // The process id keeps test programs running side by side apart, and the random number,
    // written as eight hex digits, separates several folders within one process.
    TempFolder()
        : _path(std::filesystem::temp_directory_path() /
                fmt::format("holdout-prefs-{}-{:08x}", ::getpid(), std::random_device{}())) {
        std::filesystem::create_directories(_path);
    }
    // Uses the overload that reports through an error code, since an exception leaving a
    // destructor would end the program. A test may also have removed the folder itself already,
    // which is not an error here.
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // Neither copied nor moved, because a second object with the same path would delete the folder
    // while the first still needs it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    TempFolder(TempFolder&&) = delete;
    TempFolder& operator=(TempFolder&&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Reads in binary so that bytes compare exactly. A file that cannot be opened reads as an empty
// string, so comparing with non-empty expected bytes also shows that the file still exists.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. Writing no bytes still creates the file, which the test for an
// empty file depends on.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FileNamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so the names are sorted to make the result
    // comparable with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs SQL on its own connection, the way another program (or a hand edit) would touch the file.
// Returns the first column of the last row, or the error text prefixed with "error: ".
std::string RunSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* database = nullptr;
    sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string result;
    // SQLite calls this once per result row, and each call overwrites the last, so the final row
    // wins. A NULL becomes the empty string, and returning 0 lets the query go on. The lambda
    // captures nothing because it must convert to a plain function pointer; the result travels
    // through the void pointer instead. Statements without rows never call it, so an empty result
    // means success without output.
    auto keepLastRow = [](void* out, int columns, char** values, char**) {
        *static_cast<std::string*>(out) = columns > 0 && values[0] != nullptr ? values[0] : "";
        return 0;
    };
    char* message = nullptr;
    if (sqlite3_exec(database, sql.c_str(), keepLastRow, &result, &message) != SQLITE_OK) {
        result = "error: "s + (message != nullptr ? message : "?");
    }
    // SQLite allocated the message, so SQLite has to free it, and only after it has been copied
    // into the result. Freeing null does nothing, which covers the successful case.
    sqlite3_free(message);
    sqlite3_close(database);
    return result;
}

// Records a failure with the store's own error text but still returns, because gtest's ASSERT
// macros work only in functions returning void. Callers that go on to use the store assert that it
// is not null first.
std::unique_ptr<SqlitePreferenceStore> OpenOrFail(const std::filesystem::path& file) {
    std::string error;
    auto store = SqlitePreferenceStore::Open(file, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// ---- Semantics every store shares ---------------------------------------------------------------------

class MemoryBackend {
public:
    std::unique_ptr<IPreferenceStore> Create() { return std::make_unique<MemoryPreferenceStore>(); }
};

// Owns the folder that its store's file lives in, so each test starts with no file and the backend
// has to outlive the store it created.
class SqliteBackend {
public:
    std::unique_ptr<IPreferenceStore> Create() { return OpenOrFail(_folder.Path() / "prefs.db"); }

private:
    TempFolder _folder;
};

// Gives gtest the readable suffix for each backend in test names, in place of a bare index.
class BackendNames {
public:
    template <typename Backend> static std::string GetName(int /*index*/) {
        return std::is_same_v<Backend, MemoryBackend> ? "Memory" : "Sqlite";
    }
};

// Builds a fresh backend and store for every test. A fatal failure in SetUp makes gtest skip the
// test body, so Store() is never called on a null pointer. Tests reach it as this->Store() because
// the base class depends on a template parameter.
template <typename Backend> class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        _store = _backend.Create();
        ASSERT_NE(_store, nullptr);
    }
    IPreferenceStore& Store() { return *_store; }

private:
    // Declared before the store so that it is destroyed after it: the database is closed first,
    // and only then is its folder removed.
    Backend _backend;
    std::unique_ptr<IPreferenceStore> _store;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
// Every TYPED_TEST below runs once per backend, so an expectation added there must hold for both
// stores.
TYPED_TEST_SUITE(PreferenceStoreTest, Backends, BackendNames);

TYPED_TEST(PreferenceStoreTest, MissingKeysReadAsTheCallersDefault) {
    IPreferenceStore& store = this->Store();
    EXPECT_EQ(store.GetInt("PlayerMoney"), 0);
    EXPECT_EQ(store.GetInt("LastLoadedRandom", -1), -1);
    EXPECT_EQ(store.GetString("data"), "");
    EXPECT_EQ(store.GetString("data", "[]"), "[]");
    EXPECT_FALSE(store.HasKey("PlayerMoney"));
    EXPECT_TRUE(store.AllEntries().empty());
}

TYPED_TEST(PreferenceStoreTest, ValuesComeBackExactly) {
    IPreferenceStore& store = this->Store();
    const std::vector<int> ints = {0, 1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    std::string bigJson = "[";
    // Builds an array of 3000 small objects, about 116,000 characters, to show that long text is
    // not cut. In the format string doubled braces stand for single ones, and the first argument
    // puts a comma before each object except the first.
    for (int i = 0; i < 3000; ++i) {
        bigJson += fmt::format(R"({}{{"id":{},"stage":{},"equipped":false}})", i == 0 ? "" : ",", i, i % 5);
    }
    bigJson += "]";
    const std::vector<std::string> strings = {
        "", "hello", "  padded  ", "line\nbreak\ttab", "nul\0inside"s, "ключ ✓", "123", "\xff\xfe not UTF-8", bigJson};

    // All written before any is read, so one key's write cannot pass for another's.
    for (std::size_t i = 0; i < ints.size(); ++i) {
        store.SetInt(fmt::format("int{}", i), ints[i]);
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
        store.SetString(fmt::format("string{}", i), strings[i]);
    }
    // The defaults passed here, 99 and "default", are not among the stored values. With the usual
    // defaults of 0 and "", a lost key would look just like a stored 0 or empty text.
    for (std::size_t i = 0; i < ints.size(); ++i) {
        EXPECT_EQ(store.GetInt(fmt::format("int{}", i), 99), ints[i]) << "int " << i;
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(store.GetString(fmt::format("string{}", i), "default"), strings[i]) << "string " << i;
    }

    // A view with no storage at all is still the empty string, not "no value".
    store.SetString("fromNullView", std::string_view());
    EXPECT_TRUE(store.HasKey("fromNullView"));
    EXPECT_EQ(store.GetString("fromNullView", "default"), "");
}

TYPED_TEST(PreferenceStoreTest, OverwriteKeepsOnlyTheLatestValue) {
    IPreferenceStore& store = this->Store();
    store.SetInt("PlayerMoney", 10);
    store.SetInt("PlayerMoney", 250);
    store.SetString("data", "[1]");
    // Storing empty text is a write like any other, not a deletion: the key stays, reads back as
    // "" in spite of the default, and still counts among the two entries.
    store.SetString("data", "");
    EXPECT_EQ(store.GetInt("PlayerMoney"), 250);
    EXPECT_EQ(store.GetString("data", "default"), "");
    EXPECT_EQ(store.AllEntries().size(), 2U);
}

// A key has one slot shared by both types. The latest write decides the type, and reading with the
// other getter returns the caller's default without any conversion, so "123" stored as text does
// not read as 123.
TYPED_TEST(PreferenceStoreTest, SettingTheOtherTypeReplacesTheSlot) {
    IPreferenceStore& store = this->Store();
    store.SetInt("a", 7);
    store.SetString("a", "123");
    EXPECT_EQ(store.GetInt("a", -5), -5) << "text that looks like a number is still text";
    EXPECT_EQ(store.GetString("a"), "123");

    store.SetString("b", "text");
    store.SetInt("b", 42);
    EXPECT_EQ(store.GetString("b", "default"), "default");
    EXPECT_EQ(store.GetInt("b"), 42);

    EXPECT_EQ(store.AllEntries(), (std::vector<PreferenceEntry>{{"a", "123"s}, {"b", 42}}));
}

TYPED_TEST(PreferenceStoreTest, DeleteKeyRemovesOnlyThatKey) {
    IPreferenceStore& store = this->Store();
    store.SetInt("Day", 3);
    store.SetString("data", "[]");
    store.DeleteKey("Day");
    // Deleting a key that was never set must pass quietly and leave the other entries alone.
    store.DeleteKey("neverSet");

    EXPECT_FALSE(store.HasKey("Day"));
    EXPECT_EQ(store.GetInt("Day", -1), -1);
    EXPECT_EQ(store.AllEntries(), (std::vector<PreferenceEntry>{{"data", "[]"s}}));

    store.SetInt("Day", 4);
    EXPECT_EQ(store.GetInt("Day"), 4);
}

TYPED_TEST(PreferenceStoreTest, DeleteAllEmptiesTheStoreAndLeavesItUsable) {
    IPreferenceStore& store = this->Store();
    store.SetInt("PlayerMoney", 5);
    store.SetString("skinsData", "[]");
    store.DeleteAll();
    EXPECT_TRUE(store.AllEntries().empty());
    EXPECT_FALSE(store.HasKey("PlayerMoney"));

    store.SetInt("PlayerMoney", 6);
    EXPECT_EQ(store.GetInt("PlayerMoney"), 6);
}

TYPED_TEST(PreferenceStoreTest, AwkwardKeysAreOrdinaryDistinctKeys) {
    IPreferenceStore& store = this->Store();
    // Near neighbours sit together so a store that trims, folds case or stops at a NUL mixes them up.
    const std::vector<std::string> keys = {"",
                                           " ",
                                           "key",
                                           "key ",
                                           "Key",
                                           "a",
                                           "a\0b"s,
                                           "it's",
                                           "\"quoted\"",
                                           "{\"json\": [1, 2]}",
                                           "'); DROP TABLE preferences; --",
                                           "?1 :key @key $key",
                                           "%s {} {0} \\n",
                                           "line\nbreak",
                                           "ключ",
                                           "\xff\xfe"};
    // Each key stores its own index, so if two keys share a slot the later write shows up as a
    // wrong number under the earlier key. The count of entries afterwards catches the same thing
    // from the other side.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        store.SetInt(keys[i], static_cast<int>(i));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(store.HasKey(keys[i])) << i;
        EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i)) << i;
    }
    EXPECT_EQ(store.AllEntries().size(), keys.size());
    // The empty key is first in the list and so holds 0; -1 would mean that it was not found.
    EXPECT_EQ(store.GetInt(std::string_view(), -1), 0) << "a view with no storage is the empty key";

    // Deletion has to be as exact as lookup: removing "key" leaves "key " and "Key", and removing
    // "a" leaves the longer key that continues after a NUL.
    store.DeleteKey("key");
    EXPECT_FALSE(store.HasKey("key"));
    EXPECT_TRUE(store.HasKey("key "));
    EXPECT_TRUE(store.HasKey("Key"));
    store.DeleteKey("a");
    EXPECT_TRUE(store.HasKey("a\0b"s));
}

TYPED_TEST(PreferenceStoreTest, AllEntriesAreInByteOrderOfKeys) {
    IPreferenceStore& store = this->Store();
    // Bytes above 0x7F sort last (unsigned), a prefix sorts before its extensions, digits sort as text.
    const std::vector<PreferenceEntry> sorted = {{"10", 1}, {"9", 2}, {"B", "x"s}, {"a", 3},        {"a\0"s, "y"s},
                                                 {"ab", 4}, {"b", 5}, {"~", 6},    {"\xc3\xa9", 7}, {"\xff", "z"s}};
    std::vector<PreferenceEntry> shuffled = sorted;
    // Writes in an order unrelated to the expected one, so a store that merely returned entries as
    // they were inserted would fail. The fixed seed avoids a different order on each run.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (const PreferenceEntry& entry : shuffled) {
        // An entry holds either a number or a text, so when it is not an int the std::get in the
        // other branch cannot throw.
        if (const int* number = std::get_if<int>(&entry.value)) {
            store.SetInt(entry.key, *number);
        } else {
            store.SetString(entry.key, std::get<std::string>(entry.value));
        }
    }
    EXPECT_EQ(store.AllEntries(), sorted);
}

// ---- The SQLite file ------------------------------------------------------------------------------------

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    TempFolder _folder;
    // Built from _folder, so it must stay declared after it: members are initialised in the order
    // of declaration.
    std::filesystem::path _file = _folder.Path() / "prefs.db";
};

// The inner scope closes the store before the file is opened again. Besides plain values it covers
// what a file could get wrong: a key whose type changed, digits stored as text that must not come
// back as a number, and a deleted key that must stay gone.
TEST_F(SqlitePreferenceStoreTest, ValuesSurviveClosingAndReopening) {
    std::vector<PreferenceEntry> before;
    {
        auto store = OpenOrFail(_file);
        ASSERT_NE(store, nullptr);
        store->SetInt("PlayerMoney", 1500);
        store->SetString("data", R"([{"id":3,"stage":2}])");
        store->SetInt("typeChanged", 1);
        store->SetString("typeChanged", "now text");
        store->SetString("textNumber", "42");
        store->SetInt("deleted", 9);
        store->DeleteKey("deleted");
        before = store->AllEntries();
    }
    auto reopened = OpenOrFail(_file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->AllEntries(), before);
    EXPECT_EQ(reopened->GetInt("textNumber", -1), -1);
    EXPECT_FALSE(reopened->HasKey("deleted"));
}

// The second connection can see only committed data, so reading through it straight after each
// call shows that no write waits for a later one or for the store to close.
TEST_F(SqlitePreferenceStoreTest, EveryWriteIsCommittedWhenItReturns) {
    auto game = OpenOrFail(_file);
    auto other = OpenOrFail(_file);
    ASSERT_TRUE(game && other);

    game->SetInt("PlayerMoney", 30);
    EXPECT_EQ(other->GetInt("PlayerMoney"), 30);
    game->SetString("data", "[]");
    EXPECT_EQ(other->GetString("data", "default"), "[]");
    game->DeleteKey("PlayerMoney");
    EXPECT_FALSE(other->HasKey("PlayerMoney"));
    game->DeleteAll();
    EXPECT_TRUE(other->AllEntries().empty());
}

TEST_F(SqlitePreferenceStoreTest, TheFileIsInWalMode) {
    // The store returned here is temporary and already closed when the next line runs. The mode is
    // then read through another connection, which shows that it is recorded in the file itself and
    // not just set for one session.
    ASSERT_NE(OpenOrFail(_file), nullptr);
    EXPECT_EQ(RunSql(_file, "PRAGMA journal_mode"), "wal");
}

TEST_F(SqlitePreferenceStoreTest, AMissingFileAndItsFoldersAreCreated) {
    const std::filesystem::path nested = _folder.Path() / "data" / "holdout" / "prefs.db";
    auto store = OpenOrFail(nested);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->AllEntries().empty());
    store->SetInt("firstStart", 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(nested));
    EXPECT_EQ(store->File(), nested);
}

// A file of zero bytes is accepted and becomes a working store, unlike the one-byte file in the
// next test, which is refused.
TEST_F(SqlitePreferenceStoreTest, AnEmptyFileIsANewStore) {
    WriteBytes(_file, "");
    {
        auto store = OpenOrFail(_file);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->AllEntries().empty());
        store->SetInt("gdpraccept", 1);
    }
    auto reopened = OpenOrFail(_file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("gdpraccept"), 1);
}

TEST_F(SqlitePreferenceStoreTest, FilesThatAreNotDatabasesAreRefusedUntouched) {
    std::string randomBytes(8192, '\0');
    std::mt19937 random(12345);
    std::generate(randomBytes.begin(), randomBytes.end(), [&] { return static_cast<char>(random() & 0xFF); });
    // The 16 header bytes, 15 characters and a NUL, plus 4080 random ones make 4096 bytes. The
    // file starts like a real database, so checking the header alone is not enough to refuse it.
    std::string headerThenGarbage = "SQLite format 3"s + '\0' + randomBytes.substr(0, 4080);

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text file", "PlayerMoney=100\nfirstStart=1\n"},
        {"one byte", "x"},
        {"random bytes", randomBytes},
        {"database header over garbage", headerThenGarbage},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // A folder for each case, so the listing at the end shows only what this attempt to open
        // left behind.
        TempFolder folder;
        const std::filesystem::path file = folder.Path() / "prefs.db";
        WriteBytes(file, bytes);

        std::string error;
        EXPECT_EQ(SqlitePreferenceStore::Open(file, &error), nullptr);
        EXPECT_THAT(error, HasSubstr(file.string()));
        EXPECT_THAT(error, Not(HasSubstr("\n")));
        EXPECT_EQ(ReadBytes(file), bytes);
        EXPECT_EQ(FileNamesIn(folder.Path()), std::vector<std::string>{"prefs.db"}) << "no journal, WAL or shm";
    }
}

// Each layout has something called preferences that the store cannot use: other column names, a
// typed value column, an extra column, no primary key, or a view instead of a table. "Preferences"
// with a capital counts as the same name, because SQLite ignores the case of table names.
TEST_F(SqlitePreferenceStoreTest, DatabasesWithAnotherPreferencesTableAreRefusedUntouched) {
    const char* layouts[] = {
        "CREATE TABLE preferences (name TEXT, amount INTEGER)",
        // A typed value column would turn stored integers into text and back.
        "CREATE TABLE preferences (key TEXT PRIMARY KEY, value TEXT)",
        "CREATE TABLE preferences (key TEXT PRIMARY KEY, value, extra)",
        "CREATE TABLE Preferences (key TEXT, value)",
        "CREATE TABLE t (x); CREATE VIEW preferences AS SELECT x AS key, x AS value FROM t",
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        TempFolder folder;
        const std::filesystem::path file = folder.Path() / "prefs.db";
        ASSERT_EQ(RunSql(file, layout), "");
        // Taken after RunSql has closed its connection, so the bytes are those of the finished
        // database and any later difference comes from the attempt to open it.
        const std::string bytes = ReadBytes(file);

        std::string error;
        EXPECT_EQ(SqlitePreferenceStore::Open(file, &error), nullptr);
        EXPECT_THAT(error, HasSubstr("preferences"));
        EXPECT_THAT(error, Not(HasSubstr("\n")));
        EXPECT_EQ(ReadBytes(file), bytes);
        EXPECT_EQ(FileNamesIn(folder.Path()), std::vector<std::string>{"prefs.db"});
    }
}

TEST_F(SqlitePreferenceStoreTest, PathsThatCannotHoldAFileAreRefused) {
    WriteBytes(_folder.Path() / "notAFolder", "x");
    std::filesystem::create_directories(_folder.Path() / "aFolder");
    // The first path needs a folder where a plain file stands, and the second names a folder as
    // the database. Both must fail with the path in the message, and the file in the way must keep
    // its content.
    const std::filesystem::path paths[] = {_folder.Path() / "notAFolder" / "prefs.db", _folder.Path() / "aFolder"};
    for (const auto& path : paths) {
        std::string error;
        EXPECT_EQ(SqlitePreferenceStore::Open(path, &error), nullptr) << path;
        EXPECT_THAT(error, HasSubstr(path.string()));
    }
    EXPECT_EQ(ReadBytes(_folder.Path() / "notAFolder"), "x");
}

TEST_F(SqlitePreferenceStoreTest, AReadOnlyFileIsRefused) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes through file permissions";
    }
    ASSERT_NE(OpenOrFail(_file), nullptr);
    // Replaces all permission bits, leaving only reading by the owner. The store must refuse at
    // opening, where the caller can still react, and not at the first write.
    std::filesystem::permissions(_file, std::filesystem::perms::owner_read);
    std::string error;
    EXPECT_EQ(SqlitePreferenceStore::Open(_file, &error), nullptr);
    EXPECT_THAT(error, HasSubstr("read-only"));
}

// The row exists, so HasKey says yes, yet both getters return the default and AllEntries leaves it
// out. 10000000000 is an integer to SQLite but does not fit an int, whose largest value is
// 2147483647; it must count as missing and not be cut down to some other number.
TEST_F(SqlitePreferenceStoreTest, ValuesOfOtherTypesReadAsMissing) {
    ASSERT_NE(OpenOrFail(_file), nullptr);
    // What a hand edit or another tool could leave behind.
    ASSERT_EQ(RunSql(_file, "INSERT INTO preferences VALUES ('tooBig', 10000000000), ('real', 1.5), "
                            "('blob', x'0102'), ('fine', 1)"),
              "");
    LogCapture log;
    auto store = OpenOrFail(_file);
    ASSERT_NE(store, nullptr);
    for (const char* key : {"tooBig", "real", "blob"}) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetInt(key, -1), -1) << key;
        EXPECT_EQ(store->GetString(key, "default"), "default") << key;
    }
    EXPECT_EQ(store->AllEntries(), (std::vector<PreferenceEntry>{{"fine", 1}}));
    EXPECT_THAT(log.Text(), HasSubstr("\"tooBig\""));
}

TEST_F(SqlitePreferenceStoreTest, AFailedWriteIsLoggedWithTheKeyButNeverTheValue) {
    auto store = OpenOrFail(_file);
    ASSERT_NE(store, nullptr);
    store->SetInt("PlayerMoney", 1);
    // Pull the table out from under the store, as a broken file would.
    ASSERT_EQ(RunSql(_file, "DROP TABLE preferences"), "");

    // Starts after the table is gone, so the captured text covers only the failing calls. None of
    // them may throw or crash: writes and deletes log an error, while reads fall back to the
    // default or an empty list. The values written are distinctive, so finding neither in the log
    // shows that values are kept out of it.
    LogCapture log;
    store->SetInt("PlayerMoney", 987654);
    store->SetString("data", "secret-inventory");
    store->DeleteKey("Day");
    store->DeleteAll();
    EXPECT_EQ(store->GetInt("PlayerMoney", -1), -1);
    EXPECT_TRUE(store->AllEntries().empty());

    const std::string text = log.Text();
    EXPECT_THAT(text, HasSubstr("error: Preferences: could not save key \"PlayerMoney\""));
    EXPECT_THAT(text, HasSubstr("could not save key \"data\""));
    EXPECT_THAT(text, HasSubstr("could not delete key \"Day\""));
    EXPECT_THAT(text, HasSubstr("could not delete every key"));
    EXPECT_THAT(text, HasSubstr("could not read key \"PlayerMoney\""));
    EXPECT_THAT(text, Not(HasSubstr("987654")));
    EXPECT_THAT(text, Not(HasSubstr("secret-inventory")));
}

TEST_F(SqlitePreferenceStoreTest, WritesAfterTheFileIsDeletedAreReportedAsLost) {
    auto store = OpenOrFail(_file);
    ASSERT_NE(store, nullptr);
    store->SetInt("PlayerMoney", 1);
    LogCapture log;
    store->SetInt("PlayerMoney", 2);
    // The control: an ordinary write logs nothing, so the errors checked below come from the
    // removal.
    EXPECT_EQ(log.Text(), "");

    // On POSIX systems an open file can be removed and still be written through its handle, so a
    // write could appear to succeed while its data is lost. The store has to notice this and
    // report each such write.
    std::filesystem::remove_all(_folder.Path());
    store->SetInt("PlayerMoney", 3);
    store->SetString("skinsData", "[]");
    EXPECT_THAT(log.Text(), HasSubstr("error: Preferences: could not save key \"PlayerMoney\""));
    EXPECT_THAT(log.Text(), HasSubstr("could not save key \"skinsData\""));
    EXPECT_THAT(log.Text(), HasSubstr("removed"));
}

// The death-test suites below run their body in a child process, which is what lets them kill it or cap
// its file size without touching the test runner.

using SqlitePreferenceStoreDeathTest = SqlitePreferenceStoreTest;

// SIGKILL cannot be caught, so no destructor runs and nothing gets closed or flushed on the way
// out. The parent opens the file only after the child has died, and finds the values only if each
// call had already committed them. The store is opened inside the child because an SQLite
// connection must not be carried across a fork.
TEST_F(SqlitePreferenceStoreDeathTest, AWriteSurvivesTheProcessBeingKilledRightAfter) {
    EXPECT_EXIT(
        {
            auto store = SqlitePreferenceStore::Open(_file, nullptr);
            store->SetInt("PlayerMoney", 777);
            store->SetString("data", "[1,2]");
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    auto store = OpenOrFail(_file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("PlayerMoney"), 777);
    EXPECT_EQ(store->GetString("data"), "[1,2]");
}

// The text is 256 KiB against a limit of 64 KiB, so its write must fail, be logged and leave the
// earlier 5 readable with no "data" key. Only the soft limit is lowered, which lets the child
// raise it again and check that the same store can write afterwards. The child exits with 0 only
// when all three checks hold, and prints them to stderr so that a failure shows which one did not.
TEST_F(SqlitePreferenceStoreDeathTest, AFullDiskFailsTheWriteButKeepsEarlierValues) {
    EXPECT_EXIT(
        {
            LogCapture log;
            auto store = SqlitePreferenceStore::Open(_file, nullptr);
            store->SetInt("PlayerMoney", 5);
            // Files may grow no further than 64 KiB, and growing past it fails the write instead of killing us.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            const rlim_t unlimited = limit.rlim_cur;
            limit.rlim_cur = rlim_t{64} * 1024;
            setrlimit(RLIMIT_FSIZE, &limit);
            store->SetString("data", std::string(std::size_t{256} * 1024, 'x'));
            const bool failedAndLogged = log.Text().find("could not save key \"data\"") != std::string::npos;
            const bool earlierKept = store->GetInt("PlayerMoney") == 5 && !store->HasKey("data");

            limit.rlim_cur = unlimited;
            setrlimit(RLIMIT_FSIZE, &limit);
            store->SetInt("PlayerMoney", 6);
            const bool writesResume = store->GetInt("PlayerMoney") == 6;
            std::fprintf(stderr, "failedAndLogged=%d earlierKept=%d writesResume=%d\n", failedAndLogged, earlierKept,
                         writesResume);
            std::_Exit(failedAndLogged && earlierKept && writesResume ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    auto store = OpenOrFail(_file);
    ASSERT_NE(store, nullptr);
    // Expects 6, not 5: the write made after the limit was lifted has to be in the file, although
    // the child left through _Exit without closing the store.
    EXPECT_EQ(store->GetInt("PlayerMoney"), 6);
}

} // namespace
} // namespace holdout
