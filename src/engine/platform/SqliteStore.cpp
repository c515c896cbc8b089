#include "engine/platform/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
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

// Why an access failed, in the player's words where the system's are known: SQLite calls a
// write-ahead log that cannot be made on a full disk "disk I/O error".
std::string Reason(sqlite3* db, int rc) {
  const int err = db != nullptr ? sqlite3_system_errno(db) : 0;
  if ((rc & 0xFF) == SQLITE_FULL || err == ENOSPC || err == EDQUOT) return "the disk is full";
  std::string why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (err != 0) why += std::string(": ") + std::strerror(err);
  return why;
}

// The text of an integer or a text value for the one insert statement.
int BindValue(sqlite3_stmt* put, const std::string& key, const StoreValue& value) {
  const bool isInt = value.kind == StoreValue::Kind::Int;
  int rc = BindText(put, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(put, 2, isInt ? "int" : "text", -1, SQLITE_STATIC);
  if (rc == SQLITE_OK)
    rc = isInt ? sqlite3_bind_int(put, 3, value.intValue) : sqlite3_bind_null(put, 3);
  if (rc == SQLITE_OK) rc = isInt ? sqlite3_bind_null(put, 4) : BindText(put, 4, value.text);
  return rc;
}

// A path as the path of a file: URI, with the characters that mean something there escaped.
std::string UriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static const char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& dataDir, Log* log, Access access)
    : path_(FilePath(dataDir)), log_(log) {
  if (access == Access::ReadWrite) {
    OpenForWriting();
    return;
  }
  readOnly_ = true;
  if (!PathExists(path_)) {
    memory_.emplace();  // nothing stored yet
    return;
  }
  std::string why = "it is not a regular file";
  if (IsOtherThanAFile(path_) || Open(Mode::ReadOnly, &why) != SQLITE_OK)
    throw std::runtime_error("Cannot read key-value store " + path_ + ": " + why);
}

void SqliteStore::OpenForWriting() {
  std::string why;
  bool damaged = IsOtherThanAFile(path_);
  if (!damaged) {
    const int rc = Open(Mode::Usual, &why);
    if (rc == SQLITE_OK) return;
    if (!IsDamage(rc)) {
      OpenAsTheDiskAllows(why);
      return;
    }
  }
  // The store holds a level's counters and the consent answer: starting empty loses little, and
  // the old bytes are kept. Its journal files go with it, so none is replayed into the new one.
  std::string error;
  const auto target =
      MoveAside(path_, path_ + ".unreadable-" + UtcStamp(std::time(nullptr)), &error);
  if (!target) {
    memory_.emplace();
    reopen_ = false;  // a damaged file is never written over
    if (log_ != nullptr)
      log_->Write("Key-value store " + path_ + " could not be read and cannot be moved aside (" +
                  error + "); keeping its values in memory for this run");
    return;
  }
  for (const char* journal : {"-wal", "-shm", "-journal"}) {
    if (PathExists(path_ + journal)) RenameNoReplace(path_ + journal, *target + journal, nullptr);
  }
  if (log_ != nullptr) {
    log_->Write("Key-value store " + path_ + " could not be read; moved it to " + *target +
                " and started an empty one");
  }
  if (Open(Mode::Usual, &why) != SQLITE_OK) OpenAsTheDiskAllows(why);
}

void SqliteStore::OpenAsTheDiskAllows(const std::string& why) {
  std::string second;
  if (Open(Mode::LockAndMemoryJournal, &second) == SQLITE_OK) {
    if (log_ != nullptr)
      log_->Write("Key-value store " + path_ + " cannot be opened as usual (" + why +
                  "); opened it with its journal in memory");
    return;
  }
  memory_.emplace();
  if (log_ != nullptr)
    log_->Write("Key-value store " + path_ + " cannot be opened (" + why +
                "); keeping its values in memory for this run");
}

