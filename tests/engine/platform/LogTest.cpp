/*
 * Checks where a log message ends up: in the file, on stderr and in the captured lines.
 * googletest's stderr capture is started just before the writes under test, so the comparison
 * covers their output alone. The cases are a normal log, one whose file cannot be opened, and one
 * that only captures.
 */
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/ScratchDir.h"

namespace {

using testing_support::ScratchDir;

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Log, AppendsOneLinePerMessageToFileAndStderr) {
  ScratchDir dir;
  {
    engine::Log first(dir.path());
    first.Write("first run");
  }
  // A second log on the same directory must append, so the line of the first run stays in front.
  engine::Log log(dir.path());
  log.SetCapture(true);
  testing::internal::CaptureStderr();
  log.Write("two\nlines\r\nin one");
  const std::string err = testing::internal::GetCapturedStderr();

  // Each line break is written as a visible escape, which keeps one message on one line.
  const std::string line = "two\\nlines\\r\\nin one";
  EXPECT_EQ(err, line + "\n");
  EXPECT_EQ(FileText(dir / "frostpeak.log"), "first run\n" + line + "\n");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], line);
}

TEST(Log, UnopenableFileStillReachesStderr) {
  ScratchDir dir;
  engine::Log log(dir / "missing-dir");
  EXPECT_FALSE(log.HasFile());
  testing::internal::CaptureStderr();
  log.Write("still heard");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "still heard\n");
}

TEST(Log, CapturingKeepsLinesAndWritesNothing) {
  engine::Log log = engine::Log::Capturing();
  testing::internal::CaptureStderr();
  log.Write("a");
  log.Write("b");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
