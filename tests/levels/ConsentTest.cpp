// The consent question answered on the game's own menu, run in process on the game's assets with
// the local advertising service: the answer outlives the start of the level PLAY loads, and every
// advertisement asked for after it (the level's interstitial, the tally's rewarded one, the next
// level's) is personalised after YES, and after NO or no answer is not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/ui/RectTransform.h"
#include "support/HeadlessGame.h"

namespace leveltest {
namespace {

struct Consent : ::testing::Test, testsupport::HeadlessGame {
  Consent() { AsShipped(FROSTPEAK_ASSET_DIR).WithAds(); }

  // The response of every advertisement loaded so far, as the managers log it.
  std::vector<std::string> Loaded() const {
    std::vector<std::string> out;
    for (const std::string& line : log.Lines())
      if (line.find(" ad loaded with response : ") != std::string::npos) out.push_back(line);
    return out;
  }
};

TEST_F(Consent, TheAnswerShapesEveryLaterRequestAcrossLevelsAndTheTally) {
  const struct {
    const char* answer;  // the button touched on the question; none: it is never asked
    bool personalised;
  } cases[] = {{"YesButton", true}, {"NoButton", false}, {nullptr, false}};
  for (const auto& c : cases) {
    const char* what = c.answer ? c.answer : "no answer";
    Build();
    Open("Entry");
    Frame();
    if (c.answer) {
      Tap("Canvas/ConsentButton");
      Tap(std::string("Canvas/GdprPanel/Dialog/") + c.answer);
    }
    const size_t before = Loaded().size();
    Tap("Canvas/PlayButton");
    ASSERT_EQ(Scene(), "1") << what;
    Seconds(1);
    // The level's end: the tally asks for its rewarded advertisement; 4.5 s later, after a level
    // that was neither won nor lost, it loads the level again, whose interstitial is asked for.
    engine->LoadScene("LevelEndScene");
    Seconds(5);
    ASSERT_EQ(Scene(), "1") << what;
    Seconds(1);
    const std::vector<std::string> loaded = Loaded();
    ASSERT_EQ(loaded.size(), before + 3) << what;
    for (size_t i = before; i < loaded.size(); ++i) {
      const bool personalised = loaded[i].find(", personalised") != std::string::npos;
      const bool not_ = loaded[i].find(", non-personalised") != std::string::npos;
      EXPECT_EQ(personalised, c.personalised) << what << ": " << loaded[i];
      EXPECT_EQ(not_, !c.personalised) << what << ": " << loaded[i];
    }
    store.DeleteAll();
  }
}

}  // namespace
}  // namespace leveltest