int SqliteStore::Open(Mode mode, std::string* why) {
  auto fail = [&](int rc, const std::string& what) {
    *why = what + ": " + Reason(db_, rc);
    Close();
    return rc == SQLITE_OK ? SQLITE_ERROR : rc;
  };
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  std::string name = path_;
  if (mode == Mode::ReadOnly) {
    flags = SQLITE_OPEN_READONLY;
    // Without a write-ahead log to read through, the file alone is the store: opened as
    // unchanging, SQLite makes no file of its own beside it (a cleanly closed store leaves none).
    struct stat wal;
    if (::stat((path_ + "-wal").c_str(), &wal) != 0 || wal.st_size == 0) {
      flags |= SQLITE_OPEN_URI;
      name = "file:" + UriPath(path_) + "?immutable=1";
    }
  }
  int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot open it");
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
  if (mode == Mode::Usual) {
    // The write-ahead log with normal syncing keeps each write cheap (the level's counters change
    // during play) and loses nothing when the app itself crashes.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  } else if (mode == Mode::LockAndMemoryJournal) {
    // What a full disk allows: holding the lock alone keeps the log's index in memory (no -shm
    // file) and a journal in memory needs no file. Changes to the few pages already there then go
    // through; a crash in the middle of one could leave the file damaged, and the next start
    // moves it aside. The next start opens it as usual again.
    sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr);
  }
  if (mode != Mode::ReadOnly) {
    rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot make its table");
  }

  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&find_, "SELECT type, int_value, text_value FROM kv WHERE key = ?1"},
      {&put_,
       "INSERT OR REPLACE INTO kv (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"},
      {&deleteAll_, "DELETE FROM kv"},
      {&deleteAllBut_, "DELETE FROM kv WHERE key <> ?1"},
      {&list_, "SELECT key, type, int_value, text_value FROM kv ORDER BY key"},
  };
  for (auto& st : statements) {
    rc = sqlite3_prepare_v2(db_, st.sql, -1, st.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot read its table");
  }
  return SQLITE_OK;
}

SqliteStore::~SqliteStore() {
  if (Behind() && !Retry() && log_ != nullptr)
    log_->Write("Key-value store " + path_ + " could not be written before the end (" + behindWhy_ +
                "); the values kept in memory are lost");
  Close();
}

