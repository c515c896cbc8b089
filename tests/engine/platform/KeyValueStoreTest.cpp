#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/platform/Log.h"
#include "engine/platform/MemoryStore.h"
#include "engine/platform/ScratchDir.h"
#include "engine/platform/SqliteStore.h"

namespace {

using engine::KeyValueStore;
using engine::StoreEntry;
using engine::StoreValue;
using testing_support::ExitRemoving;
using testing_support::ScratchDir;

// The text is left empty, which is the form Keys() must give back for an integer entry.
StoreValue Int(int v) {
  return {StoreValue::Kind::Int, v, ""};
}
StoreValue Text(const std::string& t) {
  return {StoreValue::Kind::Text, 0, t};
}

// Both stores must behave the same; each test runs against each.
struct MemoryMaker {
  std::unique_ptr<KeyValueStore> Make() { return std::make_unique<engine::MemoryStore>(); }
};
// The directory belongs to the maker and so to the fixture. A store made in a test body is
// destroyed before the fixture, so it is closed by the time its directory is removed.
struct SqliteMaker {
  ScratchDir dir;
  std::unique_ptr<KeyValueStore> Make() {
    return std::make_unique<engine::SqliteStore>(dir.path());
  }
};

template <typename Maker>
class KeyValueStoreContract : public testing::Test {
 protected:
  // googletest builds a new fixture for each test, so no test sees keys left by another.
  Maker maker;
};
using Makers = testing::Types<MemoryMaker, SqliteMaker>;
TYPED_TEST_SUITE(KeyValueStoreContract, Makers);

TYPED_TEST(KeyValueStoreContract, AbsentKeysReadAsZeroAndEmpty) {
  // The base class depends on the template parameter, so maker is only found through this->.
  auto store = this->maker.Make();
  EXPECT_EQ(store->GetInt("BrickCount"), 0);
  EXPECT_EQ(store->GetString("PickUpName"), "");
  EXPECT_FALSE(store->HasKey("BrickCount"));
  EXPECT_TRUE(store->Keys().empty());
}

TYPED_TEST(KeyValueStoreContract, SettingReplacesEitherKind) {
  auto store = this->maker.Make();
  store->SetInt("k", 5);
  store->SetString("k", "five");
  EXPECT_EQ(store->GetString("k"), "five");
  EXPECT_EQ(store->GetInt("k"), 0);  // now a text: the integer reads as absent
  store->SetInt("k", -7);
  EXPECT_EQ(store->GetInt("k"), -7);
  EXPECT_EQ(store->GetString("k"), "");
  store->SetInt("k", -7);  // the same value again
  EXPECT_EQ(store->Keys(), (std::vector<StoreEntry>{{"k", Int(-7)}}));
}

TYPED_TEST(KeyValueStoreContract, KeysAreListedInOrderWithTheirValues) {
  auto store = this->maker.Make();
  // The explicit length keeps the zero byte and the b after it; without it the string would end at
  // "a".
  const std::string withNul("a\0b", 3);
  store->SetInt("PickUpValue", INT32_MIN);
  store->SetString("PickUpName", withNul);
  store->SetInt("BirdCount", INT32_MAX);
  store->SetString("", "\xC3\xA9t\xC3\xA9");  // an empty key and UTF-8 text are kept as given
  // The order is by key, not by insertion: the empty key sorts first, and PickUpName comes before
  // PickUpValue because N precedes V.
  EXPECT_EQ(store->Keys(), (std::vector<StoreEntry>{{"", Text("\xC3\xA9t\xC3\xA9")},
                                                    {"BirdCount", Int(INT32_MAX)},
                                                    {"PickUpName", Text(withNul)},
                                                    {"PickUpValue", Int(INT32_MIN)}}));
  EXPECT_EQ(store->GetString("PickUpName"), withNul);
  EXPECT_TRUE(store->HasKey(""));
}

TYPED_TEST(KeyValueStoreContract, DeleteAllRemovesEveryKey) {
  auto store = this->maker.Make();
  store->SetInt("BrickCount", 3);
  store->SetInt("adNo", 1);
  store->SetString("PickUpName", "Eggplant");
  store->DeleteAll();
  EXPECT_TRUE(store->Keys().empty());
  EXPECT_FALSE(store->HasKey("adNo"));
  EXPECT_EQ(store->GetInt("BrickCount"), 0);
  EXPECT_EQ(store->GetString("PickUpName"), "");
  store->SetInt("BrickCount", 1);  // usable afterwards
  EXPECT_EQ(store->GetInt("BrickCount"), 1);
}

TYPED_TEST(KeyValueStoreContract, DeleteAllButKeepsThatKeyAloneAsItWas) {
  auto store = this->maker.Make();
  store->DeleteAllBut("adNo");  // an empty store, and no such key: nothing to keep
  EXPECT_TRUE(store->Keys().empty());
  store->SetInt("BrickCount", 3);
  store->SetInt("adNo", 0);
  store->SetString("PickUpName", "Eggplant");
  store->SetString("adNo2", "x");
  store->DeleteAllBut("adNo");
  EXPECT_EQ(store->Keys(), (std::vector<StoreEntry>{{"adNo", Int(0)}}));
  store->SetInt("BrickCount", 1);
  EXPECT_EQ(store->GetInt("BrickCount"), 1);
  EXPECT_EQ(store->GetInt("adNo"), 0);
}

TEST(SqliteStore, ValuesAndRemovalsSurviveReopening) {
  ScratchDir dir;
  {
    engine::SqliteStore store(dir.path());
    store.SetInt("adNo", 1);
    store.SetInt("BrickCount", 12);
    store.SetString("PickUpName", "Corn");
    store.SetString("BrickCount", "twelve");
  }
  {
    engine::SqliteStore store(dir.path());
    EXPECT_EQ(store.Keys(),
              (std::vector<StoreEntry>{
                  {"BrickCount", Text("twelve")}, {"PickUpName", Text("Corn")}, {"adNo", Int(1)}}));
    store.DeleteAll();
    store.SetInt("IcePartCount", 3);
    store.SetInt("adNo", 1);
  }
  {
    engine::SqliteStore store(dir.path());
    store.SetInt("BrickCount", 4);
    store.DeleteAllBut("adNo");
  }
  engine::SqliteStore store(dir.path());
  EXPECT_EQ(store.Keys(), (std::vector<StoreEntry>{{"adNo", Int(1)}}));
}

// The store holds throw-away counters and the consent answer: a damaged file must not stop the
// game for good. It is kept aside, never deleted, and the store starts empty.
TEST(SqliteStore, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;  // empty: a FIFO, which must not be opened for reading
  };
  // These are 21 bytes, while a full SQLite header takes 100, so the file starts correctly and
  // then breaks off.
  const std::vector<uint8_t> header = {'S', 'Q', 'L', 'i', 't', 'e',  ' ', 'f', 'o', 'r', 'm',
                                       'a', 't', ' ', '3', 0,   0x10, 0,   1,   1,   0};
  for (const Case& c : {Case{"not a database", std::vector<uint8_t>(4096, 0x5A)},
                        Case{"a cut-off header", header}, Case{"a FIFO", {}}}) {
    ScratchDir dir;
    const std::string path = engine::SqliteStore::FilePath(dir.path());
    if (c.bytes.empty()) {
      // Opening a FIFO for reading normally blocks until a writer appears, so a store that tried
      // to read this one would hang the test.
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    } else {
      testing_support::WriteBytes(path, c.bytes);
    }
    engine::Log log = engine::Log::Capturing();
    {
      engine::SqliteStore store(dir.path(), &log);
      EXPECT_TRUE(store.Keys().empty()) << c.what;
      store.SetInt("adNo", 1);
      EXPECT_EQ(store.GetInt("adNo"), 1) << c.what;
    }
    // One line in total: the move is reported, and the write that followed it added nothing.
    ASSERT_EQ(log.Lines().size(), 1u) << c.what;
    EXPECT_NE(log.Lines()[0].find("moved it to " + path + ".unreadable-"), std::string::npos)
        << log.Lines()[0];
    int kept = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
      // Matches only names that begin with the prefix, so the new store.sqlite beside the kept
      // file is not counted.
      if (e.path().filename().string().rfind("store.sqlite.unreadable-", 0) != 0) continue;
      ++kept;
      // A FIFO has no bytes to compare, and reading it would block.
      if (!c.bytes.empty()) {
        EXPECT_EQ(testing_support::ReadBytes(e.path()), c.bytes) << c.what;
      }
    }
    EXPECT_EQ(kept, 1) << c.what;
    EXPECT_EQ(engine::SqliteStore(dir.path()).GetInt("adNo"), 1) << c.what;
  }
}

