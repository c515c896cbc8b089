#include "flow/SaveData.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/platform/ScratchDir.h"
#include "flow/SaveFile.h"

namespace {

namespace fs = std::filesystem;
using game::GameData;
using game::SaveData;
using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

const std::vector<uint8_t> kGarbage = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};

// The temporary files of the save file in dir.
std::vector<std::string> Temporaries(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    // Matches at the start of the name only, so neither save.rag itself nor a file moved aside as
    // save.rag.unreadable is counted.
    if (name.rfind("save.rag.tmp", 0) == 0) names.push_back(name);
  }
  return names;
}

// A process id that runs nothing: a child that has ended and been reaped.
pid_t EndedProcess() {
  const pid_t pid = fork();
  // _Exit ends the child without running the exit handlers or flushing the buffers it copied from
  // the test process.
  if (pid == 0) std::_Exit(0);
  // Until it is waited for, an ended child still holds its id and could pass for a running
  // process.
  waitpid(pid, nullptr, 0);
  return pid;
}

TEST(SaveData, WritesTheRecordAndReadsItBack) {
  ScratchDir dir;
  engine::Log log = engine::Log::Capturing();
  EXPECT_FALSE(SaveData::SaveExists(dir.path()));
  EXPECT_FALSE(SaveData::LoadGame(dir.path()));

  SaveData::SaveGame(dir.path(), {1, 0, 0}, log);
  EXPECT_EQ(SaveData::LoadGame(dir.path()), (GameData{1, 0, 0}));
  SaveData::SaveGame(dir.path(), {2, -30, -4}, log);  // replaces the whole content

  EXPECT_EQ(SaveData::LoadGame(dir.path()), (GameData{2, -30, -4}));
  // Compared byte for byte, so nothing of the earlier record may remain.
  EXPECT_EQ(ReadBytes(dir / "save.rag"), game::EncodeSave({2, -30, -4}));
  EXPECT_TRUE(Temporaries(dir).empty());
  EXPECT_TRUE(log.Lines().empty());
}

// A writer killed mid-save leaves its temporary file; the next save clears it away. One of a
// writer still running, or anything that is not a plain file, is not ours to remove.
TEST(SaveData, TemporaryFilesOfEndedWritersAreRemoved) {
  ScratchDir dir;
  engine::Log log = engine::Log::Capturing();
  const std::string dead = "save.rag.tmp-" + std::to_string(EndedProcess()) + "-1";
  // The parent of the test process is taken as a writer still at work, since it normally outlives
  // the test.
  const std::string running = "save.rag.tmp-" + std::to_string(getppid()) + "-1";
  const std::string deadDir = "save.rag.tmp-" + std::to_string(EndedProcess()) + "-2";
  WriteBytes(dir / dead, kGarbage);
  WriteBytes(dir / running, kGarbage);
  // The writer named here has ended, so only its being a directory keeps this entry from removal.
  fs::create_directories(dir / (deadDir + "/inside"));
  EXPECT_TRUE(SaveData::SaveGame(dir.path(), {5, 6, 7}, log));
  EXPECT_EQ(SaveData::LoadGame(dir.path()), (GameData{5, 6, 7}));
  std::vector<std::string> left = Temporaries(dir);
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = {running, deadDir};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  EXPECT_TRUE(log.Lines().empty());
}

// Writers at the same time, in one process or several, never share a temporary file: each save
// reports success and the file always holds one whole record.
TEST(SaveData, WritersAtTheSameTimeEachWriteAWholeRecord) {
  ScratchDir dir;
  constexpr int kWriters = 8, kSaves = 40;
  std::atomic<int> failed{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      // Each thread has its own log, so none is shared between them.
      engine::Log log = engine::Log::Capturing();
      for (int i = 0; i < kSaves; ++i) {
        // The score mirrors the writer's number, so a record mixed from two writers would show.
        if (!SaveData::SaveGame(dir.path(), {w, i, -w}, log)) ++failed;
      }
    });
  }
  int torn = 0;
  for (int i = 0; i < 200; ++i) {
    // A file that exists but does not load counts as half-written. Before the first save there may
    // be no file yet, which is not a failure.
    if (SaveData::SaveExists(dir.path()) && !SaveData::LoadGame(dir.path())) ++torn;
  }
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(torn, 0);
  const auto last = SaveData::LoadGame(dir.path());
  ASSERT_TRUE(last);
  // Whichever save comes last overall is also its own writer's last, so its number is 39 whoever
  // wrote it.
  EXPECT_EQ(last->highScore, kSaves - 1);
  EXPECT_EQ(last->score, -last->levelNo);
  EXPECT_TRUE(Temporaries(dir).empty());
}

