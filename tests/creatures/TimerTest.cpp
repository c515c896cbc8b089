// The bonus countdown: when it runs, how fast, and which digits its three places show.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "creatures/Timer.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "player/Player.h"
#include "presentation/HeadlessLevel.h"

namespace leveltest {
namespace {

using game::Player;
using game::Timer;

class TimerTest : public HeadlessLevel {
 protected:
  TimerTest() : HeadlessLevel("creatures") {}
  void SetUp() override {
    HeadlessLevel::SetUp();
    Open("Countdown");
  }
  // The three places as digits, e.g. "125".
  std::string Shown() {
    std::string s;
    for (const char* place : {"Countdown/Tens", "Countdown/Units", "Countdown/Tenths"}) {
      const std::string& path = Get<engine::render::SpriteRenderer>(place).sprite.path;
      s += path.substr(path.size() - 1);
    }
    return s;
  }
  // One frame in the bonus stage that does not move the countdown, so the value shows as it is.
  void ShowStill(float value) {
    time().SetTimeScale(0);
    Timer::timer = value;
    Frames(1);
  }
};

TEST_F(TimerTest, StandsAtItsFullValueUntilTheBonusStage) {
  Timer::timer = -3;
  Frames(30);
  EXPECT_EQ(Timer::timer, 39.9f);
  EXPECT_EQ(Shown(), "399");
  Player::inBonusStage = true;
  Seconds(2);
  EXPECT_NEAR(Timer::timer, 38.9f, 1e-3);  // one unit every two seconds
  EXPECT_EQ(Shown().substr(0, 2), "38");
}

TEST_F(TimerTest, ShowsTheDigitsCutFromTheValue) {
  Frames(1);
  Player::inBonusStage = true;
  ShowStill(12.5f);
  EXPECT_EQ(Shown(), "125");
  ShowStill(9.75f);
  EXPECT_EQ(Shown(), "097");
  ShowStill(19.99f);
  EXPECT_EQ(Shown(), "199");  // cut, not rounded
  ShowStill(20.0f);
  EXPECT_EQ(Shown(), "209");  // no decimal part: the tenths keep their digit
  ShowStill(0.05f);
  EXPECT_EQ(Shown(), "000");
}

// The digits' text is made by hand where the library has no floating-point to_chars; it must be
// the library's own shortest fixed form wherever both exist.
TEST(TimerText, IsTheShortestFixedFormThatReadsBack) {
  for (const auto& [value, text] :
       std::vector<std::pair<float, std::string>>{{12.5f, "12.5"},
                                                  {20.0f, "20"},
                                                  {39.9f, "39.9"},
                                                  {0.1f, "0.1"},
                                                  {1e-7f, "0.0000001"},
                                                  {-2.25f, "-2.25"},
                                                  {16777216.0f, "16777216"}})
    EXPECT_EQ(Timer::DecimalText(value), text) << value;
#if defined(__cpp_lib_to_chars)
  // Every float between 0 and 64 that the countdown can reach in a run, and a spread of others.
  std::vector<float> values;
  for (float v = 39.9f; v > 0; v -= 0.5f * (1.0f / 60.0f)) values.push_back(v);
  for (uint32_t bits = 0x3c000000; bits < 0x42800000; bits += 4099) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
  }
  for (float v : values) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    ASSERT_EQ(ec, std::errc());
    ASSERT_EQ(Timer::DecimalText(v), std::string(buffer, end)) << v;
  }
#endif
}

TEST_F(TimerTest, HoldsTheLastDigitsWhenItRunsOutAndThenSettlesAtZero) {
  Frames(1);
  Player::inBonusStage = true;
  ShowStill(0.2f);
  ASSERT_EQ(Shown(), "002");
  // A 0.2 s frame at three times the speed: 0.6 s of game time takes 0.3 off.
  time().SetTimeScale(3);
  Frames(1, 0.2f);
  EXPECT_NEAR(Timer::timer, -0.1f, 1e-6);
  EXPECT_EQ(Shown(), "002");
  Frames(1);
  EXPECT_EQ(Timer::timer, 0.0f);
  EXPECT_EQ(Shown(), "002");
}

TEST_F(TimerTest, StopsWhilePausedAndForGoodOnceTheLevelIsWon) {
  Frames(1);
  Player::inBonusStage = true;
  Seconds(1);
  const float running = Timer::timer;
  time().SetTimeScale(0);
  Seconds(3);
  EXPECT_EQ(Timer::timer, running);
  time().SetTimeScale(1);
  Player::levelCleared = true;
  Seconds(3);
  EXPECT_EQ(Timer::timer, running);
}

}  // namespace
}  // namespace leveltest
