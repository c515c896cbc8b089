// The progress holder's start-up on a new device, on a readable file and on an unreadable one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/RunGame.h"
#include "flow/SaveData.h"

namespace apptest {
namespace {

// One headless frame in a fresh directory is enough to have the starting record written, which is
// then read back from disk.
TEST(SaveManagerStart, NewDeviceGetsTheFirstRecord) {
  const std::string d = FreshDir("holder_new");
  ASSERT_EQ(RunGame({"--headless", "--frames", "1", "--data-dir", d}).status, 0);
  auto data = game::SaveData::LoadGame(d);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->levelNo, 1);
  EXPECT_EQ(data->highScore, 0);
  EXPECT_EQ(data->score, 0);
}

// Three steps share one directory: a stored record must survive a start, then the file is spoiled,
// and the next start must begin again at level 1.
TEST(SaveManagerStart, KeepsAReadableRecordAndMovesAnUnreadableOneAside) {
  const std::string d = FreshDir("holder_old");
  ASSERT_EQ(
      RunGame({"save", "set", "levelNo=5", "highScore=900", "score=40", "--data-dir", d}).status,
      0);
  ASSERT_EQ(RunGame({"--headless", "--frames", "1", "--data-dir", d}).status, 0);
  EXPECT_EQ(game::SaveData::LoadGame(d)->levelNo, 5);

  // The temporary stream closes at the end of this statement, so the text is on file before the
  // game starts.
  std::ofstream(game::SaveData::SavePath(d), std::ios::binary) << "not a save file";
  ASSERT_EQ(RunGame({"--headless", "--frames", "1", "--data-dir", d}).status, 0);
  EXPECT_EQ(game::SaveData::LoadGame(d)->levelNo, 1);
  int kept = 0;
  for (auto& e : std::filesystem::directory_iterator(d))
    if (e.path().filename().string().rfind("save.rag.unreadable-", 0) == 0) {
      // Exactly one such file, with its text intact, shows the old contents were set aside rather
      // than overwritten.
      ++kept;
      EXPECT_EQ(ReadAll(e.path().string()), "not a save file");
    }
  EXPECT_EQ(kept, 1);
}

}  // namespace
}  // namespace apptest
