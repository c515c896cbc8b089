#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::input {
namespace {

// Polls frames 0..last and returns their states.
std::vector<InputState> PollFrames(ScriptedInput& input, int last) {
  std::vector<InputState> frames;
  // Index f stands for frame f only if the input has not been polled before.
  for (int f = 0; f <= last; ++f) frames.push_back(input.Poll());
  return frames;
}

TEST(ScriptedInput, HeldAxesLastUntilReleasedAndPressesOnlyTheirFrame) {
  ScriptedInput input(R"(# walk right, jump, turn round
2 hold Horizontal 1

4 press Space
4 hold Vertical -1
6 hold Horizontal -1
7 release Horizontal
7 release Vertical
7 pad F
)",
                      "walk.txt");
  auto f = PollFrames(input, 8);
  std::vector<float> horizontal, vertical;
  for (const InputState& s : f) {
    horizontal.push_back(s.Axis("Horizontal"));
    vertical.push_back(s.Axis("Vertical"));
  }
  EXPECT_EQ(horizontal, (std::vector<float>{0, 0, 1, 1, 1, 1, -1, 0, 0}));
  EXPECT_EQ(vertical, (std::vector<float>{0, 0, 0, 0, -1, -1, -1, 0, 0}));
  for (int i = 0; i <= 8; ++i) {
    EXPECT_EQ(f[i].KeyDown(Key::Space), i == 4) << "frame " << i;
    EXPECT_EQ(f[i].KeyDown(Key::F), i == 7) << "frame " << i;
  }
  EXPECT_TRUE(f[4].KeyHeld(Key::Space));
  EXPECT_FALSE(f[5].KeyHeld(Key::Space));
  // A pad's button is its key, and says it came from a pad, on its frame only.
  EXPECT_FALSE(f[4].padPressed);
  EXPECT_TRUE(f[7].padPressed && f[7].KeyHeld(Key::F));
  EXPECT_FALSE(f[8].padPressed);
  EXPECT_TRUE(input.Finished());
  EXPECT_EQ(input.LastEventFrame(), 7);
}

TEST(ScriptedInput, GoodLinesAndWhatTheyGiveOnTheirFrame) {
  struct Case {
    std::string script;  // its last line is on frame 0
    std::vector<Touch> touches;
    bool quit;
  } cases[] = {
      {"0 touch down 0 100 200", {{0, {100, 200}, Phase::Began}}, false},
      {"0 touch down 3 1.5 -2", {{3, {1.5f, -2}, Phase::Began}}, false},
      {"0 touch down 1 10 20\n0 touch move 1 30 40",
       {{1, {10, 20}, Phase::Began}, {1, {30, 40}, Phase::Moved}},
       false},
      // Without a position, a finger lifts where it last was.
      {"0 touch down 0 10 20\n0 touch move 0 30 40\n0 touch up 0",
       {{0, {10, 20}, Phase::Began}, {0, {30, 40}, Phase::Moved}, {0, {30, 40}, Phase::Ended}},
       false},
      {"0 touch down 0 10 20\n0 touch up 0 50 60",
       {{0, {10, 20}, Phase::Began}, {0, {50, 60}, Phase::Ended}},
       false},
      {"0 quit", {}, true},
      {"  0\thold   Horizontal +1  \r", {}, false},
  };
  // The last case is there for its spacing: tabs, repeated blanks, a plus sign and a trailing
  // carriage return must parse without a throw, though they give neither touch nor quit.
  for (const Case& c : cases) {
    ScriptedInput input(c.script, "case");
    const InputState& s = input.Poll();
    // Compares the whole list in order, so a down and a move on one frame must stay two entries
    // and not merge into the latest position.
    EXPECT_EQ(s.touches, c.touches) << c.script;
    EXPECT_EQ(s.quitRequested, c.quit) << c.script;
  }
}

TEST(ScriptedInput, TouchesAndQuitBelongToOneFrame) {
  // The finger lifts two frames after it went down and names no position, so (5, 5) has to be
  // remembered through frame 2, whose own touch list is empty.
  ScriptedInput input("1 touch down 0 5 5\n3 touch up 0\n3 quit\n", "t");
  auto f = PollFrames(input, 4);
  EXPECT_TRUE(f[0].touches.empty());
  EXPECT_EQ(f[1].touches.size(), 1u);
  EXPECT_TRUE(f[2].touches.empty());
  EXPECT_EQ(f[3].touches, (std::vector<Touch>{{0, {5, 5}, Phase::Ended}}));
  EXPECT_TRUE(f[3].quitRequested);
  EXPECT_FALSE(f[4].quitRequested);
}

