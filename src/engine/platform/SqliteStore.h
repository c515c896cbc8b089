#pragma once
// The key-value store kept in <datadir>/store.sqlite, so the values survive restarts of the app.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/platform/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

class SqliteStore : public KeyValueStore {
 public:
  enum class Access {
    ReadWrite,  // the game and the commands that change the store
    ReadOnly,   // showing it: nothing is created, moved or written
  };

  // Opens or creates <dataDir>/store.sqlite. A damaged file (not a database, or not a file at
  // all) is moved aside to store.sqlite.unreadable-<UTC time>, with one line to log, and an empty
  // store is started.
  //
  // The game must start whatever the disk does, so opening read-write never throws. A store that
  // cannot be opened as usual (on a full disk its write-ahead log's files cannot be made) is
  // opened holding its lock alone, with its journal in memory: that needs no new file. One that
  // cannot be opened at all (or whose damaged file cannot be moved) keeps its values in memory.
  // Either is one line to log.
  //
  // Read-only, a missing file is an empty store, and a file that cannot be read throws
  // std::runtime_error naming it.
  explicit SqliteStore(const std::string& dataDir, Log* log = nullptr,
                       Access access = Access::ReadWrite);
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
  void DeleteAllBut(const std::string& kept) override;
  std::vector<StoreEntry> Keys() const override;

  // --- when the disk refuses writes ---
  // A write that the file refused (a full disk) leaves the store's values in memory: it reads
  // and writes them there, and every later write, and Retry(), tries to bring the file in step,
  // all of it in one transaction. Behind() says whether the file is behind; BehindWhy() why.
  bool Behind() const { return memory_.has_value() && changed_; }
  const std::string& BehindWhy() const { return behindWhy_; }
  // Opens the file if none is open and writes what memory holds; gives whether it is in step.
  bool Retry();

 private:
  bool Find(const std::string& key, StoreValue* out) const;
  void Put(const std::string& key, const StoreValue& value);
  std::vector<StoreEntry> FileKeys() const;
  // The file's content becomes memory's, the failure why is remembered.
  void KeepInMemory(const std::string& why);
  // Writes memory's content over the file's; on success memory is let go.
  bool Flush();
  // Logs a failed access once per kind (what) until one of that kind succeeds again.
  void Fail(const char* what, const std::string& why) const;
  void Succeed(const char* what) const;
  void Close();
  enum class Mode { Usual, LockAndMemoryJournal, ReadOnly };
  // Gives an SQLite result code; on failure the store is closed and why says what failed.
  int Open(Mode mode, std::string* why);
  // Opens the file read-write as well as the disk allows, falling back as the constructor says.
  void OpenForWriting();
  // The usual way failed for a reason other than damage (why): the fallbacks.
  void OpenAsTheDiskAllows(const std::string& why);

  std::string path_;
  sqlite3* db_ = nullptr;  // none: no file could be opened, the values are in memory only
  sqlite3_stmt* find_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* deleteAllBut_ = nullptr;
  sqlite3_stmt* list_ = nullptr;
  Log* log_ = nullptr;
  mutable std::set<std::string> failing_;    // the kinds of access failing now, each logged once
  std::map<std::string, StoreValue> known_;  // what the file holds for keys written or checked
  std::optional<std::map<std::string, StoreValue>> memory_;  // the values while the file is behind
  bool changed_ = false;  // memory holds what the file does not: a write is to be made
  bool readOnly_ = false;
  bool reopen_ = true;  // false for a damaged file that could not be moved aside
  std::string behindWhy_;
};

}  // namespace engine