// Each of these fails whoever runs the tests, root included.
TEST(SaveData, FailedWriteKeepsTheOldFileAndLogsOneLine) {
  struct Case {
    const char* what;
    void (*arrange)(const ScratchDir&);
    bool oldFileReadable;
  } cases[] = {
      {"save file path is a directory",
       [](const ScratchDir& d) {
         // A plain file cannot take the place of a directory, whatever the user's rights, and the
         // entry inside keeps it from being removed as an empty one.
         fs::remove(d / "save.rag");
         fs::create_directories(d / "save.rag/inside");
       },
       false},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    engine::Log log = engine::Log::Capturing();
    SaveData::SaveGame(dir.path(), {3, 300, 30}, log);
    c.arrange(dir);

    EXPECT_FALSE(SaveData::SaveGame(dir.path(), {4, 400, 40}, log)) << c.what;

    ASSERT_EQ(log.Lines().size(), 1u) << c.what;
    EXPECT_NE(log.Lines()[0].find("save.rag"), std::string::npos) << log.Lines()[0];
    if (c.oldFileReadable) {
      EXPECT_EQ(SaveData::LoadGame(dir.path()), (GameData{3, 300, 30})) << c.what;
    } else {
      EXPECT_TRUE(fs::exists(dir / "save.rag/inside")) << c.what;
    }
    EXPECT_TRUE(Temporaries(dir).empty()) << c.what;
  }
}

TEST(SaveData, SaveIntoMissingDirectoryLogsOneLine) {
  ScratchDir dir;
  engine::Log log = engine::Log::Capturing();
  SaveData::SaveGame(dir / "gone", {1, 0, 0}, log);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_FALSE(fs::exists(dir / "gone"));
}

// A disk that fills up half-way through the new file: the file size limit cuts the write short
// (it binds root too). Run in a child process so the limit stays there; the child runs the test
// from its start, so the old save is in a folder of its own, and it checks that folder itself
// (the exit code says which check failed).
[[noreturn]] void SaveUnderSizeLimit(const ScratchDir& dir) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{40, 40};
  setrlimit(RLIMIT_FSIZE, &limit);
  engine::Log log = engine::Log::Capturing();
  const bool saved = SaveData::SaveGame(dir.path(), {4, 400, 40}, log);
  int failed = 0;
  if (saved || log.Lines().size() != 1)
    failed = 1;
  else if (SaveData::LoadGame(dir.path()) != GameData{3, 300, 30})
    failed = 2;
  else if (!Temporaries(dir).empty())
    failed = 3;
  testing_support::ExitRemoving(dir.path(), failed);
}

TEST(SaveData, WriteCutShortKeepsTheOldFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScratchDir dir;
  engine::Log setup = engine::Log::Capturing();
  SaveData::SaveGame(dir.path(), {3, 300, 30}, setup);
  EXPECT_EXIT(SaveUnderSizeLimit(dir), testing::ExitedWithCode(0), "");
}

constexpr std::time_t kNoon = 1735732800;  // 2025-01-01 12:00:00 UTC
// The name holds the UTC time handed to QuarantineUnreadable, so a fixed time makes it
// predictable.
const std::string kAside = "save.rag.unreadable-20250101T120000Z";

TEST(SaveData, UnreadableFileIsMovedAsideUnderAFreeName) {
  ScratchDir dir;
  engine::Log log = engine::Log::Capturing();
  WriteBytes(dir / (kAside + "-1"), {'o', 'l', 'd'});  // taken already

  WriteBytes(dir / "save.rag", kGarbage);
  EXPECT_EQ(SaveData::QuarantineUnreadable(dir.path(), log, kNoon), dir / kAside);
  // An empty file is unreadable too. The time is the same, so the plain name and -1 are both taken
  // by now and this one gets -2.
  WriteBytes(dir / "save.rag", {});
  EXPECT_EQ(SaveData::QuarantineUnreadable(dir.path(), log, kNoon), dir / (kAside + "-2"));

  EXPECT_FALSE(SaveData::SaveExists(dir.path()));
  EXPECT_EQ(ReadBytes(dir / kAside), kGarbage);
  EXPECT_EQ(ReadBytes(dir / (kAside + "-1")), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_TRUE(ReadBytes(dir / (kAside + "-2")).empty());
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[1].find(kAside + "-2"), std::string::npos) << log.Lines()[1];
}

TEST(SaveData, QuarantineLeavesMissingAndReadableFilesAlone) {
  ScratchDir dir;
  engine::Log log = engine::Log::Capturing();
  EXPECT_FALSE(SaveData::QuarantineUnreadable(dir.path(), log, kNoon));
  SaveData::SaveGame(dir.path(), {2, 0, 0}, log);
  EXPECT_FALSE(SaveData::QuarantineUnreadable(dir.path(), log, kNoon));
  EXPECT_EQ(SaveData::LoadGame(dir.path()), (GameData{2, 0, 0}));
  EXPECT_TRUE(log.Lines().empty());
  // The one entry left is save.rag itself, with no moved copy or temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(SaveData, DirectoryInPlaceOfTheFileIsMovedAsideToo) {
  ScratchDir dir;
  engine::Log log = engine::Log::Capturing();
  fs::create_directories(dir / "save.rag/inside");
  EXPECT_FALSE(SaveData::LoadGame(dir.path()));
  EXPECT_EQ(SaveData::QuarantineUnreadable(dir.path(), log, kNoon), dir / kAside);
  EXPECT_TRUE(fs::exists(dir / (kAside + "/inside")));
  SaveData::SaveGame(dir.path(), {1, 0, 0}, log);  // the game can save again
  EXPECT_EQ(SaveData::LoadGame(dir.path()), (GameData{1, 0, 0}));
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