void LimitFileSize(rlim_t bytes) {
  rlimit l{};
  getrlimit(RLIMIT_FSIZE, &l);
  l.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &l);
}

// A disk that fills during play: the size limit fails every write of the store's files. Run in a
// child process so the limit stays there; the exit code carries the number of lines logged.
[[noreturn]] void WriteEveryFrameOnAFullDisk(const std::string& dir) {
  engine::Log log = engine::Log::Capturing();
  engine::SqliteStore store(dir, &log);
  store.SetInt("BrickCount", -1);
  store.SetString("PickUpName", "Corn");
  std::signal(SIGXFSZ, SIG_IGN);
  LimitFileSize(0);
  for (int frame = 0; frame < 100; ++frame) store.SetInt("BrickCount", frame);
  // The game reads back what it set: the tally counts the level as it was played.
  const bool kept =
      store.GetInt("BrickCount") == 99 && store.GetString("PickUpName") == "Corn" && store.Behind();
  const size_t whileFull = log.Lines().size();
  LimitFileSize(RLIM_INFINITY);
  store.SetInt("BrickCount", 1000);  // space again: the write goes through, with what was kept
  engine::SqliteStore reopened(dir);
  const bool wrote = reopened.GetInt("BrickCount") == 1000 &&
                     reopened.GetString("PickUpName") == "Corn" && !store.Behind();
  LimitFileSize(0);
  for (int frame = 0; frame < 100; ++frame) store.SetInt("BrickCount", frame);
  ExitRemoving(dir, kept && wrote && whileFull == 1 ? static_cast<int>(log.Lines().size()) : 100);
}

