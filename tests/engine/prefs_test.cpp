/*
 * Drives the SQLite-backed key store through its public interface, over fresh, reopened, damaged,
 * locked and unreachable files. The fixture hands each store a callback that gathers its report
 * lines, so the tests check what the store holds, what a write returns and how many lines it
 * reported. A second, raw connection to the same file plants failures and damage, and reads rows
 * without going through the store's memory. Tests that check persistence end the first store
 * before they trust what a new one reads, since values in a live store could come from memory.
 */
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "common/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = Prefs::Write::Kind;

// A file that can't be opened reads as an empty string, the same as an empty file, so check that a
// file exists before comparing its bytes.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary: it is flushed and closed at the end of the statement, before a caller
// opens the path again.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A second connection to the file, as another process (or a meddling user) would have.
class RawDb {
 public:
  explicit RawDb(const fs::path& file) { sqlite3_open(file.string().c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  // Each object owns its connection; a copy would close the same handle twice.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Runs a whole script of statements separated by semicolons. On success the error stays null,
  // which sqlite3_free accepts, so one free serves both outcomes.
  void exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
    sqlite3_free(error);
  }
  // Every row as "key=kind:ival:sval", to compare the file before and after a failed write.
  std::vector<std::string> rows() {
    std::vector<std::string> result;
    sqlite3_stmt* statement = nullptr;
    // A NULL column would turn the whole concatenation into NULL, hence the ifnull around the
    // value columns: an int key coins of 11 reads "coins=0:11:-". The sort makes two snapshots
    // comparable whatever order the rows were written in.
    sqlite3_prepare_v2(db_, "SELECT key || '=' || kind || ':' || ifnull(ival, '-') || ':' || ifnull(sval, '-') "
                            "FROM prefs ORDER BY key", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      result.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    // An unfinalized statement would make sqlite3_close refuse to close the connection.
    sqlite3_finalize(statement);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
};

// gtest builds a new fixture for each test, so each one starts with its own folder and no reports.
// The callback keeps a pointer to the fixture, so a store opened here must not outlive it.
class EnginePrefsTest : public testing::Test {
 protected:
  std::unique_ptr<Prefs> openStore(const fs::path& file) {
    return Prefs::open(file, [this](const std::string& line) { reports_.push_back(line); });
  }
  std::unique_ptr<Prefs> openStore() { return openStore(file()); }
  fs::path file() const { return dir_ / "prefs.db"; }
  // Appends with += because / would add a folder level: prefs.db with 1 gives prefs.db.damaged-1
  // beside the original.
  static fs::path damaged(const fs::path& file, int n) { return fs::path(file) += ".damaged-" + std::to_string(n); }
  std::string allReports() const {
    std::string all;
    for (const std::string& line : reports_) all += line + "\n";
    return all;
  }

  testing_support::TempFolder dir_{"smashbelt-prefs"};
  std::vector<std::string> reports_;
};

TEST_F(EnginePrefsTest, KeyHoldsOneKindAndMissesGiveDefaults) {
  // The memory store is given no callback here, so the report check at the end of the loop speaks
  // for the file store alone.
  for (const bool isFile : {false, true}) {
    SCOPED_TRACE(isFile ? "file store" : "memory store");
    std::unique_ptr<Prefs> prefs = isFile ? openStore() : Prefs::inMemory();
    EXPECT_EQ(prefs->getInt("k", 7), 7);
    EXPECT_EQ(prefs->getString("k", "none"), "none");
    EXPECT_FALSE(prefs->hasKey("k"));

    ASSERT_TRUE(prefs->setInt("k", 5));
    EXPECT_EQ(prefs->getString("k", "none"), "none") << "an int key reads as absent for strings";
    ASSERT_TRUE(prefs->setString("k", "five"));
    EXPECT_EQ(prefs->getInt("k", -1), -1) << "the string replaced the int";
    EXPECT_EQ(prefs->ints().count("k"), 0u);
    ASSERT_TRUE(prefs->setInt("k", 6));
    EXPECT_EQ(prefs->strings().count("k"), 0u) << "the int replaced the string";
    EXPECT_EQ(prefs->getInt("k"), 6);

    EXPECT_TRUE(prefs->deleteKey("k"));
    EXPECT_FALSE(prefs->hasKey("k"));
    EXPECT_EQ(prefs->getInt("k", 3), 3);
    EXPECT_TRUE(prefs->deleteKey("k")) << "deleting an absent key is not an error";
    EXPECT_EQ(allReports(), "");
  }
}

// Reads by text are remembered between changes; after every kind of change
// they must give what the reads by std::string give.
TEST_F(EnginePrefsTest, ReadsByTextFollowEveryChange) {
  std::unique_ptr<Prefs> prefs = openStore();
  // The keys take different paths: Coins is rewritten and then deleted, Name becomes a string,
  // Gone is deleted and comes back as a string, Never stays absent. Each step reads all four, so a
  // lookup remembered before a change is asked again after it. The default of -9 is a value no
  // step writes.
  const char* const keys[] = {"Coins", "Name", "Gone", "Never"};
  auto expectSame = [&](const std::string& step) {
    SCOPED_TRACE(step);
    for (const char* key : keys) {
      EXPECT_EQ(prefs->getInt(key, -9), prefs->getInt(std::string(key), -9)) << key;
      EXPECT_EQ(prefs->hasKey(key), prefs->hasKey(std::string(key))) << key;
    }
  };
  expectSame("empty");
  ASSERT_TRUE(prefs->setInt("Coins", 5));
  ASSERT_TRUE(prefs->setInt("Gone", 1));
  expectSame("ints written");
  EXPECT_EQ(prefs->getInt("Coins"), 5);
  ASSERT_TRUE(prefs->setInt("Coins", 6));
  expectSame("an int rewritten");
  EXPECT_EQ(prefs->getInt("Coins"), 6);
  ASSERT_TRUE(prefs->setString("Name", "x"));
  ASSERT_TRUE(prefs->deleteKey("Gone"));
  expectSame("a string written, a key deleted");
  {
    // Gathered writes must be readable at once, before the batch commits at the end of this scope.
    Prefs::Batch batch(*prefs);
    ASSERT_TRUE(prefs->setInt("Coins", 7));
    ASSERT_TRUE(prefs->setString("Gone", "back"));
    expectSame("writes gathered by a batch");
    EXPECT_EQ(prefs->getInt("Coins"), 7);
    ASSERT_TRUE(prefs->deleteKey("Coins"));
    expectSame("a gathered delete");
  }
  expectSame("the batch committed");
  // The right side runs first: the new store opens while the old one is still open, and only then
  // is the old one closed.
  prefs = openStore();
  expectSame("reopened");

  // The same buffer holding another key is another key.
  char key[8] = "Coins";
  // The batch deleted Coins, so this read is a miss. With the same address then holding Name, the
  // next read must give 3; a lookup remembered by pointer alone would repeat the -1.
  EXPECT_EQ(prefs->getInt(key, -1), -1);
  std::snprintf(key, sizeof key, "%s", "Name");
  ASSERT_TRUE(prefs->setInt("Name", 3));
  EXPECT_EQ(prefs->getInt(key, -1), 3);
  std::snprintf(key, sizeof key, "%s", "Never");
  EXPECT_EQ(prefs->getInt(key, -1), -1);
  EXPECT_FALSE(prefs->hasKey(key));
  EXPECT_EQ(allReports(), "");
}

TEST_F(EnginePrefsTest, EveryWriteSurvivesReopen) {
  // Serves as both key and value. It comes back intact only if text is bound to the statement
  // rather than spliced into the SQL.
  const std::string injection = "'); DROP TABLE prefs; --";
  std::map<std::string, int> ints;
  std::map<std::string, std::string> strings;
  {
    auto prefs = openStore();
    EXPECT_TRUE(prefs->setInt("min", INT_MIN));
    EXPECT_TRUE(prefs->setInt("max", INT_MAX));
    // An empty key is a key like another, not an error.
    EXPECT_TRUE(prefs->setInt("", 1));
    EXPECT_TRUE(prefs->setString(injection, injection));
    EXPECT_TRUE(prefs->setString("empty", ""));
    EXPECT_TRUE(prefs->setString("utf8 ✓", "Säule ✓"));
    // The explicit length keeps the zero byte and what follows it; built from the bare literal the
    // string would end after "a".
    EXPECT_TRUE(prefs->setString("nul", std::string("a\0b", 3)));
    EXPECT_TRUE(prefs->setString("long", std::string(100000, 'x')));
    EXPECT_TRUE(prefs->setString("becomes int", "s"));
    EXPECT_TRUE(prefs->setInt("gone", 4));
    // One batch covers a change of kind, a delete and a key written twice, where the later string
    // must replace the earlier int.
    EXPECT_TRUE(prefs->apply({{"becomes int", Kind::Int, 9},
                              {"gone", Kind::Delete},
                              {"twice", Kind::Int, 1},
                              {"twice", Kind::String, 0, "last write wins"}}));
    ints = prefs->ints();
    strings = prefs->strings();
  }
  // Ints left: min, max, the empty key and "becomes int". "gone" was deleted and "twice" ended as
  // a string, which makes six strings with the injection, empty, utf8, nul and long ones.
  EXPECT_EQ(ints.size(), 4u);
  EXPECT_EQ(strings.size(), 6u);
  auto reopened = openStore();
  EXPECT_EQ(reopened->ints(), ints);
  EXPECT_EQ(reopened->strings(), strings);
  EXPECT_EQ(allReports(), "");
}

// A trigger added behind the store's back makes chosen writes fail inside SQLite, mid-transaction.
TEST_F(EnginePrefsTest, FailedWriteChangesNeitherMemoryNorFile) {
  auto prefs = openStore();
  ASSERT_TRUE(prefs->apply({{"coins", Kind::Int, 10}, {"name", Kind::String, 0, "ann"}, {"poison", Kind::Int, 1}}));
  RawDb raw(file());
  // Triggers live in the file's schema, so they fire for the store's connection too. They react to
  // INSERT and DELETE only: a put of an existing key done as a plain UPDATE would slip past them,
  // and the setInt and setString cases would no longer fail.
  raw.exec("CREATE TRIGGER fail_put BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
           "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"
           "CREATE TRIGGER fail_delete BEFORE DELETE ON prefs WHEN OLD.key = 'poison' "
           "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;");

  struct Case {
    const char* id;
    std::function<bool(Prefs&)> write;
  };
  const Case cases[] = {
      {"setInt", [](Prefs& p) { return p.setInt("poison", 2); }},
      {"setString", [](Prefs& p) { return p.setString("poison", "x"); }},
      {"deleteKey", [](Prefs& p) { return p.deleteKey("poison"); }},
      {"apply failing last", [](Prefs& p) {
         // The first three writes have already gone through when the last one fails, so they have
         // to be rolled back. The next case fails at once, and its later write must not be
         // applied.
         return p.apply({{"coins", Kind::Int, 99}, {"name", Kind::Delete}, {"new", Kind::String, 0, "n"},
                         {"poison", Kind::Int, 3}});
       }},
      {"apply failing first", [](Prefs& p) { return p.apply({{"poison", Kind::Delete}, {"coins", Kind::Int, 99}}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Both maps and the file's rows are taken anew for each case, so a change that leaks out of
    // one case is blamed on that case.
    const auto ints = prefs->ints();
    const auto strings = prefs->strings();
    const auto rows = raw.rows();
    reports_.clear();
    EXPECT_FALSE(c.write(*prefs));
    ASSERT_EQ(reports_.size(), 1u) << allReports();
    EXPECT_TRUE(contains(reports_[0], "injected failure") && contains(reports_[0], file().string())) << reports_[0];
    EXPECT_EQ(prefs->ints(), ints);
    EXPECT_EQ(prefs->strings(), strings);
    EXPECT_EQ(raw.rows(), rows);
  }
  EXPECT_TRUE(prefs->setInt("coins", 11)) << "a failed write must not leave the transaction open";
  // Only coins has moved, from 10 to 11. Kind 0 is an int and kind 1 a string; name and poison
  // still hold their first values after five refused writes.
  EXPECT_EQ(raw.rows(), (std::vector<std::string>{"coins=0:11:-", "name=1:-:ann", "poison=0:1:-"}));
}

// Each damage writes a different kind of broken file at the store's path.
struct DamageCase {
  // Also names the case's folder, so it must be unique in the table and usable as a file name,
  // without a slash.
  const char* id;
  std::function<void(const fs::path&)> damage;
  const char* errorPart;  // from the report line: SQLite's or the schema check's words
};

// 400 values of 200 bytes are 80,000 bytes, more than SQLite's largest page of 65,536, so the
// table must span several pages. The store closes on return, before the caller reads the file.
void writeStoreOfManyPages(const fs::path& file) {
  auto prefs = Prefs::open(file, nullptr);
  for (int i = 0; i < 400; ++i) prefs->setString("key" + std::to_string(i), std::string(200, 'v'));
}

// A good store with one byte of its header changed.
void patchedStore(const fs::path& file, std::size_t offset, char value) {
  // The temporary store closes at the end of this statement, so the bytes read next belong to a
  // file nobody has open.
  Prefs::open(file, nullptr)->setInt("Coins", 5);
  std::string bytes = readBytes(file);
  // Header numbers are big-endian, so the offset decides the weight of the byte. At 47, the low
  // byte of the schema format, 5 means format 5; at 32, the high byte of the first freelist page,
  // 1 means page 16,777,216, far past the end of this small file.
  bytes[offset] = value;
  writeBytes(file, bytes);
}

// A table of the store's own columns holding `rows` as written.
void rawRows(const fs::path& file, const std::string& rows) {
  // The rows are pasted in as SQL, so they come with their own parentheses. SQLite allows NULL in
  // a TEXT primary key and keeps text that is no number in an INTEGER column, which lets the
  // broken rows below be written at all.
  RawDb(file).exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, sval TEXT);"
                   "INSERT INTO prefs VALUES" + rows);
}

// The cases run from files SQLite itself refuses to files it reads without complaint, which only
// the store's look at columns and rows turns down. The expected words show which check caught the
// file.
const DamageCase kDamageCases[] = {
    {"garbage bytes", [](const fs::path& f) { writeBytes(f, std::string(8192, '\x5a')); }, "not a database"},
    {"truncated database",
     [](const fs::path& f) {
       // The header and the tree still refer to pages that the cut removes, while the first bytes
       // go on looking like a database.
       writeStoreOfManyPages(f);
       const std::string bytes = readBytes(f);
       writeBytes(f, bytes.substr(0, bytes.size() / 2));
     },
     "malformed"},
    {"prefs table of other columns",
     [](const fs::path& f) {
       RawDb(f).exec("CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('a', 'b')");
     },
     "found: key TEXT, value TEXT)"},
    {"unrelated table", [](const fs::path& f) { RawDb(f).exec("CREATE TABLE scores(v INTEGER)"); }, "found: none"},
    {"header asks for a newer writer (SQLite opens it read-only)", [](const fs::path& f) { patchedStore(f, 18, 3); },
     "readonly"},
    {"schema format unknown", [](const fs::path& f) { patchedStore(f, 47, 5); }, "unsupported file format"},
    {"freelist damaged (quick_check passes it)", [](const fs::path& f) { patchedStore(f, 32, 1); }, "integrity_check"},
    {"row with text for its number", [](const fs::path& f) { rawRows(f, "('Coins', 0, 'many', NULL)"); }, "row \"Coins\""},
    {"row with NULL for its number", [](const fs::path& f) { rawRows(f, "('Coins', 0, NULL, NULL)"); }, "row \"Coins\""},
    {"row with NULL for its kind", [](const fs::path& f) { rawRows(f, "('Coins', NULL, 5, NULL)"); }, "row \"Coins\""},
    {"row with NULL for its key", [](const fs::path& f) { rawRows(f, "(NULL, 0, 5, NULL)"); }, "row \"\" holds"},
    {"row of unknown kind",
     [](const fs::path& f) {
       // The columns and value types are in order; only kind 7 is neither the 0 of an int nor the
       // 1 of a string.
       RawDb(f).exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, sval TEXT);"
                     "INSERT INTO prefs VALUES('Coins', 7, 1, NULL)");
     },
     "row \"Coins\""},
};

TEST_F(EnginePrefsTest, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
  for (const DamageCase& c : kDamageCases) {
    SCOPED_TRACE(c.id);
    // A folder for each case, so the numbering of damaged copies starts at 1 every time.
    const fs::path file = dir_ / c.id / "prefs.db";
    fs::create_directories(file.parent_path());
    std::string firstBytes;
    for (int n = 1; n <= 2; ++n) {  // the second damage must get a new name and keep the first
      // The first round leaves a good store behind, on which a second CREATE TABLE prefs would
      // fail.
      fs::remove(file);
      c.damage(file);
      // Read before the store opens, because opening moves the file away.
      const std::string bytes = readBytes(file);
      if (n == 1) firstBytes = bytes;
      reports_.clear();
      auto prefs = openStore(file);
      ASSERT_EQ(reports_.size(), 1u) << allReports();
      // The original path is also the beginning of the damaged copy's path. Including the closing
      // quote makes the first test match the original alone.
      EXPECT_TRUE(contains(reports_[0], file.string() + "\"") && contains(reports_[0], damaged(file, n).string()) &&
                  contains(reports_[0], c.errorPart))
          << reports_[0];
      EXPECT_TRUE(readBytes(damaged(file, n)) == bytes) << "moved aside as found";
      EXPECT_TRUE(readBytes(damaged(file, 1)) == firstBytes) << "an earlier damaged copy is kept";
      EXPECT_TRUE(prefs->ints().empty() && prefs->strings().empty());
      EXPECT_TRUE(prefs->setInt("Coins", n));
      // Closed first, so the value below comes from the new file. The report count stays at 1: the
      // replacement opens without complaint.
      prefs.reset();
      EXPECT_EQ(openStore(file)->getInt("Coins"), n);
      EXPECT_EQ(reports_.size(), 1u) << allReports();
    }
    EXPECT_FALSE(fs::exists(damaged(file, 3)));
  }
}

TEST_F(EnginePrefsTest, DamagedFileTakesItsCompanionsAlong) {
  // Different bytes and lengths, so companions swapped or cut short on the way would show.
  const std::string main(4096, '\x01'), wal(1000, '\x02'), shm(2000, '\x03');
  writeBytes(file(), main);
  writeBytes(fs::path(file()) += "-wal", wal);
  writeBytes(fs::path(file()) += "-shm", shm);
  auto prefs = openStore();
  // Three files move, but the player's log gets a single line.
  EXPECT_EQ(reports_.size(), 1u) << allReports();
  EXPECT_TRUE(readBytes(damaged(file(), 1)) == main);
  EXPECT_TRUE(readBytes(fs::path(damaged(file(), 1)) += "-wal") == wal);
  // The -shm is only an index SQLite rebuilds from the -wal when it reads it: moved, not kept as is.
  EXPECT_TRUE(fs::exists(fs::path(damaged(file(), 1)) += "-shm"));
  EXPECT_TRUE(prefs->setInt("Coins", 1));
}

TEST_F(EnginePrefsTest, LockedFileIsLeftAloneAndSessionRunsInMemory) {
  // The temporary store closes here, so 40 is in the file before the lock is taken.
  openStore()->setInt("Coins", 40);
  {
    RawDb other(file());  // another process holding the store: not damage, so nothing is moved
    // In exclusive locking mode SQLite keeps the lock after COMMIT until the connection closes, so
    // the file stays held with no transaction open.
    other.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
    auto prefs = openStore();
    ASSERT_EQ(reports_.size(), 1u) << allReports();
    EXPECT_TRUE(contains(reports_[0], "memory only")) << reports_[0];
    EXPECT_FALSE(fs::exists(damaged(file(), 1)));
    // False means the value did not reach the file; memory takes it all the same. That differs
    // from a write failing on a usable file, which leaves memory as it was.
    EXPECT_FALSE(prefs->setInt("Coins", 41));
    EXPECT_EQ(prefs->getInt("Coins"), 41) << "the session goes on in memory";
    EXPECT_EQ(reports_.size(), 2u) << allReports();
  }
  reports_.clear();
  // The lock went with the inner scope. The file still says 40, as 41 lived only in the memory
  // session.
  EXPECT_EQ(openStore()->getInt("Coins"), 40);
  EXPECT_EQ(allReports(), "");
}

TEST_F(EnginePrefsTest, UnusableFolderReportsOnceThenEveryWrite) {
  // A regular file where a folder is needed stops folder creation whatever rights the test runs
  // with.
  writeBytes(dir_ / "blocker", "a file where the folder should be");
  auto prefs = openStore(dir_ / "blocker" / "prefs.db");
  ASSERT_EQ(reports_.size(), 1u) << allReports();
  EXPECT_TRUE(contains(reports_[0], "memory only")) << reports_[0];
  EXPECT_FALSE(prefs->setString("Theme", "dark"));
  // A batch counts as one failed write: one line at opening, one for the string and one for these
  // two ints make three.
  EXPECT_FALSE(prefs->apply({{"Coins", Kind::Int, 1}, {"Level", Kind::Int, 2}}));
  EXPECT_EQ(reports_.size(), 3u) << allReports();
  EXPECT_EQ(prefs->getString("Theme"), "dark");
  EXPECT_EQ(prefs->getInt("Level"), 2);
}

// The raw script also changes the schema version, which makes the open connection read the schema
// again. Without that it could go on using the root page it has cached and never meet the damage.
TEST_F(EnginePrefsTest, AWriteThatFindsTheFileDamagedReplacesItKeepingTheSession) {
  auto prefs = openStore();
  ASSERT_TRUE(prefs->apply({{"Coins", Kind::Int, 10}, {"Name", Kind::String, 0, "ann"}}));
  // Damage under the open store: the table's root page pointed at a page that is no table.
  RawDb(file()).exec("PRAGMA writable_schema=ON; UPDATE sqlite_master SET rootpage=9999 WHERE name='prefs';"
                     "PRAGMA schema_version=99;");
  reports_.clear();
  // The write still succeeds: the session's Coins and Name go into the replacement file together
  // with the new Level.
  EXPECT_TRUE(prefs->setInt("Level", 3));
  ASSERT_EQ(reports_.size(), 1u) << allReports();
  EXPECT_TRUE(contains(reports_[0], "turned out damaged") && contains(reports_[0], damaged(file(), 1).string()))
      << reports_[0];
  EXPECT_TRUE(fs::exists(damaged(file(), 1)));
  // Closed before reopening, so all three values must come from the replacement file.
  prefs.reset();
  auto reopened = openStore();
  EXPECT_EQ(reopened->getInt("Coins"), 10);
  EXPECT_EQ(reopened->getString("Name"), "ann");
  EXPECT_EQ(reopened->getInt("Level"), 3);
  EXPECT_EQ(reports_.size(), 1u) << allReports();
}

TEST_F(EnginePrefsTest, AStoreOnlyReadLeavesItsWalAsFound) {
  {
    auto prefs = openStore();
    prefs->setInt("Coins", 10);
  }
  // Rows still in the -wal, as a session killed before its checkpoint leaves them.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &raw), SQLITE_OK);
  // Closing the last connection normally copies the -wal into the main file and deletes it. This
  // setting, with automatic checkpoints off below, leaves the update in the -wal.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(raw, "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET ival=11 WHERE key='Coins'", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  const fs::path wal = fs::path(file()) += "-wal";
  // Must stop the test on failure: a missing -wal would read as empty before and after, and the
  // comparison would pass without proving anything.
  ASSERT_TRUE(fs::exists(wal));
  const std::string walBefore = readBytes(wal);
  const std::string mainBefore = readBytes(file());
  {
    auto prefs = openStore();
    // 11 is only in the -wal; the main file still holds 10.
    EXPECT_EQ(prefs->getInt("Coins"), 11);
  }
  EXPECT_TRUE(fs::exists(wal));
  EXPECT_TRUE(readBytes(wal) == walBefore) << "the -wal changed";
  EXPECT_TRUE(readBytes(file()) == mainBefore) << "the store changed";
  {
    auto prefs = openStore();
    EXPECT_TRUE(prefs->setInt("Coins", 12));
  }
  EXPECT_EQ(openStore()->getInt("Coins"), 12);
  EXPECT_EQ(allReports(), "");
}

TEST_F(EnginePrefsTest, DefaultFileFollowsXdgDataHome) {
  struct Case {
    const char* id;
    const char* dataHome;  // nullptr: unset
    const char* want;
  };
  const Case cases[] = {
      {"set", "/data", "/data/smashbelt/prefs.db"},
      {"unset", nullptr, "/home/ann/.local/share/smashbelt/prefs.db"},
      {"empty", "", "/home/ann/.local/share/smashbelt/prefs.db"},
      {"relative is ignored", "data", "/home/ann/.local/share/smashbelt/prefs.db"},
  };
  // Copies the text, because a later setenv may invalidate the pointer from getenv. The empty
  // optional keeps an unset variable apart from one set to "", so restoring can unset it again.
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto restore = [](const char* name, const std::optional<std::string>& value) {
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  };
  const auto savedHome = saved("HOME");
  const auto savedDataHome = saved("XDG_DATA_HOME");
  ::setenv("HOME", "/home/ann", 1);
  for (const Case& c : cases) {
    c.dataHome != nullptr ? ::setenv("XDG_DATA_HOME", c.dataHome, 1) : ::unsetenv("XDG_DATA_HOME");
    // Not an ASSERT: returning early would skip the restoring below and leave a changed HOME to
    // the tests that follow in this process.
    EXPECT_EQ(Prefs::defaultFile(), fs::path(c.want)) << c.id;
  }
  restore("HOME", savedHome);
  restore("XDG_DATA_HOME", savedDataHome);
}

}  // namespace
}  // namespace engine
