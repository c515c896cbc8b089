#include "engine/platform/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <ctime>
#include <stdexcept>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Persist.h"

namespace engine {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'text')),"
    " int_value INTEGER,"
    " text_value TEXT)";

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  const int bytes = sqlite3_column_bytes(stmt, column);
  return text != nullptr ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

StoreValue ColumnValue(sqlite3_stmt* stmt, int typeColumn) {
  StoreValue value;
  if (ColumnText(stmt, typeColumn) == "int") {
    value.kind = StoreValue::Kind::Int;
    value.intValue = sqlite3_column_int(stmt, typeColumn + 1);
  } else {
    value.kind = StoreValue::Kind::Text;
    value.text = ColumnText(stmt, typeColumn + 2);
  }
  return value;
}

int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

// Leaves the statement ready for its next use whatever happened in this one.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

// A store file that the engine itself calls damaged (or something that is not a file at all,
// which must not be opened: a FIFO would block the start) is moved aside; any other failure,
// such as a directory that cannot be written, is not the file's fault and is reported.
bool IsDamage(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsOtherThanAFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

SqliteStore::SqliteStore(const std::string& dataDir, Log* log) : log_(log) {
  const std::string path = FilePath(dataDir);
  std::string why;
  bool damaged = IsOtherThanAFile(path);
  if (!damaged) {
    const int rc = Open(path, &why);
    if (rc == SQLITE_OK) return;
    if (!IsDamage(rc)) throw std::runtime_error("Cannot open key-value store " + path + ": " + why);
    damaged = true;
  }
  // The store holds a level's counters and the consent answer: starting empty loses little, and
  // the old bytes are kept. Its journal files go with it, so none is replayed into the new one.
  std::string error;
  const auto target = MoveAside(path, path + ".unreadable-" + UtcStamp(std::time(nullptr)), &error);
  if (!target) {
    throw std::runtime_error("Cannot open key-value store " + path +
                             ": it is damaged and cannot be moved aside: " + error);
  }
  for (const char* journal : {"-wal", "-shm", "-journal"}) {
    if (PathExists(path + journal)) RenameNoReplace(path + journal, *target + journal, nullptr);
  }
  if (log_ != nullptr) {
    log_->Write("Key-value store " + path + " could not be read; moved it to " + *target +
                " and started an empty one");
  }
  if (Open(path, &why) != SQLITE_OK) {
    throw std::runtime_error("Cannot open key-value store " + path + ": " + why);
  }
}

int SqliteStore::Open(const std::string& path, std::string* why) {
  auto fail = [&](int rc, const std::string& what) {
    *why = what;
    if (db_ != nullptr) *why += std::string(" (") + sqlite3_errmsg(db_) + ")";
    Close();
    return rc == SQLITE_OK ? SQLITE_ERROR : rc;
  };
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "open failed");
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
  // The write-ahead log with normal syncing keeps each write cheap (the level's counters change
  // during play) and loses nothing when the app itself crashes.
  sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot make table");

  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&find_, "SELECT type, int_value, text_value FROM kv WHERE key = ?1"},
      {&put_,
       "INSERT OR REPLACE INTO kv (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"},
      {&deleteAll_, "DELETE FROM kv"},
      {&list_, "SELECT key, type, int_value, text_value FROM kv ORDER BY key"},
  };
  for (auto& st : statements) {
    rc = sqlite3_prepare_v2(db_, st.sql, -1, st.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot prepare");
  }
  return SQLITE_OK;
}

SqliteStore::~SqliteStore() {
  Close();
}

void SqliteStore::Close() {
  for (sqlite3_stmt** stmt : {&find_, &put_, &deleteAll_, &list_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

void SqliteStore::Fail(const char* what) const {
  // Values change every frame during play: a failure that lasts (a full disk) is one line, until
  // that kind of access works again.
  if (!failing_.insert(what).second) return;
  if (log_ != nullptr)
    log_->Write(std::string("Key-value store: ") + what + ": " + sqlite3_errmsg(db_));
}

void SqliteStore::Succeed(const char* what) const {
  if (!failing_.empty()) failing_.erase(what);
}

bool SqliteStore::Find(const std::string& key, StoreValue* out) const {
  ResetOnExit reset{find_};
  if (BindText(find_, 1, key) != SQLITE_OK) {
    Fail("cannot read");
    return false;
  }
  const int rc = sqlite3_step(find_);
  if (rc == SQLITE_ROW) {
    if (out != nullptr) *out = ColumnValue(find_, 0);
    Succeed("cannot read");
    return true;
  }
  if (rc != SQLITE_DONE) {
    Fail("cannot read");
  } else {
    Succeed("cannot read");
  }
  return false;
}

void SqliteStore::Put(const std::string& key, const StoreValue& value) {
  // Some values are set every frame with the same content; an unchanged value costs no write,
  // and the value this store last wrote needs no read to be known (the game is the file's only
  // writer while it runs).
  auto known = known_.find(key);
  if (known != known_.end() && known->second == value) return;
  StoreValue current;
  if (Find(key, &current) && current == value) {
    known_[key] = value;
    return;
  }
  known_.erase(key);

  ResetOnExit reset{put_};
  const bool isInt = value.kind == StoreValue::Kind::Int;
  int rc = BindText(put_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(put_, 2, isInt ? "int" : "text", -1, SQLITE_STATIC);
  if (rc == SQLITE_OK)
    rc = isInt ? sqlite3_bind_int(put_, 3, value.intValue) : sqlite3_bind_null(put_, 3);
  if (rc == SQLITE_OK) rc = isInt ? sqlite3_bind_null(put_, 4) : BindText(put_, 4, value.text);
  if (rc == SQLITE_OK) rc = sqlite3_step(put_);
  if (rc != SQLITE_DONE) {
    Fail("cannot write");
    return;
  }
  Succeed("cannot write");
  known_[key] = value;
  PersistDataDir();
}

int SqliteStore::GetInt(const std::string& key) const {
  StoreValue value;
  return Find(key, &value) && value.kind == StoreValue::Kind::Int ? value.intValue : 0;
}

std::string SqliteStore::GetString(const std::string& key) const {
  StoreValue value;
  return Find(key, &value) && value.kind == StoreValue::Kind::Text ? value.text : "";
}

void SqliteStore::SetInt(const std::string& key, int value) {
  Put(key, StoreValue{StoreValue::Kind::Int, value, ""});
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
  Put(key, StoreValue{StoreValue::Kind::Text, 0, value});
}

bool SqliteStore::HasKey(const std::string& key) const {
  return Find(key, nullptr);
}

void SqliteStore::DeleteAll() {
  known_.clear();
  ResetOnExit reset{deleteAll_};
  if (sqlite3_step(deleteAll_) != SQLITE_DONE) {
    Fail("cannot delete keys");
  } else {
    Succeed("cannot delete keys");
    PersistDataDir();
  }
}

std::vector<StoreEntry> SqliteStore::Keys() const {
  ResetOnExit reset{list_};
  std::vector<StoreEntry> out;
  int rc;
  while ((rc = sqlite3_step(list_)) == SQLITE_ROW) {
    out.push_back({ColumnText(list_, 0), ColumnValue(list_, 1)});
  }
  if (rc != SQLITE_DONE) {
    Fail("cannot list keys");
  } else {
    Succeed("cannot list keys");
  }
  return out;
}

}  // namespace engine