void SqliteStore::Close() {
  for (sqlite3_stmt** stmt : {&find_, &put_, &deleteAll_, &deleteAllBut_, &list_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

void SqliteStore::Fail(const char* what, const std::string& why) const {
  // Values change every frame during play: a failure that lasts (a full disk) is one line, until
  // that kind of access works again.
  if (!failing_.insert(what).second || log_ == nullptr) return;
  const bool write = std::strcmp(what, "cannot read") != 0;
  log_->Write("Key-value store " + path_ + ": " + what + " (" + why + ")" +
              (write ? "; keeping its values in memory and trying again" : ""));
}

void SqliteStore::Succeed(const char* what) const {
  if (!failing_.empty()) failing_.erase(what);
}

bool SqliteStore::Find(const std::string& key, StoreValue* out) const {
  if (memory_) {
    const auto it = memory_->find(key);
    if (it == memory_->end()) return false;
    if (out != nullptr) *out = it->second;
    return true;
  }
  ResetOnExit reset{find_};
  int rc = BindText(find_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(find_);
  if (rc == SQLITE_ROW) {
    if (out != nullptr) *out = ColumnValue(find_, 0);
    Succeed("cannot read");
    return true;
  }
  if (rc != SQLITE_DONE) {
    Fail("cannot read", Reason(db_, rc));
  } else {
    Succeed("cannot read");
  }
  return false;
}

void SqliteStore::Put(const std::string& key, const StoreValue& value) {
  if (memory_) {
    (*memory_)[key] = value;
    changed_ = true;
    Flush();
    return;
  }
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

  int rc = BindValue(put_, key, value);
  if (rc == SQLITE_OK) rc = sqlite3_step(put_);
  sqlite3_reset(put_);
  sqlite3_clear_bindings(put_);
  if (rc != SQLITE_DONE) {
    KeepInMemory(Reason(db_, rc));
    (*memory_)[key] = value;
    return;
  }
  Succeed("cannot write");
  known_[key] = value;
  PersistDataDir();
}

std::vector<StoreEntry> SqliteStore::FileKeys() const {
  ResetOnExit reset{list_};
  std::vector<StoreEntry> out;
  int rc;
  while ((rc = sqlite3_step(list_)) == SQLITE_ROW) {
    out.push_back({ColumnText(list_, 0), ColumnValue(list_, 1)});
  }
  if (rc != SQLITE_DONE) {
    Fail("cannot read", Reason(db_, rc));
  } else {
    Succeed("cannot read");
  }
  return out;
}

void SqliteStore::KeepInMemory(const std::string& why) {
  Fail("cannot write", why);
  behindWhy_ = why;
  memory_.emplace();
  // The disk still gives what it holds: the values the game set before go on from there.
  for (StoreEntry& e : FileKeys()) memory_->emplace(std::move(e.key), std::move(e.value));
  known_.clear();
  changed_ = true;
}

bool SqliteStore::Flush() {
  if (!memory_ || !changed_ || readOnly_ || db_ == nullptr) return !Behind();
  auto exec = [this](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); };
  int rc = exec("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) {
    ResetOnExit resetDelete{deleteAll_};
    rc = sqlite3_step(deleteAll_) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
  }
  for (auto it = memory_->begin(); rc == SQLITE_OK && it != memory_->end(); ++it) {
    ResetOnExit resetPut{put_};
    rc = BindValue(put_, it->first, it->second);
    if (rc == SQLITE_OK) rc = sqlite3_step(put_) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
  }
  if (rc == SQLITE_OK) rc = exec("COMMIT");
  if (rc != SQLITE_OK) {
    behindWhy_ = Reason(db_, rc);
    exec("ROLLBACK");
    Fail("cannot write", behindWhy_);
    return false;
  }
  Succeed("cannot write");
  known_ = std::move(*memory_);
  memory_.reset();
  changed_ = false;
  behindWhy_.clear();
  if (log_ != nullptr)
    log_->Write("Key-value store " + path_ + ": written again, with the values kept in memory");
  PersistDataDir();
  return true;
}

bool SqliteStore::Retry() {
  if (!Behind()) return true;
  if (db_ == nullptr) {
    if (!reopen_ || IsOtherThanAFile(path_)) return false;
    std::string why;
    const int rc = Open(Mode::Usual, &why);
    if (rc != SQLITE_OK && (IsDamage(rc) || Open(Mode::LockAndMemoryJournal, &why) != SQLITE_OK)) {
      behindWhy_ = why;
      return false;
    }
  }
  return Flush();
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
  if (memory_) {
    memory_->clear();
    changed_ = true;
    Flush();
    return;
  }
  ResetOnExit reset{deleteAll_};
  const int rc = sqlite3_step(deleteAll_);
  if (rc != SQLITE_DONE) {
    sqlite3_reset(deleteAll_);
    KeepInMemory(Reason(db_, rc));
    memory_->clear();
  } else {
    Succeed("cannot write");
    PersistDataDir();
  }
}

void SqliteStore::DeleteAllBut(const std::string& kept) {
  auto keepOnly = [&kept](std::map<std::string, StoreValue>& values) {
    for (auto it = values.begin(); it != values.end();)
      it = it->first == kept ? std::next(it) : values.erase(it);
  };
  keepOnly(known_);
  if (memory_) {
    keepOnly(*memory_);
    changed_ = true;
    Flush();
    return;
  }
  ResetOnExit reset{deleteAllBut_};
  int rc = BindText(deleteAllBut_, 1, kept);
  if (rc == SQLITE_OK) rc = sqlite3_step(deleteAllBut_);
  if (rc != SQLITE_DONE) {
    sqlite3_reset(deleteAllBut_);
    KeepInMemory(Reason(db_, rc));
    keepOnly(*memory_);
  } else {
    Succeed("cannot write");
    PersistDataDir();
  }
}

std::vector<StoreEntry> SqliteStore::Keys() const {
  if (!memory_) return FileKeys();
  std::vector<StoreEntry> out;
  for (const auto& [key, value] : *memory_) out.push_back({key, value});
  return out;
}

}  // namespace engine