// One line when the disk fills, one when the values are written again, one when it fills again.
TEST(SqliteStore, AFailingWriteIsLoggedOnceAndWhatWasSetIsKeptUntilItIsWritten) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScratchDir dir;
  EXPECT_EXIT(WriteEveryFrameOnAFullDisk(dir.path()), testing::ExitedWithCode(3), "");
}

// A cleanly closed store on a disk with no room for the write-ahead log's files (here: no file may
// grow past the store's own size): it opens with its journal in memory, reads what it held and
// changes it in place. The exit code says which check failed.
[[noreturn]] void OpenWithNoRoomForTheLog(const std::string& dir) {
  {
    engine::SqliteStore store(dir);
    store.SetInt("adNo", 1);
    store.SetInt("BrickCount", 5);
  }
  std::signal(SIGXFSZ, SIG_IGN);
  LimitFileSize(std::filesystem::file_size(engine::SqliteStore::FilePath(dir)));
  engine::Log log = engine::Log::Capturing();
  {
    engine::SqliteStore store(dir, &log);
    if (log.Lines().size() != 1 ||
        log.Lines()[0].find("cannot be opened as usual") == std::string::npos ||
        log.Lines()[0].find("opened it with its journal in memory") == std::string::npos)
      ExitRemoving(dir, 1);
    if (store.GetInt("adNo") != 1) ExitRemoving(dir, 2);
    store.SetInt("BrickCount", 6);
    if (store.Behind()) ExitRemoving(dir, 3);
  }
  LimitFileSize(RLIM_INFINITY);
  ExitRemoving(dir, engine::SqliteStore(dir).GetInt("BrickCount") == 6 ? 0 : 4);
}

TEST(SqliteStore, OpensWhereItsLogHasNoRoom) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScratchDir dir;
  EXPECT_EXIT(OpenWithNoRoomForTheLog(dir.path()), testing::ExitedWithCode(0), "");
}

// Nowhere to open a file at all: the game still gets a store, in memory, and the log says where it
// could not be opened. What it was given is lost with it, and the log says that too.
TEST(SqliteStore, AStoreThatCannotBeOpenedKeepsItsValuesInMemory) {
  ScratchDir dir;
  engine::Log log = engine::Log::Capturing();
  {
    engine::SqliteStore store(dir / "missing/dir", &log);
    store.SetInt("BrickCount", 4);
    EXPECT_EQ(store.GetInt("BrickCount"), 4);
    EXPECT_EQ(store.Keys(), (std::vector<StoreEntry>{{"BrickCount", Int(4)}}));
    EXPECT_TRUE(store.Behind());
    EXPECT_FALSE(store.Retry());
  }
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[0].find(dir / "missing/dir/store.sqlite cannot be opened"),
            std::string::npos)
      << log.Lines()[0];
  EXPECT_NE(log.Lines()[1].find("could not be written before the end"), std::string::npos)
      << log.Lines()[1];
}

// Showing the store changes nothing: no file is made beside it, and a directory that cannot be
// written is no obstacle.
TEST(SqliteStore, ReadOnlyItMakesNothing) {
  ScratchDir dir;
  EXPECT_TRUE(engine::SqliteStore(dir.path(), nullptr, engine::SqliteStore::Access::ReadOnly)
                  .Keys()
                  .empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  { engine::SqliteStore(dir.path()).SetInt("adNo", 0); }
  const engine::SqliteStore shown(dir.path(), nullptr, engine::SqliteStore::Access::ReadOnly);
  EXPECT_EQ(shown.Keys(), (std::vector<StoreEntry>{{"adNo", Int(0)}}));
  std::vector<std::string> files;
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"store.sqlite"});
}

}  // namespace
