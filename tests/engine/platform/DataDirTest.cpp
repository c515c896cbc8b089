/*
 * Checks how the data directory is chosen and made ready. The choice is tested first, as a plain
 * function of two environment values; then a named directory is created on disk, and last comes
 * the error for a path that cannot become a directory. The disk tests work inside a ScratchDir, so
 * their files go away with it.
 */
#include "engine/platform/DataDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/platform/ScratchDir.h"

namespace {

using testing_support::ScratchDir;

TEST(DataDir, DefaultFollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/x/data", "/home/p", "/x/data/frostpeak"},
      {"/x/data/", "/home/p", "/x/data/frostpeak"},
      {"relative/data", "/home/p", "/home/p/.local/share/frostpeak"},  // relative: ignored
      {"", "/home/p", "/home/p/.local/share/frostpeak"},
      {nullptr, "/home/p/", "/home/p/.local/share/frostpeak"},
      {nullptr, "", ""},
      {nullptr, nullptr, ""},
  };
  // Both values are passed in, so the process environment plays no part. Null stands for an unset
  // variable.
  for (const Case& c : cases) {
    EXPECT_EQ(engine::DefaultDataDir(c.xdg, c.home), c.expected)
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

TEST(DataDir, OverrideIsCreatedWithItsParents) {
  ScratchDir scratch;
  const std::string wanted = scratch / "a/b/c";
  EXPECT_EQ(engine::ResolveDataDir(wanted + "/"), wanted);
  EXPECT_TRUE(std::filesystem::is_directory(wanted));
  EXPECT_EQ(engine::ResolveDataDir(wanted), wanted);  // an existing directory is fine
}

TEST(DataDir, ImpossiblePathThrowsNamingIt) {
  ScratchDir scratch;
  const std::string file = scratch / "plain-file";
  testing_support::WriteBytes(file, {1});
  // The first path exists but is a regular file; the second would need that file as its parent
  // directory.
  for (const std::string& path : {file, file + "/below"}) {
    try {
      engine::ResolveDataDir(path);
      ADD_FAILURE() << "no error for " << path;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

}  // namespace