TEST(ScriptedInput, BadLinesNameFileLineAndProblem) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"x hold Horizontal 1", "run.txt:1: line must start with a frame number, got 'x'"},
      {"-2 quit", "run.txt:1: frame number must be 0 or more, got '-2'"},
      {"# fine\n\n5", "run.txt:3: frame 5 has no event"},
      {"5 quit\n4 quit", "run.txt:2: frame 4 comes after frame 5; frames must not decrease"},
      {"0 jump",
       "run.txt:1: unknown event 'jump' (events: hold, release, press, pad, touch down, "
       "touch move, touch up, quit, adclose)"},
      {"0 pad Start", "run.txt:1: unknown key 'Start' (keys: Space, F, Escape"},
      {"0 touch drag 0 1 1", "run.txt:1: unknown event 'touch drag'"},
      {"0 hold Sideways 1", "run.txt:1: unknown axis 'Sideways' (Horizontal or Vertical)"},
      {"0 hold Horizontal 0", "run.txt:1: hold takes -1 or 1, got '0'"},
      {"0 hold Horizontal",
       "run.txt:1: wrong number of arguments for hold; expected: <frame> "
       "hold Horizontal|Vertical -1|1"},
      {"0 release Vertical", "run.txt:1: Vertical is not held"},
      {"0 press G", "run.txt:1: unknown key 'G' (keys: Space, F, Escape"},
      {"0 press", "run.txt:1: wrong number of arguments for press; expected: <frame> press <key>"},
      {"0 quit now", "run.txt:1: wrong number of arguments for quit; expected: <frame> quit"},
      {"0 touch down a 1 1", "run.txt:1: finger must be a whole number 0 or more, got 'a'"},
      {"0 touch down 0 1 y", "run.txt:1: canvas coordinate must be a number, got 'y'"},
      {"0 touch down 0 1 nan", "run.txt:1: canvas coordinate must be a number, got 'nan'"},
      {"0 touch down 0 1 1\n1 touch down 0 2 2", "run.txt:2: finger 0 is already down"},
      {"0 touch move 1 1 1", "run.txt:1: finger 1 is not down"},
      {"0 touch down 0 1 1\n1 touch up 0\n2 touch up 0", "run.txt:3: finger 0 is not down"},
      {"0 touch down 0 1 1\n1 touch up 0 5",
       "run.txt:2: touch up takes both <x> and <y>, or neither"},
      // A word of any length is shown by its start and its length.
      {"0 press GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
       "run.txt:1: unknown key 'GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG...' (50 bytes) (keys: "},
  };
  for (const Case& c : cases) {
    try {
      ScriptedInput input(c.script, "run.txt");
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u)
          << "script: " << c.script << "\nmessage: " << e.what();
    }
  }
}

// Only a regular file is a script: a directory or a device is refused, never read as no input or
// read without end.
TEST(ScriptedInput, WhatIsNoFileIsRefusedNamingIt) {
  const struct {
    const char* path;
    const char* why;
  } cases[] = {{"/nonexistent/run.txt", "No such file or directory"},
               {"/tmp", "is a directory"},
               {"/dev/zero", "is not a regular file"}};
  for (const auto& c : cases) {
    try {
      ScriptedInput::FromFile(c.path);
      ADD_FAILURE() << "opened " << c.path;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string(c.path) + ": cannot read the input script: " + c.why);
    }
  }
}

TEST(ScriptedInput, EmptyScriptIsFinishedAtOnce) {
  ScriptedInput input("# nothing\n", "empty");
  // With no events the last frame is -1, before frame 0, so the script counts as finished without
  // a single poll.
  EXPECT_EQ(input.LastEventFrame(), -1);
  EXPECT_TRUE(input.Finished());
  EXPECT_EQ(input.Poll().Axis("Horizontal"), 0.0f);
  // An unknown axis name in a query throws std::invalid_argument, unlike a bad script line.
  EXPECT_THROW(input.Poll().Axis("Jump"), std::invalid_argument);
}

}  // namespace
}  // namespace engine::input
