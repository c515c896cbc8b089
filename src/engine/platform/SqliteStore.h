#pragma once
// The key-value store kept in <datadir>/store.sqlite, so the values survive restarts of the app.
#include <map>
#include <set>
#include <string>

#include "engine/platform/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

class SqliteStore : public KeyValueStore {
 public:
  // Opens or creates <dataDir>/store.sqlite. A damaged file (not a database, or not a file at
  // all) is moved aside to store.sqlite.unreadable-<UTC time>, with one line to log, and an empty
  // store is started. Throws std::runtime_error when no store can be opened there (a directory
  // that cannot be written, a damaged file that cannot be moved). Later failures of single reads
  // or writes do not throw: they are written to log when one is given, and a failed read gives
  // 0 / "".
  explicit SqliteStore(const std::string& dataDir, Log* log = nullptr);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  static std::string FilePath(const std::string& dataDir) { return dataDir + "/store.sqlite"; }

  int GetInt(const std::string& key) const override;
  std::string GetString(const std::string& key) const override;
  void SetInt(const std::string& key, int value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteAll() override;
  std::vector<StoreEntry> Keys() const override;

 private:
  bool Find(const std::string& key, StoreValue* out) const;
  void Put(const std::string& key, const StoreValue& value);
  // Logs a failed access once per kind (what) until one of that kind succeeds again.
  void Fail(const char* what) const;
  void Succeed(const char* what) const;
  void Close();
  // Gives an SQLite result code; on failure the store is closed and why says what failed.
  int Open(const std::string& path, std::string* why);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* find_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* list_ = nullptr;
  Log* log_ = nullptr;
  mutable std::set<std::string> failing_;    // the kinds of access failing now, each logged once
  std::map<std::string, StoreValue> known_;  // what the file holds for keys written or checked
};

}  // namespace engine
