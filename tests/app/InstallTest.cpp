// cmake --install into a temporary prefix: the game, its assets, the launcher, the icons and the
// AppStream description land where a desktop looks for them; the installed game, moved elsewhere
// with its prefix, runs headless from its own assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/RunGame.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

TEST(Install, TheInstalledGameRunsFromItsOwnAssetsWhereverItsPrefixIsMoved) {
  const std::string root = FreshDir("install");
  const fs::path prefix = fs::path(root) / "prefix";
  const Result installed = testsupport::RunProgram(
      FROSTPEAK_CMAKE, {"--install", FROSTPEAK_BUILD_DIR, "--prefix", prefix.string()});
  ASSERT_EQ(installed.status, 0) << installed.out << installed.err;

  const fs::path share = prefix / "share";
  for (const fs::path& file :
       {prefix / "bin/frostpeak", share / "frostpeak/assets/settings.json",
        share / "frostpeak/assets/scenes/Entry.json", share / "frostpeak/assets/sprites/hud.png",
        share / "applications/org.frostpeak.Frostpeak.desktop",
        share / "metainfo/org.frostpeak.Frostpeak.metainfo.xml", share / "man/man6/frostpeak.6"})
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"})
    EXPECT_TRUE(
        fs::is_regular_file(share / "icons/hicolor" / size / "apps/org.frostpeak.Frostpeak.png"))
        << size;
  // The art's and the levels' sources stay behind.
  EXPECT_FALSE(fs::exists(share / "frostpeak/assets/art-src"));
  EXPECT_FALSE(fs::exists(share / "frostpeak/assets/levels"));
  EXPECT_FALSE(fs::exists(share / "frostpeak/assets/maps/Sandbox.paint"));
  // The launcher starts the program by its name and shows the installed icon, and the desktop
  // knows the game's window (its class is the program's name) as the launcher's, with that icon.
  const std::string launcher = ReadAll((share / "applications/org.frostpeak.Frostpeak.desktop"));
  EXPECT_NE(launcher.find("\nExec=frostpeak\n"), std::string::npos) << launcher;
  EXPECT_NE(launcher.find("\nIcon=org.frostpeak.Frostpeak\n"), std::string::npos) << launcher;
  EXPECT_NE(launcher.find("\nStartupWMClass=frostpeak\n"), std::string::npos) << launcher;

  // The manual page is the help's: every option of it is there, and its version.
  const std::string manual = ReadAll(share / "man/man6/frostpeak.6");
  for (const char* option : {"\\-\\-data\\-dir", "\\-\\-level\\-picture", "\\-\\-version"})
    EXPECT_NE(manual.find(option), std::string::npos) << option;
  EXPECT_NE(manual.find("\"frostpeak " FROSTPEAK_VERSION "\" \"Games\""), std::string::npos)
      << manual.substr(0, 300);
  // The description's newest release is the game's version.
  EXPECT_NE(ReadAll(share / "metainfo/org.frostpeak.Frostpeak.metainfo.xml")
                .find("<release version=\"" FROSTPEAK_VERSION "\""),
            std::string::npos);

  // The desktop's own checker accepts the description.
  const Result checked = testsupport::RunProgram(
      "/usr/bin/appstreamcli",
      {"validate", "--no-net", (share / "metainfo/org.frostpeak.Frostpeak.metainfo.xml").string()});
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;

  // Moved, it still finds its assets beside itself: the menu runs.
  const fs::path moved = fs::weakly_canonical(fs::path(root)) / "elsewhere";
  fs::rename(prefix, moved);
  const std::string data = FreshDir("install_data");
  const Result ran =
      testsupport::RunProgram((moved / "bin/frostpeak").string(),
                              {"--headless", "--frames", "10", "--data-dir", data, "--dump", "-"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.out.find("\"scene\": \"Entry\""), std::string::npos);

  // And it is those assets it reads, not the sources': without its menu scene it says so.
  fs::remove(moved / "share/frostpeak/assets/scenes/Entry.json");
  const Result missing = testsupport::RunProgram(
      (moved / "bin/frostpeak").string(), {"--headless", "--frames", "1", "--data-dir", data});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find((moved / "share/frostpeak/assets/scenes/Entry.json").string()),
            std::string::npos)
      << missing.err;
}

}  // namespace
}  // namespace apptest
